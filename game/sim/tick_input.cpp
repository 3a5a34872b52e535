#include "game/sim/tick_input.h"

TickInputRecord TickInput;

int WallClockSecond() { return static_cast<int>(TickInput.clockMs * 0.001); }

void ResetTickInput() { TickInput = TickInputRecord{}; }
