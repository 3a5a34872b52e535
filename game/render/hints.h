#pragma once
// The hint line of a run's first minutes: what a new driver should do next, from the state
// the step left.

// Seconds of the mission clock from the run's start during which hints show; they also show
// until the first stop is served.
constexpr int HintSeconds = 300;

// The hint for the current state through Tr(), or null when none shows (hints off, the
// extras off, the time over, or nothing to say).
const char* CurrentHint();
