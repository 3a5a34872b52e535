#pragma once
// The town plan: the road loop that carries the other car, and where the depot, the stops,
// the fuel station and the signalled junction lie along it. Everything is derived once from
// the car's fixed zone rules, so the road follows the car wherever its turns take it.

#include <vector>

namespace wg {

struct P2 {
  double x = 0, z = 0;
};

// One point of the road's centre line; `s` is the distance along the loop in driving order.
struct RoadPoint {
  double x, z, s;
  double fx, fz;  // unit direction of travel
};

struct StopSite {
  double s;     // along the loop, at the bus's standing point
  double x, z;  // world position where the bus stands (what the stop file holds)
  const char* name;
};

struct TownLayout {
  std::vector<P2> carLoop;        // one steady loop of the other car, one point per tick
  std::vector<RoadPoint> centre;  // closed loop, last point joins the first
  double length = 0;
  double halfWidth = 5.0;   // asphalt from centre to edge
  double laneOffset = 2.5;  // lane centre to the right of the centre line
  double pavement = 3.5;    // kerb and pavement beyond the asphalt edge
  double bayDepth = 3.5;    // extra asphalt of a stop bay
  double bayLength = 26, bayTaper = 10;
  std::vector<StopSite> stops;      // ordinary stops then the terminus (all with shelters)
  P2 finalPosition;                 // in the depot; the last entry of the stop file
  P2 start;                         // where the run starts (world x, z), facing the road
  double startHeading = 270;        // the bus's heading (toward the road)
  P2 fuelPoint;                     // where the bus stands to refuel
  double fuelS = 0;                 // along the loop, the fuel station's frontage centre
  double depotS = 0;                // driveway centre
  double junctionS = 0;             // centre of the signalled junction
  P2 junction;                      // world position of the junction centre
  double crossStreetHalfWidth = 5;  // the crossing road's asphalt
};

// A signal head at the junction: where its pole stands, the way its lenses face, its group
// (0 = A faces the loop's traffic, 1 = B the crossing street).
struct SignalHead {
  P2 pos;
  P2 facing;
  int group;
};
constexpr int kSignalHeadCount = 4;
void SignalHeads(SignalHead heads[kSignalHeadCount]);

// Computed on first use; deterministic.
const TownLayout& Town();

// Position, direction and right-hand vector on the centre line at distance s (wraps).
RoadPoint RoadAt(double s);
inline P2 RightOf(const RoadPoint& p, double offset) {
  return {p.x - p.fz * offset, p.z + p.fx * offset};
}
// Distance along the loop of the centre point nearest to (x, z), and the signed offset
// (positive to the right of the direction of travel).
double NearestS(double x, double z, double* lateral);

// The extra asphalt width on the right at distance s (stop bays), 0 elsewhere.
double BayWidth(double s);

}  // namespace wg
