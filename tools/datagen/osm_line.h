#pragma once
// The bus line of a route made from an OpenStreetMap extract: the roads it follows, the path
// of the lane the bus keeps, its stops, the start, the final position, the fuel point and the
// signalled junctions on it (docs/world/osm-import.md).
#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/osm_import.h"

namespace osm {

struct LineStop {
  std::string name;
  double s = 0;        // metres along the path
  Point at;            // where the bus stands (on the path)
  double heading = 0;  // degrees, 0 toward -z, 90 toward +x
};

// A signal head beside the line: group 0 (A) faces the line's traffic, 1 (B) the crossing.
struct SignalHead {
  int group = 0;
  Point at;
  Point facing;   // unit
  Point outward;  // unit: away from the line's road, the way its pole may move
};

struct LinePlan {
  std::string name;                // the line's number as shown
  std::string source;              // "relation ID" or "loop of the main roads"
  bool loop = false;               // the line closes on itself
  std::vector<Point> centre;       // the roads' centre line it follows, node by node
  std::vector<double> centreHalf;  // per centre segment: half the road's width
  std::vector<Point> path;         // the lane's centre, at most 2 m apart, start to final
  std::vector<double> pathS;       // metres along the path at each point
  std::vector<LineStop> stops;     // in driving order; the last is the terminus
  Point start;
  double startHeading = 0;
  Point finalPosition;
  Point fuelPoint;
  bool fuelFromMap = false;  // an amenity=fuel near the line; otherwise placed beside it
  std::vector<SignalHead> signals;
  double length = 0;  // metres of the path
  // Where the line doubles back, the asphalt of a turning loop the lane goes round: each a
  // convex outline holding the loop's part of the path with room for the bus's body.
  std::vector<std::vector<Point>> turnAreas;
};

// The other car's round: it starts at `start` with `heading` (degrees, 0 toward +z, 90 toward
// +x, as the car steps) and `speed` (metres a tick); each zone's box turns it to the next
// street's heading as it reaches a corner.
struct CarZone {
  double x0, x1, z0, z1;
  double heading;
};
struct CarLoop {
  Point start;
  double heading = 0, speed = 0;
  std::vector<CarZone> zones;
  std::vector<Point> corners;  // the lane's corners in driving order
};

// A round of the other car through streets away from the line (a block, in its right-hand
// lane), proven by stepping the car round it three times; false when there is none.
bool FindCarLoop(const Extract& x, const LinePlan& plan, CarLoop* out);

// Plans the line on `x`: the relation `line` (its longest connected part) when it gives a
// usable line, else a loop through the main roads. False with `error` ("no area to drive")
// when no line can be made.
bool PlanLine(const Extract& x, const BusLine* line, LinePlan* out, std::string* error);

// The point of the path at `s` metres, and its unit direction there.
Point PathAt(const LinePlan& plan, double s, Point* direction = nullptr);
// Metres along the path of its point nearest to `p`, and the distance to it.
double NearestOnPath(const LinePlan& plan, Point p, double* distance);
// The distance from `p` to the polyline (open).
double DistanceToPolyline(const std::vector<Point>& line, Point p);

// Minutes from the start to each stop: about 20 km/h between stops, 30 s at each.
std::vector<double> StopMinutes(const LinePlan& plan);

}  // namespace osm
