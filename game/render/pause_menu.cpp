// The pause menu: a dark panel in the middle of the screen with the run's choices.
#include "game/render/pause_menu.h"

#include <GL/gl.h>

#include "common/game_state.h"
#include "common/texts.h"
#include "game/assets/font.h"
#include "game/render/text_panel.h"
#include "game/sim/controls.h"
#include "game/sim/pause_menu.h"

namespace {

// The panel in the 640 x 480 text space.
constexpr int kLeft = 170, kRight = 470, kBottom = 150, kTop = 330;
constexpr int kGlyphAdvance = 11;  // the pen's step in text space

void PrintMenuLine(int y, int set, const char* text) {
  const int x = (kLeft + kRight) / 2 - TextCharacters(text) * kGlyphAdvance / 2;
  PrintText(x, y, set, "%s", text);
}

const char* ItemText(int item) {
  switch (item) {
    case PauseResume: return Tr("Wznów jazdę");
    case PauseKeyHelp: return Tr("Klawiszologia");
    case PauseRestart: return Tr("Zacznij kurs od nowa");
    case PauseQuit: return GameFlow.directStart == 1 ? Tr("Zakończ grę") : Tr("Wyjdź do menu");
    default: return "";
  }
}

}  // namespace

void DrawPauseMenu() {
  if (PauseMenu.open == 0 || HudFlags.keyHelp != 0) return;
  // The frozen run stays visible through the panel.
  DarkPanel(kLeft, kBottom, kRight, kTop, 0, 0, 0, 191);
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
  glDisable(GL_LIGHTING);
  glColor3f(1.0f, 1.0f, 1.0f);
  PrintMenuLine(300, 1, Tr("PAUZA"));
  for (int item = 0; item < PauseMenuItemCount; ++item) {
    const int y = 262 - 26 * item;
    const bool chosen = item == PauseMenu.selection;
    if (chosen)
      glColor3ub(255, 210, 60);
    else
      glColor3ub(200, 200, 200);
    PrintMenuLine(y, 0, ItemText(item));
    if (chosen) {
      PrintText(kLeft + 14, y, 0, ">");
      PrintText(kRight - 25, y, 0, "<");
    }
  }
  glColor3ub(150, 150, 150);
  PrintMenuLine(160, 0, Tr("Esc: powrót, Enter: wybór"));
  glPopAttrib();
}
