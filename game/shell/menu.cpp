// Placeholder until the title menu lands: a tick clears the frame and swaps.
#include "game/shell/menu.h"

#include <GL/gl.h>

#include "platform/sys.h"

void MenuTick() {
  if (!SysHasGLContext()) return;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SysSwapBuffers();
}
