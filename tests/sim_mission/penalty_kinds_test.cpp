// The extras' penalty kinds: each rule's points counted under its kind, the kinds adding up to
// the total, and the reason named whenever the total crosses a whole point. Under
// Klasyczny=1 nothing of it is kept.

#include <cmath>

#include "common/game_settings.h"
#include "sim_fixture.h"

namespace {

class PenaltyKindsTest : public SimFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    ResetGameSettings();
    SetStops(4);
  }
  void TearDown() override {
    ResetGameSettings();
    SimFixture::TearDown();
  }
  static float Sum() {
    return PenaltyKinds.speeding + PenaltyKinds.doorsAway + PenaltyKinds.doorsOnPassengers;
  }
};

// 66 km/h for 50 ticks: one point of speeding, named as it is crossed.
TEST_F(PenaltyKindsTest, SpeedingIsCountedAndNamedAtTheWholePoint) {
  BusState.posX = 500;  // far from every stop
  for (int tick = 0; tick < 60; ++tick) {
    BusState.speed = 66.0f / 222.0f;
    PenaltyStep(true);
    if (PenaltyPoints < 1.0f) { EXPECT_EQ(PenaltyKinds.lastReason, PenaltyNone) << tick; }
  }
  EXPECT_GE(PenaltyPoints, 1.0f);
  EXPECT_EQ(PenaltyKinds.lastReason, PenaltySpeeding);
  EXPECT_GT(PenaltyKinds.reasonTicks, 0);
  EXPECT_EQ(PenaltyKinds.doorsAway, 0.0f);
  EXPECT_NEAR(Sum(), PenaltyPoints, 1e-4);
  EXPECT_STREQ(PenaltyReasonText(PenaltyKinds.lastReason), "Przekroczenie prędkości");
}

// A door open away from the stop, then closing on passengers: each under its kind; the
// reason follows the kind that crossed the point last.
TEST_F(PenaltyKindsTest, DoorKindsAndTheirReasons) {
  struct Case {
    bool doorOpen, atStop, exchanging;
    int ticks;
    float PenaltyKindsRecord::*kind;
    int reason;
    const char* text;
  } cases[] = {
      {true, false, false, 60, &PenaltyKindsRecord::doorsAway, PenaltyDoorsAway,
       "Drzwi otwarte poza przystankiem"},
      {false, true, true, 1, &PenaltyKindsRecord::doorsOnPassengers, PenaltyDoorsOnPeople,
       "Drzwi zamknięte na pasażerach"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ResetMission();
    for (int t = 0; t < c.ticks; ++t) {
      DoorState.open2 = c.doorOpen;
      StopGuide.atStop = c.atStop;
      StopService.exchanging = c.exchanging;
      PenaltyStep(true);
    }
    EXPECT_GE(PenaltyKinds.*c.kind, 0.99f);
    EXPECT_NEAR(Sum(), PenaltyPoints, 1e-4);
    EXPECT_EQ(PenaltyKinds.lastReason, c.reason);
    EXPECT_STREQ(PenaltyReasonText(c.reason), c.text);
    DoorState.open2 = 0;
  }
}

// The reason shows for PenaltyReasonTicks ticks after the crossing, then goes.
TEST_F(PenaltyKindsTest, ReasonFadesAfterItsTicks) {
  StopGuide.atStop = 1;
  StopService.exchanging = 1;
  PenaltyStep(true);
  StopService.exchanging = 0;
  ASSERT_EQ(PenaltyKinds.reasonTicks, PenaltyReasonTicks);
  for (int t = 0; t < PenaltyReasonTicks - 1; ++t) PenaltyStep(true);
  EXPECT_GT(PenaltyKinds.reasonTicks, 0);
  PenaltyStep(true);
  EXPECT_EQ(PenaltyKinds.reasonTicks, 0);
  EXPECT_EQ(PenaltyPoints, 10.0f);
}

// Klasyczny=1: the designed total alone, the same to the bit.
TEST_F(PenaltyKindsTest, ClassicKeepsOnlyTheDesignedTotal) {
  float totals[2];
  for (int classic = 0; classic < 2; ++classic) {
    ResetMission();
    GameSettings.classic = classic;
    for (int t = 0; t < 120; ++t) {
      BusState.speed = 70.0f / 222.0f;
      DoorState.open1 = t % 3 == 0;
      PenaltyStep(true);
    }
    totals[classic] = PenaltyPoints;
  }
  EXPECT_EQ(totals[0], totals[1]);
  EXPECT_EQ(PenaltyKinds.speeding, 0.0f);
  EXPECT_EQ(PenaltyKinds.lastReason, PenaltyNone);
  EXPECT_EQ(PenaltyKinds.reasonTicks, 0);
}

}  // namespace
