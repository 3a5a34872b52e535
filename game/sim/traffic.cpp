#include "game/sim/traffic.h"

#include <cmath>

#include "game/sim/tick_input.h"

OtherCarRecord OtherCar;
CarSteeringStateRecord CarSteeringState;
TrafficLightsRecord TrafficLights;

namespace {

constexpr double DegreesToRadians = 0.017453292;

// All zone bounds are strict.
bool Inside(double value, double low, double high) { return value > low && value < high; }

}  // namespace

float TurnToward(float start, float target) {
  CarSteeringStateRecord& s = CarSteeringState;
  if (s.turnAngle == target) {
    s.turnStep = 0.0f;
    return s.turnAngle;
  }
  s.turnStep += 0.5;
  s.turnAngle = start + s.turnStep;
  // A turn toward 0 passes through 360, which must come out as 0 to meet the target.
  if (s.turnAngle == 360.0) {
    s.turnAngle = 0.0f;
    return 0.0f;
  }
  return s.turnAngle;
}

float RampSpeed(float start, float target) {
  CarSteeringStateRecord& s = CarSteeringState;
  if (start <= target) {
    // The target is no limit: the car speeds up for as long as it stays in the zone.
    s.rampStep += 0.001;
    return start + s.rampStep;
  }
  s.rampStep = 0.0f;
  return start;
}

void OtherCarStep() {
  OtherCarRecord& c = OtherCar;
  c.x = c.x + std::sin(c.heading * DegreesToRadians) * c.speed;
  c.z = c.z + std::cos(c.heading * DegreesToRadians) * c.speed;

  // The zones of the loop, in order, each on the current position.
  if (Inside(c.x, -5, 7) && Inside(c.z, -70, -50)) c.speed = RampSpeed(0.2f, 0.3f);
  if (Inside(c.x, -5, 7) && Inside(c.z, -260, -250)) c.heading = 179.0f;
  if (Inside(c.x, -5, 7) && c.z < -310) c.heading = 180.0f;
  if (Inside(c.x, -5, 7) && c.z < -390) c.heading = 181.0f;
  if (Inside(c.x, -15, 10) && c.z < -447) {
    c.speed = RampSpeed(0.1f, 0.05f);
    c.heading = TurnToward(181.0f, 269.0f);
  }
  if (Inside(c.x, -110, -90) && Inside(c.z, -465, -455)) {
    c.speed = RampSpeed(0.1f, 0.3f);
    c.heading = 271.2f;
  }
  if (Inside(c.x, -420, -405) && Inside(c.z, -470, -430)) {
    c.speed = RampSpeed(0.1f, 0.05f);
    c.heading = TurnToward(271.0f, 0.0f);
  }
  if (Inside(c.x, -420, -405) && Inside(c.z, -430, -380)) {
    c.speed = RampSpeed(0.1f, 0.4f);
    c.heading = 0.0f;
  }
  if (Inside(c.x, -430, -390) && Inside(c.z, -56, -40)) {
    c.speed = RampSpeed(0.1f, 0.2f);
    c.heading = TurnToward(0.0f, 10.0f);
  }
  if (Inside(c.x, -430, -387) && Inside(c.z, 53, 60)) {
    c.speed = RampSpeed(0.1f, 0.03f);
    c.heading = TurnToward(10.0f, 44.0f);
  }
  if (Inside(c.x, -389, -360) && Inside(c.z, 40, 77)) {
    c.speed = RampSpeed(0.05f, 0.32f);
    c.heading = TurnToward(44.0f, 90.0f);
  }
  if (Inside(c.x, -55, -10) && Inside(c.z, 30, 77)) {
    c.speed = RampSpeed(0.32f, 0.2f);
    c.heading = TurnToward(90.0f, 151.0f);
  }
  if (Inside(c.x, -10, 15) && Inside(c.z, -15, 8.7)) c.heading = TurnToward(151.0f, 180.0f);
}

void TrafficLightsStep() {
  TrafficLightsRecord& t = TrafficLights;
  const int second = WallClockSecond();
  // At most one second per tick: after a pause the cycle goes on where it stopped. Any new
  // second counts, so a clock that goes back never stalls the lights.
  if (second == t.lastSecond) return;
  t.lastSecond = second;
  t.phaseSeconds += 1;
  switch (t.phaseSeconds) {
    case 20:
      t.yellow = 1;
      t.redA = 1;
      t.greenA = 0;
      break;
    case 23:
      t.yellow = 0;
      t.redA = 0;
      t.greenA = 1;
      break;
    case 43:
      t.yellow = 1;
      t.redA = 0;
      t.greenA = 0;
      break;
    case 46:
      t.yellow = 0;
      t.redA = 1;
      t.greenA = 0;
      t.phaseSeconds = 0;
      break;
    default: break;
  }
}

void ResetTraffic() {
  OtherCar = OtherCarRecord{};
  CarSteeringState = CarSteeringStateRecord{};
  TrafficLights = TrafficLightsRecord{};
}
