// The other car's loop and the signal cycle.

#include <cmath>

#include "game/assets/route.h"
#include "sim_fixture.h"

namespace {

class Traffic : public SimFixture {};

bool InZone1() { return OtherCar.x > -5 && OtherCar.x < 7 && OtherCar.z > -70 && OtherCar.z < -50; }

TEST_F(Traffic, CarSpeedsUpThroughZoneOne) {
  // 30 units at 0.1 a tick; the 32-bit position gathers a rounding drift of about 0.0002
  // on the way, which can cost one tick.
  int tick = 0;
  while (!InZone1() && tick < 400) {
    OtherCarStep();
    ++tick;
  }
  EXPECT_GE(tick, 300);
  EXPECT_LE(tick, 301);
  EXPECT_LT(OtherCar.z, -50.0f);
  EXPECT_GT(OtherCar.z, -50.1f);
  EXPECT_NEAR(OtherCar.speed, 0.201f, 1e-6);
  while (InZone1()) OtherCarStep();
  EXPECT_NEAR(OtherCar.speed, 0.283f, 0.0015);
  EXPECT_FLOAT_EQ(OtherCar.heading, 180.0f);
}

TEST_F(Traffic, SouthernTurnSlowsToExactlyPointOneAndTurnsByHalfDegrees) {
  int guard = 0;
  while (!(OtherCar.x > -15 && OtherCar.x < 10 && OtherCar.z < -447) && ++guard < 10000)
    OtherCarStep();
  ASSERT_LT(guard, 10000);
  EXPECT_EQ(OtherCar.speed, 0.1f);
  EXPECT_EQ(OtherCar.heading, 181.5f);
  float last = OtherCar.heading;
  while (OtherCar.heading != 269.0f) {
    OtherCarStep();
    ASSERT_EQ(OtherCar.heading, last + 0.5f);
    last = OtherCar.heading;
  }
  // Reached: the heading holds.
  OtherCarStep();
  EXPECT_EQ(OtherCar.heading, 269.0f);
}

TEST_F(Traffic, NorthwardTurnPassesThroughThreeSixtyAsZero) {
  bool saw3595 = false;
  bool reachedZero = false;
  float previous = OtherCar.heading;
  for (int tick = 0; tick < 5000 && !reachedZero; ++tick) {
    OtherCarStep();
    ASSERT_NE(OtherCar.heading, 360.0f);
    if (OtherCar.heading == 359.5f) saw3595 = true;
    if (saw3595 && OtherCar.heading == 0.0f) {
      EXPECT_EQ(previous, 359.5f);
      reachedZero = true;
    }
    previous = OtherCar.heading;
  }
  EXPECT_TRUE(reachedZero);
}

TEST_F(Traffic, LoopRepeatsInAboutSevenThousandSixHundredNinetyTicks) {
  // Tick of each entry into zone 1.
  int entries[4] = {};
  int found = 0;
  bool inside = false;
  for (int tick = 1; tick < 40000 && found < 4; ++tick) {
    OtherCarStep();
    if (InZone1() && !inside) entries[found++] = tick;
    inside = InZone1();
  }
  ASSERT_EQ(found, 4);
  EXPECT_NEAR(entries[0], 300, 1);
  for (int i = 1; i < 4; ++i) EXPECT_NEAR(entries[i] - entries[i - 1], 7690, 60) << i;
  // The course stays on the route's roads: within the loop's box.
  EXPECT_GT(OtherCar.x, -440.0f);
  EXPECT_LT(OtherCar.x, 20.0f);
}

TEST_F(Traffic, SignalCycleOfFortySixSeconds) {
  struct Expect {
    int advance;
    int yellow, redA, greenA;
  };
  const Expect table[] = {
      {1, 0, 1, 0},  {19, 0, 1, 0}, {20, 1, 1, 0}, {22, 1, 1, 0}, {23, 0, 0, 1},
      {42, 0, 0, 1}, {43, 1, 0, 0}, {45, 1, 0, 0}, {46, 0, 1, 0}, {66, 1, 1, 0},
  };
  EXPECT_EQ(TrafficLights.redA, 1);
  FakeMilliseconds() = 0;
  int advance = 0;
  for (const Expect& e : table) {
    while (advance < e.advance) {
      FakeMilliseconds() += 1000;
      TrafficLightsStep();
      TrafficLightsStep();  // a second tick within the same second changes nothing
      ++advance;
    }
    SCOPED_TRACE(e.advance);
    EXPECT_EQ(TrafficLights.yellow, e.yellow);
    EXPECT_EQ(TrafficLights.redA, e.redA);
    EXPECT_EQ(TrafficLights.greenA, e.greenA);
  }
  EXPECT_EQ(TrafficLights.phaseSeconds, 20);
}

TEST_F(Traffic, PauseFreezesCarAndLightsThenTheyGoOn) {
  FakeMilliseconds() = 5000;
  SimulationStep();  // the first tick counts as an advance
  EXPECT_EQ(TrafficLights.phaseSeconds, 1);
  const OtherCarRecord car = OtherCar;
  GamePaused = 1;
  for (int i = 0; i < 500; ++i) {
    FakeMilliseconds() += 20;
    SimulationStep();
  }
  EXPECT_EQ(TrafficLights.phaseSeconds, 1);
  EXPECT_EQ(OtherCar.z, car.z);
  EXPECT_EQ(OtherCar.speed, car.speed);
  // Ten seconds later: one advance per tick, no catching up.
  GamePaused = 0;
  SimulationStep();
  EXPECT_EQ(TrafficLights.phaseSeconds, 2);
  SimulationStep();
  EXPECT_EQ(TrafficLights.phaseSeconds, 2);
  EXPECT_LT(OtherCar.z, car.z);
}

// Another route's file: its cycle and lamps at the start, its car's start and zones in file
// order (a later zone's heading wins over an earlier one's on the same tick).
TEST_F(Traffic, AnotherRoutesCycleStartAndZones) {
  Route = TestRoute();
  Route.phaseCount = 2;
  Route.phases[0] = {3, 1, 0, 0};
  Route.phases[1] = {5, 0, 0, 1};
  Route.carX = 0;
  Route.carZ = 0;
  Route.carHeading = 0;
  Route.carSpeed = 0.5f;
  Route.zoneCount = 2;
  Route.zones[0] = {-1, 1, 0, HUGE_VAL, 1, 0.5f, 0.6f, SteerSet, 0, 45.0f};
  Route.zones[1] = {-1, 1, 2, HUGE_VAL, 0, 0, 0, SteerTurn, 90.0f, 100.0f};
  ResetTraffic();
  EXPECT_EQ(OtherCar.speed, 0.5f);
  EXPECT_EQ(TrafficLights.greenA, 1);  // the last phase's lamps
  EXPECT_EQ(TrafficLights.redA, 0);
  OtherCarStep();  // z 0.5: the first zone
  EXPECT_EQ(OtherCar.heading, 45.0f);
  EXPECT_FLOAT_EQ(OtherCar.speed, 0.501f);
  OtherCarStep();  // x about 0.35, z 0.85
  OtherCarStep();  // x about 0.71, z 1.2
  OtherCarStep();  // x about 1.06: outside both zones
  EXPECT_EQ(OtherCar.heading, 45.0f);
  Route.zones[0].x1 = 10;
  Route.zones[1].x1 = 10;
  for (int guard = 0; OtherCar.z <= 2 && guard < 10; ++guard) {
    EXPECT_EQ(OtherCar.heading, 45.0f);
    OtherCarStep();
  }
  EXPECT_EQ(OtherCar.heading, 90.5f);  // above z 2 both act, the turn last
  const int expected[][3] = {{0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}};
  FakeMilliseconds() = 0;
  for (int second = 1; second <= 6; ++second) {
    FakeMilliseconds() += 1000;
    TrafficLightsStep();
    SCOPED_TRACE(second);
    EXPECT_EQ(TrafficLights.yellow, expected[second - 1][0]);
    EXPECT_EQ(TrafficLights.redA, expected[second - 1][1]);
    EXPECT_EQ(TrafficLights.greenA, expected[second - 1][2]);
  }
  EXPECT_EQ(TrafficLights.phaseSeconds, 1);
  ResetRoute();
  ResetTraffic();
}

}  // namespace
