// The title menu and the flow between menu and game.
#include "game/shell/menu.h"

#include <GL/gl.h>

#include "platform/sys.h"

MenuStateRecord MenuState;

void ResetMenu() { MenuState = MenuStateRecord(); }

void ReadMenuInput() {}
void SlideStep(MenuSlide) {}
void FadeStep(MenuFadeMode) {}
void CompileMenuLists() {}

void MenuTick() {
  if (!SysHasGLContext()) return;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SysSwapBuffers();
}
