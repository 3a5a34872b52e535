// menu_shots RUN_DIR OUT_DIR: runs the title menu from program start on the generated data
// and writes small PNGs of its screens into OUT_DIR: the intro (logo, background), the main
// menu with each item highlighted, both info panels, the new game arriving, and the
// return from a game.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/game_state.h"
#include "game/render/screenshot.h"
#include "game/shell/flow.h"
#include "game/shell/frame.h"
#include "game/shell/graphics.h"
#include "game/shell/menu.h"
#include "game/shell/settings.h"
#include "game/sound/sound_bank.h"
#include "platform/sys.h"
#include "platform/vkeys.h"

namespace {

// Each picture's path is this folder, a slash and the picture's name; it is set from the second
// argument before the first Shot.
std::string outDir;
// Cleared by any PNG that fails to write, so main ends with 1 when even one screen is missing.
bool ok = true;

// One due tick of the main loop, with the loopback mixer moved on by the same 20 ms as the frame.
void Tick(int n = 1) {
  for (int i = 0; i < n; ++i) {
    RunFrame();
    SoundAdvance(20);
  }
}
// Held for one tick and released for the next, so the menu sees one press rather than a held key.
void Press(int vk) {
  KeyState[vk] = 1;
  Tick();
  KeyState[vk] = 0;
  Tick();
}
template <typename Done>
void TickUntil(Done done) {
  // Gives up after 2000 ticks even if the condition never holds, so the run always ends; the next
  // Shot then shows whatever state was reached.
  for (int i = 0; i < 2000 && !done(); ++i) Tick();
}
void Shot(const char* name) {
  // Skipped during a run, because DrawMenuFrame draws only the menu; a skipped shot leaves ok
  // unchanged.
  if (GameFlow.inGame) return;
  DrawMenuFrame();
  const std::string path = outDir + "/" + name;
  bool wrote = WriteScreenshotPng(path.c_str(), 320, 240);
  std::printf("%s %s\n", wrote ? "wrote" : "FAILED", path.c_str());
  ok &= wrote;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s RUN_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  outDir = argv[2];
  // Changing folder comes first, because Opcje.ini and the pictures under Dane are opened by
  // relative paths.
  if (chdir(argv[1]) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  // The last argument 0 keeps any driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("TREVIK_HEADLESS", "1", 0);
  SoundSetOutput(SoundOutputLoopback);
  ReadSettingsFrom("Opcje.ini");
  // Set after the file is read, so the resolution saved in Opcje.ini does not change the window
  // size.
  GameSettings.screenWidth = 640;
  GameSettings.screenHeight = 480;
  SysSetDisplayModesHidden(true);
  ReadCommandLine("");
  if (!SysCreateWindow("menu shots", 640, 480, nullptr)) {
    std::fprintf(stderr, "%s\n", SysLastError());
    return 1;
  }
  StartGraphics();
  if (!SysHasGLContext()) return 1;
  ResizeViewport(640, 480);

  // About half of the logo's rise and fall of roughly 400 ticks, near full brightness.
  Tick(200);
  Shot("intro_logo.png");
  TickUntil([] { return MenuState.fadePicture == 1 && MenuState.fadeLevel > 0.6f; });
  Shot("intro_background.png");
  TickUntil([] { return !MenuState.introRunning; });
  // 60 of the 125 ticks the buttons take to slide in.
  Tick(60);
  Shot("buttons_sliding_in.png");
  TickUntil([] { return !MenuState.buttonsSlideInPending; });
  const char* items[4] = {"menu_new_game.png", "menu_buses.png", "menu_about.png", "menu_exit.png"};
  for (int i = 0; i < 4; ++i) {
    Shot(items[i]);
    // The last item, Exit, gets no Down, so selection ends at 3.
    if (i < 3) Press(VK_DOWN);
  }
  Press(VK_UP);
  Press(VK_RETURN);  // about
  TickUntil([] { return MenuState.busy == 0; });
  Shot("panel_about.png");
  Press(VK_RETURN);  // back
  TickUntil([] { return MenuState.busy == 0; });
  // After Back the selection is 0 again, so one Down reaches the buses item.
  Press(VK_DOWN);
  Press(VK_RETURN);  // buses
  TickUntil([] { return MenuState.busy == 0; });
  Shot("panel_buses.png");
  Press(VK_RETURN);
  TickUntil([] { return MenuState.busy == 0; });
  Press(VK_RETURN);  // new game
  // About half of the 106 ticks before the run starts.
  Tick(60);
  Shot("new_game_arriving.png");
  TickUntil([] { return GameFlow.inGame == 1; });
  // RunFrame alone, so the mixer does not move on during the run.
  for (int i = 0; i < 10; ++i) RunFrame();
  KeyState[VK_ESCAPE] = 1;
  RunFrame();
  KeyState[VK_ESCAPE] = 0;
  // Roughly half of the 106 ticks the buttons need to come back.
  Tick(50);
  Shot("returning.png");
  TickUntil([] { return GameFlow.showMenu == 0; });
  Shot("returned.png");
  SysDestroyWindow();
  return ok ? 0 : 1;
}
