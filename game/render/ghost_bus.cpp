// The ghost's translucent bus: the exterior drawn blended, writing no depth, so it hides
// nothing and nothing of the run sees it.
#include "game/render/ghost_bus.h"

#include <GL/gl.h>

#include <cstdio>

#include "common/texts.h"
#include "game/assets/display_lists.h"
#include "game/assets/font.h"
#include "game/render/text_panel.h"

GhostViewRecord GhostView;

void DrawGhostBus() {
  const GhostViewRecord& g = GhostView;
  if (!g.shown) return;
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT);
  glPushMatrix();
  // The bus's world place, as the view's world frame undoes it for the player's own bus.
  glTranslatef(g.posX, 0.0f, -g.posZ);
  glRotatef(-g.heading, 0.0f, 1.0f, 0.0f);
  glTranslatef(0.0f, 0.0f, -4.0f);  // the body stands 4 units ahead of the bus frame
  glDisable(GL_LIGHTING);
  glDisable(GL_ALPHA_TEST);
  // A flat, pale shape: the lists' own colours and textures would hide the blend.
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glColor4f(0.25f, 0.55f, 1.0f, 0.5f);
  glCallList(ListNumber(DisplayListId::BusExterior));
  glPopMatrix();
  glPopAttrib();
}

void DrawGhostDelta() {
  const GhostViewRecord& g = GhostView;
  if (!g.shown || g.deltaTicks <= 0) return;
  char text[48];
  // Ahead of the ghost is a negative time: green; behind it red.
  std::snprintf(text, sizeof text, "%s %+.1f s", Tr("duch:"), double(g.deltaSeconds));
  DarkPanel(250, 396, 390, 418, 0, 0, 0, 150);
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
  glDisable(GL_LIGHTING);
  if (g.deltaSeconds <= 0)
    glColor3ub(120, 230, 120);
  else
    glColor3ub(240, 110, 100);
  PrintCentred(320, 400, 0, text);
  glPopAttrib();
}
