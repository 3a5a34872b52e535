#pragma once
// Graphics start-up: sound bank, assets or menu pictures, fixed GL state, lighting, and the
// display mode last of all.

#include "platform/sys.h"

// Title-menu pictures, loaded into the Menu texture set at these slots.
constexpr int MenuPictureCount = 13;
extern const char* const MenuPictureFiles[MenuPictureCount];

// Called once by the window's creation handler, with the GL context current.
void StartGraphics();
// Called by StartGraphics: the fixed GL state every frame relies on (depth, alpha test or
// blending by the settings, texturing, culling, colour material).
void SetFixedGLState();
// Called by StartGraphics after SetFixedGLState: ambient-only lighting, bright by day and
// dim at night.
void SetupLighting();
// Called last by StartGraphics: switches the display to the configured mode, if the display
// offers it; each listed mode that fails its test is reported. 16 bits on a display without
// any 16-bit mode means the desktop's depth; a size that cannot be set shows the game on the
// scaled full screen instead of a window in the corner.
void ChangeDisplayMode();

// The display-mode services ChangeDisplayMode uses: the platform's, unless a test puts
// its own display in their place.
bool UseScaledFullScreen();
struct DisplayModeServicesRecord {
  bool (*enumerate)(int index, SysDisplayMode* out) = SysEnumDisplayMode;
  bool (*test)(const SysDisplayMode& mode) = SysTestDisplayMode;
  bool (*change)(const SysDisplayMode& mode) = SysChangeDisplayMode;
  bool (*desktop)(SysDisplayMode* out) = SysDesktopDisplayMode;
  bool (*scaledFullScreen)() = UseScaledFullScreen;
};
extern DisplayModeServicesRecord DisplayModeServices;
