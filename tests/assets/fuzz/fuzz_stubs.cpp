// What the readers need from the rest of the game, without SDL or GL.
#include "game/shell/flow.h"
#include "platform/sys.h"

BusModel BusChoice = Urbino12;
void SysShowMessage(const char*, const char*) {}
