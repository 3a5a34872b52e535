// The kept results above the statistics by kind.
#include "game/render/results_panel.h"

#include <GL/gl.h>

#include "common/texts.h"
#include "game/assets/font.h"
#include "game/render/text_panel.h"

ResultsPanelRecord ResultsPanel;

void DrawResultsPanel() {
  const ResultsPanelRecord& r = ResultsPanel;
  if (!r.shown) return;
  // With a message the panel reaches down to 222 instead of 240, leaving room for the message line
  // centred at y 228.
  const int bottom = r.message[0] ? 222 : 240;
  DarkPanel(100, bottom, 540, 340, 12, 16, 24, 215);
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
  glDisable(GL_LIGHTING);
  glColor3f(1.0f, 1.0f, 1.0f);
  PrintCentred(320, 320, 0, r.heading);
  const char* const labels[kResultsPanelLines] = {Tr("najlepszy:"), Tr("ostatnie:"), "", ""};
  for (int i = 0; i < kResultsPanelLines; ++i) {
    // An empty line is skipped but keeps its slot, so the rows below it do not move up.
    if (!r.lines[i][0]) continue;
    // The rows fall at 300, 278, 262 and 246: the extra 6 pixels separate the best result from the
    // last three.
    const int y = 300 - 16 * i - (i > 0 ? 6 : 0);
    glColor3ub(255, 220, 60);
    PrintText(110, y, 0, "%s", labels[i]);
    glColor3ub(200, 206, 220);
    PrintText(230, y, 0, "%s", r.lines[i]);  // its 27 characters end inside the panel
  }
  if (r.message[0]) {
    glColor3ub(250, 140, 100);
    PrintCentred(320, 228, 0, r.message);
  }
  glPopAttrib();
}
