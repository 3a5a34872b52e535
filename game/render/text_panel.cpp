// Blocks of on-screen text: width, centring and the panel behind them.
#include "game/render/text_panel.h"

#include <GL/gl.h>

#include "game/assets/font.h"

namespace {
constexpr int kAdvance = 11;  // the pen's step in text space
constexpr int kGlyph = 16;
}  // namespace

int TextCharacters(const char* text) {
  int n = 0;
  for (const char* p = text; *p; ++p)
    if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++n;
  return n;
}

int TextWidth(const char* text) {
  const int n = TextCharacters(text);
  // Every glyph but the last adds one advance, and the last adds its full 16: "abc" is 2 * 11 + 16
  // = 38.
  return n == 0 ? 0 : (n - 1) * kAdvance + kGlyph;
}

void PrintCentred(int centreX, int y, int set, const char* text) {
  PrintText(centreX - TextWidth(text) / 2, y, set, "%s", text);
}

void DarkPanel(int x0, int y0, int x1, int y1, unsigned char r, unsigned char g, unsigned char b,
               unsigned char a) {
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
  glDisable(GL_TEXTURE_2D);
  // With depth testing off, the panel covers whatever the scene drew there.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Both matrices are replaced by a 640 x 480 orthographic space, so panel corners share the
  // coordinates of the text; each is pushed and then popped in turn.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, 640.0, 0.0, 480.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glColor4ub(r, g, b, a);
  glBegin(GL_QUADS);
  glVertex2i(x0, y0);
  glVertex2i(x1, y0);
  glVertex2i(x1, y1);
  glVertex2i(x0, y1);
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}
