// What the readers need from the rest of the game, without SDL or GL.
#include "common/game_state.h"
#include "platform/sys.h"

BusModel BusChoice = Urbino12;
void SysShowMessage(const char*, const char*) {}
