// Doors, the halt's neutral hold, horn and signal, indicators, high beams and cab light.

#include <string>
#include <vector>

#include "sim_fixture.h"
#include "sound_fixture.h"

namespace {

class DoorsLamps : public SimFixture {};

struct RollingCase {
  float velocity;
  bool acts;
};

TEST_F(DoorsLamps, DoorKeysActOnlyWhileStanding) {
  const RollingCase cases[] = {
      {0.0006f, false}, {-0.0006f, false}, {0.01f, false},
      {0.00049f, true}, {-0.00049f, true}, {0.0f, true},
  };
  for (const RollingCase& c : cases) {
    SCOPED_TRACE(c.velocity);
    ResetDoorsAndLamps();
    ResetMission();
    BusState.velocity = c.velocity;
    BusState.gear = 0;
    TickInput.keys[VK_END] = 1;
    DoorKeysStep();
    EXPECT_EQ(DoorState.open2, c.acts ? 1 : 0);
    EXPECT_STREQ(DoorState.text2, c.acts ? "otwarte" : "zamkniete");
    EXPECT_EQ(StopService.doorsOpened, c.acts ? 1 : 0);
    EXPECT_EQ(BusState.gear, c.acts ? 1 : 0);
  }
}

TEST_F(DoorsLamps, HeldDoorKeyActsOnceTheBusStops) {
  BusState.velocity = 0.002f;
  TickInput.keys[VK_NEXT] = 1;
  DoorKeysStep();
  EXPECT_EQ(DoorState.open3, 0);
  BusState.velocity = 0.0f;
  DoorKeysStep();
  EXPECT_EQ(DoorState.open3, 1);
  // Held on: nothing more happens, and the other doors stay shut.
  DoorKeysStep();
  EXPECT_EQ(DoorState.open3, 1);
  EXPECT_EQ(DoorState.open1 + DoorState.open2, 0);
}

TEST_F(DoorsLamps, OpenAndCloseInOneTickStillStartsTheHalt) {
  StopService.rocking = 0;
  StopService.rockCycles = 5;
  BusState.gear = 0;
  TickInput.keys[VK_DELETE] = 1;
  TickInput.keys[VK_INSERT] = 1;
  DoorKeysStep();
  EXPECT_EQ(DoorState.open1, 0);
  EXPECT_STREQ(DoorState.text1, "zamkniete");
  EXPECT_EQ(StopService.doorsOpened, 1);
  EXPECT_EQ(StopService.rocking, 1);
  EXPECT_EQ(StopService.rockCycles, 0);
  // A rock cycle had completed, so the close asks the rock to stop after this cycle.
  EXPECT_EQ(StopService.rockKeepGoing, 0);
  EXPECT_EQ(BusState.gear, 1);
}

// Ticks until the leaves stop moving, with the final swing and slide.
struct LeafRun {
  int ticks;
  float swing;
  float slide;
};
LeafRun RunLeaves(std::uint8_t open) {
  DoorState.open1 = open;
  LeafRun r{0, 0, 0};
  for (int i = 0; i < 1000; ++i) {
    const float swing = DoorState.swing1;
    const float slide = DoorState.slide1;
    DoorLeavesStep();
    if (DoorState.swing1 == swing && DoorState.slide1 == slide) break;
    ++r.ticks;
  }
  r.swing = DoorState.swing1;
  r.slide = DoorState.slide1;
  return r;
}

TEST_F(DoorsLamps, LeavesRunOneStepPastTheirBounds) {
  LeafRun opened = RunLeaves(1);
  EXPECT_EQ(opened.ticks, 121);
  EXPECT_FLOAT_EQ(opened.swing, 90.75f);
  EXPECT_NEAR(opened.slide, 0.3025f, 1e-5);

  LeafRun closed = RunLeaves(0);
  EXPECT_EQ(closed.ticks, 122);
  EXPECT_FLOAT_EQ(closed.swing, -0.75f);
  EXPECT_NEAR(closed.slide, -0.0025f, 1e-5);

  // From a door resting at -0.75 the opening takes one tick more.
  EXPECT_EQ(RunLeaves(1).ticks, 122);
  // The closed doors went one step below 0 on the first tick and rest there.
  EXPECT_FLOAT_EQ(DoorState.swing2, -0.75f);
  EXPECT_NEAR(DoorState.slide3, -0.0025f, 1e-6);
}

TEST_F(DoorsLamps, DoorsOpenAwayFromAStopHoldNeutralAndCost) {
  SetStops(3);
  StandAtStop(0, 6.0f);  // 6 units beside the stop
  BusState.gearAfterStop = 0;
  BusState.gear = 0;
  TickInput.keys[VK_DELETE] = 1;
  HaltTick();
  TickInput.keys[VK_DELETE] = 0;
  ASSERT_EQ(DoorState.open1, 1);
  const float before = PenaltyPoints;
  for (int i = 0; i < 100; ++i) {
    BusState.gear = 0;  // the driver tries forward gear: neutral comes back the same tick
    HaltTick();
    EXPECT_EQ(BusState.gear, 1);
  }
  EXPECT_NEAR(PenaltyPoints - before, 100 * 0.02, 1e-3);
  TickInput.keys[VK_INSERT] = 1;
  HaltTick();  // closes the door
  HaltTick();  // the departure sees all doors closed
  EXPECT_NEAR(PenaltyPoints - before, 100 * 0.02, 1e-3);
  EXPECT_EQ(StopService.doorsOpened, 0);
  EXPECT_EQ(BusState.gear, 0);  // the halt ended: the gear before it comes back
  EXPECT_EQ(StopGuide.nextStop, 0);
}

// Tick of the lamp phase at a wall-clock time in ms.
void LampsAt(std::uint32_t ms) {
  FakeMilliseconds() = ms;
  LampsStep();
}

TEST_F(DoorsLamps, IndicatorBlinksByWallClockSeconds) {
  TickInput.keys[VK_OEM_PERIOD] = 1;
  LampsAt(5300);
  TickInput.keys[VK_OEM_PERIOD] = 0;
  EXPECT_EQ(Lamps.rightIndicatorOn, 1);
  EXPECT_EQ(Lamps.rightIndicatorLit, 0);
  // The first change comes at once, then one per wall-clock second.
  LampsAt(5320);
  EXPECT_EQ(Lamps.rightIndicatorLit, 1);
  for (std::uint32_t ms = 5340; ms < 6000; ms += 20) {
    LampsAt(ms);
    ASSERT_EQ(Lamps.rightIndicatorLit, 1) << ms;
  }
  LampsAt(6000);
  EXPECT_EQ(Lamps.rightIndicatorLit, 0);
  LampsAt(6980);
  EXPECT_EQ(Lamps.rightIndicatorLit, 0);
  LampsAt(7000);
  EXPECT_EQ(Lamps.rightIndicatorLit, 1);
  // Switched off by its key: dark on the next tick.
  TickInput.keys[VK_OEM_PERIOD] = 1;
  LampsAt(7020);
  TickInput.keys[VK_OEM_PERIOD] = 0;
  EXPECT_EQ(Lamps.rightIndicatorOn, 0);
  LampsAt(7040);
  EXPECT_EQ(Lamps.rightIndicatorLit, 0);
}

TEST_F(DoorsLamps, OneIndicatorLocksTheOtherOut) {
  // Left blinking, Full stop pressed: the right one is undone within the same tick.
  Lamps.leftIndicatorOn = 1;
  TickInput.keys[VK_OEM_PERIOD] = 1;
  LampsAt(1000);
  EXPECT_EQ(Lamps.leftIndicatorOn, 1);
  EXPECT_EQ(Lamps.rightIndicatorOn, 0);

  // Right blinking, Comma pressed: the left one is undone on the next tick.
  ResetDoorsAndLamps();
  ResetControls();
  TickInput.keys[VK_OEM_PERIOD] = 0;
  Lamps.rightIndicatorOn = 1;
  TickInput.keys[VK_OEM_COMMA] = 1;
  LampsAt(2000);
  LampsAt(2020);
  EXPECT_EQ(Lamps.rightIndicatorOn, 1);
  EXPECT_EQ(Lamps.leftIndicatorOn, 0);
  EXPECT_EQ(Lamps.leftIndicatorLit, 0);
}

struct CancelCase {
  bool right;      // which indicator is on
  float steering;  // the wheel this tick
  bool stays;
};

TEST_F(DoorsLamps, IndicatorCancelsOnlyOnTheOtherSideOfCentre) {
  const CancelCase cases[] = {
      {true, 0.3f, true},   {true, 0.0f, true},  {true, -0.01f, false},
      {false, -0.3f, true}, {false, 0.0f, true}, {false, 0.01f, false},
  };
  for (const CancelCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.right ? "right " : "left ") << c.steering);
    ResetDoorsAndLamps();
    (c.right ? Lamps.rightIndicatorOn : Lamps.leftIndicatorOn) = 1;
    BusState.steering = c.steering;
    LampsAt(3000);
    EXPECT_EQ(c.right ? Lamps.rightIndicatorOn : Lamps.leftIndicatorOn, c.stays ? 1 : 0);
  }
  // A right turn and the wheel back at the centre keep the right indicator on.
  ResetDoorsAndLamps();
  Lamps.rightIndicatorOn = 1;
  for (float s : {0.1f, 0.4f, 0.2f, 0.0f}) {
    BusState.steering = s;
    LampsAt(4000);
  }
  EXPECT_EQ(Lamps.rightIndicatorOn, 1);
}

TEST_F(DoorsLamps, CabLightAndHighBeamsTogglePerPress) {
  for (int press = 1; press <= 3; ++press) {
    TickInput.keys['X'] = 1;
    TickInput.keys['C'] = 1;
    LampsAt(1000);
    LampsAt(1020);  // held: no further toggle
    TickInput.keys['X'] = 0;
    TickInput.keys['C'] = 0;
    LampsAt(1040);
    EXPECT_EQ(Lamps.cabin, press % 2);
    EXPECT_EQ(Lamps.highBeam, press % 2);
  }
}

// The same phases with the sound bank on a loopback output, to see every cue.
class DoorsLampsSound : public SimFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    sound.Start();
  }
  void TearDown() override {
    sound.Stop();
    SimFixture::TearDown();
  }
  SoundFixture sound;
};

TEST_F(DoorsLampsSound, EveryDoorSoundsOnItsOwnChannel) {
  const int openKeys[3] = {VK_DELETE, VK_END, VK_NEXT};
  const int closeKeys[3] = {VK_INSERT, VK_HOME, VK_PRIOR};
  const int openChannels[3] = {1, 8, 10};
  const int closeChannels[3] = {2, 9, 11};
  for (int d = 0; d < 3; ++d) {
    SCOPED_TRACE(d + 1);
    sound.Drain();
    TickInput.keys[openKeys[d]] = 1;
    DoorKeysStep();
    DoorKeysStep();  // held: no second sound
    TickInput.keys[openKeys[d]] = 0;
    EXPECT_EQ(sound.Plays(), std::vector<int>{openChannels[d]});
    sound.Drain();
    TickInput.keys[closeKeys[d]] = 1;
    DoorKeysStep();
    DoorKeysStep();
    TickInput.keys[closeKeys[d]] = 0;
    EXPECT_EQ(sound.Plays(), std::vector<int>{closeChannels[d]});
  }
}

TEST_F(DoorsLampsSound, HornAndSignalSoundExactlyWhileHeld) {
  struct Case {
    int key;
    int channel;
  } cases[] = {{'K', 3}, {VK_SCROLL, 7}};
  HornAndSignalStep();  // the signal's latch starts clear: its first idle tick arms it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel);
    sound.Drain();
    TickInput.keys[c.key] = 1;
    for (int i = 0; i < 10; ++i) HornAndSignalStep();
    EXPECT_EQ(sound.Plays(), std::vector<int>{c.channel});
    EXPECT_TRUE(sound.Stops().empty());
    EXPECT_TRUE(SoundIsPlaying(c.channel));
    sound.Drain();
    TickInput.keys[c.key] = 0;
    for (int i = 0; i < 10; ++i) HornAndSignalStep();
    EXPECT_TRUE(sound.Plays().empty());
    EXPECT_EQ(sound.Stops(), std::vector<int>{c.channel});
    EXPECT_FALSE(SoundIsPlaying(c.channel));
  }
}

TEST_F(DoorsLampsSound, IndicatorTicksAtEveryBlinkChange) {
  Lamps.leftIndicatorOn = 1;
  sound.Drain();
  for (std::uint32_t ms = 1000; ms < 4000; ms += 20) LampsAt(ms);
  // Changes at 1 s, 2 s and 3 s.
  EXPECT_EQ(sound.Plays(), (std::vector<int>{6, 6, 6}));
}

}  // namespace
