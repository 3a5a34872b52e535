#pragma once
// The title menu as the program starts it: the generated run folder as working directory,
// the default settings, a real GL context on SDL's offscreen driver (small: the flow tests
// run thousands of ticks; the picture tests ask for more pixels), sound through the
// loopback output, and the start-up's StartGraphics (menu pictures, menu lists, GL state).

#include <gtest/gtest.h>
#include <unistd.h>

#include <GL/gl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/game_state.h"
#include "game/assets/font.h"
#include "game/assets/textures.h"
#include "game/render/game_frame.h"
#include "game/shell/flow.h"
#include "game/shell/frame.h"
#include "game/shell/graphics.h"
#include "game/shell/load_sequence.h"
#include "game/shell/menu.h"
#include "game/shell/settings.h"
#include "game/sim/bus.h"
#include "game/sim/camera.h"
#include "game/sim/controls.h"
#include "game/sim/doors_lamps.h"
#include "game/sim/engine.h"
#include "game/sim/mission.h"
#include "game/sim/radio.h"
#include "game/sim/traffic.h"
#include "game/sound/sound_bank.h"
#include "platform/sys.h"
#include "platform/vkeys.h"

class MenuFixture : public ::testing::Test {
 public:
  static inline int width = 160;
  static inline int height = 120;

 protected:
  static std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
  }
  static void Hook(const char* caption, const char* text) {
    Messages().push_back(std::string(caption) + ": " + text);
  }

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("TREVIK_HEADLESS", "1", 0);
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    oldDir_ = buf;
    ASSERT_EQ(chdir(TREVIK_RUN_DIR), 0);
    Messages().clear();
    SysSetMessageHook(Hook);
    SysSetDisplayModesHidden(true);
    SoundSetOutput(SoundOutputLoopback);
    ResetGameSettings();
    ResetAssets();
    ResetBus();
    ResetControls();
    ResetEngine();
    ResetCamera();
    ResetDoorsAndLamps();
    ResetTraffic();
    ResetMission();
    ResetRadio();
    ResetWheels();
    ResetSoundBank();
    ResetMenu();
    GameFlow = GameFlowRecord();
    for (auto& k : KeyState) k = 0;
    ReadCommandLine("");
    ReadSettingsFrom("Opcje.ini");
    GameSettings.classic = 1;  // the flow as designed; tests of the extras turn them on
    GameSettings.screenWidth = width;
    GameSettings.screenHeight = height;
    ASSERT_TRUE(SysCreateWindow("menu test", width, height, nullptr)) << SysLastError();
    StartGraphics();
    ASSERT_TRUE(SysHasGLContext());
    ResizeViewport(width, height);
    // Drain what start-up queued (a size message, nothing else expected).
    SysMessage m;
    while (SysPollMessage(&m)) ASSERT_NE(m.kind, SYS_MSG_QUIT);
  }

  void TearDown() override {
    DeleteFont();
    ReleaseSound();
    SysDestroyWindow();
    SysSetMessageHook(nullptr);
    if (!oldDir_.empty()) (void)chdir(oldDir_.c_str());
  }

  // One due tick of the main loop; the sound mixer moves on by the same 20 ms.
  static void Tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      RunFrame();
      SoundAdvance(20);
    }
  }
  // Ticks until `done` holds; returns how many ran, or -1 after `limit`.
  template <typename Done>
  static int TicksUntil(Done done, int limit) {
    for (int n = 1; n <= limit; ++n) {
      Tick();
      if (done()) return n;
    }
    return -1;
  }
  // A key held for one tick and released for the next.
  static void Press(int vk) {
    KeyState[vk] = 1;
    Tick();
    KeyState[vk] = 0;
    Tick();
  }
  // Whether a quit message is waiting (taken off the queue).
  static bool QuitPosted() {
    SysMessage m;
    bool quit = false;
    while (SysPollMessage(&m))
      if (m.kind == SYS_MSG_QUIT) quit = true;
    return quit;
  }

  // Through the intro and the buttons' slide-in to the main menu.
  static void ToMainMenu() {
    int n = TicksUntil([] { return !MenuState.introRunning && !MenuState.buttonsSlideInPending; },
                       1000);
    ASSERT_GT(n, 0);
  }

  std::string oldDir_;
};
