#include "game/sim/traffic.h"

OtherCarRecord OtherCar;
CarSteeringStateRecord CarSteeringState;
TrafficLightsRecord TrafficLights;

float TurnToward(float start, float) { return start; }
float RampSpeed(float start, float) { return start; }
void OtherCarStep() {}
void TrafficLightsStep() {}
void ResetTraffic() {
  OtherCar = OtherCarRecord{};
  CarSteeringState = CarSteeringStateRecord{};
  TrafficLights = TrafficLightsRecord{};
}
