#include "game/sim/traffic.h"

#include <cmath>

#include "game/assets/route.h"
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

  // The zones of the route's loop, in order, each on the current position.
  for (int i = 0; i < Route.zoneCount && i < kRouteZoneCapacity; ++i) {
    const RouteCarZone& z = Route.zones[i];
    if (!(Inside(c.x, z.x0, z.x1) && Inside(c.z, z.z0, z.z1))) continue;
    if (z.ramp) c.speed = RampSpeed(z.rampStart, z.rampTarget);
    if (z.steer == SteerSet) c.heading = z.heading;
    if (z.steer == SteerTurn) c.heading = TurnToward(z.turnStart, z.heading);
  }
}

void TrafficLightsStep() {
  TrafficLightsRecord& t = TrafficLights;
  const int second = WallClockSecond();
  // At most one second per tick: after a pause the cycle goes on where it stopped. Any new
  // second counts, so a clock that goes back never stalls the lights.
  if (second == t.lastSecond) return;
  t.lastSecond = second;
  t.phaseSeconds += 1;
  // The route's phases: at each phase's second the lamps switch; the last one closes the cycle.
  const int last = Route.phaseCount - 1;
  for (int i = 0; i <= last && i < kRoutePhaseCapacity; ++i) {
    const RoutePhase& p = Route.phases[i];
    if (t.phaseSeconds != p.second) continue;
    t.yellow = p.yellow;
    t.redA = p.redA;
    t.greenA = p.greenA;
    if (i == last) t.phaseSeconds = 0;
    break;
  }
}

void ApplyRouteTrafficStart() {
  OtherCar.x = Route.carX;
  OtherCar.z = Route.carZ;
  OtherCar.heading = Route.carHeading;
  OtherCar.speed = Route.carSpeed;
  if (Route.phaseCount > 0 && Route.phaseCount <= kRoutePhaseCapacity) {
    const RoutePhase& p = Route.phases[Route.phaseCount - 1];
    TrafficLights.yellow = p.yellow;
    TrafficLights.redA = p.redA;
    TrafficLights.greenA = p.greenA;
  }
}

void ResetTraffic() {
  OtherCar = OtherCarRecord{};
  CarSteeringState = CarSteeringStateRecord{};
  TrafficLights = TrafficLightsRecord{};
  ApplyRouteTrafficStart();
}
