#include "game/assets/font.h"

#include <GL/gl.h>

#include <cstdarg>
#include <cstdio>

#include "game/assets/textures.h"
#include "platform/sys.h"

unsigned FontListBase = 0;

void BuildFont() {
  DeleteFont();  // a block left from an earlier load is not kept twice
  FontListBase = glGenLists(256);
  if (FontListBase == 0) return;
  for (int i = 0; i < 256; ++i) {
    const float s0 = static_cast<float>(i % 16) / 16.0f;
    const float tTop = 1.0f - static_cast<float>(i / 16) / 16.0f;
    const float tBottom = tTop - 1.0f / 16.0f;
    glNewList(FontListBase + i, GL_COMPILE);
    glBegin(GL_QUADS);
    glTexCoord2f(s0, tBottom);
    glVertex2i(0, 0);
    glTexCoord2f(s0 + 1.0f / 16.0f, tBottom);
    glVertex2i(16, 0);
    glTexCoord2f(s0 + 1.0f / 16.0f, tTop);
    glVertex2i(16, 16);
    glTexCoord2f(s0, tTop);
    glVertex2i(0, 16);
    glEnd();
    glTranslated(11.0, 0.0, 0.0);
    glEndList();
  }
}

void DeleteFont() {
  if (FontListBase != 0 && SysHasGLContext()) glDeleteLists(FontListBase, 256);
  FontListBase = 0;
}

void PrintText(int x, int y, int set, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (length < 0) length = 0;
  if (length > 255) length = 255;  // cut, never overrun

  // Cells within the set: codes 32-127 and the extra letters; anything else neither draws
  // nor advances.
  unsigned char codes[256];
  int n = 0;
  for (int i = 0; i < length;) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c >= 32) codes[n++] = c - 32;
      ++i;
      continue;
    }
    // a two-byte UTF-8 sequence holds every extra letter; other sequences and stray bytes
    // are skipped with their continuation bytes
    if ((c & 0xE0) == 0xC0 && i + 1 < length && (text[i + 1] & 0xC0) == 0x80) {
      const char32_t code = char32_t(c & 0x1F) << 6 | (text[i + 1] & 0x3F);
      for (int k = 0; k < FontExtraCount; ++k)
        if (FontExtraLetters[k] == code) codes[n++] = FontExtraFirstCell + k;
    }
    ++i;
    while (i < length && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }

  glDisable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, 640.0, 0.0, 480.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glTranslated(x, y, 0.0);
  glBindTexture(GL_TEXTURE_2D, TextureName(TextureSetId::Font, 0));
  // The quads of the glyph lists, 11 units apart, in one primitive: one call per text
  // instead of one per letter.
  if (n > 0 && FontListBase != 0) {
    glBegin(GL_QUADS);
    for (int k = 0; k < n; ++k) {
      const int i = 128 * set + codes[k];
      const int x = 11 * k;
      const float s0 = static_cast<float>(i % 16) / 16.0f;
      const float tTop = 1.0f - static_cast<float>(i / 16) / 16.0f;
      const float tBottom = tTop - 1.0f / 16.0f;
      glTexCoord2f(s0, tBottom);
      glVertex2i(x, 0);
      glTexCoord2f(s0 + 1.0f / 16.0f, tBottom);
      glVertex2i(x + 16, 0);
      glTexCoord2f(s0 + 1.0f / 16.0f, tTop);
      glVertex2i(x + 16, 16);
      glTexCoord2f(s0, tTop);
      glVertex2i(x, 16);
    }
    glEnd();
  }
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glEnable(GL_DEPTH_TEST);
}
