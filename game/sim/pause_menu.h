#pragma once
// The pause menu of a run (an extra): Escape or P freezes the run under a short menu of what
// to do next, where the game as designed left the run at once on Escape.

#include <cstdint>

enum PauseMenuItem : int {
  PauseResume = 0,
  PauseKeyHelp,
  PauseRestart,
  PauseQuit,  // to the title menu, or out of the game in a direct start
  PauseMenuItemCount
};

struct PauseMenuRecord {
  std::uint8_t open = 0;
  int selection = PauseResume;
  // Each key acts once per press. Enter starts as held: still down from the title menu's
  // choice, it does nothing until it is let go.
  std::uint8_t escapeLatch = 0;
  std::uint8_t pLatch = 0;
  std::uint8_t upLatch = 0;
  std::uint8_t downLatch = 0;
  std::uint8_t enterLatch = 1;
};
extern PauseMenuRecord PauseMenu;

// The step's pause and Escape while the extras are on, in place of the designed ones: opens
// and closes the menu, moves its choice and carries the chosen item out. While it is open
// GamePaused is 1, so the run stands still exactly as in the designed pause. On the
// statistics screen Escape leaves the run as designed.
void PauseMenuStep();

// The menu closed, latches held (a fresh run, tests).
void ResetPauseMenu();
