// Controller buttons become the designed keys of their actions before the tick's input is
// filled: the rules of each action, and SDL virtual controllers in a run and in the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/game_settings.h"
#include "common/game_state.h"
#include "common/settings_file.h"
#include "game/shell/flow.h"
#include "game/shell/frame.h"
#include "game/shell/pad_buttons.h"
#include "game/sim/bus.h"
#include "game/sim/doors_lamps.h"
#include "game/sim/key_bindings.h"
#include "game/sim/tick_input.h"
#include "platform/sys_internal.h"
#include "platform/vkeys.h"

namespace {
std::uint32_t Bit(SDL_GameControllerButton b) { return 1u << b; }

// The keys held in `input`, in code order.
std::vector<int> Held(const TickInputRecord& input) {
  std::vector<int> keys;
  for (int k = 0; k < 256; ++k)
    if (input.keys[k]) keys.push_back(k);
  return keys;
}

// One tick with `held` buttons after a tick with none: the keys the press stands for.
std::vector<int> Press(bool inGame, std::uint32_t held, int stickY = 0) {
  TickInputRecord in;
  ApplyPadState(inGame, 0, 0, in);
  TickInputRecord out;
  ApplyPadState(inGame, held, stickY, out);
  return Held(out);
}

class PadButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPadButtons();
    KeyBindings = DefaultKeyBindings();
    BusState = BusStateRecord();
    DoorState = DoorStateRecord();
  }
  void TearDown() override {
    ResetPadButtons();
    KeyBindings = DefaultKeyBindings();
    BusState = BusStateRecord();
    DoorState = DoorStateRecord();
  }
};
}  // namespace

TEST_F(PadButtonsTest, EveryDefaultButtonInARun) {
  using V = std::vector<int>;
  const struct {
    SDL_GameControllerButton button;
    V keys;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_A, {VK_END, VK_NEXT, VK_DELETE}},  // all closed: open all
      {SDL_CONTROLLER_BUTTON_B, {'K'}},
      {SDL_CONTROLLER_BUTTON_X, {'S'}},
      {SDL_CONTROLLER_BUTTON_Y, {VK_F1}},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {'Z'}},   // neutral: down to reverse
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {'Q'}},  // neutral: up to drive
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {VK_OEM_COMMA}},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {VK_OEM_PERIOD}},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {'L'}},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {'C'}},
      {SDL_CONTROLLER_BUTTON_START, {'P'}},
      {SDL_CONTROLLER_BUTTON_BACK, {'R'}},
      {SDL_CONTROLLER_BUTTON_GUIDE, {}},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SysPadButtonName(c.button));
    ResetPadButtons();
    V want = c.keys;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Press(true, Bit(c.button)), want);
  }
}

TEST_F(PadButtonsTest, GearsDoorsAndCamerasResolveAtThePress) {
  const struct {
    int gear;  // 0 drive, 1 neutral, 2 reverse
    SDL_GameControllerButton button;
    int key;
  } gears[] = {
      {2, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 'A'}, {1, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 'Q'},
      {0, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 'Q'}, {0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 'A'},
      {1, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 'Z'},  {2, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 'Z'},
  };
  for (const auto& g : gears) {
    SCOPED_TRACE(std::to_string(g.gear) + " " + SysPadButtonName(g.button));
    BusState.gear = g.gear;
    EXPECT_EQ(Press(true, Bit(g.button)), std::vector<int>{g.key});
  }
  // Held on, the key chosen at the press stays, though the gear has changed.
  BusState.gear = 1;
  EXPECT_EQ(Press(true, Bit(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)), std::vector<int>{'Q'});
  BusState.gear = 0;
  TickInputRecord held;
  ApplyPadState(true, Bit(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), 0, held);
  EXPECT_EQ(Held(held), std::vector<int>{'Q'});

  // Any door open: A closes all.
  DoorState.open2 = 1;
  EXPECT_EQ(Press(true, Bit(SDL_CONTROLLER_BUTTON_A)),
            (std::vector<int>{VK_PRIOR, VK_HOME, VK_INSERT}));

  // Y steps through F1..F6 and round, on from a camera chosen by its own key.
  ResetPadButtons();
  for (int key : {VK_F1, VK_F2, VK_F3})
    EXPECT_EQ(Press(true, Bit(SDL_CONTROLLER_BUTTON_Y)), std::vector<int>{key});
  TickInputRecord f6;
  f6.keys[VK_F6] = 1;
  ApplyPadState(true, 0, 0, f6);
  EXPECT_EQ(Press(true, Bit(SDL_CONTROLLER_BUTTON_Y)), std::vector<int>{VK_F1});
}

TEST_F(PadButtonsTest, TitleMenuMapAndRebinding) {
  EXPECT_EQ(Press(false, Bit(SDL_CONTROLLER_BUTTON_DPAD_UP)), std::vector<int>{VK_UP});
  EXPECT_EQ(Press(false, Bit(SDL_CONTROLLER_BUTTON_DPAD_DOWN)), std::vector<int>{VK_DOWN});
  EXPECT_EQ(Press(false, Bit(SDL_CONTROLLER_BUTTON_A)), std::vector<int>{VK_RETURN});
  EXPECT_EQ(Press(false, Bit(SDL_CONTROLLER_BUTTON_B)), std::vector<int>{VK_ESCAPE});
  EXPECT_EQ(Press(false, Bit(SDL_CONTROLLER_BUTTON_X)), std::vector<int>{});
  EXPECT_EQ(Press(false, 0, -32768), std::vector<int>{VK_UP});
  EXPECT_EQ(Press(false, 0, 20000), std::vector<int>{VK_DOWN});
  EXPECT_EQ(Press(false, 0, 9000), std::vector<int>{});
  EXPECT_EQ(Press(true, 0, -32768), std::vector<int>{});  // in a run the stick steers only

  // A button held from the menu into a run needs a release first.
  ResetPadButtons();
  TickInputRecord menu, run;
  ApplyPadState(false, Bit(SDL_CONTROLLER_BUTTON_A), 0, menu);
  ApplyPadState(true, Bit(SDL_CONTROLLER_BUTTON_A), 0, run);
  EXPECT_EQ(Held(run), std::vector<int>{});

  // Buttons bound in [Klawisze].
  SettingsFile f;
  f.lines = {"[Klawisze]", "Klakson=K,Pad.Y", "KameraNastepna=Pad.RightStick",
             "Hamulec=Down,Pad.LeftStick"};
  KeyBindings = ParseKeyBindings(f, "Opcje.ini", nullptr);
  ResetPadButtons();
  EXPECT_EQ(Press(true, Bit(SDL_CONTROLLER_BUTTON_Y)), std::vector<int>{'K'});
  EXPECT_EQ(Press(true, Bit(SDL_CONTROLLER_BUTTON_B)), std::vector<int>{});
  EXPECT_EQ(Press(true, Bit(SDL_CONTROLLER_BUTTON_LEFTSTICK)), std::vector<int>{VK_DOWN});
  EXPECT_EQ(Press(true, Bit(SDL_CONTROLLER_BUTTON_RIGHTSTICK)), std::vector<int>{VK_F1});
}

// A virtual game controller's buttons through the frame's own filling of the tick input.
TEST_F(PadButtonsTest, VirtualControllerReachesEveryActionInARunAndInTheMenu) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  SDL_VirtualJoystickDesc d;
  SDL_zero(d);
  d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  d.naxes = 6;
  d.nbuttons = 15;
  d.name = "test pad";
  const int index = SDL_JoystickAttachVirtualEx(&d);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr);
  SDL_JoystickSetVirtualAxis(joystick, 4, -32768);
  SDL_JoystickSetVirtualAxis(joystick, 5, -32768);
  std::memset(KeyState, 0, sizeof KeyState);
  KeyEdges = KeyEdgesRecord();

  // The virtual pad's button n is SDL's controller button n.
  auto tick = [&](int button, bool inGame) {
    GameFlow.inGame = inGame ? 1 : 0;
    for (int b = 0; b < 15; ++b) SDL_JoystickSetVirtualButton(joystick, b, b == button);
    FillTickInput();
    return Held(TickInput);
  };
  using V = std::vector<int>;
  const struct {
    bool inGame;
    int button;
    V keys;
  } cases[] = {
      {true, SDL_CONTROLLER_BUTTON_A, {VK_END, VK_NEXT, VK_DELETE}},
      {true, SDL_CONTROLLER_BUTTON_B, {'K'}},
      {true, SDL_CONTROLLER_BUTTON_X, {'S'}},
      {true, SDL_CONTROLLER_BUTTON_Y, {VK_F1}},
      {true, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {'Z'}},
      {true, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {'Q'}},
      {true, SDL_CONTROLLER_BUTTON_DPAD_LEFT, {VK_OEM_COMMA}},
      {true, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {VK_OEM_PERIOD}},
      {true, SDL_CONTROLLER_BUTTON_DPAD_UP, {'L'}},
      {true, SDL_CONTROLLER_BUTTON_DPAD_DOWN, {'C'}},
      {true, SDL_CONTROLLER_BUTTON_START, {'P'}},
      {true, SDL_CONTROLLER_BUTTON_BACK, {'R'}},
      {false, SDL_CONTROLLER_BUTTON_DPAD_UP, {VK_UP}},
      {false, SDL_CONTROLLER_BUTTON_DPAD_DOWN, {VK_DOWN}},
      {false, SDL_CONTROLLER_BUTTON_A, {VK_RETURN}},
      {false, SDL_CONTROLLER_BUTTON_B, {VK_ESCAPE}},
  };
  for (int classic : {0, 1}) {
    GameSettings.classic = classic;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(SysPadButtonName(c.button)) +
                   (c.inGame ? " in a run" : " in the menu") + (classic ? ", Klasyczny=1" : ""));
      ResetPadButtons();
      tick(-1, c.inGame);
      V want = classic ? V{} : c.keys;  // under Klasyczny=1 the buttons do nothing
      std::sort(want.begin(), want.end());
      EXPECT_EQ(tick(c.button, c.inGame), want);
      EXPECT_EQ(tick(-1, c.inGame), V{});
    }
  }
  // The stick moves the menu's selection too.
  GameSettings.classic = 0;
  ResetPadButtons();
  GameFlow.inGame = 0;
  SDL_JoystickSetVirtualAxis(joystick, 1, 32767);
  FillTickInput();
  EXPECT_EQ(Held(TickInput), V{VK_DOWN});
  SDL_JoystickSetVirtualAxis(joystick, 1, 0);

  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(joystick))
      SDL_JoystickDetachVirtual(i);
  SDL_JoystickClose(joystick);
  FillTickInput();
  GameFlow = GameFlowRecord();
  ResetGameSettings();
  ResetTickInput();
}
