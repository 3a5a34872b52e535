// The town round a line made from an extract. Roads are ribbons of asphalt along their
// centre lines, with a disc at every bend and junction node that fills the corners (and
// reaches over the bus's path where it rounds a corner); pavements beside them stop short of
// the junctions. Buildings are their footprints extruded, trees two crossed pictures. What
// stands on the road or in the bus's way is left out.
#include "tools/datagen/osm_town.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>

#include "tools/datagen/world_textures.h"

namespace osm {
namespace {

using wg::Mesh;
using wg::P2;
using wg::UV;
using wg::V3;

// Turns a map extract and a bus line plan into one TownModel: triangles in out.route, collision
// outlines in out.solids, road outlines in out.roadSurface, plus signal heads, lamp quads and
// counts of what was kept or left out. BuildTown drives a single Builder through a fixed order.
// Roads must run first, because every later placement test (OnRoad, PostFree) reads the surface
// pieces and grid index that Roads fills. Order must run last, because it sorts every triangle
// already emitted. The exported geometry helpers (Triangulate, ConvexPieces, ConvexOverlap) split
// and test the outlines so that fan triangulation and the overlap test only ever see convex
// pieces.
constexpr double kGroundY = -0.05;
// Each flat layer sits a little above the one under it: ground -0.05, areas -0.03, asphalt 0,
// centre marks 0.01, pavement tops at 0.12.
constexpr double kAreaY = -0.03;
constexpr double kMarkY = 0.01;
constexpr double kKerbY = 0.12;
constexpr double kPavement = 2.5;       // metres of pavement beside the asphalt
constexpr double kPathClearance = 4.5;  // metres from the bus's path to anything solid
constexpr double kHighestEye = 4.0;     // no camera looks from higher (tops above go)
constexpr double kCell = 50;            // metres: the grid that finds what lies near

P2 ToP2(Point p) { return {p.x, p.z}; }
V3 At(Point p, double y) { return {p.x, y, p.z}; }
double Dist(Point a, Point b) { return std::hypot(a.x - b.x, a.z - b.z); }
// Positive when o→a→b turns the same way as a polygon whose SignedArea is positive, negative for
// the other way, and near zero for a straight line.
double CrossZ(Point o, Point a, Point b) {
  return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}
// Shoelace formula. The sign gives the winding. For example (0,0),(1,0),(1,1),(0,1) gives terms
// 0+1+1+0 = 2, so the area is +1.
double SignedArea(const std::vector<Point>& p) {
  double a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Point &u = p[i], &v = p[(i + 1) % p.size()];
    a += u.x * v.z - v.x * u.z;
  }
  return a / 2;
}

// Mixes an OSM id with a salt into 32 deterministic bits, so a building or tree looks the same on
// every run. Buildings use salt 1 and trees salt 2, so the two draw different bits from the same
// id.
std::uint32_t Hash(std::int64_t id, std::uint32_t salt) {
  std::uint64_t h = std::uint64_t(id) * 0x9E3779B97F4A7C15ull + salt * 0xBF58476D1CE4E5B9ull;
  h ^= h >> 31;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 29;
  return std::uint32_t(h);
}

// The pictures the town uses, all from the test route's kit.
struct Slots {
  // A texture's number is its position here. Triangle tex values, the group table in Order and
  // TextureListText all rely on this order.
  std::vector<std::string> names;
  // Runs parallel to names. True marks cut-out textures, which Order moves to the end of the draw
  // list.
  std::vector<bool> cut;
  int grass, grassDark, asphalt, pavement, kerb, mark, roof, roofLight, tree, treeDark, metal,
      signalHead, red, yellow, green, sky, vault, stopSign, fuelSign;
  int facade[wg::FacadeStyles][3];
  // Returns the index of the texture it has just appended.
  int Add(const char* name, bool cutOut = false) {
    names.push_back(name);
    cut.push_back(cutOut);
    return int(names.size()) - 1;
  }
  // The order of the Add calls fixes every texture number. Inserting a slot shifts all later ones,
  // which is fine because every user reads the numbers through these fields.
  Slots() {
    grass = Add("trawa");
    grassDark = Add("trawa2");
    asphalt = Add("asfalt");
    pavement = Add("chodnik");
    kerb = Add("kraweznik");
    mark = Add("beton");
    char name[32];
    // Three variants per facade style. Buildings pick the variant with wg::ShadeIndex by the way a
    // wall faces.
    for (int s = 0; s < wg::FacadeStyles; ++s)
      for (int k = 0; k < 3; ++k) {
        std::snprintf(name, sizeof name, "elewacja%d_%d", s, k);
        facade[s][k] = Add(name);
      }
    roof = Add("dach");
    roofLight = Add("dach2");
    metal = Add("metal");
    signalHead = Add("sygnalizator");
    fuelSign = Add("pylon");
    red = Add("swiatlo_czerwone", true);
    yellow = Add("swiatlo_zolte", true);
    green = Add("swiatlo_zielone", true);
    sky = Add("niebo");
    vault = Add("sklepienie");
    tree = Add("drzewo", true);
    treeDark = Add("drzewo2", true);
    stopSign = Add("znak_przystanek", true);
  }
};

// Convex outlines of a kind, found by the cells of a grid they touch.
struct Index {
  // Maps a packed grid-cell key to the ids whose bounding box touches that cell. Only bounding
  // boxes are stored, so callers still run an exact test on each id they get back.
  std::unordered_map<std::int64_t, std::vector<int>> cells;
  // i goes to the high 32 bits, and j is cast to unsigned so a negative j does not sign-extend
  // over i. For example, (1, -1) packs to 0x1_FFFFFFFF.
  static std::int64_t Key(int i, int j) { return (std::int64_t(i) << 32) ^ std::uint32_t(j); }
  template <typename F>
  void Each(double x0, double z0, double x1, double z1, F f) const {
    std::vector<int> seen;
    for (int i = int(std::floor(x0 / kCell)); i <= int(std::floor(x1 / kCell)); ++i)
      for (int j = int(std::floor(z0 / kCell)); j <= int(std::floor(z1 / kCell)); ++j) {
        const auto it = cells.find(Key(i, j));
        if (it == cells.end()) continue;
        for (int k : it->second) {
          if (std::find(seen.begin(), seen.end(), k) != seen.end()) continue;
          seen.push_back(k);
          f(k);
        }
      }
  }
  // Registers k in every cell its bounding box covers. For example, an outline spanning x 40..60
  // lands in columns 0 and 1. A single point lands in exactly one cell.
  void Put(int k, const std::vector<Point>& p) {
    double x0 = 1e18, x1 = -1e18, z0 = 1e18, z1 = -1e18;
    for (const Point& q : p) {
      x0 = std::min(x0, q.x);
      x1 = std::max(x1, q.x);
      z0 = std::min(z0, q.z);
      z1 = std::max(z1, q.z);
    }
    for (int i = int(std::floor(x0 / kCell)); i <= int(std::floor(x1 / kCell)); ++i)
      for (int j = int(std::floor(z0 / kCell)); j <= int(std::floor(z1 / kCell)); ++j)
        cells[Key(i, j)].push_back(k);
  }
};

// Whether the way a-b-c turns by more than a few degrees at b.
bool Bend(Point a, Point b, Point c) {
  const double ux = b.x - a.x, uz = b.z - a.z, vx = c.x - b.x, vz = c.z - b.z;
  const double l = std::hypot(ux, uz) * std::hypot(vx, vz);
  return l > 0 && (ux * vx + uz * vz) / l < std::cos(5 * M_PI / 180);
}

// Holds the state every stage shares. surface and surfaceIndex start empty and only Roads fills
// them, so OnRoad reports nothing before Roads has run. pathIndex is complete from construction.
struct Builder {
  const Extract& x;
  const LinePlan& plan;
  Slots t;
  TownModel out;
  std::vector<std::vector<Point>> surface;  // road surface pieces (convex)
  Index surfaceIndex, pathIndex;

  // Each path point goes in as a two-point outline of itself, so the index holds point ids that
  // NearPath reads back from plan.path.
  Builder(const Extract& extract, const LinePlan& p) : x(extract), plan(p) {
    for (std::size_t i = 0; i < plan.path.size(); ++i)
      pathIndex.Put(int(i), {plan.path[i], plan.path[i]});
  }

  // Emits one upward-facing triangle per index triple; a trailing incomplete triple is ignored.
  // UVs are planar (x/tile, -z/tile), so the texture tiles every `tile` metres. When fixed is
  // given, all three corners share that one UV and take a single texel colour.
  void Flat(const std::vector<Point>& poly, const std::vector<int>& tris, double y, int tex,
            double tile, const UV* fixed = nullptr) {
    for (std::size_t k = 0; k + 2 < tris.size(); k += 3) {
      V3 v[3];
      UV uv[3];
      for (int j = 0; j < 3; ++j) {
        const Point p = poly[std::size_t(tris[k + std::size_t(j)])];
        v[j] = At(p, y);
        uv[j] = fixed ? *fixed : UV{p.x / tile, -p.z / tile};
      }
      out.route.Triangle(v[0], v[1], v[2], uv[0], uv[1], uv[2], tex, {0, 1, 0});
    }
  }
  // A fan from corner 0. It is correct only for convex outlines, and an outline of fewer than
  // three points emits nothing.
  void FlatConvex(const std::vector<Point>& poly, double y, int tex, double tile) {
    std::vector<int> tris;
    for (std::size_t i = 1; i + 1 < poly.size(); ++i)
      tris.insert(tris.end(), {0, int(i), int(i + 1)});
    Flat(poly, tris, y, tex, tile);
  }
  // surface, its index and out.roadSurface grow together. Index id k must equal the piece's
  // position in surface, because OnRoad looks the piece up by that id.
  void AddSurface(const std::vector<Point>& poly) {
    surface.push_back(poly);
    surfaceIndex.Put(int(surface.size()) - 1, poly);
    out.roadSurface.push_back({"jezdnia", {}});
    for (const Point& p : poly) out.roadSurface.back().p.push_back(ToP2(p));
  }
  // A vertical face from a to b, seen from the side `outward` points to.
  void Face(Point a, Point b, Point outward, double y0, double y1, int tex, double uTile,
            double vTile) {
    const double len = Dist(a, b);
    // UVs repeat len/uTile times across and height/vTile times up. For example, an 18 m wall with
    // uTile 9 gets u from 0 to 2.
    out.route.QuadST(At(a, y0), At(b, y0), At(b, y1), At(a, y1), 0, 0, len / uTile,
                     (y1 - y0) / vTile, tex, {outward.x, 0, outward.z});
  }

  bool OnTurningLoop(const std::vector<Point>& poly) const {
    // Checks every turning area with no spatial index. ConvexOverlap is exact only when both sides
    // are convex.
    for (const std::vector<Point>& area : plan.turnAreas)
      if (ConvexOverlap(poly, area)) return true;
    return false;
  }
  // Whether the ground just outside the edge a-b is road already (no kerb there).
  bool OnRoadOutside(Point a, Point b, Point outward) const {
    // Probes a 0.4 m square centred 0.5 m beyond the edge's midpoint. A kerb is skipped only where
    // asphalt already lies there.
    const Point m{(a.x + b.x) / 2 + outward.x * 0.5, (a.z + b.z) / 2 + outward.z * 0.5};
    const double e = 0.2;
    return OnRoad({{m.x - e, m.z - e}, {m.x + e, m.z - e}, {m.x + e, m.z + e}, {m.x - e, m.z + e}});
  }
  // Uses the outline's bounding box to find candidate surface pieces, then runs the exact convex
  // test on each. poly should be convex for that test to hold.
  bool OnRoad(const std::vector<Point>& poly) const {
    bool hit = false;
    double x0 = 1e18, x1 = -1e18, z0 = 1e18, z1 = -1e18;
    for (const Point& q : poly) {
      x0 = std::min(x0, q.x);
      x1 = std::max(x1, q.x);
      z0 = std::min(z0, q.z);
      z1 = std::max(z1, q.z);
    }
    surfaceIndex.Each(x0, z0, x1, z1,
                      [&](int k) { hit = hit || ConvexOverlap(poly, surface[std::size_t(k)]); });
    return hit;
  }
  // Within `reach` of the bus's path (its points lie at most 2 m apart).
  bool NearPath(const std::vector<Point>& poly, double reach) const {
    bool hit = false;
    double x0 = 1e18, x1 = -1e18, z0 = 1e18, z1 = -1e18;
    for (const Point& q : poly) {
      x0 = std::min(x0, q.x);
      x1 = std::max(x1, q.x);
      z0 = std::min(z0, q.z);
      z1 = std::max(z1, q.z);
    }
    // Searches the box grown by reach. Only path points, not the segments between them, are
    // tested, which is why the point spacing bounds how much can slip through.
    pathIndex.Each(x0 - reach, z0 - reach, x1 + reach, z1 + reach, [&](int k) {
      if (hit) return;
      const Point p = plan.path[std::size_t(k)];
      std::vector<Point> ring = poly;
      ring.push_back(poly.front());
      // Distance to the closed ring, built by repeating the first corner at the end. This catches
      // outlines lying beside the path.
      if (DistanceToPolyline(ring, p) < reach) hit = true;
      // inside the outline
      bool in = false;
      // An even-odd crossing count. It catches a path point deep inside a large outline, where the
      // distance to the ring could exceed reach.
      for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point &a = poly[i], &b = poly[j];
        if ((a.z > p.z) != (b.z > p.z) && p.x < (b.x - a.x) * (p.z - a.z) / (b.z - a.z) + a.x)
          in = !in;
      }
      hit = hit || in;
    });
    return hit;
  }

  void Ground() {
    const double margin = 400;
    // Covers the extract and at least ±200 m round the origin, with 400 m more on every side.
    const double x0 = std::min(x.minX, -200.0) - margin, x1 = std::max(x.maxX, 200.0) + margin;
    const double z0 = std::min(x.minZ, -200.0) - margin, z1 = std::max(x.maxZ, 200.0) + margin;
    // Tiles of at most 100 m. For example, x from -300 to 500 becomes -700..900, which gives 16
    // tiles of exactly 100 m.
    const int nx = std::max(1, int(std::ceil((x1 - x0) / 100))),
              nz = std::max(1, int(std::ceil((z1 - z0) / 100)));
    for (int i = 0; i < nx; ++i)
      for (int j = 0; j < nz; ++j) {
        const double a = x0 + (x1 - x0) * i / nx, b = x0 + (x1 - x0) * (i + 1) / nx;
        const double c = z0 + (z1 - z0) * j / nz, d = z0 + (z1 - z0) * (j + 1) / nz;
        wg::Floor(out.route, {a, c}, {b, c}, {b, d}, {a, d}, kGroundY, t.grass, 9);
      }
  }

  void Areas() {
    for (const Area& a : x.areas) {
      std::vector<int> tris;
      // Outlines that fail to triangulate (too small, self-crossing, no ear found) are dropped
      // without a count.
      if (!Triangulate(a.outline, &tris)) continue;
      if (a.water) {
        // Water takes one fixed point of the sky texture, so it is a flat colour rather than a
        // tiled picture.
        const UV blue{0.5, 0.62};
        Flat(a.outline, tris, kAreaY, t.sky, 1, &blue);
      } else {
        Flat(a.outline, tris, kAreaY, t.grassDark, 9);
      }
    }
  }

  void Roads() {
    // How many distinct neighbours each node has, and the widest road through it.
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> neighbours;
    std::unordered_map<std::int64_t, double> widest;
    std::unordered_map<std::int64_t, Point> place;
    for (const Road& r : x.roads)
      for (std::size_t i = 0; i < r.nodes.size(); ++i) {
        // Each neighbour is stored once. A node where two ways meet end to end has two neighbours
        // and is not a junction; three or more make one.
        auto& n = neighbours[r.nodes[i]];
        // At i = 0, i - 1 wraps to the largest size_t and fails the j < size test, so end nodes
        // get only one neighbour here.
        for (std::size_t j : {i - 1, i + 1})
          if (j < r.nodes.size() && std::find(n.begin(), n.end(), r.nodes[j]) == n.end())
            n.push_back(r.nodes[j]);
        // Stores half widths. A node keeps the widest half width of all roads through it.
        widest[r.nodes[i]] = std::max(widest[r.nodes[i]], r.width / 2);
        place[r.nodes[i]] = r.points[i];
      }
    // Disc radii: a junction's corners filled, a bend's gap closed; where the bus's path
    // rounds the node, far enough to carry the whole bus on asphalt.
    std::map<std::int64_t, double> disc;
    std::unordered_map<std::int64_t, double> bend;  // radians a street turns at a node of two
    // A junction gets half width + 3 m, a bend of more than 5° gets half width, and a straight or
    // end node gets no disc. For example, a junction with half width 4 gets 7.
    for (const auto& [id, n] : neighbours) {
      const double hw = widest[id];
      if (n.size() >= 3)
        disc[id] = hw + 3.0;
      else if (n.size() == 2 && Bend(place[n[0]], place[id], place[n[1]]))
        disc[id] = hw;
      if (n.size() == 2) {
        const Point a = place[n[0]], b = place[id], c = place[n[1]];
        const double ux = b.x - a.x, uz = b.z - a.z, vx = c.x - b.x, vz = c.z - b.z;
        const double l = std::hypot(ux, uz) * std::hypot(vx, vz);
        // The turn angle in radians: 0 for straight on, π/2 for a right angle. The clamp keeps
        // rounding from pushing acos outside its domain.
        if (l > 0) bend[id] = std::acos(std::clamp((ux * vx + uz * vz) / l, -1.0, 1.0));
      }
    }
    // base is fixed before the loop, so growing r does not widen the search. For each path point
    // within base+12 m, off is its distance to the nearest arm's centreline. If off + 1.6 passes
    // the half width, the bus overhangs the arm, and the disc grows to reach 1.8 m past that
    // point, capped at base+10. For example: base 7, hw 4, a point at d = 9 with off 3 gives 4.6 >
    // 4, so r = min(10.8, 17) = 10.8.
    for (auto& [id, r] : disc) {
      const Point c = place[id];
      const double base = r, hw = widest[id];
      pathIndex.Each(c.x - base - 12, c.z - base - 12, c.x + base + 12, c.z + base + 12,
                     [&](int k) {
                       const Point p = plan.path[std::size_t(k)];
                       const double d = Dist(p, c);
                       if (d >= base + 12) return;
                       double off = 1e18;
                       for (std::int64_t n : neighbours[id])
                         off = std::min(off, DistanceToPolyline({c, place[n]}, p));
                       if (off + 1.6 > hw) r = std::max(r, std::min(d + 1.8, base + 10));
                     });
    }
    // Uses the same three-neighbour rule as the discs, so exactly the nodes with a base+3 disc are
    // treated as junctions.
    auto junction = [&](std::int64_t id) { return neighbours[id].size() >= 3; };

    for (const Road& r : x.roads) {
      const double hw = r.width / 2;
      // centre dashes on the two-way main streets
      const bool marked =
          !r.oneway && r.width >= 6 &&
          (r.highway == "motorway" || r.highway == "trunk" || r.highway == "primary" ||
           r.highway == "secondary" || r.highway == "tertiary");
      // Nodes of no junction that lie within 0.25 m of a straight run are drawn through.
      std::vector<std::size_t> keep{0};
      // Node j is dropped only when every node from keep.back() up to j lies within 0.25 m of the
      // chord to node j+1. Reading j+1 is in range because the last node is always kept before
      // this test runs.
      for (std::size_t j = 1; j < r.points.size(); ++j) {
        const bool last = j + 1 == r.points.size();
        if (last || junction(r.nodes[j])) {
          keep.push_back(j);
          continue;
        }
        const std::size_t from = keep.back();
        bool straight = true;
        for (std::size_t k = from + 1; k <= j && straight; ++k)
          straight = DistanceToPolyline({r.points[from], r.points[j + 1]}, r.points[k]) < 0.25;
        if (!straight) keep.push_back(j);
      }
      for (std::size_t k = 0; k + 1 < keep.size(); ++k) {
        const std::size_t i = keep[k], i2 = keep[k + 1];
        const Point a = r.points[i], b = r.points[i2];
        const double len = Dist(a, b);
        // Spans under 5 cm are skipped before len is used as a divisor.
        if (len < 0.05) continue;
        const Point d{(b.x - a.x) / len, (b.z - a.z) / len};
        const Point right{-d.z, d.x};
        auto side = [&](Point p, double off) {
          return Point{p.x + right.x * off, p.z + right.z * off};
        };
        // Corners go a-left, a-right, b-right, b-left, which keeps the rectangle convex for
        // FlatConvex and ConvexOverlap.
        const std::vector<Point> strip{side(a, -hw), side(a, hw), side(b, hw), side(b, -hw)};
        FlatConvex(strip, 0, t.asphalt, 10);
        AddSurface(strip);
        // the pavements stop short of the junction discs
        // and short of a bend by as much as the other street's pavement would overlap
        auto trim = [&](std::int64_t id) {
          if (!junction(id)) {
            const auto it = bend.find(id);
            if (it == bend.end()) return 0.0;
            return std::min(len / 2, (hw + kPavement) * std::tan(std::min(it->second, 2.6) / 2));
          }
          const double jr = disc[id] + 0.3;
          return jr > hw ? std::sqrt(jr * jr - hw * hw) : 0.0;
        };
        const double t0 = trim(r.nodes[i]), t1 = len - trim(r.nodes[i2]);
        // A pavement is laid only when more than 0.5 m is left between the two trims.
        if (t1 - t0 > 0.5) {
          const Point p0{a.x + d.x * t0, a.z + d.z * t0}, p1{a.x + d.x * t1, a.z + d.z * t1};
          // sg -1 is the left side and +1 the right, taken along the right vector.
          for (double sg : {-1.0, 1.0}) {
            const Point k0 = side(p0, sg * hw), k1 = side(p1, sg * hw);
            const Point o0 = side(p0, sg * (hw + kPavement)), o1 = side(p1, sg * (hw + kPavement));
            if (OnTurningLoop({k0, o0, o1, k1})) continue;
            // The pavement top sits at kerb height. Its inner kerb face rises from asphalt level
            // and faces the road; its outer face rises from ground level and faces away.
            FlatConvex({k0, o0, o1, k1}, kKerbY, t.pavement, 3);
            Face(k0, k1, {-right.x * sg, -right.z * sg}, 0, kKerbY, t.kerb, 1, kKerbY);
            Face(o0, o1, {right.x * sg, right.z * sg}, kGroundY, kKerbY, t.kerb, 1, kKerbY);
          }
        }
        // centre dashes, away from the junctions
        if (marked) {
          // Dashes are 3 m long with 6 m gaps and 0.16 m wide, starting at least 3 m in and ending
          // 3 m before the pavement trim. For example, t0 = 0 and t1 = 30 place dashes at s = 3,
          // 12 and 21.
          const double m0 = std::max(t0, 2.0) + 1, m1 = t1 - 3;
          for (double s = m0; s + 3 <= m1; s += 9) {
            const Point p0{a.x + d.x * s, a.z + d.z * s},
                p1{a.x + d.x * (s + 3), a.z + d.z * (s + 3)};
            FlatConvex({side(p0, -0.08), side(p0, 0.08), side(p1, 0.08), side(p1, -0.08)}, kMarkY,
                       t.mark, 1);
          }
        }
      }
    }
    // Discs are drawn after the strips and also join the surface, so later OnRoad tests see the
    // junction corners. Corners start half a step round from the x axis.
    for (const auto& [id, radius] : disc) {
      const Point c = place[id];
      std::vector<Point> poly;
      // Sixteen corners for a radius over 8 m, twelve otherwise, to keep the edge close to the
      // circle.
      const int n = radius > 8 ? 16 : 12;
      for (int k = 0; k < n; ++k) {
        const double ang = (k + 0.5) * 2 * M_PI / n;
        poly.push_back({c.x + radius * std::cos(ang), c.z + radius * std::sin(ang)});
      }
      FlatConvex(poly, 0, t.asphalt, 10);
      AddSurface(poly);
    }
    // the turning loops where the line doubles back, kerbed round
    for (const std::vector<Point>& area : plan.turnAreas) {
      // The loop is cut into convex pieces so the fan triangulation and ConvexOverlap stay exact.
      for (const std::vector<Point>& piece : ConvexPieces(area)) {
        FlatConvex(piece, 0, t.asphalt, 10);
        AddSurface(piece);
      }
      for (std::size_t i = 0; i < area.size(); ++i) {
        const Point a = area[i], b = area[(i + 1) % area.size()];
        const double len = Dist(a, b);
        if (len < 0.05) continue;
        // the hull turns positively in (x, z): outward lies to the right of a-b
        const Point outward{(b.z - a.z) / len, -(b.x - a.x) / len};
        if (OnRoadOutside(a, b, outward)) continue;
        // The kerb face points inwards, so it is seen from the asphalt of the loop.
        Face(a, b, {-outward.x, -outward.z}, 0, kKerbY, t.kerb, 1, kKerbY);
      }
    }
  }

  void Buildings() {
    for (const Building& b : x.buildings) {
      std::vector<Point> poly;
      for (const Point& p : b.outline)
        if (poly.empty() || Dist(p, poly.back()) > 0.05) poly.push_back(p);
      while (poly.size() > 2 && Dist(poly.front(), poly.back()) <= 0.05) poly.pop_back();
      std::vector<int> tris;
      const std::vector<std::vector<Point>> pieces = ConvexPieces(poly);
      // Outlines that cannot be split or triangulated are counted in buildingsLeft, not drawn.
      if (pieces.empty() || !Triangulate(poly, &tris)) {
        ++out.buildingsLeft;
        continue;
      }
      bool blocked = false;
      for (const auto& piece : pieces)
        blocked = blocked || OnRoad(piece) || NearPath(piece, kPathClearance);
      if (blocked) {
        ++out.buildingsLeft;
        continue;
      }
      ++out.buildings;
      const std::uint32_t h = Hash(b.id, 1);
      // The low bits of the hash choose the facade style, and bit 8 chooses between the two roofs.
      const int style = int(h % wg::FacadeStyles);
      const double height = std::clamp(b.height, 2.5, 150.0);
      // The winding sign flips the edge normals, so walls face out whichever way the outline runs.
      const double ccw = SignedArea(poly) > 0 ? 1 : -1;
      for (std::size_t i = 0; i < poly.size(); ++i) {
        const Point p0 = poly[i], p1 = poly[(i + 1) % poly.size()];
        const double len = Dist(p0, p1);
        if (len < 0.05) continue;
        // outward: right of the edge for a positive (x, z) area, left otherwise
        const Point n{-(p1.z - p0.z) / len * ccw, (p1.x - p0.x) / len * ccw};
        const Point outward{-n.x, -n.z};
        const int shade = wg::ShadeIndex({outward.x, 0, outward.z});
        Face(p0, p1, outward, kGroundY, height, t.facade[style][shade], 9, 6);
      }
      // A roof is drawn only where a camera could see its top. Taller buildings get no roof.
      if (height <= kHighestEye + 0.5)
        Flat(poly, tris, height, (h >> 8) % 2 ? t.roof : t.roofLight, 8);
      // Collision outlines are the convex pieces, not the whole footprint.
      for (const auto& piece : pieces) {
        wg::Outline o{"budynek", {}};
        for (const Point& p : piece) o.p.push_back(ToP2(p));
        out.solids.push_back(o);
      }
    }
  }

  // An octagon round a trunk or post.
  std::vector<Point> Round(Point c, double r) const {
    std::vector<Point> o;
    for (int k = 0; k < 8; ++k) {
      const double a = (k + 0.5) * M_PI / 4;
      o.push_back({c.x + r * std::cos(a), c.z + r * std::sin(a)});
    }
    return o;
  }
  // Records a collision outline only; draws nothing.
  void Solid(const char* kind, const std::vector<Point>& poly) {
    wg::Outline o{kind, {}};
    for (const Point& p : poly) o.p.push_back(ToP2(p));
    out.solids.push_back(o);
  }

  void Trees() {
    for (const Place& tr : x.trees) {
      const std::vector<Point> trunk = Round(tr.at, 0.3);
      // the crown stays off the asphalt too
      if (OnRoad(Round(tr.at, 1.2)) || NearPath(trunk, kPathClearance)) continue;
      ++out.trees;
      Solid("drzewo", trunk);
      const std::uint32_t h = Hash(tr.id, 2);
      // size ranges from 5 to 8.96 m, height from size to 1.29·size, and the angle from 0 to 179°.
      // Each draws on different bits of the same hash.
      const double size = 5 + (h % 100) / 25.0;
      const double height = size * (1.0 + ((h >> 8) % 30) / 100.0);
      const double ang = ((h >> 16) % 180) * M_PI / 180;
      const int tex = (h >> 24) % 2 ? t.tree : t.treeDark;
      // Two upright two-sided quads, 90° apart, form the crown.
      for (int k = 0; k < 2; ++k) {
        const double a = ang + k * M_PI / 2;
        const double dx = std::cos(a) * size / 2, dz = std::sin(a) * size / 2;
        out.route.QuadTwoSided({tr.at.x - dx, kGroundY, tr.at.z - dz},
                               {tr.at.x + dx, kGroundY, tr.at.z + dz},
                               {tr.at.x + dx, height, tr.at.z + dz},
                               {tr.at.x - dx, height, tr.at.z - dz}, 0, 0, 1, 1, tex);
      }
    }
  }

  // A square box of half size r rising from road level to y1, plus a matching collision square.
  void Pole(Point c, double r, double y1) {
    const int faces[6] = {t.metal, t.metal, -1, t.metal, t.metal, t.metal};
    out.route.Box({c.x - r, 0, c.z - r}, {c.x + r, y1, c.z + r}, faces, 1.0);
    Solid("slup", {{c.x - r, c.z - r}, {c.x + r, c.z - r}, {c.x + r, c.z + r}, {c.x - r, c.z + r}});
  }

  // Where a pole beside the lane stands: beyond the kerb of the road at `s`.
  Point BesideLane(double s, double beyond, Point* dir) const {
    // Takes the half width of the nearest centreline segment (3.5 m when there is none). It steps
    // from the path point to that road's edge, floored at 0, then `beyond` further. For example,
    // hw 4 and the path 1.5 m off centre with beyond 1.2 give 3.7 m. It offsets along (-dir.z,
    // dir.x), the same side as right in Roads. PathAt writes dir.
    const Point p = PathAt(plan, s, dir);
    double hw = 3.5, best = 1e18;
    for (std::size_t i = 0; i + 1 < plan.centre.size(); ++i) {
      const double d = DistanceToPolyline({plan.centre[i], plan.centre[i + 1]}, p);
      if (d < best) {
        best = d;
        hw = plan.centreHalf[i];
      }
    }
    const double lateral = std::max(0.0, hw - best) + beyond;
    return {p.x - dir->z * lateral, p.z + dir->x * lateral};
  }

  // A post of half size `r` at `c` stands off the road surface and clear of the bus's path.
  bool PostFree(Point c, double r) const {
    const std::vector<Point> box{
        {c.x - r, c.z - r}, {c.x + r, c.z - r}, {c.x + r, c.z + r}, {c.x - r, c.z + r}};
    // Posts need only 2.2 m clear of the path, against 4.5 m for buildings and trees.
    return !OnRoad(box) && !NearPath(box, 2.2);
  }
  // Beside the lane near `s`, where a post of half size `r` stands free: the nearest such
  // place within 20 m either way; false when there is none (the post is left out).
  bool PostSpot(double s, double beyond, double r, Point* at, Point* dir) const {
    for (int k = 0; k <= 20; ++k) {
      // Tries offsets 0, +2, -2, +4, -4 … up to -20 m: 21 spots, nearest first. Each is clamped to
      // the line's length.
      const double ds = (k % 2 ? 1 : -1) * 2.0 * ((k + 1) / 2);
      *at = BesideLane(std::clamp(s + ds, 0.0, plan.length), beyond, dir);
      if (PostFree(*at, r)) return true;
    }
    return false;
  }

  void StopPoles() {
    for (const LineStop& st : plan.stops) {
      Point dir, c;
      // The pole stands 6 m past the stop and 1.2 m beyond the kerb. It is tested as a 0.6 m
      // square, but drawn only 0.1 m thick.
      if (!PostSpot(st.s + 6, 1.2, 0.3, &c, &dir)) continue;
      Pole(c, 0.05, 2.2);
      // the sign across the pavement, seen from the road both ways
      const Point along{dir.x * 0.3, dir.z * 0.3};
      // The sign is 0.6 m wide along the direction of travel and spans 2.0–2.6 m in height. It
      // faces across the road and is drawn two-sided.
      out.route.QuadTwoSided({c.x - along.x, 2.0, c.z - along.z},
                             {c.x + along.x, 2.0, c.z + along.z},
                             {c.x + along.x, 2.6, c.z + along.z},
                             {c.x - along.x, 2.6, c.z - along.z}, 0, 0, 1, 1, t.stopSign);
    }
  }

  // The price pylon beside the lane where the bus refuels.
  void FuelSign() {
    Point dir, c;
    double unused = 0;
    // The pylon goes at the path position nearest the fuel point, 2 m beyond the kerb.
    if (!PostSpot(NearestOnPath(plan, plan.fuelPoint, &unused), 2.0, 0.3, &c, &dir)) return;
    Pole(c, 0.15, 3);
    const int sign[6] = {t.fuelSign, t.fuelSign, -1, t.metal, t.fuelSign, t.fuelSign};
    // The panel spans 3–7 m in height, 0.4 m in x and 2 m in z, on top of a 3 m pole.
    out.route.Box({c.x - 0.2, 3, c.z - 1}, {c.x + 0.2, 7, c.z + 1}, sign, 0);
  }

  void Signals() {
    // h is a copy, so moving its position does not change plan.signals. The moved head is what
    // lands in out.signals.
    for (SignalHead h : plan.signals) {
      // away from the kerb until the pole stands free
      for (int k = 0; k < 8 && !PostFree(h.at, 0.3); ++k) {
        h.at = {h.at.x + h.outward.x * 0.5, h.at.z + h.outward.z * 0.5};
      }
      out.signals.push_back(h);
      Pole(h.at, 0.07, 3.6);
      const Point f = h.facing;
      const Point right{f.z, -f.x};  // the viewer's right looking at the head
      const Point c{h.at.x + f.x * 0.2, h.at.z + f.z * 0.2};
      // The box is 0.4 m wide and 0.26 m deep, spans 2.5–3.55 m in height, and is centred 0.2 m in
      // front of the pole along the facing.
      const double hwid = 0.2, dp = 0.13, y0 = 2.5, y1 = 3.55;
      auto corner = [&](double front, double r) {
        return Point{c.x + f.x * front + right.x * r, c.z + f.z * front + right.z * r};
      };
      const Point fl = corner(dp, -hwid), fr = corner(dp, hwid), bl = corner(-dp, -hwid),
                  br = corner(-dp, hwid);
      Face(fl, fr, f, y0, y1, t.signalHead, 0.4, 1.05);
      Face(fr, br, right, y0, y1, t.metal, 0.4, 1.05);
      Face(br, bl, {-f.x, -f.z}, y0, y1, t.metal, 0.4, 1.05);
      Face(bl, fl, {-right.x, -right.z}, y0, y1, t.metal, 0.4, 1.05);
      wg::Floor(out.route, ToP2(fl), ToP2(fr), ToP2(br), ToP2(bl), y1, t.metal, 1);
      const int lit[3] = {t.red, t.yellow, t.green};
      for (int k = 0; k < 3; ++k) {
        // Lamp centres sit at 3.375, 3.025 and 2.675 m (red, yellow, green), 0.38 m across and 3
        // cm in front of the face.
        const double cy = y1 - 0.175 - k * 0.35, r = 0.19;
        const Point q = corner(dp + 0.03, 0);
        const Point q0{q.x - right.x * r, q.z - right.z * r},
            q1{q.x + right.x * r, q.z + right.z * r};
        // Kept apart by colour and head group, so each light of a group can be drawn on its own.
        out.lamps[k][h.group].QuadST(At(q0, cy - r), At(q1, cy - r), At(q1, cy + r), At(q0, cy + r),
                                     0, 0, 1, 1, lit[k], {f.x, 0, f.z});
      }
    }
  }

  // Solid faces first, then the flat layers from the top one down, cut-outs last; within a
  // group by texture. A layer drawn after the one lying on it is hidden there by the depth
  // test before it is shaded, so the ground under the roads and pavements costs little.
  void Order() {
    // Textures not listed stay in group 0, the solid faces, and are drawn first.
    std::vector<int> group(t.names.size(), 0);
    group[std::size_t(t.mark)] = 1;
    group[std::size_t(t.pavement)] = 2;
    group[std::size_t(t.kerb)] = 2;
    group[std::size_t(t.asphalt)] = 3;
    group[std::size_t(t.grassDark)] = 4;
    group[std::size_t(t.sky)] = 4;
    group[std::size_t(t.grass)] = 5;
    // Cut-outs go last whatever group they had.
    for (std::size_t k = 0; k < t.cut.size(); ++k)
      if (t.cut[k]) group[k] = 6;
    // stable_sort keeps emission order among triangles of the same texture.
    std::stable_sort(out.route.tris.begin(), out.route.tris.end(),
                     [&](const wg::Tri& a, const wg::Tri& b) {
                       const int ga = group[std::size_t(a.tex)], gb = group[std::size_t(b.tex)];
                       return ga != gb ? ga < gb : a.tex < b.tex;
                     });
  }
};

// Strictly inside only: points on an edge do not count, and abc must turn positively.
bool PointInTriangle(Point p, Point a, Point b, Point c) {
  const double d1 = CrossZ(a, b, p), d2 = CrossZ(b, c, p), d3 = CrossZ(c, a, p);
  return d1 > 1e-12 && d2 > 1e-12 && d3 > 1e-12;
}

// Collinear corners pass. Only a turn below -1e-9 rejects the outline.
bool ConvexCcw(const std::vector<Point>& p) {
  const std::size_t n = p.size();
  for (std::size_t i = 0; i < n; ++i)
    if (CrossZ(p[i], p[(i + 1) % n], p[(i + 2) % n]) < -1e-9) return false;
  return true;
}

}  // namespace

// Ear clipping. Writes index triples into the polygon, each turning positively. Returns false for
// fewer than three corners, an area under 0.01 m², a pass with no ear, more than 4n passes, or a
// total triangle area that disagrees with the outline's.
bool Triangulate(const std::vector<Point>& polygon, std::vector<int>* triangles) {
  triangles->clear();
  const int n = int(polygon.size());
  if (n < 3) return false;
  std::vector<int> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[std::size_t(i)] = i;
  // Reversing the index order makes every outline run positively, so ears are corners with a
  // positive turn.
  if (SignedArea(polygon) < 0) std::reverse(v.begin(), v.end());
  if (std::fabs(SignedArea(polygon)) < 0.01) return false;
  int guard = 0;
  while (v.size() > 3) {
    bool clipped = false;
    const std::size_t m = v.size();
    for (std::size_t i = 0; i < m; ++i) {
      const int a = v[(i + m - 1) % m], b = v[i], c = v[(i + 1) % m];
      const Point pa = polygon[std::size_t(a)], pb = polygon[std::size_t(b)],
                  pc = polygon[std::size_t(c)];
      const double turn = CrossZ(pa, pb, pc);
      if (turn < -1e-9) continue;  // a reflex corner
      // Collinear corners are removed without a triangle, which keeps zero-area triangles out.
      if (turn <= 1e-9) {          // a straight corner: drop it
        v.erase(v.begin() + std::ptrdiff_t(i));
        clipped = true;
        break;
      }
      bool empty = true;
      // An ear is accepted only if no other remaining corner lies strictly inside it.
      for (int k : v) {
        if (k == a || k == b || k == c) continue;
        if (PointInTriangle(polygon[std::size_t(k)], pa, pb, pc)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      triangles->insert(triangles->end(), {a, b, c});
      v.erase(v.begin() + std::ptrdiff_t(i));
      clipped = true;
      break;
    }
    if (!clipped || ++guard > 4 * n) return false;
  }
  // The last three indices become a triangle only if they turn positively; a straight remainder
  // adds nothing.
  if (CrossZ(polygon[std::size_t(v[0])], polygon[std::size_t(v[1])], polygon[std::size_t(v[2])]) >
      1e-9)
    triangles->insert(triangles->end(), {v[0], v[1], v[2]});
  // a polygon that crosses itself leaves triangles over more area than it has
  double area = 0;
  for (std::size_t k = 0; k < triangles->size(); k += 3)
    area += CrossZ(polygon[std::size_t((*triangles)[k])], polygon[std::size_t((*triangles)[k + 1])],
                   polygon[std::size_t((*triangles)[k + 2])]) /
            2;
  // A self-crossing outline's ears cover more than its signed area. The 1% + 0.01 m² tolerance
  // rejects it.
  return !triangles->empty() &&
         std::fabs(area - std::fabs(SignedArea(polygon))) < 0.01 * area + 0.01;
}

namespace {

// Triangles merged across their shared edges while the union stays convex.
std::vector<std::vector<Point>> MergedTriangles(const std::vector<Point>& polygon, int most) {
  std::vector<int> tris;
  // Returns nothing when the polygon cannot be triangulated.
  if (!Triangulate(polygon, &tris)) return {};
  std::vector<std::vector<int>> pieces;
  for (std::size_t k = 0; k < tris.size(); k += 3)
    pieces.push_back({tris[k], tris[k + 1], tris[k + 2]});
  auto points = [&](const std::vector<int>& idx) {
    std::vector<Point> p;
    for (int i : idx) p.push_back(polygon[std::size_t(i)]);
    return p;
  };
  bool merged = true;
  // Greedy: after each merge the scan restarts from the first pair, until a full pass merges
  // nothing.
  while (merged) {
    merged = false;
    for (std::size_t a = 0; a < pieces.size() && !merged; ++a)
      for (std::size_t b = a + 1; b < pieces.size() && !merged; ++b) {
        const auto &pa = pieces[a], &pb = pieces[b];
        // Joining across a shared edge gives sizes of a plus b minus the two shared corners. The
        // join is skipped if that exceeds most.
        if (int(pa.size() + pb.size()) - 2 > most) continue;
        // an edge i->j of a that b runs j->i
        for (std::size_t i = 0; i < pa.size() && !merged; ++i) {
          const int u = pa[i], w = pa[(i + 1) % pa.size()];
          for (std::size_t j = 0; j < pb.size(); ++j) {
            if (pb[j] != w || pb[(j + 1) % pb.size()] != u) continue;
            std::vector<int> joined;
            // The join takes a up to u, then b's corners after u (skipping w and u), then a from w
            // onward. For example, a = (0,1,2) and b = (2,1,3) sharing edge 1→2 give (0,1,3,2).
            for (std::size_t k = 0; k <= i; ++k) joined.push_back(pa[k]);
            for (std::size_t k = 2; k < pb.size(); ++k) joined.push_back(pb[(j + k) % pb.size()]);
            for (std::size_t k = i + 1; k < pa.size(); ++k) joined.push_back(pa[k]);
            if (ConvexCcw(points(joined))) {
              pieces[a] = joined;
              pieces.erase(pieces.begin() + std::ptrdiff_t(b));
              merged = true;
            }
            // Only one edge of b can run w→u, so the search ends after it whether or not the merge
            // was convex.
            break;
          }
        }
      }
  }
  std::vector<std::vector<Point>> out;
  for (const auto& p : pieces) out.push_back(points(p));
  return out;
}

// True only for a proper crossing. Touching, endpoint contact and collinear overlap return false.
bool SegmentsCross(Point a, Point b, Point c, Point d) {
  const double d1 = CrossZ(c, d, a), d2 = CrossZ(c, d, b), d3 = CrossZ(a, b, c),
               d4 = CrossZ(a, b, d);
  return ((d1 > 1e-9 && d2 < -1e-9) || (d1 < -1e-9 && d2 > 1e-9)) &&
         ((d3 > 1e-9 && d4 < -1e-9) || (d3 < -1e-9 && d4 > 1e-9));
}

bool InsidePolygon(const std::vector<Point>& poly, Point p) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point &a = poly[i], &b = poly[j];
    // The first test ensures a.z ≠ b.z, so the division never divides by zero.
    if ((a.z > p.z) != (b.z > p.z) && p.x < (b.x - a.x) * (p.z - a.z) / (b.z - a.z) + a.x) in = !in;
  }
  return in;
}

// A counter-clockwise polygon split at its reflex corners by diagonals that leave the corner
// convex on both sides (to another reflex corner when one can be reached), down to convex
// pieces of at most `most` corners.
void SplitConvex(const std::vector<Point>& p, int most, std::vector<std::vector<Point>>* out) {
  const std::size_t n = p.size();
  auto at = [&](std::size_t i) { return p[i % n]; };
  auto reflex = [&](std::size_t i) { return CrossZ(at(i + n - 1), at(i), at(i + 1)) < -1e-9; };
  // Includes both end corners and wraps past n, so the two pieces share the diagonal.
  auto piece = [&](std::size_t from, std::size_t to) {
    std::vector<Point> q;
    for (std::size_t i = from;; i = (i + 1) % n) {
      q.push_back(p[i]);
      if (i == to) break;
    }
    return q;
  };
  bool anyReflex = false;
  double bestScore = 1e18;
  std::size_t br = 0, bv = 0;
  for (std::size_t r = 0; r < n; ++r) {
    if (!reflex(r)) continue;
    anyReflex = true;
    // k from 2 to n-2 keeps v away from r and its two neighbours.
    for (std::size_t k = 2; k + 1 < n; ++k) {
      const std::size_t v = (r + k) % n;
      const Point a = p[r], b = p[v];
      // r stays convex in both pieces
      if (CrossZ(b, a, at(r + 1)) < -1e-9 || CrossZ(at(r + n - 1), a, b) < -1e-9) continue;
      // The diagonal must have its midpoint inside and cross no edge not touching r or v.
      bool valid = InsidePolygon(p, {(a.x + b.x) / 2, (a.z + b.z) / 2});
      for (std::size_t i = 0; i < n && valid; ++i) {
        const std::size_t j = (i + 1) % n;
        if (i == r || j == r || i == v || j == v) continue;
        if (SegmentsCross(a, b, p[i], p[j])) valid = false;
      }
      if (!valid) continue;
      // A diagonal that also leaves v convex on both sides removes two reflex corners. The -1e9
      // makes such a diagonal win; within each kind the shortest wins.
      const bool both =
          reflex(v) && CrossZ(at(v + n - 1), b, a) >= -1e-9 && CrossZ(a, b, at(v + 1)) >= -1e-9;
      const double score = Dist(a, b) - (both ? 1e9 : 0);
      if (score < bestScore) {
        bestScore = score;
        br = r;
        bv = v;
      }
    }
  }
  if (!anyReflex) {
    if (int(n) <= most) {
      out->push_back(p);
      return;
    }
    // A convex polygon with too many corners is halved by corner count. For example, 10 corners
    // with most 8 become 0..5 and 5..0, six corners each.
    SplitConvex(piece(0, n / 2), most, out);
    SplitConvex(piece(n / 2, 0), most, out);
    return;
  }
  // No valid diagonal was found from any reflex corner, so the split falls back to triangulating
  // and merging.
  if (bestScore == 1e18) {
    for (auto& q : MergedTriangles(p, most)) out->push_back(q);
    return;
  }
  SplitConvex(piece(br, bv), most, out);
  SplitConvex(piece(bv, br), most, out);
}

}  // namespace

std::vector<std::vector<Point>> ConvexPieces(const std::vector<Point>& polygon, int most) {
  std::vector<int> tris;
  // The triangulation serves only as a check: outlines that Triangulate rejects give no pieces.
  if (!Triangulate(polygon, &tris)) return {};
  std::vector<Point> ccw;
  // without straight corners
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point a = polygon[(i + polygon.size() - 1) % polygon.size()], b = polygon[i],
                c = polygon[(i + 1) % polygon.size()];
    // Collinear corners would count as neither reflex nor convex and would waste corners in a
    // piece.
    if (std::fabs(CrossZ(a, b, c)) > 1e-9) ccw.push_back(b);
  }
  if (SignedArea(ccw) < 0) std::reverse(ccw.begin(), ccw.end());
  std::vector<std::vector<Point>> out;
  SplitConvex(ccw, most, &out);
  return out;
}

// Separating-axis test over the edge normals of both outlines. It is exact for convex outlines
// only. Touching outlines do not overlap; the tolerance scales with the unnormalised axis length.
bool ConvexOverlap(const std::vector<Point>& a, const std::vector<Point>& b) {
  for (const std::vector<Point>* poly : {&a, &b}) {
    const std::size_t n = poly->size();
    for (std::size_t i = 0; i < n; ++i) {
      const Point p = (*poly)[i], q = (*poly)[(i + 1) % n];
      const Point axis{-(q.z - p.z), q.x - p.x};
      double lo[2] = {1e18, 1e18}, hi[2] = {-1e18, -1e18};
      int k = 0;
      for (const std::vector<Point>* s : {&a, &b}) {
        for (const Point& r : *s) {
          const double d = r.x * axis.x + r.z * axis.z;
          lo[k] = std::min(lo[k], d);
          hi[k] = std::max(hi[k], d);
        }
        ++k;
      }
      const double len = std::hypot(axis.x, axis.z);
      if (hi[0] <= lo[1] + 1e-6 * len || hi[1] <= lo[0] + 1e-6 * len) return false;
    }
  }
  return true;
}

std::string TextureListText(const std::vector<std::string>& names, const std::string& folder) {
  // The first line is the count. Each name follows with folder prepended as is, so folder must end
  // in its separator.
  std::string text = std::to_string(names.size()) + "\n";
  for (const std::string& n : names) text += folder + n + ".gfx\n";
  return text;
}

TownModel BuildTown(const Extract& x, const LinePlan& plan) {
  Builder b(x, plan);
  // Roads fills the road surface that Buildings, Trees and the posts test against. Ground and
  // Areas only add triangles, and Order must see every triangle, so it runs after all of them.
  b.Roads();
  b.Buildings();
  b.Trees();
  b.StopPoles();
  b.FuelSign();
  b.Signals();
  b.Areas();
  b.Ground();
  b.Order();
  wg::RouteTextures rt{};
  rt.sky = b.t.sky;
  rt.vault = b.t.vault;
  b.out.sky = wg::SkyDome(rt);
  b.out.textures = b.t.names;
  // The sky dome uses the sky and vault slot numbers, and textures keeps the slot order the
  // triangles refer to.
  return std::move(b.out);
}

}  // namespace osm
