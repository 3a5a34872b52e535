// The step's key map: press latches, help and debug switches, pause, Escape, joystick.
#include <vector>

#include "drive_fixture.h"
#include "common/game_state.h"
#include "game/shell/flow.h"
#include "game/shell/frame.h"
#include "game/sim/pause_menu.h"

namespace {

using ControlsTest = DriveFixture;

TEST_F(ControlsTest, HelpAndDebugSwitchesExcludeEachOther) {
  struct Action {
    int key;
    int debugInfo, keyHelp;
  };
  // J shows debug; H swaps to help; H again hides it; J shows debug, J hides it.
  const Action sequence[] = {{'J', 1, 0}, {'H', 0, 1}, {'H', 0, 0},
                             {'H', 0, 1}, {'J', 1, 0}, {'J', 0, 0}};
  for (const Action& a : sequence) {
    Press(a.key);
    EXPECT_EQ(HudFlags.debugInfo, a.debugInfo);
    EXPECT_EQ(HudFlags.keyHelp, a.keyHelp);
  }
  Press('R');
  EXPECT_EQ(HudFlags.timetable, 1);
  // Held for many ticks, R toggles once.
  Hold({'R'});
  Steps(10);
  EXPECT_EQ(HudFlags.timetable, 0);
}

TEST_F(ControlsTest, LatchesActOncePerPressAndRadioLatchesStartSet) {
  std::uint8_t latch = 0;
  TickInput.keys['J'] = 1;
  EXPECT_TRUE(KeyPressed('J', latch));
  EXPECT_FALSE(KeyPressed('J', latch));
  TickInput.keys['J'] = 0;
  EXPECT_FALSE(KeyPressed('J', latch));
  EXPECT_EQ(latch, 0);
  TickInput.keys['J'] = 1;
  EXPECT_TRUE(KeyPressed('J', latch));

  // A radio key held since program start acts only after a release.
  ResetControls();
  for (std::uint8_t* radioLatch : {&KeyLatches.radio1, &KeyLatches.radio2, &KeyLatches.radio4}) {
    TickInput.keys['1'] = 1;
    EXPECT_FALSE(KeyPressed('1', *radioLatch));
    TickInput.keys['1'] = 0;
    EXPECT_FALSE(KeyPressed('1', *radioLatch));
    TickInput.keys['1'] = 1;
    EXPECT_TRUE(KeyPressed('1', *radioLatch));
    TickInput.keys['1'] = 0;
  }
  EXPECT_EQ(KeyLatches.j, 0);
  EXPECT_EQ(KeyLatches.l, 0);
  EXPECT_EQ(KeyLatches.comma, 0);
}

TEST_F(ControlsTest, PauseFreezesEverythingButTheSwitches) {
  EngineRunning();
  BusState.gear = 0;
  BusState.velocity = 0.1f;
  BusState.driveDirection = 1;
  Press('P');
  ASSERT_EQ(GamePaused, 1);
  const BusStateRecord before = BusState;
  const OtherCarRecord carBefore = OtherCar;
  Hold({VK_UP, VK_LEFT, 'L', VK_F2, 'Z'});
  Steps(5);
  EXPECT_EQ(BusState.velocity, before.velocity);
  EXPECT_EQ(BusState.posX, before.posX);
  EXPECT_EQ(BusState.posZ, before.posZ);
  EXPECT_EQ(BusState.steering, before.steering);
  EXPECT_EQ(BusState.gear, 0);
  EXPECT_EQ(OtherCar.x, carBefore.x);
  EXPECT_EQ(OtherCar.z, carBefore.z);
  EXPECT_EQ(RenderPassCount, 1);
  EXPECT_EQ(Camera.offsetZ, 0.0f);
  // The switches still work while paused.
  Press('J');
  EXPECT_EQ(HudFlags.debugInfo, 1);
  Release({VK_UP, VK_LEFT, VK_F2, 'Z'});
  // L held through the pause acts on the first tick after it.
  Hold({'P'});
  SimulationStep();
  EXPECT_EQ(GamePaused, 0);
  EXPECT_EQ(RenderPassCount, 2);
}

TEST_F(ControlsTest, EscapeFromMenuRunResetsTheListedValuesOnly) {
  GameFlow.directStart = 0;
  EngineRunning();
  BusState.gear = 0;
  BusState.gearAfterStop = 0;
  BusState.velocity = 0.2f;
  BusState.steering = 0.3f;
  BusState.engineFrequency = 12000;
  RenderPassCount = 3;
  Passengers.onBoard = 12;
  Passengers.alighted = 3;
  Passengers.boarded = 4;
  Passengers.toBoard = 7;
  StopGuide.nextStop = 2;
  MissionClock.seconds = 30;
  MissionClock.minutes = 15;
  MissionClockTimer = 100;  // the clock second of this tick is already counted
  DoorState.open2 = 1;
  DoorState.text2 = "otwarte";
  Lamps.highBeam = 1;
  PenaltyPoints = 4;
  HudFlags.keyHelp = 1;
  BusState.speed = 0.2f;
  Hold({VK_ESCAPE});
  SimulationStep();
  EXPECT_EQ(GameFlow.inGame, 0);
  EXPECT_EQ(GameFlow.showMenu, 1);
  EXPECT_EQ(BusState.ignitionKeyReady, 1);
  EXPECT_EQ(BusState.engineOff, 1);
  EXPECT_EQ(BusState.throttleLocked, 1);
  EXPECT_EQ(BusState.velocity, 0.0f);
  EXPECT_EQ(RenderPassCount, 1);
  EXPECT_EQ(Passengers.onBoard, 0.0f);
  EXPECT_EQ(Passengers.alighted, 0.0f);
  EXPECT_EQ(Passengers.boarded, 0.0f);
  EXPECT_EQ(StopGuide.nextStop, 0);
  EXPECT_EQ(MissionClock.seconds, 0.0f);
  EXPECT_EQ(DoorState.open2, 0);
  EXPECT_STREQ(DoorState.text2, "zamkniete");
  // Kept into the next run.
  EXPECT_EQ(BusState.gear, 0);
  EXPECT_EQ(Passengers.toBoard, 7.0f);
  EXPECT_EQ(MissionClock.minutes, 15.0f);
  EXPECT_EQ(Lamps.highBeam, 1);
  EXPECT_EQ(PenaltyPoints, 4.0f);
  EXPECT_EQ(HudFlags.keyHelp, 1);
  EXPECT_EQ(BusState.speed, 0.0f);  // the rest of the step ran on the stopped bus
}

TEST_F(ControlsTest, EscapeOnStatisticsScreenClearsRunFinished) {
  RunFinished = 1;
  BusState.velocity = 0.1f;
  BusState.driveDirection = 1;
  Hold({VK_ESCAPE});
  SimulationStep();
  EXPECT_EQ(RunFinished, 0);
  EXPECT_EQ(GameFlow.showMenu, 1);
  EXPECT_EQ(BusState.velocity, 0.0f);
}

TEST_F(ControlsTest, RunFinishedStopsTheStepAfterTheSwitches) {
  RunFinished = 1;
  EngineRunning();
  BusState.gear = 1;
  Hold({VK_UP});
  Press('H');
  EXPECT_EQ(HudFlags.keyHelp, 1);
  EXPECT_EQ(BusState.engineFrequency, 4000);
}

TEST_F(ControlsTest, EscapeInDirectStartAsksToQuitAndTheStepRunsOn) {
  GameFlow.directStart = 1;
  EngineRunning();
  BusState.gear = 1;
  Hold({VK_ESCAPE, VK_UP});
  SimulationStep();
  EXPECT_EQ(QuitRequested, 1);
  SysMessage m;
  EXPECT_FALSE(SysPollMessage(&m)) << "the step itself ends nothing";
  EXPECT_EQ(GameFlow.inGame, 1);
  EXPECT_EQ(GameFlow.showMenu, 0);
  EXPECT_EQ(BusState.engineOff, 0);
  EXPECT_EQ(BusState.engineFrequency, 4300);  // neutral revs: the rest of the step ran
  // The frame runs the orderly exit at the end of the tick that asked.
  QuitRequested = 0;
  KeyState[VK_ESCAPE] = 1;
  RunFrame(SkipGameDrawing);
  KeyState[VK_ESCAPE] = 0;
  EXPECT_EQ(QuitRequested, 0);
  ASSERT_TRUE(SysPollMessage(&m));
  EXPECT_EQ(m.kind, SYS_MSG_QUIT);
}

// No controller, or one pulled out, reads as the centre in joystick control: the bus neither
// steers nor moves by itself, and the arrow keys steer until a controller comes.
TEST_F(ControlsTest, JoystickMissingReadsAsCentreAndArrowsSteer) {
  GameSettings.joystick = 1;
  BusState.gear = 0;
  SimulationStep();
  EXPECT_EQ(JoystickPosition.x, 32768u);
  EXPECT_EQ(JoystickPosition.y, 32768u);
  EXPECT_EQ(JoystickPosition.connected, 0);
  EXPECT_EQ(BusState.velocity, 0.0f);
  EXPECT_EQ(BusState.steering, 0.0f);

  BusState.velocity = 0.05f;
  BusState.steeringLimit = 0.4;
  Hold({VK_LEFT});
  SimulationStep();
  EXPECT_EQ(BusState.steeringKeyHeld, 1);
  EXPECT_LT(BusState.steering, 0.0f);
}

TEST_F(ControlsTest, JoystickAxesThenUnplugged) {
  GameSettings.joystick = 1;
  BusState.gear = 2;  // the stick does nothing in reverse, so only the mapping shows
  SysOverrideJoystick(true, 65535, 32768);
  FillTickInput();  // the shell's reading of the stick
  Hold({VK_LEFT});  // arrows do not steer while a controller is there
  SimulationStep();
  EXPECT_EQ(JoystickPosition.x, 65535u);
  EXPECT_EQ(JoystickPosition.y, 32768u);
  EXPECT_EQ(BusState.steeringKeyHeld, 0);
  EXPECT_EQ(BusState.steering, float(float(32767 * 0.000012) - 0.005));
  // Pulled out: the centre, and the held arrow takes over the steering.
  SysOverrideJoystick(false, 0, 0);
  FillTickInput();
  Hold({VK_LEFT});
  SimulationStep();
  EXPECT_EQ(JoystickPosition.x, 32768u);
  EXPECT_EQ(JoystickPosition.y, 32768u);
  EXPECT_EQ(BusState.steeringKeyHeld, 1);
}

TEST_F(ControlsTest, KeyboardControlKeepsTheLastPolledPosition) {
  SysOverrideJoystick(true, 100, 200);
  FillTickInput();
  SimulationStep();
  SysOverrideJoystick(false, 0, 0);
  FillTickInput();
  SimulationStep();
  EXPECT_EQ(JoystickPosition.x, 100u);  // unused in keyboard control, and left as it was
  EXPECT_EQ(JoystickPosition.y, 200u);
}

TEST_F(ControlsTest, JoystickModeKeepsThrottleAndBrakeKeys) {
  GameSettings.joystick = 1;
  TickInput.joystickX = 32768;
  TickInput.joystickY = 32768;
  EngineRunning();
  BusState.gear = 0;
  Hold({VK_UP});
  Steps(10);
  Release({VK_UP});
  EXPECT_GT(BusState.velocity, 0.009f);
  Hold({VK_DOWN});
  Steps(10);
  EXPECT_EQ(BusState.velocity, 0.0f);
}

}  // namespace

// With the extras, Escape and P open the pause menu instead; each row is a run of presses
// from a fresh run and what it leads to.
TEST_F(ControlsTest, PauseMenuOpensClosesAndCarriesOutItsItems) {
  struct Case {
    const char* name;
    std::uint8_t directStart;
    std::vector<int> presses;
    std::uint8_t open, paused, keyHelp, showMenu, quit, restart;
  };
  const Case cases[] = {
      {"Escape opens", 0, {VK_ESCAPE}, 1, 1, 0, 0, 0, 0},
      {"P opens, Escape resumes", 0, {'P', VK_ESCAPE}, 0, 0, 0, 0, 0, 0},
      {"Enter on the first item resumes", 0, {VK_ESCAPE, VK_RETURN}, 0, 0, 0, 0, 0, 0},
      {"key help over the menu", 0, {VK_ESCAPE, VK_DOWN, VK_RETURN}, 1, 1, 1, 0, 0, 0},
      {"Escape puts the key help away",
       0,
       {VK_ESCAPE, VK_DOWN, VK_RETURN, VK_ESCAPE},
       1,
       1,
       0,
       0,
       0,
       0},
      {"restart", 0, {VK_ESCAPE, VK_DOWN, VK_DOWN, VK_RETURN}, 0, 0, 0, 0, 0, 1},
      {"up from the first item is quit", 0, {VK_ESCAPE, VK_UP, VK_RETURN}, 0, 0, 0, 1, 0, 0},
      {"quit a direct start", 1, {VK_ESCAPE, VK_UP, VK_RETURN}, 0, 0, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSimulationRecords();
    ResetPauseMenu();
    GameSettings.classic = 0;
    GameFlow.directStart = c.directStart;
    QuitRequested = 0;
    for (int key : c.presses) Press(key);
    EXPECT_EQ(PauseMenu.open, c.open);
    EXPECT_EQ(GamePaused, c.paused);
    EXPECT_EQ(HudFlags.keyHelp, c.keyHelp);
    EXPECT_EQ(GameFlow.showMenu, c.showMenu);
    EXPECT_EQ(QuitRequested, c.quit);
    EXPECT_EQ(GameFlow.restartRun, c.restart);
  }
  QuitRequested = 0;
}

// On the statistics screen the run is over: Escape leaves it at once, as designed.
TEST_F(ControlsTest, StatisticsScreenIsLeftByEscapeWithTheExtras) {
  GameSettings.classic = 0;
  RunFinished = 1;
  Press(VK_ESCAPE);
  EXPECT_EQ(PauseMenu.open, 0);
  EXPECT_EQ(GameFlow.showMenu, 1);
  EXPECT_EQ(RunFinished, 0);
}
