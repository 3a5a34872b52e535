#pragma once
// The ghost (an extra): a recorded run shown as a translucent bus beside the player's, never
// solid and never seen by the rules. Its path is computed before the run by a headless replay
// of the recording (trevik-sim --path), kept per tick, and only drawn: no record of the run
// changes with it.

#include <cstdint>
#include <string>
#include <vector>

// One tick of a recorded run as the ghost follows it.
struct GhostPoint {
  float posX = 0, posZ = 0, heading = 0;  // as BusState holds them
  std::uint8_t doors = 0;                 // bit 0-2: doors 1-3 open
  int nextStop = 0;                       // StopGuide.nextStop
  std::uint8_t inGame = 0;                // the tick was a run's (not the title menu's)
};

// One line of trevik-sim --path for the records as they stand after a tick.
std::string GhostPathLine(long tick);
// Reads trevik-sim --path output: the points from the recording's first run tick on; false
// (with `error`: line and why) when a line is not one.
bool ParseGhostPath(const std::string& text, std::vector<GhostPoint>* path, std::string* error);

// Before the run: replays `recording` headless with the trevik-sim beside the program, in the
// run folder `runDir`, with the bus its header names (else `bus`, S or V), and keeps its path.
// False with `error`.
bool LoadGhost(const std::string& recording, const std::string& runDir, char bus,
               std::string* error);
// The kept path (tests); empty when no ghost is loaded.
const std::vector<GhostPoint>& GhostPath();

// The frame's call after each run tick, before drawing: places the ghost where its run stood
// after `runTick` ticks (the run's ticks so far, this one included, pauses left out) and, when the
// run has just served a stop, the time ahead or behind the ghost there.
void GhostFrame(long runTick);

// No ghost (tests).
void ResetGhost();
