#pragma once
// Recording a real game as an input script, and playing one back in the window.

#include <string>

#include "game/sim/tick_input.h"

// Trevik --record: opens `path` (a regular file, never through a final symbolic link, locked
// against a second writer) and from the first tick on (after the single-instance check)
// empties it and writes, tick by tick, everything the ticks read from outside (key changes,
// joystick, clock, sound observations, radio track lengths), once a second. False (with
// `error`, one line naming the file) when it cannot be written. A write that fails later, or
// a recording about to pass the reader's limits, is said once on stderr and on screen, and
// the file ends on its last whole line.
bool StartRecording(const std::string& path, std::string* error);
// At the program's end: the `end` line after `ticks` ticks, then the file is closed.
void EndRecording(long ticks);

// Trevik --replay: reads the script (ReadScriptFile; its warnings go to stderr); false (with
// `error`) when it cannot be played. Without an end line it plays to its last line's tick.
bool StartReplay(const std::string& path, std::string* error);
// Whether the replayed script's last line was cut: the program then ends non-zero.
bool ReplayWasCut();

// The shell's tick input hook while recording or replaying: a replay replaces the tick's
// input with the script's (until Escape is pressed, which ends the playback and reaches the
// game as a run's Escape would; at the script's end the program ends), then a recording
// writes what changed. `tick` counts from 0.
void RecordAndReplayTick(long tick, TickInputRecord& input);
