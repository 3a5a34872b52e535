/*
 * Answers key and clock queries from TickInput alone; KeyPressed pairs a key's level with a
 * caller-owned latch to report one press per hold.
 */
#include "game/sim/tick_input.h"

TickInputRecord TickInput;
KeyLatchesRecord KeyLatches;

// Any code is masked into 0..255, the table's range.
bool KeyDown(int virtualKey) { return TickInput.keys[virtualKey & 0xFF] != 0; }

bool KeyPressed(int virtualKey, std::uint8_t& latch) {
  if (TickInput.keys[virtualKey & 0xFF] == 0) {
    latch = 0;
    return false;
  }
  if (latch) return false;
  latch = 1;
  return true;
}

int WallClockSecond() { return static_cast<int>(TickInput.clockMs * 0.001); }

void ResetTickInput() { TickInput = TickInputRecord{}; }
