/*
 * Defines the shared flow records, with Volvo7000 as the starting bus.
 */
#include "common/game_state.h"

GameFlowRecord GameFlow;
BusModel BusChoice = Volvo7000;
std::uint8_t QuitRequested = 0;
ShellNoticeRecord ShellNotice;
