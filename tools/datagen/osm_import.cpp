// Reading OpenStreetMap extracts with libosmium: one pass collects the tagged nodes, ways and
// bus relations with the raw node places; the centre is then taken from the nodes' bounds and
// everything is projected and cleaned (duplicate nodes, short ways, members outside the
// extract) into the plain structs of osm_import.h.
#include "tools/datagen/osm_import.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <osmium/handler.hpp>
#include <osmium/io/bzip2_compression.hpp>
#include <osmium/io/pbf_input.hpp>
#include <osmium/io/reader.hpp>
#include <osmium/io/xml_input.hpp>
#include <osmium/osm/location.hpp>
#include <osmium/visitor.hpp>
#include <set>
#include <unordered_map>
#include <utility>

namespace osm {
namespace {

// The mean radius sets metres per degree for the flat projection in ReadExtract.
constexpr double kEarthRadius = 6371008.8;  // metres, the mean radius
// This is used only to estimate a road's width when no width tag is given.
constexpr double kLaneWidth = 3.25;
constexpr double kTreeRowSpacing = 8.0;

// The ways buses and cars drive on; paths, steps, tracks and platforms are left out.
const std::set<std::string>& DrivableClasses() {
  // The set is built once, on first use.
  static const std::set<std::string> classes = {
      "motorway",     "motorway_link", "trunk",          "trunk_link", "primary",
      "primary_link", "secondary",     "secondary_link", "tertiary",   "tertiary_link",
      "unclassified", "residential",   "living_street",  "service",    "road",
      "busway",       "bus_guideway"};
  return classes;
}

// Lanes of a class when the way does not say (both directions).
int DefaultLanes(const std::string& highway) {
  // rfind(x, 0) == 0 is a prefix test, so motorway_link and trunk_link also get 4.
  if (highway.rfind("motorway", 0) == 0 || highway.rfind("trunk", 0) == 0) return 4;
  if (highway == "service" || highway == "busway" || highway == "bus_guideway") return 1;
  return 2;
}

// A plain positive number of metres ("7", "7.5", "7 m", "7m"); 0 when unreadable.
double ParseMetres(const char* text, double max) {
  if (!text) return 0;
  char* end = nullptr;
  // strtod stops at the first character it cannot use. No digits, NaN, infinity, zero or less, and
  // values above max all give 0. For example, "7.5 m" parses to 7.5, but "7 ft" gives 0 because
  // text remains after the unit.
  const double v = std::strtod(text, &end);
  if (end == text || !std::isfinite(v) || v <= 0 || v > max) return 0;
  while (*end == ' ') ++end;
  if (*end == 'm') ++end;
  return *end == '\0' ? v : 0;
}

int ParseCount(const char* text, int max) {
  // This reuses the metre parser, so "3 m" also counts. Non-whole values such as "2.5" give 0, as
  // does anything under 1.
  const double v = ParseMetres(text, max);
  return v >= 1 && v == std::floor(v) ? int(v) : 0;
}

// Tag lookups return null for a missing key, so a missing tag never matches.
bool Is(const char* value, const char* wanted) { return value && std::strcmp(value, wanted) == 0; }

std::string Text(const char* value) { return value ? value : ""; }

enum class WayKind { Road, Building, Fuel, TreeRow, Green, Water, Ring };

// Only the struct that matches kind is filled in; the other stays default.
struct RawWay {
  std::int64_t id;
  WayKind kind;
  std::vector<std::int64_t> refs;
  Road road;          // Road: its tags
  Building building;  // Building: its tags
};

struct RawNode {
  std::int64_t id;
  osmium::Location at;
};

// A building's tags: its kind and height (given, from levels, or the kind's default).
Building BuildingFromTags(std::int64_t id, const osmium::TagList& t) {
  Building b;
  b.id = id;
  b.kind = t["building"];
  b.height = ParseMetres(t["height"], 1000);
  // Height order is the height tag, then levels × 3, then the kind's default. For example,
  // building:levels=4 gives 12 m and still counts as given.
  if (b.height == 0) b.height = ParseCount(t["building:levels"], 200) * 3.0;
  b.heightGiven = b.height > 0;
  if (!b.heightGiven) b.height = DefaultBuildingHeight(b.kind);
  return b;
}

bool IsBuilding(const osmium::TagList& t) {
  const char* building = t["building"];
  // Any value except "no" counts as a building.
  return building && !Is(building, "no");
}

// Grass and parks: drawn as flat green ground.
bool IsGreen(const osmium::TagList& t) {
  const char* landuse = t["landuse"];
  const char* leisure = t["leisure"];
  return Is(landuse, "grass") || Is(landuse, "meadow") || Is(landuse, "village_green") ||
         Is(landuse, "recreation_ground") || Is(leisure, "park") || Is(leisure, "garden");
}

// A building=* multipolygon: its tags and its outer ways.
struct RawMultipolygon {
  Building building;
  std::vector<std::int64_t> outers;
};

struct Collector : osmium::handler::Handler {
  // Every node with a valid location is kept here by id, tagged or not. Ways and footprints are
  // projected from this map after reading ends, so the order of nodes and ways in the file does
  // not matter.
  std::unordered_map<std::int64_t, osmium::Location> places;
  std::vector<RawNode> trees, signals, fuel;
  std::vector<std::pair<RawNode, Stop>> stops;
  std::vector<RawWay> ways;
  std::vector<BusLine> lines;
  // Ways of no other use that multipolygons may name: untagged ones and closed ones.
  std::unordered_map<std::int64_t, std::vector<std::int64_t>> rings;
  std::vector<RawMultipolygon> multipolygons;

  void node(const osmium::Node& n) {
    // Nodes without a valid location are not stored, so ways that name them treat them as outside
    // the extract.
    if (!n.location().valid()) return;
    places[n.id()] = n.location();
    const osmium::TagList& t = n.tags();
    // Untagged nodes are recorded only as places.
    if (t.empty()) return;
    const RawNode raw{n.id(), n.location()};
    if (Is(t["natural"], "tree")) trees.push_back(raw);
    if (Is(t["highway"], "traffic_signals")) signals.push_back(raw);
    if (Is(t["amenity"], "fuel")) fuel.push_back(raw);
    // The three ways of tagging a stop; a node tagged in several is one stop.
    Stop s;
    bool isStop = true;
    // The else-if order sets priority: a node that is both highway=bus_stop and a platform is
    // stored as BusStop.
    if (Is(t["highway"], "bus_stop")) {
      s.scheme = StopScheme::BusStop;
    } else if (Is(t["public_transport"], "platform") && (Is(t["bus"], "yes") || !t["railway"])) {
      s.scheme = StopScheme::Platform;
    } else if (Is(t["public_transport"], "stop_position") &&
               (Is(t["bus"], "yes") || !t["railway"])) {
      s.scheme = StopScheme::StopPosition;
    } else {
      isStop = false;
    }
    if (isStop) {
      s.id = n.id();
      s.name = Text(t["name"]);
      stops.push_back({raw, s});
    }
  }

  void way(const osmium::Way& w) {
    const osmium::TagList& t = w.tags();
    // Road is only the starting kind. Every branch except the first sets its own kind.
    RawWay raw{w.id(), WayKind::Road, {}, {}, {}};
    const char* highway = t["highway"];
    // Drivable highways tagged area=yes are not roads here; they fall through to the other kinds.
    if (highway && DrivableClasses().count(highway) && !Is(t["area"], "yes")) {
      Road& r = raw.road;
      r.id = w.id();
      r.highway = highway;
      r.name = Text(t["name"]);
      r.lanes = ParseCount(t["lanes"], 16);
      r.roundabout = Is(t["junction"], "roundabout") || Is(t["junction"], "circular");
      const char* oneway = t["oneway"];
      r.reversed = Is(oneway, "-1");
      // Roundabouts and oneway=-1 ways are one-way, as is every motorway by class. reversed marks
      // travel against the node order.
      r.oneway = r.roundabout || r.reversed || Is(oneway, "yes") || Is(oneway, "1") ||
                 Is(oneway, "true") || highway == std::string("motorway");
      r.width = ParseMetres(t["width"], 60);
      if (r.width == 0) {
        int lanes = r.lanes;
        if (lanes == 0)
          lanes = r.oneway ? std::max(1, DefaultLanes(highway) / 2) : DefaultLanes(highway);
        r.width = std::max(3.5, lanes * kLaneWidth);
      }
    } else if (IsBuilding(t)) {
      raw.kind = WayKind::Building;
      raw.building = BuildingFromTags(w.id(), t);
    } else if (Is(t["amenity"], "fuel")) {
      raw.kind = WayKind::Fuel;
    } else if (Is(t["natural"], "tree_row")) {
      raw.kind = WayKind::TreeRow;
    } else if (IsGreen(t)) {
      raw.kind = WayKind::Green;
    } else if (Is(t["natural"], "water") || Is(t["landuse"], "reservoir") ||
               Is(t["landuse"], "basin")) {
      raw.kind = WayKind::Water;
    } else {
      raw.kind = WayKind::Ring;
    }
    for (const osmium::NodeRef& nr : w.nodes()) {
      // Only repeated neighbouring refs are collapsed, so a closed way still ends with its first
      // node.
      if (raw.refs.empty() || raw.refs.back() != nr.ref()) raw.refs.push_back(nr.ref());
    }
    // Ring ways are kept only if they have two or more refs and are untagged or closed. Other ways
    // of no listed kind are dropped.
    if (raw.kind != WayKind::Ring) {
      ways.push_back(std::move(raw));
    } else if (raw.refs.size() >= 2 && (t.empty() || raw.refs.front() == raw.refs.back())) {
      rings[w.id()] = std::move(raw.refs);
    }
  }

  void relation(const osmium::Relation& r) {
    const osmium::TagList& t = r.tags();
    // Building multipolygons are handled here and return early, so they are never read as bus
    // routes.
    if (Is(t["type"], "multipolygon") && IsBuilding(t)) {
      RawMultipolygon mp{BuildingFromTags(r.id(), t), {}};
      mp.building.relation = true;
      for (const osmium::RelationMember& m : r.members()) {
        const std::string role = m.role();
        // Members with an empty role count as outer. Inner members are ignored.
        if (m.type() == osmium::item_type::way && (role == "outer" || role.empty())) {
          mp.outers.push_back(m.ref());
        }
      }
      multipolygons.push_back(std::move(mp));
      return;
    }
    if (!Is(t["type"], "route") || !Is(t["route"], "bus")) return;
    BusLine line;
    line.id = r.id();
    line.ref = Text(t["ref"]);
    line.name = Text(t["name"]);
    for (const osmium::RelationMember& m : r.members()) {
      const std::string role = m.role();
      // Roles that start with "stop" or "platform" (such as stop_entry_only) mark stops. Way
      // members with such roles, node members without them, and all relation members are dropped.
      const bool stopRole = role.rfind("stop", 0) == 0 || role.rfind("platform", 0) == 0;
      if (m.type() == osmium::item_type::way && !stopRole) {
        line.ways.push_back({m.ref(), role});
      } else if (m.type() == osmium::item_type::node && stopRole) {
        line.stops.push_back(m.ref());
      }
    }
    lines.push_back(std::move(line));
  }
};

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string OneLine(std::string s) {
  std::replace(s.begin(), s.end(), '\n', ' ');
  std::replace(s.begin(), s.end(), '\r', ' ');
  return s;
}

struct Projection {
  double lat0, lon0, metresPerLon, metresPerLat;
  Point operator()(const osmium::Location& l) const {
    // x grows eastward and z grows southward, because latitude is negated. For example, at
    // latitude 60°, 0.001° of longitude is about 111195 × 0.5 × 0.001 ≈ 55.6 m.
    return {(l.lon() - lon0) * metresPerLon, -(l.lat() - lat0) * metresPerLat};
  }
};

}  // namespace

// Length is measured in the x-z plane only. Fewer than two points give 0.
double PolylineLength(const std::vector<Point>& points) {
  double length = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    length += std::hypot(points[i].x - points[i - 1].x, points[i].z - points[i - 1].z);
  }
  return length;
}

double DefaultBuildingHeight(const std::string& kind) {
  static const std::map<std::string, double> heights = {{"garage", 3},
                                                        {"garages", 3},
                                                        {"shed", 3},
                                                        {"carport", 3},
                                                        {"hut", 3},
                                                        {"kiosk", 3},
                                                        {"roof", 4},
                                                        {"house", 7},
                                                        {"detached", 7},
                                                        {"semidetached_house", 7},
                                                        {"bungalow", 4},
                                                        {"terrace", 8},
                                                        {"farm_auxiliary", 5},
                                                        {"barn", 6},
                                                        {"residential", 12},
                                                        {"apartments", 15},
                                                        {"commercial", 10},
                                                        {"retail", 6},
                                                        {"office", 15},
                                                        {"industrial", 8},
                                                        {"warehouse", 8},
                                                        {"school", 10},
                                                        {"church", 15},
                                                        {"train_station", 8}};
  const auto it = heights.find(kind);
  // Unknown kinds, including an empty one, get 9 m.
  return it != heights.end() ? it->second : 9.0;
}

// With a nonzero wantedId, the result is the line with that id, or null even if other lines exist.
// With 0, it is the longest line with length above 0; the first one wins a tie, and null is
// returned when none has length.
const BusLine* ChooseLine(const Extract& extract, std::int64_t wantedId) {
  const BusLine* best = nullptr;
  for (const BusLine& l : extract.lines) {
    if (wantedId != 0) {
      if (l.id == wantedId) return &l;
    } else if (l.length > 0 && (!best || l.length > best->length)) {
      best = &l;
    }
  }
  return best;
}

bool ReadExtract(const std::string& path, Extract* out, std::string* error) {
  // The message starts with the path, and newlines in it are flattened so it stays on one line.
  auto fail = [&](const std::string& reason) {
    *error = path + ": " + OneLine(reason);
    return false;
  };
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // These checks run before osmium opens the file, so plain problems get plain messages.
  if (ec || !std::filesystem::exists(status)) return fail("no such file");
  if (!std::filesystem::is_regular_file(status)) return fail("not a regular file");
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return fail("cannot read the file's size");
  if (size == 0) return fail("empty file");
  if (std::int64_t(size) > kMaxExtractBytes) return fail("larger than 1 GiB");
  // The extension check ignores case, so "City.OSM.PBF" is accepted.
  std::string lower = path;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  if (!EndsWith(lower, ".osm") && !EndsWith(lower, ".osm.bz2") && !EndsWith(lower, ".osm.pbf")) {
    return fail("not an .osm, .osm.bz2 or .osm.pbf file");
  }

  Collector c;
  try {
    // nwr asks for nodes, ways and relations. apply passes each one to Collector's matching
    // method. Any exception while reading becomes a failure message.
    osmium::io::Reader reader{osmium::io::File{path}, osmium::osm_entity_bits::nwr};
    osmium::apply(reader, c);
    reader.close();
  } catch (const std::exception& e) {
    return fail(std::string("not a readable OSM file: ") + e.what());
  }
  if (c.places.empty()) return fail("no nodes with places: not an OSM extract");

  // The centre: the middle of the nodes' bounds.
  double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
  for (const auto& [id, l] : c.places) {
    minLat = std::min(minLat, l.lat());
    maxLat = std::max(maxLat, l.lat());
    minLon = std::min(minLon, l.lon());
    maxLon = std::max(maxLon, l.lon());
  }
  Extract x;
  // The centre comes from all located nodes, not only the ones that are used.
  x.centreLat = (minLat + maxLat) / 2;
  x.centreLon = (minLon + maxLon) / 2;
  const double perDegree = kEarthRadius * M_PI / 180;
  // Metres per degree of longitude shrink with the cosine of the centre latitude; latitude keeps
  // the full value.
  const Projection project{x.centreLat, x.centreLon, perDegree * std::cos(x.centreLat * M_PI / 180),
                           perDegree};
  // Because z is negated, the northern edge (maxLat) gives the smaller z, so lo is the minimum
  // corner.
  const Point lo = project(osmium::Location(minLon, maxLat));
  const Point hi = project(osmium::Location(maxLon, minLat));
  x.minX = lo.x;
  x.minZ = lo.z;
  x.maxX = hi.x;
  x.maxZ = hi.z;

  auto placed = [&](const RawNode& n) { return Place{n.id, project(n.at)}; };
  for (const RawNode& n : c.trees) x.trees.push_back(placed(n));
  for (const RawNode& n : c.signals) x.signals.push_back(placed(n));
  for (const RawNode& n : c.fuel) x.fuel.push_back(placed(n));
  for (auto& [n, s] : c.stops) {
    s.at = project(n.at);
    x.stops.push_back(s);
  }

  // A footprint is closed and whole, with three distinct corners; the closing node is not
  // repeated in the outline.
  auto footprint = [&](const std::vector<std::int64_t>& refs, std::vector<Point>* outline) {
    // For example, refs {1,2,1} fail the size test, {1,2,1,2} fail the distinct-corner test, and
    // {1,2,3,1} pass. A single node outside the extract rejects the whole footprint.
    if (refs.size() < 4 || refs.front() != refs.back()) return false;
    if (std::set<std::int64_t>(refs.begin(), refs.end()).size() < 3) return false;
    outline->clear();
    for (std::size_t i = 0; i + 1 < refs.size(); ++i) {
      const auto it = c.places.find(refs[i]);
      if (it == c.places.end()) return false;
      outline->push_back(project(it->second));
    }
    return true;
  };

  for (RawWay& w : c.ways) {
    if (w.kind == WayKind::Road) {
      // Cut into the runs of nodes the extract holds; a run needs two nodes.
      Road run = w.road;
      // run keeps the way's tags. Each missing node ends a run. For example, refs A B (missing) D
      // E F give two roads, A-B and D-E-F, with the same id. Runs of one node are dropped.
      auto flush = [&]() {
        if (run.nodes.size() >= 2) x.roads.push_back(run);
        run.nodes.clear();
        run.points.clear();
      };
      for (std::int64_t ref : w.refs) {
        const auto it = c.places.find(ref);
        if (it == c.places.end()) {
          flush();
          continue;
        }
        run.nodes.push_back(ref);
        run.points.push_back(project(it->second));
      }
      flush();
      continue;
    }
    if (w.kind == WayKind::Building) {
      // Buildings whose footprint fails are dropped without any message.
      if (footprint(w.refs, &w.building.outline)) x.buildings.push_back(std::move(w.building));
      continue;
    }
    if (w.kind == WayKind::Green || w.kind == WayKind::Water) {
      Area a;
      a.id = w.id;
      a.water = w.kind == WayKind::Water;
      if (footprint(w.refs, &a.outline)) x.areas.push_back(std::move(a));
      continue;
    }
    std::vector<Point> points;
    // For fuel ways and tree rows, missing nodes are skipped rather than splitting the way.
    for (std::int64_t ref : w.refs) {
      const auto it = c.places.find(ref);
      if (it != c.places.end()) points.push_back(project(it->second));
    }
    if (points.empty()) continue;
    if (w.kind == WayKind::Fuel) {
      // For a closed fuel way, the repeated closing point is removed so the centroid does not
      // count that corner twice.
      if (points.size() > 1 && w.refs.front() == w.refs.back() && c.places.count(w.refs.back())) {
        points.pop_back();
      }
      Point centre;
      for (const Point& p : points) {
        // Each point adds its share of the mean, so the loop ends with the plain average of the
        // points.
        centre.x += p.x / double(points.size());
        centre.z += p.z / double(points.size());
      }
      x.fuel.push_back({w.id, centre});
    } else {
      // A row of trees: one at each end and about every kTreeRowSpacing metres between.
      x.trees.push_back({w.id, points.front()});
      // carried is the distance along the row since the last tree, kept across segments. For
      // example, with segments of 5 m then 12 m: nothing is placed in the first, so carried = 5.
      // The second starts at 3, which gives trees 0, 8 and 16 m along the row, and leaves carried
      // = 1.
      double carried = 0;
      for (std::size_t i = 1; i < points.size(); ++i) {
        const double dx = points[i].x - points[i - 1].x, dz = points[i].z - points[i - 1].z;
        const double len = std::hypot(dx, dz);
        double at = kTreeRowSpacing - carried;
        for (; at <= len; at += kTreeRowSpacing) {
          x.trees.push_back(
              {w.id, {points[i - 1].x + dx * at / len, points[i - 1].z + dz * at / len}});
        }
        carried = len - (at - kTreeRowSpacing);
      }
    }
  }
  // Multipolygon buildings: one building per outer ring, joined from the outer ways end to
  // end (either way round); rings left open or cut by the edge are no buildings, and the inner
  // rings (courtyards) are not cut out.
  for (const RawMultipolygon& mp : c.multipolygons) {
    // Outer ways missing from rings (open tagged ways, or ways absent from the extract) give no
    // piece.
    std::vector<std::vector<std::int64_t>> pieces;
    for (std::int64_t outer : mp.outers) {
      const auto it = c.rings.find(outer);
      if (it != c.rings.end()) pieces.push_back(it->second);
    }
    while (!pieces.empty()) {
      // A ring grows from its end: a piece that starts there is added as it is, and one that ends
      // there is added reversed. The shared node is skipped each time. For example, A-B, then C-B,
      // then C-A gives A-B-C-A. Growth stops when the ring closes or when no piece fits.
      std::vector<std::int64_t> ring = std::move(pieces.front());
      pieces.erase(pieces.begin());
      bool grown = true;
      while (grown && ring.front() != ring.back()) {
        grown = false;
        for (std::size_t i = 0; i < pieces.size() && !grown; ++i) {
          const std::vector<std::int64_t>& p = pieces[i];
          if (p.front() == ring.back()) {
            ring.insert(ring.end(), p.begin() + 1, p.end());
          } else if (p.back() == ring.back()) {
            ring.insert(ring.end(), p.rbegin() + 1, p.rend());
          } else {
            continue;
          }
          pieces.erase(pieces.begin() + std::ptrdiff_t(i));
          grown = true;
        }
      }
      // Each ring becomes its own building with the relation's tags. The footprint check rejects
      // rings that are still open.
      Building b = mp.building;
      if (footprint(ring, &b.outline)) x.buildings.push_back(std::move(b));
    }
  }
  // With no roads this fails, even when buildings or areas were found.
  if (x.roads.empty()) return fail("no roads (highway=* ways a bus can drive) in the extract");

  // The bus lines: keep the members the extract holds, in order.
  std::unordered_map<std::int64_t, double> roadLength;
  // One way can be split into several runs, so the lengths are summed per id.
  for (const Road& r : x.roads) roadLength[r.id] += PolylineLength(r.points);
  std::set<std::int64_t> stopIds;
  for (const Stop& s : x.stops) stopIds.insert(s.id);
  for (BusLine& l : c.lines) {
    BusLine kept = l;
    kept.ways.clear();
    kept.stops.clear();
    // A way listed more than once adds its length once, but stays in ways each time it appears.
    std::set<std::int64_t> counted;
    for (const LineMember& m : l.ways) {
      const auto it = roadLength.find(m.id);
      if (it == roadLength.end()) {
        // missingMembers counts both way and stop members that are not in the extract.
        ++kept.missingMembers;
        continue;
      }
      kept.ways.push_back(m);
      if (counted.insert(m.id).second) kept.length += it->second;
    }
    for (std::int64_t id : l.stops) {
      if (stopIds.count(id)) {
        kept.stops.push_back(id);
      } else {
        ++kept.missingMembers;
      }
    }
    // Lines are kept even with no members left. Their length stays 0, so ChooseLine's default pick
    // skips them.
    x.lines.push_back(std::move(kept));
  }
  *out = std::move(x);
  return true;
}

}  // namespace osm
