#pragma once
// The other car on its route's loop and the two signal groups (the route file's zones and
// cycle): scenery, nothing reacts to them.

#include <cstdint>

// World coordinates (world z, unlike BusState.posZ); moving adds sin/cos(heading) × speed.
struct OtherCarRecord {
  float x = 4.2f;
  float z = -20.0f;
  float heading = 180.0f;
  float speed = 0.1f;
};
extern OtherCarRecord OtherCar;

// State of TurnToward and RampSpeed, shared by all zones for the whole process.
struct CarSteeringStateRecord {
  float turnAngle = 0.0f;  // the last heading TurnToward produced
  float turnStep = 0.0f;
  float rampStep = 0.0f;
};
extern CarSteeringStateRecord CarSteeringState;

// Lamp flags of the two signal groups and the cycle position.
struct TrafficLightsRecord {
  std::uint8_t yellow = 0;  // yellow of both groups
  std::uint8_t redA = 1;    // red of A, green of B
  std::uint8_t greenA = 0;  // green of A, red of B
  int phaseSeconds = 0;     // whole seconds into the cycle (46 seconds on the test route)
  int lastSecond = 0;       // wall-clock second of the last advance
};
extern TrafficLightsRecord TrafficLights;

// Called by the zones of OtherCarStep: heading turning from start toward target by 0.5
// more per tick; 360 comes out as 0.
float TurnToward(float start, float target);
// Called by the zones of OtherCarStep: speed climbing by 0.001 per tick from start while
// start <= target; otherwise start, with the ramp cleared.
float RampSpeed(float start, float target);
// Phase 8 of SimulationStep: the car moves one tick, then the zones steer it.
void OtherCarStep();
// Phase 33 of SimulationStep: the signal cycle advances at most one wall-clock second.
void TrafficLightsStep();
// The car and the lamps as the run's route starts them (load sequence, ResetTraffic).
void ApplyRouteTrafficStart();
// OtherCar, its steering state and TrafficLights as the run's route starts them (tests, a
// run started afresh).
void ResetTraffic();
