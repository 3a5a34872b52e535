// The pause menu: a dark panel in the middle of the screen with the run's choices.
#include "game/render/pause_menu.h"

#include <GL/gl.h>

#include "common/game_state.h"
#include "common/texts.h"
#include "game/assets/font.h"
#include "game/sim/controls.h"
#include "game/sim/pause_menu.h"

namespace {

// The panel in the 640 x 480 text space.
constexpr int kLeft = 170, kRight = 470, kBottom = 150, kTop = 330;
constexpr int kGlyphAdvance = 11;

// A dark, see-through rectangle of the 640 x 480 text space: the frozen run stays visible.
void DrawPanel(int left, int bottom, int right, int top) {
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_ALPHA_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, 640.0, 0.0, 480.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glColor4f(0.0f, 0.0f, 0.0f, 0.75f);
  glBegin(GL_QUADS);
  glVertex2i(left, bottom);
  glVertex2i(right, bottom);
  glVertex2i(right, top);
  glVertex2i(left, top);
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

// Characters of UTF-8 text: the width the font gives it.
int Characters(const char* text) {
  int n = 0;
  for (const char* p = text; *p; ++p)
    if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++n;
  return n;
}

void PrintCentred(int y, int set, const char* text) {
  const int x = (kLeft + kRight) / 2 - Characters(text) * kGlyphAdvance / 2;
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
  DrawPanel(kLeft, kBottom, kRight, kTop);
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
  glDisable(GL_LIGHTING);
  glColor3f(1.0f, 1.0f, 1.0f);
  PrintCentred(300, 1, Tr("PAUZA"));
  for (int item = 0; item < PauseMenuItemCount; ++item) {
    const int y = 262 - 26 * item;
    const bool chosen = item == PauseMenu.selection;
    if (chosen)
      glColor3ub(255, 210, 60);
    else
      glColor3ub(200, 200, 200);
    PrintCentred(y, 0, ItemText(item));
    if (chosen) {
      PrintText(kLeft + 14, y, 0, ">");
      PrintText(kRight - 25, y, 0, "<");
    }
  }
  glColor3ub(150, 150, 150);
  PrintCentred(160, 0, Tr("Esc: powrót, Enter: wybór"));
  glPopAttrib();
}
