// The town around the other car's loop: ground, roads, junction, depot, fuel station, stops,
// buildings, trees, the sky and the signal lamps.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/datagen/generators.h"
#include "tools/datagen/layout.h"
#include "tools/datagen/mesh_kit.h"
#include "tools/datagen/tex_kit.h"
#include "tools/datagen/world_kit.h"
#include "tools/datagen/world_textures.h"
#include "tools/datagen/writers.h"

namespace wg {
namespace {

struct Rng {
  std::uint32_t s;
  explicit Rng(std::uint32_t seed) : s(seed) {}
  double Next() {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) / double(1u << 24);
  }
  double Range(double a, double b) { return a + (b - a) * Next(); }
};

const double kGroundY = -0.05;
const double kKerbY = 0.15;

struct Gap {
  double s0, s1;
  bool right, left;
};

bool InGap(const std::vector<Gap>& gaps, double s, bool right) {
  const double L = Town().length;
  for (const Gap& g : gaps) {
    if (right ? !g.right : !g.left) continue;
    double d = std::remainder(s - (g.s0 + g.s1) / 2, L);
    if (std::fabs(d) < (g.s1 - g.s0) / 2) return true;
  }
  return false;
}

V3 At(P2 p, double y) { return {p.x, y, p.z}; }

struct World {
  Mesh route;
  RouteTextures t{};
  Plot plot;
  std::vector<Gap> gaps;
  double zebra0 = 0, zebra1 = 0;
  std::vector<Patch> paving;  // roads, pavements and yards: the ground leaves them out
  // What stands in a bus's way, and where it drives freely: written beside the geometry as
  // the collision outlines, from the very calls that draw them.
  std::vector<Outline> solids, roads;

  void Paved(P2 a, P2 b, P2 c, P2 d) { paving.push_back({{a, b, c, d}}); }
  void Road(P2 a, P2 b, P2 c, P2 d) { roads.push_back({"jezdnia", {a, b, c, d}}); }
  void RoadRect(double x0, double z0, double x1, double z1) {
    Road({x0, z0}, {x1, z0}, {x1, z1}, {x0, z1});
  }
  void SolidRect(const char* kind, double x0, double z0, double x1, double z1) {
    solids.push_back({kind, {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}});
  }
  // A round trunk or post as an octagon of radius r.
  void SolidRound(const char* kind, P2 c, double r) {
    Outline o{kind, {}};
    for (int k = 0; k < 8; ++k) {
      double a = (k + 0.5) * M_PI / 4;
      o.p.push_back({c.x + r * std::cos(a), c.z + r * std::sin(a)});
    }
    solids.push_back(o);
  }

  // Keeps buildings off the road: every corner and the centre away from the loop's centre.
  bool ClearOfRoad(const Footprint& f, double clearance) const {
    for (int k = 0; k <= 4; ++k) {
      P2 p = k < 4 ? f.Corner(k) : f.c;
      double lat = 0;
      NearestS(p.x, p.z, &lat);
      if (std::fabs(lat) < clearance) return false;
    }
    return true;
  }

  void Ground() {
    const TownLayout& L = Town();
    double minx = 1e9, maxx = -1e9, minz = 1e9, maxz = -1e9;
    for (const RoadPoint& p : L.centre) {
      minx = std::min(minx, p.x);
      maxx = std::max(maxx, p.x);
      minz = std::min(minz, p.z);
      maxz = std::max(maxz, p.z);
    }
    minx -= 400;
    maxx += 400;
    minz -= 400;
    maxz += 400;
    const int n = 10;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        double x0 = minx + (maxx - minx) * i / n, x1 = minx + (maxx - minx) * (i + 1) / n;
        double z0 = minz + (maxz - minz) * j / n, z1 = minz + (maxz - minz) * (j + 1) / n;
        int tex = ((i * 7 + j * 3) % 5 == 0) ? t.grassDark : t.grass;
        FloorAround(route, {x0, z0}, {x1, z1}, paving, kGroundY, tex, 9, 0.05);
      }
  }

  void Roads() {
    const TownLayout& L = Town();
    // Where the road needs a vertex: wherever it bends, and at every feature boundary.
    std::vector<double> cuts;
    double lastS = -1e9, lastFx = 0, lastFz = 0;
    for (const RoadPoint& p : L.centre) {
      double turn = std::acos(std::clamp(p.fx * lastFx + p.fz * lastFz, -1.0, 1.0)) * 180 / M_PI;
      if (p.s - lastS >= 30 || turn >= 4) {
        cuts.push_back(p.s);
        lastS = p.s;
        lastFx = p.fx;
        lastFz = p.fz;
      }
    }
    auto wrap = [&](double s) { return std::fmod(std::fmod(s, L.length) + L.length, L.length); };
    for (const StopSite& st : L.stops)
      for (double d : {-L.bayLength / 2 - L.bayTaper, -L.bayLength / 2, 0.0, L.bayLength / 2,
                       L.bayLength / 2 + L.bayTaper})
        cuts.push_back(wrap(st.s + d));
    for (const Gap& g : gaps) {
      cuts.push_back(wrap(g.s0));
      cuts.push_back(wrap(g.s1));
    }
    cuts.push_back(wrap(zebra0));
    cuts.push_back(wrap(zebra1));
    std::sort(cuts.begin(), cuts.end());
    std::vector<double> s;
    for (double c : cuts)
      if (s.empty() || c - s.back() > 0.3) s.push_back(c);
    if (L.length - s.back() + s.front() < 0.3) s.pop_back();

    const double hw = L.halfWidth, pw = L.pavement;
    for (std::size_t i = 0; i < s.size(); ++i) {
      double s0 = s[i], s1 = i + 1 < s.size() ? s[i + 1] : s[0] + L.length;
      double mid = (s0 + s1) / 2;
      RoadPoint a = RoadAt(s0), b = RoadAt(s1);
      // asphalt with its markings
      int tex = t.asphaltLines;
      double v0 = s0 / 12, v1 = s1 / 12;
      double jd = std::fabs(std::remainder(mid - L.junctionS, L.length));
      if (jd < L.crossStreetHalfWidth) {
        tex = t.asphalt;
        v0 = s0 / 10;
        v1 = s1 / 10;
      } else if (mid > zebra0 && mid < zebra1) {
        tex = t.zebra;
        v0 = 0;
        v1 = 1;
      }
      route.Quad(At(RightOf(a, -hw), 0), At(RightOf(a, hw), 0), At(RightOf(b, hw), 0),
                 At(RightOf(b, -hw), 0), {0, v0}, {1, v0}, {1, v1}, {0, v1}, tex, {0, 1, 0});
      Paved(RightOf(a, -hw), RightOf(a, hw), RightOf(b, hw), RightOf(b, -hw));
      Road(RightOf(a, -hw), RightOf(a, hw), RightOf(b, hw), RightOf(b, -hw));
      double bay0 = BayWidth(s0), bay1 = BayWidth(s1);
      if (bay0 > 0.01 || bay1 > 0.01) {
        P2 p[4] = {RightOf(a, hw), RightOf(a, hw + bay0), RightOf(b, hw + bay1), RightOf(b, hw)};
        Floor(route, p[0], p[1], p[2], p[3], 0, t.asphalt, 10);
        Paved(p[0], p[1], p[2], p[3]);
        Road(p[0], p[1], p[2], p[3]);
      }
      for (int side = 0; side < 2; ++side) {
        bool right = side == 0;
        if (InGap(gaps, mid, right)) continue;
        double sg = right ? 1 : -1;
        double e0 = hw + (right ? bay0 : 0), e1 = hw + (right ? bay1 : 0);
        P2 k0 = RightOf(a, sg * e0), k1 = RightOf(b, sg * e1);
        P2 o0 = RightOf(a, sg * (e0 + pw)), o1 = RightOf(b, sg * (e1 + pw));
        // kerb face toward the road
        Wall(route, k0, k1, RightOf(a, sg * (e0 + 1)), 0, kKerbY, t.kerb, 1.0, kKerbY);
        route.Quad(At(k0, kKerbY), At(o0, kKerbY), At(o1, kKerbY), At(k1, kKerbY), {0, s0 / pw},
                   {1, s0 / pw}, {1, s1 / pw}, {0, s1 / pw}, t.pavement, {0, 1, 0});
        Paved(k0, o0, o1, k1);
        // the pavement's outer edge and its ends at driveways and the junction: no ground
        // lies under the paving to be seen beneath it
        Wall(route, o0, o1, RightOf(a, sg * (e0 + pw - 1)), kGroundY, kKerbY, t.kerb, 1.0, kKerbY);
        double prevMid = i > 0 ? (s[i - 1] + s0) / 2 : (s.back() - L.length + s0) / 2;
        double nextMid =
            i + 2 < s.size() ? (s1 + s[i + 2]) / 2 : (s1 + s[(i + 2) % s.size()] + L.length) / 2;
        if (InGap(gaps, prevMid, right))
          Wall(route, k0, o0, RightOf(b, sg * (e0 + pw / 2)), kGroundY, kKerbY, t.kerb, 1.0,
               kKerbY);
        if (InGap(gaps, nextMid, right))
          Wall(route, k1, o1, RightOf(a, sg * (e1 + pw / 2)), kGroundY, kKerbY, t.kerb, 1.0,
               kKerbY);
      }
    }
  }

  // The crossing street of the signalled junction, both arms, with kerbs and pavements.
  void CrossStreet() {
    const TownLayout& L = Town();
    RoadPoint j = RoadAt(L.junctionS);
    double zj = j.z, hw = L.crossStreetHalfWidth, pw = L.pavement;
    double east0 = j.x + L.halfWidth, west0 = j.x - L.halfWidth;
    struct Arm {
      double x0, x1;
    } arms[2] = {{east0, east0 + 150}, {west0 - 150, west0}};
    for (const Arm& arm : arms) {
      // markings run along x: u across the street, v along it
      double a0 = arm.x0, a1 = arm.x1;
      route.Quad({a0, 0, zj + hw}, {a0, 0, zj - hw}, {a1, 0, zj - hw}, {a1, 0, zj + hw},
                 {0, a0 / 12}, {1, a0 / 12}, {1, a1 / 12}, {0, a1 / 12}, t.asphaltLines, {0, 1, 0});
      Paved({a0, zj + hw}, {a0, zj - hw}, {a1, zj - hw}, {a1, zj + hw});
      Road({a0, zj + hw}, {a0, zj - hw}, {a1, zj - hw}, {a1, zj + hw});
      for (int side = -1; side <= 1; side += 2) {
        double ze = zj + side * hw, zo = zj + side * (hw + pw);
        Wall(route, {a0, ze}, {a1, ze}, {a0, zj}, 0, kKerbY, t.kerb, 1.0, kKerbY);
        route.Quad({a0, kKerbY, ze}, {a0, kKerbY, zo}, {a1, kKerbY, zo}, {a1, kKerbY, ze},
                   {0, a0 / pw}, {1, a0 / pw}, {1, a1 / pw}, {0, a1 / pw}, t.pavement, {0, 1, 0});
        Paved({a0, ze}, {a0, zo}, {a1, zo}, {a1, ze});
        Wall(route, {a0, zo}, {a1, zo}, {a0, zj}, kGroundY, kKerbY, t.kerb, 1.0, kKerbY);
        double xn = arm.x0 > j.x ? a0 : a1;  // the corner at the junction
        Wall(route, {xn, ze}, {xn, zo}, {(a0 + a1) / 2, ze}, kGroundY, kKerbY, t.kerb, 1.0, kKerbY);
      }
      // end wall of the street: a building across it
      double xe = arm.x0 > j.x ? arm.x1 : arm.x0;
      double dir = arm.x0 > j.x ? 1 : -1;
      Building({xe + dir * 7, zj}, {-dir, 0}, 24, 12, 16, 2, true);
    }
    Footprint street{{j.x, zj}, 1, 0, 160, hw + pw + 1};
    plot.Take(street);
    // buildings along both arms
    Rng r(77);
    for (const Arm& arm : arms)
      for (int side = -1; side <= 1; side += 2) {
        double x = arm.x0 + 14;
        while (x < arm.x1 - 16) {
          double w = r.Range(12, 22), d = r.Range(10, 16);
          P2 c{x + w / 2, zj + side * (hw + pw + 3 + d / 2)};
          Building(c, {0, double(-side)}, w, d, 4 + 3 * int(r.Range(1, 5)), int(r.Range(0, 5)),
                   r.Next() < 0.5);
          x += w + r.Range(2, 8);
        }
      }
  }

  // A block of flats or a shop house; `front` is the outward normal of the street face.
  void Building(P2 c, P2 front, double width, double depth, double height, int style, bool shop,
                bool force = false) {
    Footprint f{c, front.z, -front.x, width / 2, depth / 2};
    if (!force && (!plot.Free(f) || !ClearOfRoad(f, Town().halfWidth + Town().pavement + 4)))
      return;
    plot.Take(f);
    P2 k[4];
    for (int i = 0; i < 4; ++i) k[i] = f.Corner(i);
    solids.push_back({"budynek", {k[0], k[1], k[2], k[3]}});
    for (int i = 0; i < 4; ++i) {
      P2 p0 = k[i], p1 = k[(i + 1) % 4];
      V3 n{-(p1.z - p0.z), 0, p1.x - p0.x};
      P2 mid{(p0.x + p1.x) / 2, (p0.z + p1.z) / 2};
      if (n.x * (mid.x - c.x) + n.z * (mid.z - c.z) < 0) n = n * -1.0;
      int shade = ShadeIndex(n);
      bool isFront = Dot(Normalised(n), {front.x, 0, front.z}) > 0.9;
      if (shop && isFront) {
        Wall(route, p0, p1, c, kGroundY, 4, t.shop[style][shade], 9, 4.05);
        Wall(route, p0, p1, c, 4, height, t.facade[style][shade], 9, 6);
      } else {
        Wall(route, p0, p1, c, kGroundY, height, t.facade[style][shade], 9, 6, 0.33);
      }
    }
    Floor(route, k[0], k[1], k[2], k[3], height, style % 2 ? t.roof : t.roofLight, 8);
  }

  void Tree(P2 c, double size, Rng& r, bool check = true) {
    Footprint f{c, 1, 0, size * 0.3, size * 0.3};
    if (check && (!plot.Free(f) || !ClearOfRoad(f, Town().halfWidth + 1.0))) return;
    plot.Take(f);
    SolidRound("drzewo", c, 0.3);
    double a = r.Range(0, M_PI);
    int tex = r.Next() < 0.5 ? t.tree : t.treeDark;
    double h = size * r.Range(1.0, 1.3);
    for (int k = 0; k < 2; ++k) {
      double ang = a + k * M_PI / 2;
      double dx = std::cos(ang) * size / 2, dz = std::sin(ang) * size / 2;
      route.QuadTwoSided({c.x - dx, kGroundY, c.z - dz}, {c.x + dx, kGroundY, c.z + dz},
                         {c.x + dx, h, c.z + dz}, {c.x - dx, h, c.z - dz}, 0, 0, 1, 1, tex);
    }
  }

  // Two rows of houses and trees along the whole loop, both sides.
  void Streetscape() {
    const TownLayout& L = Town();
    Rng r(2024);
    for (int side = -1; side <= 1; side += 2) {
      double s = 0;
      while (s < L.length) {
        RoadPoint p = RoadAt(s);
        double w = r.Range(12, 24), d = r.Range(10, 18);
        double off = L.halfWidth + L.pavement + 5 + d / 2 + r.Range(0, 3);
        P2 c = RightOf(RoadAt(s + w / 2), side * off);
        P2 front{side * p.fz, -side * p.fx};  // toward the road
        int floors = int(r.Range(1, 6));
        Building(c, front, w, d, 4 + 3 * floors, int(r.Range(0, FacadeStyles)), r.Next() < 0.45);
        // a second row further back, taller
        P2 c2 = RightOf(RoadAt(s + w / 2), side * (off + d / 2 + 12 + r.Range(0, 6)));
        Building(c2, front, w * r.Range(0.8, 1.2), r.Range(10, 16), 7 + 3 * int(r.Range(1, 7)),
                 int(r.Range(0, FacadeStyles)), false);
        s += w + r.Range(3, 9);
      }
      // trees on the pavement edge and the verges
      s = 5;
      while (s < L.length) {
        // keep the stop bays and shelters in the open
        bool atStop = false;
        for (const StopSite& st : L.stops)
          if (side > 0 &&
              std::fabs(std::remainder(s - st.s, L.length)) < L.bayLength / 2 + L.bayTaper)
            atStop = true;
        P2 c = RightOf(RoadAt(s), side * (L.halfWidth + L.pavement + 1.6));
        if (!atStop) Tree(c, r.Range(5.5, 7.5), r);
        s += r.Range(14, 26);
      }
    }
  }

  // Street lamps on the right-hand pavement, their arms reaching over the lane; not where a
  // stop bay, the junction, the depot or the fuel station takes the kerb. The lit lens faces
  // down; at night it stays the brightest thing of the street.
  void StreetLamps() {
    const TownLayout& L = Town();
    const double top = 7.0, reach = 2.2, spacing = 36;
    for (double s = 20; s < L.length - 10; s += spacing) {
      if (InGap(gaps, s, true)) continue;
      bool atStop = false;
      for (const StopSite& st : L.stops)
        if (std::fabs(std::remainder(s - st.s, L.length)) < L.bayLength / 2 + L.bayTaper + 4)
          atStop = true;
      if (atStop) continue;
      const RoadPoint p = RoadAt(s);
      const P2 foot = RightOf(p, L.halfWidth + 0.7);
      const P2 over = RightOf(p, L.halfWidth + 0.7 - reach);
      const double r = 0.11;
      // the post, open at both ends (its top is under the arm)
      const int post[6] = {t.metal, t.metal, -1, -1, t.metal, t.metal};
      route.Box({foot.x - r, kKerbY, foot.z - r}, {foot.x + r, top, foot.z + r}, post, 1.0);
      SolidRect("latarnia", foot.x - r, foot.z - r, foot.x + r, foot.z + r);
      // the arm and head: a slab from the post out over the lane, the lens underneath
      const double hw = 0.3;
      const P2 along{p.fx * hw, p.fz * hw};
      const P2 a0{foot.x - along.x, foot.z - along.z}, a1{foot.x + along.x, foot.z + along.z};
      const P2 b0{over.x - along.x, over.z - along.z}, b1{over.x + along.x, over.z + along.z};
      route.Quad(At(a0, top + 0.25), At(a1, top + 0.25), At(b1, top + 0.25), At(b0, top + 0.25),
                 {0, 0}, {1, 0}, {1, 1}, {0, 1}, t.metal, {0, 1, 0});
      route.Quad(At(a0, top - 0.05), At(a1, top - 0.05), At(b1, top - 0.05), At(b0, top - 0.05),
                 {0, 0}, {0, 1}, {1, 1}, {1, 0}, t.streetLamp, {0, -1, 0});
      Wall(route, a0, b0, a1, top - 0.05, top + 0.25, t.metal, 1, 1);
      Wall(route, b1, a1, a0, top - 0.05, top + 0.25, t.metal, 1, 1);
      route.QuadST(At(b0, top - 0.05), At(b1, top - 0.05), At(b1, top + 0.25), At(b0, top + 0.25),
                   0, 0, 1, 1, t.lampLens, {over.x - foot.x, 0, over.z - foot.z});
    }
  }

  // Parks and scattered trees inside the loop and outside it.
  void Parks() {
    Rng r(55);
    for (int k = 0; k < 320; ++k) {
      P2 c{r.Range(-500, 100), r.Range(-540, 150)};
      Tree(c, r.Range(5, 9), r);
    }
  }

  void Shelter(const StopSite& st, int index) {
    const TownLayout& L = Town();
    RoadPoint p = RoadAt(st.s + 3);
    double e = L.halfWidth + L.bayDepth;  // kerb line of the bay
    P2 f{p.fx, p.fz};
    auto at = [&](double along, double across) {
      return P2{p.x + f.x * along - p.fz * across, p.z + f.z * along + p.fx * across};
    };
    double a0 = -2.6, a1 = 2.6, c0 = e + 1.3, c1 = e + 3.0;
    P2 inside = at(0, (c0 + c1) / 2);
    P2 backL = at(a0, c1), backR = at(a1, c1);
    // back glass (seen from both sides), side panes, roof and its name board
    route.QuadTwoSided(At(backL, kKerbY), At(backR, kKerbY), At(backR, 2.5), At(backL, 2.5), 0, 0,
                       3, 1, t.shelterGlass);
    // the advert faces the approaching traffic; its back is plain frame
    P2 pe = at(a0, c0 + 0.4);
    route.QuadST(At(backL, kKerbY), At(pe, kKerbY), At(pe, 2.5), At(backL, 2.5), 1, 0, 0, 1,
                 t.poster, {-f.x, 0, -f.z});
    route.QuadST(At(pe, kKerbY), At(backL, kKerbY), At(backL, 2.5), At(pe, 2.5), 0, 0, 1, 1,
                 t.shelterFrame, {f.x, 0, f.z});
    route.QuadTwoSided(At(backR, kKerbY), At(at(a1, c0 + 0.4), kKerbY), At(at(a1, c0 + 0.4), 2.5),
                       At(backR, 2.5), 0, 0, 1, 1, t.shelterGlass);
    P2 rl = at(a0 - 0.2, c0 - 0.3), rr = at(a1 + 0.2, c0 - 0.3), rbl = at(a0 - 0.2, c1 + 0.1),
       rbr = at(a1 + 0.2, c1 + 0.1);
    route.Quad(At(rl, 2.62), At(rr, 2.62), At(rbr, 2.62), At(rbl, 2.62), {0, 0}, {2, 0}, {2, 1},
               {0, 1}, t.shelterRoof, {0, 1, 0});
    route.Quad(At(rl, 2.5), At(rr, 2.5), At(rbr, 2.5), At(rbl, 2.5), {0, 0}, {2, 0}, {2, 1}, {0, 1},
               t.shelterFrame, {0, -1, 0});
    Wall(route, rl, rr, inside, 2.5, 2.62, t.shelterFrame, 1, 1);
    Wall(route, rr, rbr, inside, 2.5, 2.62, t.shelterFrame, 1, 1);
    Wall(route, rbl, rl, inside, 2.5, 2.62, t.shelterFrame, 1, 1);
    P2 nb0 = at(-1.6, c0 - 0.32), nb1 = at(1.6, c0 - 0.32);
    Wall(route, nb0, nb1, inside, 2.62, 3.12, t.stopName[index], 3.2, 0.5);
    // bench
    P2 b0 = at(-1.8, c1 - 0.6), b1 = at(1.8, c1 - 0.6), b2 = at(1.8, c1 - 0.2),
       b3 = at(-1.8, c1 - 0.2);
    route.Quad(At(b0, 0.6), At(b1, 0.6), At(b2, 0.6), At(b3, 0.6), {0, 0}, {3, 0}, {3, 1}, {0, 1},
               t.shelterFrame, {0, 1, 0});
    Wall(route, b0, b1, at(0, c1), kKerbY, 0.6, t.shelterFrame, 1, 1);
    // the stop sign on its pole, near where the front door stops
    P2 pole = at(6.5, e + 0.8);
    PoleAt(pole, 0.06, kKerbY, 3.0, t.metal);
    P2 s0 = at(6.5 - 0.35, e + 0.8), s1 = at(6.5 + 0.35, e + 0.8);
    route.QuadTwoSided({s0.x, 2.45, s0.z}, {s1.x, 2.45, s1.z}, {s1.x, 3.15, s1.z},
                       {s0.x, 3.15, s0.z}, 0, 0, 1, 1, t.stopSign);
    P2 tb0 = at(6.5 - 0.22, e + 0.86), tb1 = at(6.5 + 0.22, e + 0.86);
    Wall(route, tb0, tb1, at(6.5, e + 3), 1.3, 2.2, t.timetableBoard, 0.44, 0.9);
    Footprint fp{at(0, (c0 + c1) / 2), f.x, f.z, 3, 1.2};
    plot.Take(fp);
    solids.push_back({"wiata", {rl, rr, rbr, rbl}});
  }

  void PoleAt(P2 c, double r, double y0, double y1, int tex, const char* kind = "slup") {
    int faces[6] = {tex, tex, -1, tex, tex, tex};
    route.Box({c.x - r, y0, c.z - r}, {c.x + r, y1, c.z + r}, faces, 1.0);
    SolidRect(kind, c.x - r, c.z - r, c.x + r, c.z + r);
  }

  // Signal heads at the four corners; group A faces the loop's traffic, B the crossing street.
  void Signals(Mesh lamps[3][2]) {
    SignalHead heads[kSignalHeadCount];
    SignalHeads(heads);
    for (const SignalHead& h : heads) {
      PoleAt(h.pos, 0.07, kKerbY, 3.6, t.metal);
      P2 right{h.facing.z, -h.facing.x};  // viewer's right when looking at the head
      P2 c{h.pos.x + h.facing.x * 0.2, h.pos.z + h.facing.z * 0.2};
      double hwid = 0.2, d = 0.13, y0 = 2.5, y1 = 3.55;
      P2 fl{c.x + h.facing.x * d - right.x * hwid, c.z + h.facing.z * d - right.z * hwid};
      P2 fr{c.x + h.facing.x * d + right.x * hwid, c.z + h.facing.z * d + right.z * hwid};
      P2 bl{c.x - h.facing.x * d - right.x * hwid, c.z - h.facing.z * d - right.z * hwid};
      P2 br{c.x - h.facing.x * d + right.x * hwid, c.z - h.facing.z * d + right.z * hwid};
      Wall(route, fl, fr, c, y0, y1, t.signalHead, 0.4, 1.05);
      Wall(route, fr, br, c, y0, y1, t.metal, 0.4, 1.05);
      Wall(route, br, bl, c, y0, y1, t.metal, 0.4, 1.05);
      Wall(route, bl, fl, c, y0, y1, t.metal, 0.4, 1.05);
      Floor(route, fl, fr, br, bl, y1, t.metal, 1);
      // lit lamps: red (top), yellow, green, just in front of the lenses
      const int lit[3] = {t.lampRed, t.lampYellow, t.lampGreen};
      for (int k = 0; k < 3; ++k) {
        double cy = y1 - 0.175 - k * 0.35;
        P2 q{c.x + h.facing.x * (d + 0.03), c.z + h.facing.z * (d + 0.03)};
        auto quad = [&](double r, int tex, double push) {
          P2 q0{q.x + h.facing.x * push - right.x * r, q.z + h.facing.z * push - right.z * r};
          P2 q1{q.x + h.facing.x * push + right.x * r, q.z + h.facing.z * push + right.z * r};
          lamps[k][h.group].QuadST({q0.x, cy - r, q0.z}, {q1.x, cy - r, q1.z}, {q1.x, cy + r, q1.z},
                                   {q0.x, cy + r, q0.z}, 0, 0, 1, 1, tex,
                                   {h.facing.x, 0, h.facing.z});
        };
        quad(0.19, lit[k], 0);
      }
    }
  }

  void Depot() {
    const TownLayout& L = Town();
    RoadPoint d = RoadAt(L.depotS);
    double edge = d.x + L.halfWidth;  // the east road runs straight south here
    double zc = d.z;
    double x0 = edge + L.pavement, x1 = edge + 92, z0 = zc - 52, z1 = zc + 42;
    Floor(route, {x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}, 0, t.depotFloor, 12);
    Floor(route, {edge, zc - 25}, {x0, zc - 25}, {x0, zc + 25}, {edge, zc + 25}, 0, t.depotFloor,
          12);
    Paved({x0, z0}, {x1, z0}, {x1, z1}, {x0, z1});
    Paved({edge, zc - 25}, {x0, zc - 25}, {x0, zc + 25}, {edge, zc + 25});
    RoadRect(edge, zc - 25, x0, zc + 25);
    // start and final stands
    // start and final stands, long enough for the whole bus either way round
    for (P2 p : {L.start, L.finalPosition})
      route.QuadST({p.x - 7.5, 0.03, p.z + 2.2}, {p.x + 7.5, 0.03, p.z + 2.2},
                   {p.x + 7.5, 0.03, p.z - 2.2}, {p.x - 7.5, 0.03, p.z - 2.2}, 0, 0, 1, 1,
                   t.parkingMark, {0, 1, 0});
    // hall with open gates toward the yard
    double hx0 = edge + 60, hx1 = x1 - 2, hz0 = z0 + 3, hz1 = z1 - 3;
    P2 hc{(hx0 + hx1) / 2, (hz0 + hz1) / 2};
    // the yard round the hall is free to drive on, the hall is not
    RoadRect(x0, z0, hx0, z1);
    RoadRect(hx0, z0, x1, hz0);
    RoadRect(hx0, hz1, x1, z1);
    RoadRect(hx1, hz0, x1, hz1);
    SolidRect("budynek", hx0, hz0, hx1, hz1);
    Wall(route, {hx0, hz0}, {hx0, hz1}, hc, 0, 9, t.depotGate, 9.4, 9);
    Wall(route, {hx1, hz0}, {hx1, hz1}, hc, 0, 9, t.depotFacade[ShadeIndex({1, 0, 0})], 12, 9);
    Wall(route, {hx0, hz0}, {hx1, hz0}, hc, 0, 9, t.depotFacade[ShadeIndex({0, 0, -1})], 12, 9);
    Wall(route, {hx0, hz1}, {hx1, hz1}, hc, 0, 9, t.depotFacade[ShadeIndex({0, 0, 1})], 12, 9);
    Floor(route, {hx0, hz0}, {hx1, hz0}, {hx1, hz1}, {hx0, hz1}, 9, t.roofLight, 10);
    Wall(route, {hx0 - 0.05, hc.z - 14}, {hx0 - 0.05, hc.z + 14}, hc, 9.2, 11.0, t.depotSign, 28,
         1.8);
    plot.Take({hc, 0, 1, (hz1 - hz0) / 2, (hx1 - hx0) / 2});
    plot.Take({{(x0 + x1) / 2, (z0 + z1) / 2}, 0, 1, (z1 - z0) / 2 + 2, (x1 - x0) / 2 + 2});
    // a hedge round the yard
    int hedgeFaces[6] = {t.hedge, t.hedge, -1, t.hedge, t.hedge, t.hedge};
    route.Box({x0, kGroundY, z1}, {x1, 1.4, z1 + 0.8}, hedgeFaces, 2);
    route.Box({x0, kGroundY, z0 - 0.8}, {x1, 1.4, z0}, hedgeFaces, 2);
    SolidRect("zywoplot", x0, z1, x1, z1 + 0.8);
    SolidRect("zywoplot", x0, z0 - 0.8, x1, z0);
  }

  void FuelStation() {
    const TownLayout& L = Town();
    RoadPoint f = RoadAt(L.fuelS);
    double edge = f.x + L.halfWidth, zc = f.z;
    double x0 = edge, x1 = edge + 32, z0 = zc - 24, z1 = zc + 24;
    Floor(route, {x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}, 0, t.concrete, 6);
    Paved({x0, z0}, {x1, z0}, {x1, z1}, {x0, z1});
    // the forecourt round the shop is free to drive on; pumps and posts stand on it
    const double shopX0 = edge + 22, shopX1 = edge + 31;
    RoadRect(x0, z0, shopX0, z1);
    RoadRect(shopX0, z0, x1, zc - 10);
    RoadRect(shopX0, zc + 10, x1, z1);
    RoadRect(shopX1, zc - 10, x1, zc + 10);
    SolidRect("budynek", shopX0, zc - 10, shopX1, zc + 10);
    // canopy on four posts over two pump islands
    double cx0 = edge + 4, cx1 = edge + 17, cz0 = zc - 11, cz1 = zc + 11, cy = 5.2;
    P2 cc{(cx0 + cx1) / 2, zc};
    Floor(route, {cx0, cz0}, {cx1, cz0}, {cx1, cz1}, {cx0, cz1}, cy + 0.8, t.roofLight, 6);
    route.Quad({cx0, cy, cz0}, {cx1, cy, cz0}, {cx1, cy, cz1}, {cx0, cy, cz1}, {0, 0}, {3, 0},
               {3, 5}, {0, 5}, t.canopy, {0, -1, 0});
    Wall(route, {cx0, cz0}, {cx0, cz1}, cc, cy, cy + 0.8, t.canopyEdge, 11, 0.8);
    Wall(route, {cx1, cz0}, {cx1, cz1}, cc, cy, cy + 0.8, t.canopyEdge, 11, 0.8);
    Wall(route, {cx0, cz0}, {cx1, cz0}, cc, cy, cy + 0.8, t.canopyEdge, 13, 0.8);
    Wall(route, {cx0, cz1}, {cx1, cz1}, cc, cy, cy + 0.8, t.canopyEdge, 13, 0.8);
    for (double px : {cx0 + 1, cx1 - 1})
      for (double pz : {cz0 + 1, cz1 - 1}) PoleAt({px, pz}, 0.18, 0, cy, t.metal, "filar");
    for (double pz : {zc - 5.0, zc + 5.0}) {
      int island[6] = {t.concrete, t.concrete, -1, t.concrete, t.concrete, t.concrete};
      route.Box({edge + 9.6, 0, pz - 2.2}, {edge + 11, 0.2, pz + 2.2}, island, 1);
      SolidRect("dystrybutor", edge + 9.6, pz - 2.2, edge + 11, pz + 2.2);
      int pump[6] = {t.pump, t.pump, -1, t.metal, t.metal, t.metal};
      route.Box({edge + 9.9, 0.2, pz - 0.5}, {edge + 10.7, 2.0, pz + 0.5}, pump, 0);
    }
    // shop and price pylon
    double sx0 = edge + 22, sx1 = edge + 31;
    P2 sc{(sx0 + sx1) / 2, zc};
    Wall(route, {sx0, zc - 10}, {sx0, zc + 10}, sc, 0, 4, t.shopFront, 10, 4);
    Wall(route, {sx1, zc - 10}, {sx1, zc + 10}, sc, 0, 4, t.wallPlain[ShadeIndex({1, 0, 0})], 4, 4);
    Wall(route, {sx0, zc - 10}, {sx1, zc - 10}, sc, 0, 4, t.wallPlain[ShadeIndex({0, 0, -1})], 4,
         4);
    Wall(route, {sx0, zc + 10}, {sx1, zc + 10}, sc, 0, 4, t.wallPlain[ShadeIndex({0, 0, 1})], 4, 4);
    Floor(route, {sx0, zc - 10}, {sx1, zc - 10}, {sx1, zc + 10}, {sx0, zc + 10}, 4, t.roof, 6);
    P2 py{edge + 2.5, zc + 21};
    PoleAt(py, 0.15, 0, 3, t.metal);
    int sign[6] = {t.fuelSign, t.fuelSign, -1, t.metal, t.fuelSign, t.fuelSign};
    route.Box({py.x - 0.2, 3, py.z - 1}, {py.x + 0.2, 7, py.z + 1}, sign, 0);
    plot.Take({{(x0 + x1) / 2, zc}, 0, 1, 26, 18});
  }
};

}  // namespace

Mesh SkyDome(const RouteTextures& t) {
  Mesh m;
  const int seg = 24;
  // The clouds lie on a flat vault mapped from above, so they keep their shapes and flatten
  // toward the horizon as real ones do; the sky's own colour is painted into the same
  // picture, so every pixel of sky is drawn once.
  const double crings[] = {kVaultRimRing, 14, 26, 42, 62, 90};
  const int nc = sizeof crings / sizeof crings[0];
  auto cpt = [&](int i, double e) {
    double a = 2 * M_PI * i / seg, er = e * M_PI / 180;
    return V3{kVaultRadius * std::cos(er) * std::cos(a), kVaultHeight * std::sin(er) + kVaultBase,
              kVaultRadius * std::cos(er) * std::sin(a)};
  };
  auto cuv = [&](V3 p) {
    return UV{p.x / (2 * kVaultRadius) + 0.5, p.z / (2 * kVaultRadius) + 0.5};
  };
  for (int r = 0; r + 1 < nc; ++r)
    for (int i = 0; i < seg; ++i) {
      V3 a = cpt(i, crings[r]), b = cpt(i + 1, crings[r]), c = cpt(i + 1, crings[r + 1]),
         d = cpt(i, crings[r + 1]);
      V3 inward = (a + c) * -0.5;
      if (r + 2 == nc)
        m.Triangle(a, b, c, cuv(a), cuv(b), cuv(c), t.vault, inward);
      else
        m.Quad(a, b, c, d, cuv(a), cuv(b), cuv(c), cuv(d), t.vault, inward);
    }
  // Below the vault's rim a band of the dome, coloured by elevation, down into the haze. It
  // stops just under the horizon: the ground reaches further than the view, so from any eye
  // in the town everything lower is ground, and sky drawn there would only be painted over
  // (the sky goes first, every pixel of it is textured).
  const double R = 390;
  auto pt = [&](int i, double e) {
    double a = 2 * M_PI * i / seg, er = e * M_PI / 180;
    return V3{R * std::cos(er) * std::cos(a), R * std::sin(er), R * std::cos(er) * std::sin(a)};
  };
  auto tv = [&](double e) { return (e + 12) / 102.0; };
  V3 rim0 = cpt(0, kVaultRimRing);
  const double rimElevation = std::atan2(rim0.y, std::hypot(rim0.x, rim0.z)) * 180 / M_PI;
  const double rings[] = {-1.5, rimElevation};
  const int nr = sizeof rings / sizeof rings[0];
  for (int r = 0; r + 1 < nr; ++r)
    for (int i = 0; i < seg; ++i) {
      V3 a = pt(i, rings[r]), b = pt(i + 1, rings[r]);
      V3 c = r + 2 == nr ? cpt(i + 1, kVaultRimRing) : pt(i + 1, rings[r + 1]);
      V3 d = r + 2 == nr ? cpt(i, kVaultRimRing) : pt(i, rings[r + 1]);
      double u0 = double(i) / seg, u1 = double(i + 1) / seg;
      V3 inward = (a + c) * -0.5;
      m.Quad(a, b, c, d, {u0, tv(rings[r])}, {u1, tv(rings[r])}, {u1, tv(rings[r + 1])},
             {u0, tv(rings[r + 1])}, t.sky, inward);
    }
  return m;
}

namespace {

// No camera ever looks from higher than this (the roof view; the world's ground is flat).
const double kHighestEye = 4.0;

// Roofs and other tops above every eye face away from all of them: culled in every view,
// they would only cost their vertices three times a tick.
void DropUnseenTops(Mesh& m) {
  m.tris.erase(std::remove_if(m.tris.begin(), m.tris.end(),
                              [](const Tri& t) {
                                V3 n = Normalised(Cross(t.p[1] - t.p[0], t.p[2] - t.p[0]));
                                double low = std::min({t.p[0].y, t.p[1].y, t.p[2].y});
                                return n.y > 0.999 && low > kHighestEye + 0.5;
                              }),
               m.tris.end());
}

// Draw order of the route's triangles. Walls, roofs and props come first, so the ground and
// the sky behind them fail the depth test before they are textured; among them what stands
// along the road goes before the rows further back, which it mostly hides. The flat layers
// follow in the order they lie on each other (road, pavement, painted marks; the ground only
// meets them at their edges). Cut-out pictures go last, so in the blending mode nothing
// behind them is hidden by their clear parts. Within a group the triangles run by texture:
// one bind and one primitive per run.
void OrderForDrawing(Mesh& m, const RouteTextures& t, const TexList& list) {
  std::vector<int> group(list.names.size(), 0);
  for (int k : {t.grass, t.grassDark}) group[k] = 2;
  for (int k : {t.asphaltLines, t.asphalt, t.zebra, t.depotFloor, t.concrete}) group[k] = 3;
  for (int k : {t.pavement, t.kerb}) group[k] = 4;
  for (int k : {t.parkingMark, t.depotSign, t.timetableBoard, t.signalHead, t.canopyEdge})
    group[k] = 5;
  for (int k : t.stopName)
    if (k > 0) group[k] = 5;
  for (std::size_t k = 0; k < group.size(); ++k)
    if (list.cutOut[k]) group[k] = 6;
  const double frontRow = Town().halfWidth + Town().pavement + 30;
  std::vector<std::pair<int, int>> key(m.tris.size());  // (group, texture)
  for (std::size_t i = 0; i < m.tris.size(); ++i) {
    const Tri& tr = m.tris[i];
    int g = group[tr.tex];
    if (g == 0) {
      double lat = 0;
      NearestS((tr.p[0].x + tr.p[1].x + tr.p[2].x) / 3, (tr.p[0].z + tr.p[1].z + tr.p[2].z) / 3,
               &lat);
      if (std::fabs(lat) > frontRow) g = 1;
    }
    key[i] = {g, tr.tex};
  }
  std::vector<std::size_t> order(m.tris.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // pieces of one layer only abut, so their order within it is free
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return key[a] < key[b]; });
  std::vector<Tri> sorted;
  sorted.reserve(order.size());
  for (std::size_t i : order) sorted.push_back(m.tris[i]);
  m.tris.swap(sorted);
}

}  // namespace
}  // namespace wg

bool GenerateWorld(const std::string& root) {
  using namespace wg;
  const TownLayout& L = Town();
  TexList list;
  list.root = root;
  list.folder = "Dane/Trasy/Test";
  World w;
  w.t = MakeRouteTextures(list);
  // one name board picture per stop
  for (std::size_t i = 0; i < L.stops.size() && i < 10; ++i)
    w.t.stopName[i] = list.Add("przystanek" + std::to_string(i), StopNameBoard(L.stops[i].name));
  double pw = L.pavement;
  w.gaps.push_back({L.junctionS - L.crossStreetHalfWidth - pw,
                    L.junctionS + L.crossStreetHalfWidth + pw, true, true});
  w.gaps.push_back({L.depotS - 25, L.depotS + 25, true, false});
  w.gaps.push_back({L.fuelS - 24, L.fuelS + 24, true, false});
  w.zebra0 = L.junctionS - L.crossStreetHalfWidth - pw - 4.5;
  w.zebra1 = L.junctionS - L.crossStreetHalfWidth - pw - 0.5;

  std::string parts;
  int counted = 0;
  auto part = [&](const char* name) {
    parts += std::string(" ") + name + " " + std::to_string(w.route.Count() - counted);
    counted = w.route.Count();
  };
  w.Roads();
  part("roads");
  w.Depot();
  w.FuelStation();
  part("depot+fuel");
  for (std::size_t i = 0; i < L.stops.size(); ++i) w.Shelter(L.stops[i], int(i));
  part("stops");
  Mesh lamps[3][2];
  w.Signals(lamps);
  part("signals");
  w.CrossStreet();
  part("cross");
  // after every paved surface, which it leaves out
  w.Ground();
  part("ground");
  w.Streetscape();
  part("streets");
  w.StreetLamps();
  part("lamps");
  w.Parks();
  part("parks");

  DropUnseenTops(w.route);
  OrderForDrawing(w.route, w.t, list);
  bool ok = list.Write();
  const std::string dir = root + "/Dane/Trasy/Test/";
  ok = WriteTrevik(dir + "Plansza.trevik", w.route) && ok;
  ok = WriteTrevik(dir + "Niebo.trevik", SkyDome(w.t)) && ok;
  ok = WriteTrevik(dir + "CzerwonyA.trevik", lamps[0][0]) && ok;
  ok = WriteTrevik(dir + "ZoltyA.trevik", lamps[1][0]) && ok;
  ok = WriteTrevik(dir + "ZielonyA.trevik", lamps[2][0]) && ok;
  ok = WriteTrevik(dir + "CzerwonyB.trevik", lamps[0][1]) && ok;
  ok = WriteTrevik(dir + "ZoltyB.trevik", lamps[1][1]) && ok;
  ok = WriteTrevik(dir + "ZielonyB.trevik", lamps[2][1]) && ok;
  ok = WriteTextFile(dir + "Kolizje.txt", CollisionFileText(w.solids, w.roads)) && ok;
  std::fprintf(stderr, "datagen: %zu solid outlines, %zu pieces of road surface\n", w.solids.size(),
               w.roads.size());
  std::fprintf(stderr,
               "datagen: route %d triangles (%s; %d tops above every eye left out), %zu textures\n",
               w.route.Count(), parts.c_str() + 1, counted - w.route.Count(), list.names.size());
  return ok;
}
