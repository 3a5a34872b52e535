// A script drive played three ways must end in the same state: as trevik-sim plays it (virtual
// keys into the tick input), and as key presses at the default and at rebound positions going
// through the platform layer's events, the window's key levels and the frame's tick input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/game_state.h"
#include "common/settings_file.h"
#include "game/shell/flow.h"
#include "game/shell/frame.h"
#include "game/shell/input_script.h"
#include "game/shell/pad_buttons.h"
#include "game/shell/recording.h"
#include "game/shell/script_player.h"
#include "game/sim/key_bindings.h"
#include "platform/sys_internal.h"
#include "tests/sim_drive/drive_fixture.h"

namespace {
// First gear, throttle, a swerve left then right, then the brake.
const char* const kScript =
    "0 Q down\n2 Q up\n4 UP down\n40 LEFT down\n70 LEFT up\n80 RIGHT down\n95 RIGHT up\n"
    "120 UP up\n121 DOWN down\n150 DOWN up\n160 end\n";

struct EndState {
  float posX, posZ, velocity, heading;
  int gear;
  bool operator==(const EndState& o) const {
    return posX == o.posX && posZ == o.posZ && velocity == o.velocity && heading == o.heading &&
           gear == o.gear;
  }
};

EndState Now() {
  return {BusState.posX, BusState.posZ, BusState.velocity, BusState.heading, BusState.gear};
}

class ReboundDriveTest : public DriveFixture {
 protected:
  void SetUp() override {
    DriveFixture::SetUp();
    GameSettings.classic = 0;  // bindings are an extra
    GameFlow.inGame = 1;
    std::string error;
    ASSERT_TRUE(ParseSimScript(kScript, &events_, &error)) << error;
    EngineRunning();
  }
  void TearDown() override {
    SysSetKeyMap({});
    KeyBindings = DefaultKeyBindings();
    GameFlow = GameFlowRecord();
    std::memset(KeyState, 0, sizeof KeyState);
    KeyEdges = KeyEdgesRecord();
    DriveFixture::TearDown();
  }
  // Each script key pressed at the position `bindings` give its action, tick by tick.
  EndState DriveByKeys(const KeyBindingsRecord& bindings) {
    KeyBindings = bindings;
    SysSetKeyMap(KeyMapOf(bindings));
    const long end = ScriptEndTick(events_);
    size_t next = 0;
    for (long tick = 0; tick < end; ++tick) {
      for (; next < events_.size() && events_[next].tick == tick; ++next) {
        const SimEvent& e = events_[next];
        if (e.kind != SimKeyDown && e.kind != SimKeyUp) continue;
        int action = -1;
        for (int a = 0; a < kTableActionCount; ++a)
          if (BindingVirtualKey(a) == e.key) action = a;
        EXPECT_GE(action, 0) << e.key;
        SDL_Event ev;
        SDL_zero(ev);
        ev.type = e.kind == SimKeyDown ? SDL_KEYDOWN : SDL_KEYUP;
        ev.key.keysym.scancode = SDL_Scancode(bindings.actions[action].keys[0]);
        ev.key.keysym.sym = SDLK_UNKNOWN;
        SysMessage m;
        if (SysTranslateEvent(ev, &m)) MainWindowProc(m.kind, m.wParam, m.lParam);
      }
      FillTickInput();
      TickInput.clockMs = DriveTestClock();
      SimulationStep();
    }
    return Now();
  }
  std::vector<SimEvent> events_;
};
}  // namespace

TEST_F(ReboundDriveTest, ReboundThrottleAndSteeringReachTheDefaultKeysState) {
  // As trevik-sim plays the script.
  StartScriptPlayer(events_, DriveTestClock());
  for (long tick = 0; tick < ScriptEndTick(events_); ++tick) {
    PlayScriptTick(tick, TickInput);
    TickInput.clockMs = DriveTestClock();
    SimulationStep();
  }
  const EndState scripted = Now();
  EXPECT_NE(scripted.posZ, 0.0f);     // it drove
  EXPECT_NE(scripted.heading, 0.0f);  // and steered

  ResetSimulationRecords();
  SetUp();
  const EndState byDefaultKeys = DriveByKeys(DefaultKeyBindings());

  ResetSimulationRecords();
  SetUp();
  SettingsFile f;
  f.lines = {"[Klawisze]", "Gaz=W", "Hamulec=Space", "Lewo=N", "Prawo=M", "BiegPrzod=E"};
  std::vector<std::string> problems;
  const KeyBindingsRecord rebound = ParseKeyBindings(f, "Opcje.ini", &problems);
  ASSERT_TRUE(problems.empty()) << problems[0];
  const EndState byReboundKeys = DriveByKeys(rebound);

  EXPECT_TRUE(byDefaultKeys == scripted);
  EXPECT_TRUE(byReboundKeys == scripted);
  EXPECT_EQ(byReboundKeys.posZ, scripted.posZ);
  EXPECT_EQ(byReboundKeys.heading, scripted.heading);
}

namespace {
struct RunEnd {
  float posX, posZ, velocity, heading;
  int gear, open1, horn, rightIndicator;
  float eyeY;
  bool operator==(const RunEnd& o) const {
    return posX == o.posX && posZ == o.posZ && velocity == o.velocity && heading == o.heading &&
           gear == o.gear && open1 == o.open1 && horn == o.horn &&
           rightIndicator == o.rightIndicator && eyeY == o.eyeY;
  }
};
RunEnd RunNow() {
  return {BusState.posX,   BusState.posZ,   BusState.velocity,      BusState.heading, BusState.gear,
          DoorState.open1, Lamps.hornArmed, Lamps.rightIndicatorOn, Camera.eyeY};
}
}  // namespace

// A drive on a virtual game controller, recorded as the game records, replays to the same
// state without the controller: the buttons reached the tick as keys, and only as keys.
TEST_F(ReboundDriveTest, ARecordingMadeWithAControllerReplaysExactly) {
  GameSettings.joystick = 1;  // the triggers drive
  SysClearJoystickOverride();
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
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  SDL_JoystickSetVirtualAxis(pad, 4, -32768);
  SDL_JoystickSetVirtualAxis(pad, 5, -32768);

  // Buttons and triggers by tick: gear up, throttle with the horn, the right indicator and
  // the next camera on the way, brake to a stand, gear down, doors.
  struct Step {
    int from, to;  // ticks [from, to)
    int button;    // -1: an axis
    int axis, value;
  };
  const Step steps[] = {
      {2, 5, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0, 0},
      {6, 70, -1, 5, 32767},
      {20, 26, SDL_CONTROLLER_BUTTON_B, 0, 0},
      {30, 33, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, 0},
      {40, 43, SDL_CONTROLLER_BUTTON_Y, 0, 0},
      {71, 200, -1, 4, 32767},
      {201, 204, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0, 0},
      {206, 209, SDL_CONTROLLER_BUTTON_A, 0, 0},
  };
  const long ticks = 230;
  char tmpl[] = "/tmp/trevik-pad-rec-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string path = dir + "/pad.txt";
  std::string error;
  ASSERT_TRUE(StartRecording(path, &error)) << error;
  for (long tick = 0; tick < ticks; ++tick) {
    for (int b = 0; b < 15; ++b) SDL_JoystickSetVirtualButton(pad, b, 0);
    SDL_JoystickSetVirtualAxis(pad, 4, -32768);
    SDL_JoystickSetVirtualAxis(pad, 5, -32768);
    for (const Step& s : steps)
      if (tick >= s.from && tick < s.to) {
        if (s.button >= 0)
          SDL_JoystickSetVirtualButton(pad, s.button, 1);
        else
          SDL_JoystickSetVirtualAxis(pad, s.axis, s.value);
      }
    FillTickInput();
    RecordAndReplayTick(tick, TickInput);
    SimulationStep();
  }
  EndRecording(ticks);
  const RunEnd live = RunNow();
  EXPECT_EQ(live.gear, 1);  // up to drive, then down to neutral once stood
  EXPECT_EQ(live.open1, 1);
  EXPECT_EQ(live.rightIndicator, 1);
  EXPECT_NE(live.posZ, 0.0f);
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(pad))
      SDL_JoystickDetachVirtual(i);
  SDL_JoystickClose(pad);

  // The recording holds keys: Q for the gear, K for the horn, F1 for the next camera.
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* line : {"2 0x51 down", "20 0x4B down", "40 0x70 down", "206 0x2E down"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

  ResetSimulationRecords();
  ResetPadButtons();
  SetUp();
  GameSettings.joystick = 1;
  ASSERT_TRUE(StartReplay(path, &error)) << error;
  for (long tick = 0; tick < ticks; ++tick) {
    FillTickInput();
    RecordAndReplayTick(tick, TickInput);
    SimulationStep();
  }
  QuitRequested = 0;
  EXPECT_TRUE(RunNow() == live);
  EXPECT_EQ(BusState.posZ, live.posZ);
  EXPECT_EQ(BusState.gear, live.gear);
  std::system(("rm -rf " + dir).c_str());
}
