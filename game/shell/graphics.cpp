// Graphics start-up: sound bank, the run's assets or the menu pictures, the fixed GL state,
// lighting, and the display mode last of all.
#include "game/shell/graphics.h"
#include "common/texts.h"

#include <GL/gl.h>

#include <cstdio>
#include <vector>

#include "common/game_state.h"
#include "game/assets/textures.h"
#include "game/shell/load_sequence.h"
#include "game/shell/menu.h"
#include "game/shell/settings.h"
#include "game/sound/sound_bank.h"
#include "platform/sys.h"

// Title-menu pictures by their slot in the Menu set.
const char* const MenuPictureFiles[MenuPictureCount] = {
    "Dane/Menu/logo.gfx",        "Dane/Menu/tlo.gfx",           "Dane/Menu/nowagra_gora.gfx",
    "Dane/Menu/nowagra_dol.gfx", "Dane/Menu/autobusy_gora.gfx", "Dane/Menu/autobusy_dol.gfx",
    "Dane/Menu/ogrze_gora.gfx",  "Dane/Menu/ogrze_dol.gfx",     "Dane/Menu/wyjscie_gora.gfx",
    "Dane/Menu/wyjscie_dol.gfx", "Dane/Menu/ogrze.gfx",         "Dane/Menu/autobusy.gfx",
    "Dane/Menu/nowagra.gfx",
};

DisplayModeServicesRecord DisplayModeServices;

void SetFixedGLState() {
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glShadeModel(GL_FLAT);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  if (GameSettings.alphaBlend == 0) {
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
  } else {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  glEnable(GL_TEXTURE_2D);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
}

void StartGraphics() {
  InitSound();
  if (GameFlow.inGame == 1) {
    LoadGameAssets();
  } else {
    for (int i = 0; i < MenuPictureCount; ++i)
      LoadTexture(MenuPictureFiles[i], i, TextureSetId::Menu);
    CompileMenuLists();
  }
  // A missing texture list has asked to end the program: the display must not be switched
  // for a program on its way out.
  if (QuitRequested || !SysHasGLContext()) return;
  SysShowCursor(false);
  SetFixedGLState();
  SetupLighting();
  ChangeDisplayMode();
}

void SetupLighting() {
  static const GLfloat kMaterial[4] = {0.75f, 0.75f, 0.75f, 1.0f};
  static const GLfloat kDayAmbient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  static const GLfloat kNightAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  static const GLfloat kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  static const GLfloat kPosition[4] = {0.0f, 0.0f, 0.0f, 0.0f};

  glEnable(GL_LIGHTING);
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, kMaterial);
  const GLfloat* ambient = GameSettings.daylight == 1 ? kDayAmbient : kNightAmbient;
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, kWhite);
  glLightfv(GL_LIGHT0, GL_SPECULAR, kWhite);
  // A directional light without a direction: only its ambient term lights anything.
  glLightfv(GL_LIGHT0, GL_POSITION, kPosition);
  glEnable(GL_LIGHT0);
  glMaterialfv(GL_FRONT, GL_SPECULAR, kWhite);
}

bool UseScaledFullScreen() { return SysScreenMode() == 0 && SysSwitchScreenMode(1); }

void ChangeDisplayMode() {
  std::vector<SysDisplayMode> modes;
  SysDisplayMode mode;
  bool any16 = false;
  for (int i = 0; DisplayModeServices.enumerate(i, &mode); ++i) {
    modes.push_back(mode);
    any16 = any16 || mode.bitsPerPixel == 16;
  }
  int bits = GameSettings.colorBits;
  // X and Wayland desktops have no 16-bit modes at all: 16 bits is asked as the desktop's.
  SysDisplayMode desktop;
  if (bits == 16 && !any16 && !modes.empty() && DisplayModeServices.desktop(&desktop))
    bits = desktop.bitsPerPixel;
  for (const SysDisplayMode& listed : modes) {
    if (listed.bitsPerPixel != bits || listed.width != GameSettings.screenWidth ||
        listed.height != GameSettings.screenHeight)
      continue;
    // Only depth and size are asked for; the refresh rate is the system's choice.
    SysDisplayMode wanted;
    wanted.width = listed.width;
    wanted.height = listed.height;
    wanted.bitsPerPixel = listed.bitsPerPixel;
    if (!DisplayModeServices.test(wanted)) {
      SysShowMessage(Tr("Błąd zmiany rozdzielczości!"), Tr("Błąd"));
      continue;
    }
    // The test passed; a change that still fails is said so rather than passed over.
    if (DisplayModeServices.change(wanted)) return;
    SysShowMessage(Tr("Błąd zmiany rozdzielczości!"), Tr("Błąd"));
    break;
  }
  // A small window in the desktop's corner is no full screen: scale the picture up to it.
  if (DisplayModeServices.scaledFullScreen())
    std::fprintf(stderr,
                 "Trevik: %d x %d cannot be set as a display mode here; the picture is scaled "
                 "to the full screen (as Ekran=1)\n",
                 GameSettings.screenWidth, GameSettings.screenHeight);
}
