#pragma once
// The game screen's controls and the simulation step: key map, press latches, joystick,
// pause and help switches, Escape, and the fixed order of the phases.

#include <cstdint>

struct HudFlagsRecord {
  std::uint8_t debugInfo = 0;  // debug block (key J)
  std::uint8_t keyHelp = 0;    // key-help block (key H)
  std::uint8_t timetable = 0;  // timetable card (key R)
};
extern HudFlagsRecord HudFlags;

// 1 while the simulation stands still (key P).
extern std::uint8_t GamePaused;

// Joystick 0 as the tick read it from TickInput: axes 0..65535, centre 32768. When no
// joystick is read the position is kept, except in joystick control, where no controller
// reads as the centre.
struct JoystickPositionRecord {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t z = 0;
  std::uint32_t buttons = 0;
  std::uint8_t connected = 0;  // the last poll found a controller
};
extern JoystickPositionRecord JoystickPosition;

// The driving simulation's one entry: the shell's frame calls it once per game tick, after
// filling TickInput and before drawing. Ends with the penalty rules.
void SimulationStep();

// Escape in a run started from the menu: stop the bus and the radio, close the doors,
// mirrors off, reset the run's passengers, stop and clock, and ask for the title menu.
void LeaveRunForMenu();

// Before a run's assets are loaded, when the extras are on: every record of the run back to
// its program-start value (points and their kinds, gear, switches, doors, pause, the other
// car, the lights, the radio), so each run starts as the first one did. The game as designed
// lets points and some switches carry over from one run to the next.
void StartRunAfresh();

// Puts HudFlags, GamePaused, JoystickPosition and the latches back to program start.
void ResetControls();
