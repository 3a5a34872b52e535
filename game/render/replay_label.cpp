// The replay viewer's label: a dark band at the top left with the replay's tick and time.
#include "game/render/replay_label.h"

#include <GL/gl.h>

#include <cstdio>

#include "common/texts.h"
#include "game/assets/font.h"
#include "game/render/text_panel.h"

void DrawReplayLabel(const ReplayLabelInfo& info) {
  const long ms = info.tick * 20;
  char line[160];
  std::snprintf(line, sizeof line, "%s  %ld  %ld:%02ld.%02ld  %s%s%s", Tr("POWTÓRKA"), info.tick,
                ms / 60000, ms / 1000 % 60, ms / 10 % 100, info.speed, info.paused ? "  ||" : "",
                info.ownCamera ? Tr("  kamera widza") : "");
  const char* keys = Tr("P pauza  . krok  +/- tempo  PgDn +30 s  Home od nowa");
  int width = TextWidth(line);
  if (TextWidth(keys) > width) width = TextWidth(keys);
  // Low on the left, above the hint line: the dial, the top band and the mirrors stay clear.
  const int bottom = 80, top = info.note ? 136 : 118;
  DarkPanel(4, bottom, 16 + width, top, 0, 0, 0, 170);
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
  glDisable(GL_LIGHTING);
  glColor3ub(255, 90, 80);
  PrintText(10, top - 18, 0, "%s", line);
  glColor3ub(200, 200, 200);
  PrintText(10, top - 34, 0, "%s", keys);
  if (info.note) {
    glColor3ub(250, 210, 80);
    PrintText(10, top - 52, 0, "%s", info.note);
  }
  glPopAttrib();
}
