#pragma once
// The game's flow records that every layer of the game reads: the run or the menu, the
// chosen bus and the quit request. The shell owns them; lower layers only set flags in them.

#include <cstdint>

struct GameFlowRecord {
  std::uint8_t directStart = 0;  // started with S or V: Esc in the game ends the program
  std::uint8_t inGame = 0;       // ticks run the game frame (1) or the title menu (0)
  std::uint8_t showMenu = 0;     // return-to-menu request raised by the simulation
  std::uint8_t restartRun = 0;   // the pause menu asked for the run afresh; the shell does it
};
extern GameFlowRecord GameFlow;

enum BusModel : std::uint8_t { Urbino12 = 0, Volvo7000 = 1 };
extern BusModel BusChoice;

// Set where the program must end but cannot end itself (a failed load, Escape in a direct
// start); the main loop runs the orderly exit at the end of the tick.
extern std::uint8_t QuitRequested;

// A short line shown over the game for a while, already through Tr(): what the shell must
// tell the player at once (a recording that stopped). Null when there is none.
struct ShellNoticeRecord {
  const char* text = nullptr;
  int ticksLeft = 0;  // counted down by the shell each tick
};
extern ShellNoticeRecord ShellNotice;
