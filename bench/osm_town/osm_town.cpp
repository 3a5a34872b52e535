/*
 * Builds a synthetic town as OSM XML text. Town::Write runs its stages in a fixed order: junction
 * nodes, street ways, park, buildings, bus line. Each stage appends to nodes_ and ways_, and Xml
 * then writes them out. An id is always its vector position plus one, so NodeOf and the way lookup
 * in Line index directly. The order matters: Streets needs Grid's junction ids, Buildings needs
 * Park's park_, and Line needs the segment_ table from Streets. All randomness comes from one
 * mt19937 seeded from the options, and counts go into the caller's TownSummary, which MakeTown
 * zeroes first. Positions stay in local metres (x east, z south) until Xml converts them to
 * latitude and longitude.
 */
#include "bench/osm_town/osm_town.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace osm_town {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The mean Earth radius in metres, used only to turn local metres into degrees.
constexpr double kEarthRadius = 6371008.8;
constexpr double kCentreLat = 52.2297, kCentreLon = 21.0122;  // the place the town stands at
constexpr double kStreetMargin = 12;  // metres from a street's centre line to its block

struct Tag {
  std::string key, value;
};

struct Node {
  long id;
  double x, z;  // metres east and south of the centre
  std::vector<Tag> tags;
};

struct Way {
  long id;
  std::vector<long> nodes;
  std::vector<Tag> tags;
};

class Town {
 public:
  Town(const TownOptions& o, TownSummary* summary) : o_(o), s_(*summary), rng_(o.seed) {}

  std::string Write() {
    Grid();
    Streets();
    Park();
    Buildings();
    Line();
    return Xml();
  }

 private:
  // rng_() gives 0 to 2^32 − 1; dividing by 2^32 gives [0, 1), so the result lies in [lo, hi).
  // Every stage draws from the same stream in a fixed order, so any added draw shifts all later
  // values for a seed.
  double Uniform(double lo, double hi) { return lo + (hi - lo) * (double(rng_()) / 4294967296.0); }
  // n must be positive.
  int Below(int n) { return int(rng_() % std::uint32_t(n)); }

  // Ids start at 1 and equal position plus one, which NodeOf relies on.
  long AddNode(double x, double z, std::vector<Tag> tags = {}) {
    nodes_.push_back(Node{long(nodes_.size()) + 1, x, z, std::move(tags)});
    return nodes_.back().id;
  }
  long AddWay(std::vector<long> nodes, std::vector<Tag> tags) {
    ways_.push_back(Way{long(ways_.size()) + 1, std::move(nodes), std::move(tags)});
    return ways_.back().id;
  }
  // The reference is valid only until the next AddNode, which may reallocate nodes_.
  Node& NodeOf(long id) { return nodes_[std::size_t(id - 1)]; }
  // Junctions are added row by row, so the id is 1 + j * lines + i. With 21 lines, Junction(3, 2)
  // = 1 + 42 + 3 = 46.
  long Junction(int i, int j) const { return 1 + long(j) * lines_ + i; }
  double Line(int i) const { return -o_.size / 2 + i * spacing_; }

  // Junctions first: node ids 1 .. lines * lines.
  void Grid() {
    lines_ = std::max(2, int(o_.size / 100.0) + 1);
    spacing_ = o_.size / (lines_ - 1);
    main_[0] = (lines_ - 1) / 4;
    main_[1] = lines_ - 1 - main_[0];
    middle_ = (lines_ - 1) / 2;
    for (int j = 0; j < lines_; ++j)
      for (int i = 0; i < lines_; ++i) AddNode(Line(i), Line(j));
  }

  // `row` marks a street of constant z (running along x) at line k, otherwise one of constant x.
  // Main indices are checked first, so a main line that is also middle_ gets main tags.
  std::vector<Tag> StreetTags(bool row, int k) {
    static const char* const kRowNames[] = {"Aleja Niepodległości", "Aleja Zwycięstwa"};
    static const char* const kColumnNames[] = {"ulica Długa", "ulica Szeroka"};
    if (k == main_[0] || k == main_[1]) {
      const int which = k == main_[0] ? 0 : 1;
      if (row) return {{"highway", "primary"}, {"lanes", "4"}, {"name", kRowNames[which]}};
      return {{"highway", "secondary"}, {"lanes", "2"}, {"name", kColumnNames[which]}};
    }
    if (k == middle_)
      return {{"highway", "tertiary"}, {"name", row ? "ulica Środkowa" : "ulica Poprzeczna"}};
    std::vector<Tag> tags = {{"highway", "residential"}};
    // Every third side street has no name, as in many a real extract.
    if (k % 3 != 0)
      tags.push_back({"name", (row ? "ulica Boczna " : "ulica Polna ") + std::to_string(k)});
    // Only rows with k % 5 == 2 are one-way.
    if (row && k % 5 == 2) tags.push_back({"oneway", "yes"});
    return tags;
  }

  // A way for each street between two junctions, with a node halfway; trees along every
  // fourth column's street.
  void Streets() {
    // Indexed by SegmentIndex. It has room for t up to lines − 1, though t stops at lines − 2; 0
    // means no way.
    segment_.assign(std::size_t(2 * lines_ * lines_), 0);
    // Rows are done first (row = 1), so row segments get the lower way ids.
    for (int row = 1; row >= 0; --row)
      for (int k = 0; k < lines_; ++k)
        for (int t = 0; t + 1 < lines_; ++t) {
          const long a = row ? Junction(t, k) : Junction(k, t);
          const long b = row ? Junction(t + 1, k) : Junction(k, t + 1);
          const long mid =
              AddNode((NodeOf(a).x + NodeOf(b).x) / 2, (NodeOf(a).z + NodeOf(b).z) / 2);
          segment_[SegmentIndex(row, k, t)] = AddWay({a, mid, b}, StreetTags(row, k));
          ++s_.roads;
          // With 100 m spacing, `along` takes 10, 30, 50, 70 and 90 (110 would not be below 95),
          // which gives 10 trees per segment.
          if (!row && k % 4 == 2 && k != main_[0] && k != main_[1]) {
            for (double along = 10; along < spacing_ - 5; along += 20)
              for (double side : {-7.0, 7.0}) {
                AddNode(Line(k) + side, Line(t) + along, {{"natural", "tree"}});
                ++s_.trees;
              }
          }
        }
  }
  std::size_t SegmentIndex(int row, int k, int t) const {
    // With 21 lines, row = 1, k = 5, t = 7 gives (21 + 5) * 21 + 7 = 553.
    return std::size_t((row * lines_ + k) * lines_ + t);
  }

  // The block nearest the middle is a park with trees.
  void Park() {
    // With 21 lines the park is block 9, between lines at −100 and 0 for a size of 2000. Its ring
    // then runs from −88 to −12 on both axes, and its trees stand at least 3 m inside it.
    park_ = std::max(0, (lines_ - 2) / 2);
    const double x0 = Line(park_) + kStreetMargin, x1 = Line(park_ + 1) - kStreetMargin;
    const std::vector<long> ring = {AddNode(x0, x0), AddNode(x1, x0), AddNode(x1, x1),
                                    AddNode(x0, x1)};
    AddWay({ring[0], ring[1], ring[2], ring[3], ring[0]},
           {{"leisure", "park"}, {"name", "Park Miejski"}});
    for (int k = 0; k < 10; ++k) {
      AddNode(Uniform(x0 + 3, x1 - 3), Uniform(x0 + 3, x1 - 3), {{"natural", "tree"}});
      ++s_.trees;
    }
  }

  // Slots of a block: four along the north and the south side, two in the middle of the east
  // and the west side; a building stands within its slot, so none overlaps another.
  void Buildings() {
    std::vector<std::pair<int, int>> blocks;
    // Every block but the park, listed row by row.
    for (int by = 0; by + 1 < lines_; ++by)
      for (int bx = 0; bx + 1 < lines_; ++bx)
        if (bx != park_ || by != park_) blocks.push_back({bx, by});
    // Happens when there are only 2 lines: the single block is the park, so a town under 200 m has
    // no buildings.
    if (blocks.empty()) return;
    constexpr int kSlots = 12;
    // Each block gets its own random order of its 12 slots (a Fisher–Yates shuffle).
    std::vector<std::array<int, kSlots>> order(blocks.size());
    for (auto& o : order) {
      for (int k = 0; k < kSlots; ++k) o[std::size_t(k)] = k;
      for (int k = kSlots - 1; k > 0; --k)
        std::swap(o[std::size_t(k)], o[std::size_t(Below(k + 1))]);
    }
    // With 21 lines there are 399 blocks, so at most 4788 buildings; the default of 3000 fits.
    const int total = std::min(o_.buildings, int(blocks.size()) * kSlots);
    for (int n = 0; n < total; ++n) {
      // Round robin: building n goes to block n % blocks, and n / blocks picks the slot from that
      // block's order. Because total ≤ blocks * 12, that index stays below 12. With 399 blocks, n
      // = 500 goes to block 101, order index 1.
      const std::size_t b = std::size_t(n) % blocks.size();
      Building(blocks[b].first, blocks[b].second, order[b][std::size_t(n) / blocks.size()]);
    }
  }

  void Building(int bx, int by, int slot) {
    const double x0 = Line(bx) + kStreetMargin, z0 = Line(by) + kStreetMargin;
    // With 100 m spacing: inner 76 m and part 19 m, so w lies in [11.4, 17.1) and d in [9.5,
    // 16.15).
    const double inner = spacing_ - 2 * kStreetMargin, part = inner / 4;
    const double w = Uniform(0.6, 0.9) * part, d = Uniform(0.5, 0.85) * part;
    // The slot's corner and the building's axes: along the side, and into the block.
    double cx, cz, ux, uz, vx, vz;
    // z grows southwards, so z0 is the north edge. North buildings extend with v = +1 (south into
    // the block), south buildings with v = −1, and (part − w) / 2 centres each one in its slot.
    if (slot < 8) {  // north (z0) and south sides
      const bool north = slot < 4;
      cx = x0 + (slot % 4) * part + (part - w) / 2;
      cz = north ? z0 : z0 + inner;
      ux = 1, uz = 0, vx = 0, vz = north ? 1 : -1;
    } else {  // west and east sides, the middle two parts
      // Slots 8 and 9 are on the west side and 10 and 11 on the east; slot % 2 picks the second or
      // third quarter along z.
      const bool west = slot < 10;
      cx = west ? x0 : x0 + inner;
      cz = z0 + (1 + slot % 2) * part + (part - w) / 2;
      ux = 0, uz = 1, vx = west ? 1 : -1, vz = 0;
    }
    std::vector<std::pair<double, double>> corners = {{0, 0}, {w, 0}, {w, d}, {0, d}};
    if (Below(4) == 0)  // an L: one corner cut away
      corners = {{0, 0}, {w, 0}, {w, d / 2}, {w / 2, d / 2}, {w / 2, d}, {0, d}};
    std::vector<long> ring;
    // Each corner (u, v) is mapped with u along the side and v into the block.
    for (const auto& [u, v] : corners)
      ring.push_back(AddNode(cx + u * ux + v * vx, cz + u * uz + v * vz));
    // Repeating the first node closes the ring, as an OSM area needs.
    ring.push_back(ring.front());
    // "yes" appears twice, so it is drawn 2 times in 5.
    static const char* const kKinds[] = {"yes", "house", "apartments", "retail", "yes"};
    std::vector<Tag> tags = {{"building", kKinds[Below(5)]}};
    // 0–2 gives an explicit height of 4–30 m, 3–5 gives 1–8 levels, and 6–9 gives neither.
    const int height = Below(10);
    char text[32];
    if (height < 3) {
      std::snprintf(text, sizeof text, "%.1f", Uniform(4, 30));
      tags.push_back({"height", text});
    } else if (height < 6) {
      tags.push_back({"building:levels", std::to_string(1 + Below(8))});
    }
    AddWay(ring, tags);
    ++s_.buildings;
  }

  // The bus line round the main streets, eastwards along the first main row: its ways in
  // driving order, a stop beside every third way, signals where it meets the middle streets
  // and at its corners, a fuel station beside its first way.
  void Line() {
    struct Step {
      int row, k, t;
      bool forward;  // along the way's node order
    };
    std::vector<Step> steps;
    // The line runs round the rectangle of the main lines: east along row j0, south along column
    // i1, west along row j1 and north along column i0. With main_ = {5, 15} that is 40 ways of 100
    // m, 4000 m in all.
    const int i0 = main_[0], i1 = main_[1], j0 = main_[0], j1 = main_[1];
    for (int i = i0; i < i1; ++i) steps.push_back({1, j0, i, true});
    for (int j = j0; j < j1; ++j) steps.push_back({0, i1, j, true});
    for (int i = i1 - 1; i >= i0; --i) steps.push_back({1, j1, i, false});
    for (int j = j1 - 1; j >= j0; --j) steps.push_back({0, i0, j, false});
    // Way members have an empty role.
    std::vector<std::pair<long, std::string>> members;  // way ids, then stop node ids
    std::vector<long> stops;
    for (std::size_t n = 0; n < steps.size(); ++n) {
      const Step& st = steps[n];
      const long way = segment_[SegmentIndex(st.row, st.k, st.t)];
      members.push_back({way, ""});
      const Way& w = ways_[std::size_t(way - 1)];
      // `forward` decides which end node is the start of travel.
      const Node& a = NodeOf(st.forward ? w.nodes.front() : w.nodes.back());
      const Node& b = NodeOf(st.forward ? w.nodes.back() : w.nodes.front());
      const double len = std::hypot(b.x - a.x, b.z - a.z);
      s_.lineLength += len;
      const double dx = (b.x - a.x) / len, dz = (b.z - a.z) / len;
      // With x east and z south, heading east (dx = 1, dz = 0) gives r = (0, 1): south, the
      // right-hand side.
      const double rx = -dz, rz = dx;  // the right-hand side of the way of travel
      // Stops are put on ways 1, 4, 7 and so on, 13 of them for 40 ways. Stop 2 has no name, and
      // only odd-numbered stops carry the platform tags.
      if (n % 3 == 1) {
        const int number = int(stops.size()) + 1;
        std::vector<Tag> tags = {{"highway", "bus_stop"}};
        if (number != 2) tags.push_back({"name", "Przystanek " + std::to_string(number)});
        if (number % 2 == 1) {
          tags.push_back({"public_transport", "platform"});
          tags.push_back({"bus", "yes"});
        }
        stops.push_back(AddNode((a.x + b.x) / 2 + 5 * rx, (a.z + b.z) / 2 + 5 * rz, tags));
        ++s_.stops;
      }
      // The fuel station stands 15 m to the right, a quarter of the way along the first way.
      if (n == 0) {
        AddNode(a.x + dx * len / 4 + 15 * rx, a.z + dz * len / 4 + 15 * rz,
                {{"amenity", "fuel"}, {"name", "Stacja Paliw"}});
        ++s_.fuel;
      }
      // The junction this way ends at.
      const int ei = st.row ? st.t + (st.forward ? 1 : 0) : st.k;
      // Step {row 1, k 5, t 7, forward} ends at column 8 of row 5; backwards it would end at
      // column 7.
      const int ej = st.row ? st.k : st.t + (st.forward ? 1 : 0);
      const bool corner = (ei == i0 || ei == i1) && (ej == j0 || ej == j1);
      // With main_ = {5, 15} and middle_ = 10, the 4 corners and the 4 side midpoints get signals.
      // The empty-tags test tags and counts each junction once.
      if (corner || ei == middle_ || ej == middle_) {
        Node& j = NodeOf(Junction(ei, ej));
        if (j.tags.empty()) {
          j.tags.push_back({"highway", "traffic_signals"});
          ++s_.signals;
        }
      }
    }
    s_.lineWays = int(members.size());
    s_.lineStops = int(stops.size());
    // Kept for Xml, which writes the relation from them.
    line_ = members;
    lineStops_ = stops;
  }

  std::string Xml() {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<osm version=\"0.6\" generator=\"make_osm_town\">\n";
    char text[256];
    // Metres per degree of latitude, about 111,195 m. Longitude is scaled by the cosine of the
    // latitude, which gives about 68,100 m here.
    const double metresPerLat = kEarthRadius * kPi / 180;
    const double metresPerLon = metresPerLat * std::cos(kCentreLat * kPi / 180);
    // The bounds reach 50 m past the town's edge.
    const double half = o_.size / 2 + 50;
    std::snprintf(text, sizeof text,
                  " <bounds minlat=\"%.7f\" minlon=\"%.7f\" maxlat=\"%.7f\" maxlon=\"%.7f\"/>\n",
                  kCentreLat - half / metresPerLat, kCentreLon - half / metresPerLon,
                  kCentreLat + half / metresPerLat, kCentreLon + half / metresPerLon);
    out += text;
    const auto tagLines = [&](const std::vector<Tag>& tags) {
      // Keys and values are written as they are, with no XML escaping, so none may hold a quote, <
      // or &.
      for (const Tag& t : tags) out += "  <tag k=\"" + t.key + "\" v=\"" + t.value + "\"/>\n";
    };
    for (const Node& n : nodes_) {
      std::snprintf(text, sizeof text, " <node id=\"%ld\" version=\"1\" lat=\"%.7f\" lon=\"%.7f\"",
                    n.id, kCentreLat - n.z / metresPerLat, kCentreLon + n.x / metresPerLon);
      out += text;
      if (n.tags.empty()) {
        out += "/>\n";
        continue;
      }
      out += ">\n";
      tagLines(n.tags);
      out += " </node>\n";
    }
    for (const Way& w : ways_) {
      out += " <way id=\"" + std::to_string(w.id) + "\" version=\"1\">\n";
      for (long id : w.nodes) out += "  <nd ref=\"" + std::to_string(id) + "\"/>\n";
      tagLines(w.tags);
      out += " </way>\n";
    }
    // The one relation has id 1. OSM numbers relations apart from nodes and ways, so it does not
    // clash with node 1 or way 1.
    out += " <relation id=\"1\" version=\"1\">\n";
    for (const auto& [id, role] : line_)
      out += "  <member type=\"way\" ref=\"" + std::to_string(id) + "\" role=\"" + role + "\"/>\n";
    for (long id : lineStops_)
      out += "  <member type=\"node\" ref=\"" + std::to_string(id) + "\" role=\"platform\"/>\n";
    tagLines({{"type", "route"},
              {"route", "bus"},
              {"ref", "7"},
              {"name", "Linia 7"},
              {"public_transport:version", "2"}});
    out += " </relation>\n</osm>\n";
    return out;
  }

  const TownOptions o_;
  // Refers to the caller's summary, which must outlive the Town.
  TownSummary& s_;
  std::mt19937 rng_;
  // Set by Grid and Park and read by the later stages, so Grid must run first.
  int lines_ = 0, main_[2] = {0, 0}, middle_ = 0, park_ = 0;
  double spacing_ = 100;
  std::vector<Node> nodes_;
  std::vector<Way> ways_;
  std::vector<long> segment_;  // way id of each street segment
  std::vector<std::pair<long, std::string>> line_;
  std::vector<long> lineStops_;
};

}  // namespace

std::string MakeTown(const TownOptions& options, TownSummary* summary) {
  *summary = TownSummary{};
  return Town(options, summary).Write();
}

}  // namespace osm_town
