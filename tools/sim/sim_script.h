#pragma once
// trevik-sim input scripts: one event per line, applied before the tick it names.
//   TICK KEY down|up     KEY: LEFT UP ... F1..F12 NUMPAD0..9 A..Z 0..9, or a number (0x26)
//   TICK joy X Y         joystick 0 position (0..65535)
//   TICK clock MS        the millisecond count from this tick on
// '#' starts a comment; blank lines are ignored.

#include <cstdint>
#include <string>
#include <vector>

enum SimEventKind : int { SimKeyDown = 1, SimKeyUp, SimJoystick, SimClock };

struct SimEvent {
  long tick = 0;
  int kind = 0;
  int key = 0;               // virtual-key code
  std::uint32_t x = 0, y = 0;  // joystick
  std::uint32_t clockMs = 0;
};

// Virtual-key code of a key name or number; -1 when unknown.
int SimKeyCode(const std::string& name);

// Parses a whole script; on the first bad line returns false with `error` naming its number.
bool ParseSimScript(const std::string& text, std::vector<SimEvent>* events, std::string* error);
