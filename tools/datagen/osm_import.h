#pragma once
// Reads an OpenStreetMap extract (.osm, .osm.bz2, .osm.pbf) into plain structs in metres: the
// roads, buildings, trees, bus stops, signals, fuel stations and bus lines a route of the town
// is built from (docs/world/osm-import.md).
//
// Positions are a local equirectangular projection around the extract's centre: x metres
// east, z metres south (north is -z, as the game's heading 0 faces), good to well under a
// metre across a town of a few kilometres.

#include <cstdint>
#include <string>
#include <vector>

namespace osm {

struct Point {
  double x = 0, z = 0;
};

// A highway=* way (or a run of it: a way whose nodes leave the extract is cut into the runs
// that lie inside, each its own road with the way's id).
struct Road {
  std::int64_t id = 0;
  std::string highway;    // the class: "residential", "primary", ...
  std::string name;       // "" when absent
  int lanes = 0;          // 0 when absent or unreadable
  double width = 0;       // metres: `width` when given, else from lanes and class
  bool oneway = false;    // oneway=yes/1/true, or a roundabout
  bool reversed = false;  // oneway=-1: traffic runs against the nodes' order
  bool roundabout = false;
  std::vector<std::int64_t> nodes;  // consecutive duplicates removed
  std::vector<Point> points;        // the nodes' places, same order
};

// A building=* way (closed, at least three distinct corners), or an outer ring of a building=*
// multipolygon.
struct Building {
  std::int64_t id = 0;         // the way's, or the multipolygon relation's
  bool relation = false;       // a ring of a building=* multipolygon
  std::string kind;            // the building tag's value ("yes", "house", ...)
  double height = 0;           // metres
  bool heightGiven = false;    // from height or building:levels, not the default
  std::vector<Point> outline;  // without the repeated closing node
};

// A closed way of grass or a park (landuse=grass, meadow, village_green, recreation_ground;
// leisure=park, garden) or of water (natural=water, landuse=reservoir, basin), whole in the
// extract: flat ground of its own look.
struct Area {
  std::int64_t id = 0;
  bool water = false;
  std::vector<Point> outline;  // without the repeated closing node
};

enum class StopScheme { BusStop, Platform, StopPosition };

struct Stop {
  std::int64_t id = 0;
  std::string name;  // "" when absent
  StopScheme scheme = StopScheme::BusStop;
  Point at;
};

struct Place {
  std::int64_t id = 0;
  Point at;
};

struct LineMember {
  std::int64_t id = 0;
  std::string role;  // "", "forward", "backward", ...
};

// A type=route + route=bus relation. Only members found in the extract are kept; the ones
// outside are counted.
struct BusLine {
  std::int64_t id = 0;
  std::string ref, name;
  std::vector<LineMember> ways;     // member roads in the relation's order
  std::vector<std::int64_t> stops;  // member stop nodes (stop*/platform* roles) in order
  int missingMembers = 0;           // ways and stops outside the extract
  double length = 0;                // metres of the member roads found
};

struct Extract {
  double centreLat = 0, centreLon = 0;
  double minX = 0, maxX = 0, minZ = 0, maxZ = 0;  // the used nodes' bounds, metres
  std::vector<Road> roads;
  std::vector<Building> buildings;
  std::vector<Place> trees;
  std::vector<Area> areas;
  std::vector<Stop> stops;
  std::vector<Place> signals;
  std::vector<Place> fuel;  // nodes, or the centre of a way's outline
  std::vector<BusLine> lines;
};

// The attribution every route made from OpenStreetMap data carries beside it (its route file's
// Autorzy line, a text in its folder, the summary of an import).
constexpr const char* kAttribution = "\u00a9 OpenStreetMap contributors, ODbL";

// The largest extract read, in bytes.
constexpr std::int64_t kMaxExtractBytes = std::int64_t(1) << 30;

// Reads `path`. On failure returns false and `error` is one line naming the file and the reason
// (not a regular file, an unknown kind of file, not OSM, cut in the middle, no roads).
bool ReadExtract(const std::string& path, Extract* out, std::string* error);

// Metres of a road's or an outline's polyline.
double PolylineLength(const std::vector<Point>& points);

// The default height of a building of this kind with no height or levels, metres.
double DefaultBuildingHeight(const std::string& kind);

// The line a route follows: `wantedId` when not 0 (nullptr when the extract has no such bus
// relation), else the longest bus relation found (nullptr when there is none).
const BusLine* ChooseLine(const Extract& extract, std::int64_t wantedId);

}  // namespace osm
