#pragma once
// The tick's input record: everything a tick reads from outside the game, filled by the shell
// once per tick before the step (or by a replay). The simulation and the menu read only this.

#include <cstdint>

struct TickInputRecord {
  std::uint8_t keys[256] = {};       // key levels by virtual-key code: 1 while held
  std::uint8_t joystickConnected = 0;  // a joystick or controller was read this tick
  std::uint32_t joystickX = 0;       // its position, 0..65535, centre 32768; kept when none
  std::uint32_t joystickY = 0;
  std::uint32_t clockMs = 0;         // the system's millisecond count at this tick
  std::uint8_t starterPlaying = 0;   // the starter's channel still sounds
  std::uint8_t starterLoaded = 0;    // the starter's sample is loaded: started, it sounds
  std::uint8_t radioTrackEnded = 0;  // the current station's track has played to its end
};
extern TickInputRecord TickInput;

// Whole seconds of TickInput.clockMs: the wall-clock second the lamps, traffic and mission
// clock count by.
int WallClockSecond();

// Back to program start: no key, stick at 0,0, clock 0, nothing playing (tests).
void ResetTickInput();
