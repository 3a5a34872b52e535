#pragma once
// Extras (Kolizje=1): the solid world. The bus's body stops at the route's outlines and at
// the other car, rolls harder off the road surface, and the other car waits for the bus.

#include <cstdint>

struct CollisionStateRecord {
  int count = 0;              // collisions of this run: each new contact with something solid
  int withCar = 0;            // of them, with the other car
  float lastImpactKmh = 0;    // speed toward the obstacle at the last collision
  float points = 0;           // penalty points the collisions cost (also in PenaltyKinds)
  std::uint8_t touching = 0;  // the body was in contact in the last tick
  std::uint8_t offRoad = 0;   // the body's middle is off the road surface
  int swayTicks = 0;          // ticks the body still sways after a knock
  float sway = 0;             // its roll amplitude
  // where the bus stood when the tick began (world z): the last free position
  float startX = 0, startZ = 0, startHeading = 0;
  // where the last step left it, free
  std::uint8_t leftFree = 0;
  float leftX = 0, leftZ = 0, leftHeading = 0;
  // the other car: its share of a normal step per tick (its braking ramp), and the steps owed
  float carPace = 1;
  float carProgress = 0;
  std::uint8_t carWaiting = 0;  // 1 while it stands for the bus
};
extern CollisionStateRecord CollisionState;

// The other car's size (its model's), for its body.
constexpr float CarBodyLength = 4.4f;
constexpr float CarBodyWidth = 1.68f;

// Whether the solid world acts: collisions on and the route's outlines loaded.
bool CollisionsActive();

// Phase 8 of SimulationStep, in place of OtherCarStep: remembers where the bus stands, then
// moves the other car one tick unless the bus stands in its way (it brakes, waits, drives on).
void OtherCarTick();
// After the driving phases: off-road resistance, then the body against the outlines and the
// car; on contact the bus goes back along its path, slides or stops, and is charged.
void BusCollisionStep();

// Points for a collision at this speed toward the obstacle (km/h).
float CollisionPenaltyPoints(float impactKmh);

// Program-start values (StartRunAfresh, tests).
void ResetCollisions();
