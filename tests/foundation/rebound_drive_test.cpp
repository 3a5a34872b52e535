// A script drive played three ways must end in the same state: as trevik-sim plays it (virtual
// keys into the tick input), and as key presses at the default and at rebound positions going
// through the platform layer's events, the window's key levels and the frame's tick input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/game_state.h"
#include "common/settings_file.h"
#include "game/shell/flow.h"
#include "game/shell/frame.h"
#include "game/shell/input_script.h"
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
