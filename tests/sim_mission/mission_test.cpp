// Mission clock, stop guide, passenger exchange, departure, end of run, rock and penalties.

#include <cmath>
#include <cstring>

#include "sim_fixture.h"

namespace {

class Mission : public SimFixture {
 protected:
  // One game tick as far as the simulation goes: the step, its penalty rules included.
  static void Frame() { SimulationStep(); }
  // Opens (or closes) doors with their keys in one halt tick, then lets the keys go.
  void PressDoorKeys(std::initializer_list<int> keys) {
    for (int k : keys) TickInput.keys[k] = 1;
    HaltTick();
    for (int k : keys) TickInput.keys[k] = 0;
  }
};

struct ClockCase {
  float h, m, s;
  float eh, em, es;
};

TEST_F(Mission, ClockAddsSecondsAndRollsOver) {
  const ClockCase cases[] = {
      {10, 15, 30, 10, 15, 31},
      {10, 15, 59, 10, 16, 0},
      {10, 59, 59, 11, 0, 0},
      {23, 59, 59, 0, 0, 0},
  };
  // One second per call, whatever the wall clock says (it stands still here).
  for (const ClockCase& c : cases) {
    MissionClock = {c.h, c.m, c.s};
    AdvanceMissionClock();
    EXPECT_EQ(MissionClock.hours, c.eh);
    EXPECT_EQ(MissionClock.minutes, c.em);
    EXPECT_EQ(MissionClock.seconds, c.es);
  }
}

TEST_F(Mission, ClockFollowsWallSecondsAndCountsTicks) {
  FakeMilliseconds() = 10000;
  MissionClockStep();  // the clock timer starts at 0: the first tick advances
  EXPECT_EQ(MissionClock.seconds, 1);
  for (int i = 1; i < 50; ++i) {
    FakeMilliseconds() += 20;
    MissionClockStep();
  }
  EXPECT_EQ(MissionClock.seconds, 1);
  FakeMilliseconds() = 11000;
  MissionClockStep();
  EXPECT_EQ(MissionClock.seconds, 2);
  EXPECT_EQ(FramesPerSecond, 50);
  EXPECT_EQ(TickCounter, 0);
  // A long stall gives one second, not all of them.
  FakeMilliseconds() = 60000;
  MissionClockStep();
  MissionClockStep();
  EXPECT_EQ(MissionClock.seconds, 3);
  EXPECT_EQ(FramesPerSecond, 1);
}

TEST_F(Mission, StopGuideBearingDistanceAndReach) {
  SetStops(2);
  struct Case {
    float x, posZ;  // bus
    float bearing;
    float distance;
    int atStop;
  } cases[] = {
      // Stop 0 is at world (0, -10), so at posZ 10.
      {0, 30, 180, 20, 0},    // dz > 0
      {0, -10, 0, 20, 0},     // dz < 0
      {-20, 10, 270, 20, 0},  // dz = 0: the quotient is infinite
      {3, 14, 180 - 36.8699f, 5, 0},
      {3, 13.9f, 180 - 37.5686f, 4.92037f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.posZ);
    BusState.posX = c.x;
    BusState.posZ = c.posZ;
    StopGuideStep();
    EXPECT_NEAR(StopGuide.bearing, c.bearing, 1e-3);
    EXPECT_NEAR(StopGuide.distance, c.distance, 1e-3);
    EXPECT_EQ(StopGuide.atStop, c.atStop);
  }
  // Exactly on the stop the direction is undefined: the arrow keeps its last angle.
  BusState.posX = 0;
  BusState.posZ = 10;
  StopGuideStep();
  EXPECT_FALSE(std::isnan(StopGuide.bearing));
  EXPECT_NEAR(StopGuide.bearing, 180 - 37.5686f, 1e-3);
  EXPECT_EQ(StopGuide.atStop, 1);
}

TEST_F(Mission, ExchangeAlightsThenBoardsThroughDoorOne) {
  SetStops(4);
  StandAtStop(0);
  Passengers.onBoard = 10;
  Passengers.toAlight = 3;
  Passengers.toBoard = 2;
  BusState.gear = 0;
  BusState.gearAfterStop = 0;
  PressDoorKeys({VK_DELETE});
  ASSERT_EQ(StopService.doorsOpened, 1);
  int alightTicks = 0, boardTicks = 0, exchangeTicks = 0;
  bool ended = false;
  for (int tick = 0; tick < 800; ++tick) {
    const float alighted = Passengers.alighted;
    const float boarded = Passengers.boarded;
    HaltTick();
    if (Passengers.alighted > alighted) ++alightTicks;
    if (Passengers.boarded > boarded) ++boardTicks;
    if (StopService.exchanging) {
      ASSERT_FALSE(ended) << "exchange resumed at tick " << tick;
      ++exchangeTicks;
    } else {
      ended = true;
    }
  }
  EXPECT_GE(alightTicks, 300);
  EXPECT_LE(alightTicks, 302);
  EXPECT_GE(boardTicks, 200);
  EXPECT_LE(boardTicks, 202);
  EXPECT_NEAR(exchangeTicks, 500, 3);
  EXPECT_NEAR(Passengers.onBoard, 9, 0.05);
  EXPECT_EQ(BusState.gear, 1);
  // Closing after the exchange costs nothing and moves on to the next stop.
  PressDoorKeys({VK_INSERT});
  HaltTick();
  EXPECT_EQ(PenaltyPoints, 0.0f);
  EXPECT_EQ(StopGuide.nextStop, 1);
  EXPECT_EQ(StopService.doorsOpened, 0);
  EXPECT_EQ(BusState.gear, 0);
  EXPECT_EQ(Passengers.alighted, 0.0f);
  EXPECT_EQ(Passengers.boarded, 0.0f);
  EXPECT_EQ(StopService.alightTurn, 1);
  EXPECT_EQ(StopService.boardTurn, 0);
}

TEST_F(Mission, ClosingOnAlightingPassengersCostsTenOnce) {
  SetStops(4);
  StandAtStop(1);
  StopGuide.nextStop = 1;
  Passengers.onBoard = 20;
  Passengers.toAlight = 5;
  Passengers.toBoard = 5;
  PressDoorKeys({VK_END, VK_NEXT});
  for (int i = 0; i < 30; ++i) HaltTick();
  ASSERT_EQ(StopService.exchanging, 1);
  PressDoorKeys({VK_HOME});
  EXPECT_EQ(PenaltyPoints, 0.0f);  // one door still open: only a slower exchange
  PressDoorKeys({VK_PRIOR});
  for (int i = 0; i < 100; ++i) HaltTick();
  EXPECT_EQ(PenaltyPoints, 10.0f);
  EXPECT_EQ(StopGuide.nextStop, 2);
  EXPECT_EQ(StopService.exchanging, 0);
}

TEST_F(Mission, ArrivingEmptyGoesStraightToBoarding) {
  SetStops(4);
  StandAtStop(0);
  Passengers.toAlight = 5;
  Passengers.toBoard = 3;
  PressDoorKeys({VK_END});
  HaltTick();
  EXPECT_EQ(StopService.boardTurn, 1);
  EXPECT_EQ(StopService.alightAllowed, 0);
  EXPECT_EQ(Passengers.onBoard, 0.0f);
  EXPECT_LT(Passengers.alighted, 0.5f);  // shown as 0
  HaltTick();
  EXPECT_NEAR(Passengers.boarded, 0.02, 1e-6);
  EXPECT_NEAR(Passengers.onBoard, 0.02, 1e-6);
}

TEST_F(Mission, TerminusEmptiesTheBusThenFinalPositionMovesNobody) {
  SetStops(4);
  StopGuide.nextStop = 2;  // the terminus
  StandAtStop(2);
  Passengers.onBoard = 3;
  Passengers.toAlight = 1;
  Passengers.toBoard = 30;
  PressDoorKeys({VK_END, VK_NEXT});
  for (int i = 0; i < 200; ++i) HaltTick();
  EXPECT_EQ(Passengers.onBoard, 0.0f);
  EXPECT_NEAR(Passengers.alighted, 3, 0.05);
  EXPECT_EQ(Passengers.boarded, 0.0f);
  EXPECT_EQ(StopService.exchanging, 0);
  PressDoorKeys({VK_HOME, VK_PRIOR});
  HaltTick();
  EXPECT_EQ(PenaltyPoints, 0.0f);
  EXPECT_EQ(StopGuide.nextStop, 3);

  // The final position: doors open, nobody moves, and the next stop stays.
  StandAtStop(3);
  Passengers.onBoard = 2;
  PressDoorKeys({VK_DELETE});
  for (int i = 0; i < 100; ++i) HaltTick();
  EXPECT_EQ(Passengers.onBoard, 2.0f);
  EXPECT_EQ(Passengers.alighted, 0.0f);
  PressDoorKeys({VK_INSERT});
  HaltTick();
  EXPECT_EQ(StopGuide.nextStop, 3);
  EXPECT_EQ(RunFinished, 0);
}

TEST_F(Mission, RunEndsOnlyStandingAtTheFinalPositionWithBeamsOff) {
  struct Case {
    const char* what;
    int nextStop;
    float offsetX;
    float velocity;
    int highBeam;
    int keyReady;
    int finished;
  } cases[] = {
      {"all conditions", 3, 0, 0, 0, 0, 1},        {"within the radius", 3, 4.9f, 0, 0, 0, 1},
      {"outside the radius", 3, 5.1f, 0, 0, 0, 0}, {"rolling", 3, 0, 0.0001f, 0, 0, 0},
      {"high beams on", 3, 0, 0, 1, 0, 0},         {"no engine action", 3, 0, 0, 0, 1, 0},
      {"at the terminus", 2, 0, 0, 0, 0, 0},
  };
  SetStops(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunFinished = 0;
    StopGuide.nextStop = c.nextStop;
    StandAtStop(c.nextStop, c.offsetX);
    BusState.velocity = c.velocity;
    Lamps.highBeam = c.highBeam;
    BusState.ignitionKeyReady = c.keyReady;
    StopGuideStep();
    EndOfRunTest();
    EXPECT_EQ(RunFinished, c.finished);
  }
}

TEST_F(Mission, SwitchingTheEngineOffAtTheFinalPositionEndsTheRun) {
  SetStops(3);
  StopGuide.nextStop = 2;
  StandAtStop(2);
  // Engine running on a full tank.
  BusState.fuel = 100;
  BusState.engineOff = 0;
  BusState.throttleLocked = 0;
  BusState.ignitionKeyReady = 1;
  BusState.starting = 0;
  Frame();
  EXPECT_EQ(RunFinished, 0);
  TickInput.keys['S'] = 1;
  Frame();  // the engine stops after the end-of-run test of this tick
  Frame();
  EXPECT_EQ(RunFinished, 1);
  // The simulation stands still; the penalty rules do not run on.
  BusState.speed = 1.0f;
  for (int i = 0; i < 10; ++i) { SimulationStep(); }
  EXPECT_EQ(PenaltyPoints, 0.0f);
}

TEST_F(Mission, EscapeEndsTheHaltAndKeepsThePoints) {
  SetStops(4);
  StandAtStop(1);
  StopGuide.nextStop = 1;
  Passengers.onBoard = 7;
  Passengers.toAlight = 2;
  MissionClock = {12, 30, 45};
  PenaltyPoints = 4;
  TickInput.keys[VK_DELETE] = 1;
  SimulationStep();  // the door opens
  TickInput.keys[VK_DELETE] = 0;
  ASSERT_EQ(DoorState.open1, 1);
  TickInput.keys[VK_ESCAPE] = 1;
  SimulationStep();
  EXPECT_EQ(GameFlow.inGame, 0);
  EXPECT_EQ(DoorState.open1, 0);
  EXPECT_STREQ(DoorState.text1, "zamkniete");
  EXPECT_EQ(StopService.doorsOpened, 0);  // the departure ran in the same tick
  EXPECT_EQ(Passengers.onBoard, 0.0f);
  EXPECT_EQ(StopGuide.nextStop, 0);
  EXPECT_EQ(MissionClock.seconds, 0.0f);
  EXPECT_EQ(MissionClock.minutes, 30.0f);
  EXPECT_EQ(Passengers.toAlight, 2.0f);
  EXPECT_EQ(PenaltyPoints, 4.0f);
}

TEST_F(Mission, BoardingRockRunsItsCyclesWithinItsSwing) {
  SetStops(3);
  StandAtStop(0);
  StopGuideStep();
  StopService.rockCyclesTarget = 1;
  TickInput.keys[VK_DELETE] = 1;
  DoorKeysStep();
  int ticks = 0;
  float low = 0, high = 0;
  while (StopService.rocking && ticks < 2000) {
    BoardingRockStep();
    low = std::fmin(low, BusState.roll);
    high = std::fmax(high, BusState.roll);
    ++ticks;
  }
  // Two cycles of 104 ticks (the first from tick 1), then the stop.
  EXPECT_EQ(ticks, 2 * 104 + 1);
  EXPECT_EQ(StopService.rockCycles, 2);
  EXPECT_GT(low, -0.0105f);
  EXPECT_LT(low, -0.0099f);
  EXPECT_LT(high, 0.0003f);

  // A door closed during the rock ends it with the current cycle.
  ResetMission();
  StopGuideStep();
  StopService.rockCyclesTarget = 10;
  DoorState.open1 = 0;
  TickInput.keys[VK_DELETE] = 1;
  DoorKeysStep();
  TickInput.keys[VK_DELETE] = 0;
  for (int i = 0; i < 50; ++i) BoardingRockStep();
  TickInput.keys[VK_INSERT] = 1;
  DoorKeysStep();
  ticks = 0;
  while (StopService.rocking && ticks < 2000) {
    BoardingRockStep();
    ++ticks;
  }
  EXPECT_EQ(StopService.rockCycles, 1);
  EXPECT_EQ(ticks, 104 - 50);
}

TEST_F(Mission, VerdictBandsAndTheirLag) {
  struct Case {
    float points;
    const char* remark;
    double shown;
  } sequence[] = {
      {0, "sWIETNIE, PRZEJECHALES BEZBLEDNIE!!!", 0},
      {0.98f, "sWIETNIE, PRZEJECHALES BEZBLEDNIE!!!", 0},
      {0.5f, "sWIETNIE, PRZEJECHALES BEZBLEDNIE!!!", 0},
      {10.5f, "sWIETNIE, PRZEJECHALES BEZBLEDNIE!!!", 10},  // lags until 11
      {11, "      kTO CI DAL PRAWO JAZDY!!!", 11},
      {1, "pRAWIE BEZBLEDNIE, WIECEJ TRENINGU!!!", 1},
      {5, "pRAWIE BEZBLEDNIE, WIECEJ TRENINGU!!!", 5},
      {5.5f, "pRAWIE BEZBLEDNIE, WIECEJ TRENINGU!!!", 5},
      {6, "   nIE WIEM CZY UTRZYMASZ TA PRACE", 6},
      {10, "   nIE WIEM CZY UTRZYMASZ TA PRACE", 10},
      {10.99f, "   nIE WIEM CZY UTRZYMASZ TA PRACE", 10},
      {250, "      kTO CI DAL PRAWO JAZDY!!!", 250},
  };
  EXPECT_EQ(PenaltyRemark, nullptr);
  for (const Case& c : sequence) {
    SCOPED_TRACE(c.points);
    PenaltyPoints = c.points;
    PenaltyStep(false);
    EXPECT_EQ(std::floor(PenaltyPoints), c.shown);
    ASSERT_NE(PenaltyRemark, nullptr);
    EXPECT_STREQ(PenaltyRemark, c.remark);
  }
}

TEST_F(Mission, SpeedingCostsAPointASecond) {
  SetStops(3);
  StandAtStop(0);
  StopGuideStep();
  PenaltyStep(false);
  BusState.speed = 66.0f / 222;
  for (int frame = 0; frame < 49; ++frame) {
    PenaltyStep(true);
    EXPECT_EQ(std::floor(PenaltyPoints), 0);
  }
  EXPECT_STREQ(PenaltyRemark, "sWIETNIE, PRZEJECHALES BEZBLEDNIE!!!");
  PenaltyStep(true);
  EXPECT_NEAR(PenaltyPoints, 1.0, 1e-4);
  // 65 km/h is not too fast.
  BusState.speed = 65.0f / 222 - 1e-6f;
  const float before = PenaltyPoints;
  PenaltyStep(true);
  EXPECT_EQ(PenaltyPoints, before);
}

TEST_F(Mission, SpeedingMeansAboveSixtyFiveKmhExactly) {
  SetStops(3);
  StandAtStop(0);
  StopGuideStep();
  // Neighbouring float speeds around 65/222: the shown km/h is 222 times the speed, so the
  // first speed whose true product passes 65 is already too fast.
  struct Case {
    float speed;
    bool charged;
  } cases[] = {
      {0.292792767f, false},  // 64.9999943 km/h
      {0.292792797f, true},   // 65.0000010 km/h
      {0.292792827f, true},   // 65.0000076 km/h
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    PenaltyPoints = 0;
    BusState.speed = c.speed;
    PenaltyStep(true);
    EXPECT_EQ(PenaltyPoints, c.charged ? 0.02f : 0.0f);
  }
}

TEST_F(Mission, PenaltiesAccrueOnlyInFramesWhoseStepRan) {
  SetStops(3);
  StandAtStop(0, 8.0f);
  StopGuideStep();
  BusState.speed = 0.5f;  // 111 km/h
  DoorState.open2 = 1;    // away from the stop
  // A tick whose phases did not run (paused, statistics): nothing accrues, the remark is
  // chosen.
  for (int i = 0; i < 20; ++i) PenaltyStep(false);
  EXPECT_EQ(PenaltyPoints, 0.0f);
  EXPECT_NE(PenaltyRemark, nullptr);
  // A tick whose phases ran: both rules apply once.
  PenaltyStep(true);
  EXPECT_NEAR(PenaltyPoints, 0.04, 1e-6);
  // Closing on passengers: 10, once per tick.
  PenaltyPoints = 0;
  DoorState.open2 = 0;
  BusState.speed = 0;
  StopService.exchanging = 1;
  PenaltyStep(true);
  EXPECT_EQ(PenaltyPoints, 10.0f);

  // Through the real step: paused above the speed limit charges nothing.
  PenaltyPoints = 0;
  StopService.exchanging = 0;
  BusState.velocity = 0.5f;
  BusState.speed = 0.5f;
  GamePaused = 1;
  for (int i = 0; i < 50; ++i) SimulationStep();
  EXPECT_EQ(PenaltyPoints, 0.0f);
  GamePaused = 0;
  SimulationStep();
  EXPECT_NEAR(PenaltyPoints, 0.02, 1e-6);
}

}  // namespace
