// Placeholder until the graphics start-up lands: fixed clear colour and the display mode.
#include "game/shell/graphics.h"

#include <GL/gl.h>

#include "game/shell/settings.h"
#include "platform/sys.h"

void StartGraphics() {
  SysShowCursor(false);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  SetupLighting();
  ChangeDisplayMode();
}

void SetupLighting() {}

void ChangeDisplayMode() {
  SysDisplayMode mode;
  for (int i = 0; SysEnumDisplayMode(i, &mode); ++i) {
    if (mode.bitsPerPixel != GameSettings.colorBits || mode.width != GameSettings.screenWidth ||
        mode.height != GameSettings.screenHeight)
      continue;
    if (SysTestDisplayMode(mode) && SysChangeDisplayMode(mode)) return;
    SysShowMessage("Błąd zmiany rozdzielczości!", "Błąd");
  }
}
