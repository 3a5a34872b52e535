// The reference drive replayed on the generated data: depot, every stop with an exchange,
// the fuel station, the terminus, the final position, engine off: a finished run without a
// single penalty point. Keys come from reference_drive.txt, the script trevik-sim replays.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/assets/collision_data.h"
#include "game/sim/collision.h"
#include "game/sim/collision_geometry.h"
#include "game/sim/doors_lamps.h"
#include "tests/sim_mission/reference_run.h"
#include "tools/sim/sim_script.h"

namespace {

std::vector<SimEvent> ReferenceEvents(const char* name = "reference_drive.txt") {
  std::ifstream in(std::string(TREVIK_MISSION_SOURCE_DIR "/") + name);
  EXPECT_TRUE(in) << name << " is missing";
  std::stringstream text;
  text << in.rdbuf();
  std::vector<SimEvent> events;
  std::string error;
  EXPECT_TRUE(ParseSimScript(text.str(), &events, &error)) << error;
  return events;
}

// The script's key changes of one tick, from events[*next] on.
void PressKeysOf(const std::vector<SimEvent>& events, long tick, size_t* next) {
  for (; *next < events.size() && events[*next].tick == tick; ++*next) {
    const SimEvent& e = events[*next];
    if (e.kind == SimKeyDown) KeyState[e.key] = 1;
    if (e.kind == SimKeyUp) KeyState[e.key] = 0;
  }
}

TEST(ReferenceDrive, FinishesTheTimetableWithoutPenalty) {
  std::vector<SimEvent> events = ReferenceEvents();
  ASSERT_FALSE(events.empty());

  ASSERT_EQ(chdir(TREVIK_RUN_DIR), 0);
  StartReferenceRun();
  const int n = StopList.count;
  ASSERT_GE(n, 3);

  // The most passengers moved at each halt, by stop.
  std::vector<float> moved(n, 0.0f);
  size_t next = 0;
  const long lastTick = events.back().tick + 60;
  long finishedAt = -1;
  for (long tick = 0; tick <= lastTick; ++tick) {
    PressKeysOf(events, tick, &next);
    ReferenceTick(tick);
    const int k = StopGuide.nextStop;
    if (k < n) moved[k] = std::max(moved[k], Passengers.alighted + Passengers.boarded);
    if (RunFinished && finishedAt < 0) finishedAt = tick;
    ASSERT_EQ(PenaltyPoints, 0.0f) << "penalty at tick " << tick;
  }
  EXPECT_EQ(RunFinished, 1);
  EXPECT_GT(finishedAt, 0);
  EXPECT_EQ(StopGuide.nextStop, n - 1);
  EXPECT_EQ(StopGuide.atStop, 1);
  EXPECT_EQ(BusState.velocity, 0.0f);
  EXPECT_EQ(Lamps.highBeam, 0);
  EXPECT_EQ(Passengers.onBoard, 0.0f);  // everybody got off at the terminus
  for (int k = 0; k <= n - 2; ++k) EXPECT_GT(moved[k], 0.5f) << "no exchange at stop " << k;
  EXPECT_EQ(PenaltyPoints, 0.0f);
  EXPECT_STREQ(PenaltyRemark, "sWIETNIE, PRZEJECHALES BEZBLEDNIE!!!");
  ReleaseSound();
  SysSetTickSource(nullptr);
}

// The same keys on a bus that pulls twice as hard: the long throttle stretches now pass
// 65 km/h, and every second above it costs a point.
TEST(ReferenceDrive, TheSameDriveTooFastEarnsSpeedingPoints) {
  std::vector<SimEvent> events = ReferenceEvents();
  ASSERT_FALSE(events.empty());
  ASSERT_EQ(chdir(TREVIK_RUN_DIR), 0);
  StartReferenceRun();
  BusParameters.acceleration *= 2.0f;
  BusParameters.maxVelocity = 0.5f;
  size_t next = 0;
  float fastest = 0.0f;
  const long lastTick = std::min<long>(events.back().tick, 6000);
  for (long tick = 0; tick <= lastTick; ++tick) {
    PressKeysOf(events, tick, &next);
    ReferenceTick(tick);
    fastest = std::max(fastest, BusState.speed);
  }
  EXPECT_GT(fastest * 222.0f, 65.0f);
  EXPECT_GE(PenaltyPoints, 1.0f);
  ReleaseSound();
  SysSetTickSource(nullptr);
  std::memset(KeyState, 0, sizeof KeyState);
}

// The mission's start fuel against the reference drive's own figures: a newcomer's slow first
// loop (half as far again, searching, at the drive's litres per unit, and as long again at
// idle) fits in the tank without the station; two loops as the drive goes them do not, so
// the second loop needs the fuel station, which the drive passes and uses.
TEST(ReferenceDrive, StartFuelCarriesASlowFirstLoopButNotTwo) {
  std::vector<SimEvent> events = ReferenceEvents();
  ASSERT_FALSE(events.empty());
  ASSERT_EQ(chdir(TREVIK_RUN_DIR), 0);
  StartReferenceRun();
  const float startFuel = BusState.fuel;
  EXPECT_EQ(startFuel, MissionParameters.startFuel);
  size_t next = 0;
  double distance = 0, burnt = 0, refuelled = 0;
  const long lastTick = events.back().tick + 60;
  for (long tick = 0; tick <= lastTick; ++tick) {
    PressKeysOf(events, tick, &next);
    const float x = BusState.posX, z = BusState.posZ, fuel = BusState.fuel;
    ReferenceTick(tick);
    distance += std::hypot(double(BusState.posX - x), double(BusState.posZ - z));
    if (BusState.fuel < fuel) burnt += fuel - BusState.fuel;
    if (BusState.fuel > fuel) refuelled += BusState.fuel - fuel;
  }
  ASSERT_EQ(RunFinished, 1);
  const double idlePerTick = (4000 + 1) * 0.0000001;
  const double slowLoop = 1.5 * distance * (burnt / distance) + double(lastTick) * idlePerTick;
  std::printf(
      "reference loop: %.0f units, %.2f l burnt, %.2f l refuelled; slow loop %.2f l, "
      "start fuel %.2f l\n",
      distance, burnt, refuelled, slowLoop, startFuel);
  EXPECT_GT(refuelled, 10.0);  // the drive stops at the station with the engine off
  EXPECT_LT(slowLoop, startFuel);
  EXPECT_GT(2 * burnt, startFuel);
  ReleaseSound();
  SysSetTickSource(nullptr);
  std::memset(KeyState, 0, sizeof KeyState);
}

// The twin of the reference drive for a solid world (Kolizje=1): the same timetable without
// a penalty point and without a single collision; the bus's body never overlaps anything
// solid of the collision file on any tick.
TEST(ReferenceDrive, TheSolidTwinFinishesWithoutACollision) {
  std::vector<SimEvent> events = ReferenceEvents("reference_drive_solid.txt");
  ASSERT_FALSE(events.empty());
  ASSERT_EQ(chdir(TREVIK_RUN_DIR), 0);
  StartReferenceRun(1);
  ASSERT_TRUE(CollisionsActive());
  ASSERT_GT(CollisionWorld.solids, 300);
  size_t next = 0;
  const long lastTick = events.back().tick + 60;
  int offRoadTicks = 0;
  for (long tick = 0; tick <= lastTick; ++tick) {
    PressKeysOf(events, tick, &next);
    ReferenceTick(tick);
    ASSERT_EQ(PenaltyPoints, 0.0f) << "penalty at tick " << tick;
    ASSERT_EQ(CollisionState.count, 0) << "collision at tick " << tick;
    const BodyRect body = BusBodyAt(BusState.posX, -BusState.posZ, BusState.heading, BusBody.length,
                                    BusBody.width, BusBody.offset);
    int near[64];
    const int n = CollisionCandidates(float(body.cx - 8), float(body.cz - 8), float(body.cx + 8),
                                      float(body.cz + 8), false, near, 64);
    for (int i = 0; i < n; ++i) {
      const CollisionOutline& o = CollisionWorld.outlines[std::size_t(near[i])];
      ASSERT_FALSE(RectOverlapsOutline(body, &CollisionWorld.x[std::size_t(o.first)],
                                       &CollisionWorld.z[std::size_t(o.first)], o.count, nullptr))
          << "inside an outline at tick " << tick;
    }
    offRoadTicks += CollisionState.offRoad;
  }
  EXPECT_EQ(RunFinished, 1);
  EXPECT_EQ(StopGuide.nextStop, StopList.count - 1);
  EXPECT_EQ(Passengers.onBoard, 0.0f);
  EXPECT_STREQ(PenaltyRemark, "sWIETNIE, PRZEJECHALES BEZBLEDNIE!!!");
  std::printf("solid reference drive: %ld ticks, %d of them off the road surface\n", lastTick,
              offRoadTicks);
  ReleaseSound();
  SysSetTickSource(nullptr);
  std::memset(KeyState, 0, sizeof KeyState);
  ResetCollisionData();
}

}  // namespace
