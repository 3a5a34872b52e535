// The game screen's key map and the simulation step.
#include "game/sim/controls.h"

#include "game/shell/flow.h"

HudFlagsRecord HudFlags;
std::uint8_t GamePaused = 0;
JoystickPositionRecord JoystickPosition;
KeyLatchesRecord KeyLatches;

bool KeyPressed(int virtualKey, std::uint8_t& latch) {
  if (KeyState[virtualKey & 0xFF] == 0) {
    latch = 0;
    return false;
  }
  if (latch) return false;
  latch = 1;
  return true;
}

void SimulationStep() {}
void LeaveRunForMenu() {}

void ResetControls() {
  HudFlags = HudFlagsRecord();
  GamePaused = 0;
  JoystickPosition = JoystickPositionRecord();
  KeyLatches = KeyLatchesRecord();
}
