// The pause menu: a run is only left or restarted by a choice the player confirms.
#include "game/sim/pause_menu.h"

#include "common/game_state.h"
#include "game/sim/controls.h"
#include "game/sim/mission.h"
#include "game/sim/tick_input.h"
#include "platform/vkeys.h"

PauseMenuRecord PauseMenu;

namespace {

void Close() {
  PauseMenu.open = 0;
  GamePaused = 0;
  HudFlags.keyHelp = 0;
}

// Leaving the run as Escape does in the game as designed.
void LeaveRun() {
  if (GameFlow.directStart == 1) {
    QuitRequested = 1;
  } else {
    LeaveRunForMenu();
  }
}

void Choose(int item) {
  switch (item) {
    case PauseResume: Close(); break;
    case PauseKeyHelp:
      HudFlags.debugInfo = 0;
      HudFlags.keyHelp = 1;
      break;
    case PauseRestart:
      Close();
      GameFlow.restartRun = 1;
      break;
    case PauseQuit:
      Close();
      LeaveRun();
      break;
    default: break;
  }
}

}  // namespace

void PauseMenuStep() {
  PauseMenuRecord& m = PauseMenu;
  // Every latch follows its key each tick, so a press is never left over for later.
  const bool escape = KeyPressed(VK_ESCAPE, m.escapeLatch);
  const bool p = KeyPressed('P', m.pLatch);
  const bool up = KeyPressed(VK_UP, m.upLatch);
  const bool down = KeyPressed(VK_DOWN, m.downLatch);
  const bool enter = KeyPressed(VK_RETURN, m.enterLatch);
  if (RunFinished == 1) {
    // The statistics screen: the run is over, nothing to pause.
    if (KeyDown(VK_ESCAPE)) LeaveRun();
    return;
  }
  if (m.open == 0) {
    if (escape || p) {
      m.open = 1;
      m.selection = PauseResume;
      GamePaused = 1;
    }
    return;
  }
  if (HudFlags.keyHelp != 0) {
    // The key help opened from the menu covers it until it is put away.
    if (escape || enter) HudFlags.keyHelp = 0;
    return;
  }
  if (escape || p) {
    Close();
    return;
  }
  if (up) m.selection = m.selection > 0 ? m.selection - 1 : PauseMenuItemCount - 1;
  if (down) m.selection = m.selection < PauseMenuItemCount - 1 ? m.selection + 1 : 0;
  if (enter) Choose(m.selection);
}

void ResetPauseMenu() { PauseMenu = PauseMenuRecord(); }
