// Engine key, fuel consumption, refuelling and running dry.
#include "drive_fixture.h"

namespace {

using EngineTest = DriveFixture;

// Holds S for `ticks` engine-key phases.
void HoldS(int ticks) {
  TickInput.keys['S'] = 1;
  for (int i = 0; i < ticks; ++i) EngineKeyStep();
}
void ReleaseS() {
  TickInput.keys['S'] = 0;
  EngineKeyStep();
}

TEST_F(EngineTest, StartNeedsThirtyFourHeldTicks) {
  HoldS(33);
  EXPECT_EQ(BusState.startTicks, 33);
  EXPECT_EQ(BusState.starting, 1);
  EXPECT_EQ(BusState.ignitionKeyReady, 1);
  HoldS(1);
  // Caught: the running loop starts at idle, S must be released.
  EXPECT_EQ(BusState.startTicks, 0);
  EXPECT_EQ(BusState.starting, 0);
  EXPECT_EQ(BusState.engineFrequency, 4000);
  EXPECT_EQ(BusState.ignitionKeyReady, 0);
  EXPECT_EQ(BusState.engineOff, 1);
  EXPECT_EQ(BusState.throttleLocked, 1);
  HoldS(10);  // still held: nothing more
  EXPECT_EQ(BusState.engineOff, 1);
  ReleaseS();
  EXPECT_EQ(BusState.engineOff, 0);
  EXPECT_EQ(BusState.throttleLocked, 0);
  EXPECT_EQ(BusState.ignitionKeyReady, 1);
  EXPECT_EQ(BusState.startSoundArmed, 1);
}

TEST_F(EngineTest, ReleasedEarlyNothingStartsButTapsAddUp) {
  HoldS(20);
  ReleaseS();
  EXPECT_EQ(BusState.engineOff, 1);
  EXPECT_EQ(BusState.throttleLocked, 1);
  EXPECT_EQ(BusState.startTicks, 20);
  HoldS(13);
  EXPECT_EQ(BusState.ignitionKeyReady, 1);  // 33 so far
  HoldS(1);
  EXPECT_EQ(BusState.ignitionKeyReady, 0);
  EXPECT_EQ(BusState.engineFrequency, 4000);
  ReleaseS();
  EXPECT_EQ(BusState.engineOff, 0);
}

TEST_F(EngineTest, StopByOnePressOffOnRelease) {
  EngineRunning();
  BusState.pedalDown = 1;
  HoldS(1);
  EXPECT_EQ(BusState.throttleLocked, 1);
  EXPECT_EQ(BusState.ignitionKeyReady, 0);
  EXPECT_EQ(BusState.pedalDown, 0);
  EXPECT_EQ(BusState.engineOff, 0);
  HoldS(20);  // held on: no restart
  EXPECT_EQ(BusState.startTicks, 0);
  ReleaseS();
  EXPECT_EQ(BusState.engineOff, 1);
  EXPECT_EQ(BusState.ignitionKeyReady, 1);
  // The next press starts the starter again.
  HoldS(1);
  EXPECT_EQ(BusState.starting, 1);
  EXPECT_EQ(BusState.startTicks, 1);
}

TEST_F(EngineTest, StartThroughTheStepUnlocksTheThrottle) {
  BusState.gear = 0;
  Hold({'S'});
  Steps(33);
  Release({'S'});
  Hold({VK_UP});
  Steps(5);
  EXPECT_EQ(BusState.velocity, 0.0f);
  Release({VK_UP});
  Hold({'S'});
  Steps(1);
  Release({'S'});
  Steps(1);
  ASSERT_EQ(BusState.engineOff, 0);
  Hold({VK_UP});
  Steps(5);
  EXPECT_GT(BusState.velocity, 0.004f);
}

TEST_F(EngineTest, FuelConsumption) {
  struct Case {
    int engineOff, frequency;
    double burnt;
  };
  const Case cases[] = {
      {0, 4000, 0.0004001}, {0, 30000, 0.0030001}, {1, 4000, 0}, {0, 0, 0.0000001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frequency);
    BusState.engineOff = c.engineOff;
    BusState.engineFrequency = c.frequency;
    BusState.fuel = 100;
    FuelConsumptionStep();
    EXPECT_EQ(BusState.fuel, float(100 - c.burnt));
  }
  // Idle for a minute: about 1.2 litres.
  BusState.engineOff = 0;
  BusState.engineFrequency = 4000;
  BusState.fuel = 100;
  for (int i = 0; i < 3000; ++i) FuelConsumptionStep();
  EXPECT_NEAR(BusState.fuel, 100 - 1.2, 0.01);
}

TEST_F(EngineTest, RefuelOnlyStandingAtStationWithEngineOff) {
  struct Case {
    float dx, dz;
    int engineOff;
    float velocity, fuel;
    float expected;
  };
  const Case cases[] = {
      {0, 0, 1, 0, 100, float(100 + 0.03)},
      {6, 7.9f, 1, 0, 100, float(100 + 0.03)},
      {6, 8.1f, 1, 0, 100, 100},     // 10.05 away
      {0, 0, 0, 0, 100, 100},        // engine running
      {0, 0, 1, 0.0001f, 100, 100},  // rolling
      {0, 0, 1, -0.00003f, 100, 100},
      {0, 0, 1, 0, 250, 250},                        // full
      {0, 0, 1, 0, 249.99f, float(249.99f + 0.03)},  // may end above the capacity
  };
  // Station at world (10, -50); posZ is the negated world z.
  MissionParameters.fuelStationX = 10;
  MissionParameters.fuelStationZ = -50;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dz);
    SCOPED_TRACE(c.fuel);
    BusState.posX = 10 + c.dx;
    BusState.posZ = 50 + c.dz;
    BusState.engineOff = c.engineOff;
    BusState.velocity = c.velocity;
    BusState.fuel = c.fuel;
    FuelStationStep();
    EXPECT_EQ(BusState.fuel, c.expected);
  }
}

TEST_F(EngineTest, RunningDryStopsTheEngineAndRefuellingStillWorks) {
  MissionParameters.fuelStationX = 0;
  MissionParameters.fuelStationZ = 0;
  EngineRunning();
  BusState.gear = 1;
  BusState.fuel = 0.0003f;
  SimulationStep();
  EXPECT_EQ(BusState.fuel, 0.0f);
  EXPECT_EQ(TickInput.keys['S'], 0);  // the key table is the player's
  EXPECT_EQ(BusState.engineOff, 1);
  EXPECT_EQ(BusState.throttleLocked, 1);
  EXPECT_EQ(BusState.ignitionKeyReady, 1);
  // Standing at the station with the engine off: the tank fills.
  Steps(10);
  EXPECT_NEAR(BusState.fuel, 0.3f, 1e-4);

  // A start on an empty tank dies on its first running tick.
  BusState.fuel = 0;
  MissionParameters.fuelStationX = 1000;
  Hold({'S'});
  Steps(34);
  Release({'S'});
  SimulationStep();
  EXPECT_EQ(BusState.engineOff, 0);  // running from the release on
  SimulationStep();
  EXPECT_EQ(BusState.fuel, 0.0f);
  EXPECT_EQ(BusState.engineOff, 1);
  EXPECT_EQ(BusState.throttleLocked, 1);
}

TEST_F(EngineTest, RunningDryWhileStoppingDoesNotStopTwice) {
  EngineRunning();
  BusState.ignitionKeyReady = 0;  // S pressed, not yet released
  BusState.throttleLocked = 1;
  BusState.pedalDown = 1;
  BusState.fuel = 0.0001f;
  FuelConsumptionStep();
  EXPECT_EQ(BusState.fuel, 0.0f);
  EXPECT_EQ(BusState.pedalDown, 1);
}

}  // namespace
