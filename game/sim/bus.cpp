// Bus dynamics: steering, throttle, brake, coasting, gears, engine pitch bands, body sway.
#include "game/sim/bus.h"

BusStateRecord BusState;
std::uint32_t RandomState = 1;

int NextRandom() {
  RandomState = RandomState * 214013u + 2531011u;
  return int((RandomState >> 16) & 0x7FFF);
}

int EnginePitchBand(float velocity, int current) { (void)velocity; return current; }
void KeyboardSteeringStep() {}
void JoystickDriveStep(float stickPedal) { (void)stickPedal; }
void BodyRollStep() {}
void KeyReleaseStep() {}
void CoastingStep() {}
void CoastingPitchStep() {}
void SteeringCentringStep() {}
void BrakeStep() {}
void ThrottleStep() {}
void GearKeysStep() {}
void SpeedStep() {}

void ResetBus() {
  BusState = BusStateRecord();
  RandomState = 1;
}
