/*
 * Builds ground-plan pieces for the generated town: textured walls and floor quads added to a
 * Mesh, and ground that fills a rectangle around convex paving patches. It also tests oriented
 * rectangles for overlap and writes the collision file text. FloorAround does most of the work. It
 * slices the rectangle into z bands and finds the gaps between paving spans in each band. Gaps
 * bounded by the same two edges in consecutive bands are joined, and each joined gap becomes one
 * Floor quad widened by the overlap. Plot::Free tests a footprint against every one taken so far
 * through Overlaps, which projects the corners from Footprint::Corner.
 */
#include "tools/datagen/world_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wg {

const V3 kSun = Normalised({1.0, 0.0, -0.35});

int ShadeIndex(V3 n) {
  // Only the horizontal part of n counts. A dot above 0.6 is sunlit, down to -0.6 half-lit, and
  // lower is shaded. For example, a wall facing +x gives about 0.94 against kSun, so index 0.
  double d = Dot(Normalised({n.x, 0, n.z}), kSun);
  return d > 0.6 ? 0 : d > -0.6 ? 1 : 2;
}

void Wall(Mesh& m, P2 p0, P2 p1, P2 inside, double y0, double y1, int tex, double uTile,
          double vTile, double v0) {
  double rx = p1.x - p0.x, rz = p1.z - p0.z;
  // n is the edge direction turned a quarter turn. If it points back toward inside, the ends swap
  // and n flips, so n faces outward and p0 to p1 runs left to right seen from outside.
  V3 n{-rz, 0, rx};
  P2 mid{(p0.x + p1.x) / 2, (p0.z + p1.z) / 2};
  if (n.x * (mid.x - inside.x) + n.z * (mid.z - inside.z) < 0) {
    std::swap(p0, p1);
    n = n * -1.0;
  }
  double len = std::hypot(rx, rz);
  // A 12-unit wall with uTile 4 gives u1 = 3, so the texture repeats three times along it; v
  // climbs from v0 by height over vTile.
  double u1 = len / uTile, v1 = v0 + (y1 - y0) / vTile;
  m.QuadST({p0.x, y0, p0.z}, {p1.x, y0, p1.z}, {p1.x, y1, p1.z}, {p0.x, y1, p0.z}, 0, v0, u1, v1,
           tex, n);
}

void Floor(Mesh& m, P2 a, P2 b, P2 c, P2 d, double y, int tex, double tile) {
  // z is negated, so v grows toward -z.
  auto uv = [&](P2 p) { return UV{p.x / tile, -p.z / tile}; };
  m.Quad({a.x, y, a.z}, {b.x, y, b.z}, {c.x, y, c.z}, {d.x, y, d.z}, uv(a), uv(b), uv(c), uv(d),
         tex, {0, 1, 0});
}

void FloorAround(Mesh& m, P2 lo, P2 hi, const std::vector<Patch>& patches, double y, int tex,
                 double tile, double overlap) {
  struct Edge {
    P2 a, b;
    double XAt(double z) const { return a.x + (b.x - a.x) * (z - a.z) / (b.z - a.z); }
  };
  std::vector<std::vector<Edge>> shapes;
  for (const Patch& q : patches) {
    double x0 = 1e18, x1 = -1e18, z0 = 1e18, z1 = -1e18;
    for (const P2& p : q.p) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      z0 = std::min(z0, p.z);
      z1 = std::max(z1, p.z);
    }
    // Patches whose bounding box lies outside the rectangle, or only touches its edge, are left
    // out.
    if (x1 <= lo.x || x0 >= hi.x || z1 <= lo.z || z0 >= hi.z) continue;
    std::vector<Edge> e;
    // Edges with equal z at both ends are dropped: they never cross a band's middle, and XAt would
    // divide by zero on them.
    for (int k = 0; k < 4; ++k)
      if (q.p[k].z != q.p[(k + 1) % 4].z) e.push_back({q.p[k], q.p[(k + 1) % 4]});
    if (!e.empty()) shapes.push_back(e);
  }
  if (shapes.empty()) {
    Floor(m, lo, {hi.x, lo.z}, hi, {lo.x, hi.z}, y, tex, tile);
    return;
  }
  // Cut the rectangle into bands across z at every corner, every crossing of two edges and
  // every crossing of an edge with the rectangle's sides: inside a band each edge is one
  // straight boundary and the order of the boundaries does not change.
  std::vector<double> cuts{lo.z, hi.z};
  std::vector<Edge> all;
  for (const auto& s : shapes) all.insert(all.end(), s.begin(), s.end());
  auto addCut = [&](double z) {
    if (z > lo.z && z < hi.z) cuts.push_back(z);
  };
  for (const Edge& e : all) {
    addCut(e.a.z);
    addCut(e.b.z);
    for (double x : {lo.x, hi.x}) {
      // t is where the edge meets the side x. A vertical edge fails the test, so its division
      // result is not used.
      double t = (x - e.a.x) / (e.b.x - e.a.x);
      if (e.b.x != e.a.x && t > 0 && t < 1) addCut(e.a.z + (e.b.z - e.a.z) * t);
    }
  }
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      const Edge &e = all[i], &f = all[j];
      double rx = e.b.x - e.a.x, rz = e.b.z - e.a.z, sx = f.b.x - f.a.x, sz = f.b.z - f.a.z;
      // den is the cross product of the two directions; near zero means parallel edges, which add
      // no crossing. The strict limits on t and u leave shared corners to the corner cuts.
      double den = rx * sz - rz * sx;
      if (std::fabs(den) < 1e-12) continue;
      double qx = f.a.x - e.a.x, qz = f.a.z - e.a.z;
      double t = (qx * sz - qz * sx) / den, u = (qx * rz - qz * rx) / den;
      if (t > 0 && t < 1 && u > 0 && u < 1) addCut(e.a.z + rz * t);
    }
  std::sort(cuts.begin(), cuts.end());
  // One piece of ground between two boundaries (null: the rectangle's side), kept open over
  // the bands for as long as the same two boundaries hold it.
  struct Piece {
    const Edge* l;
    const Edge* r;
    double z0, z1;
  };
  auto emit = [&](const Piece& p) {
    // A steep boundary would swing far sideways over a long reach in z: reach less.
    double dz = overlap;
    for (const Edge* e : {p.l, p.r})
      if (e) {
        double slope = std::fabs((e->b.x - e->a.x) / (e->b.z - e->a.z));
        dz = std::min(dz, std::max(overlap * 0.2, overlap / std::max(slope, 1e-9)));
      }
    const double za = p.z0 - dz, zb = p.z1 + dz;
    auto xAt = [&](const Edge* e, double z, double side, double grow) {
      // A null boundary becomes the rectangle's side pushed out by overlap, and every x is kept
      // within the rectangle widened by overlap.
      return std::clamp(e ? e->XAt(z) + grow : side, lo.x - overlap, hi.x + overlap);
    };
    double la = xAt(p.l, za, lo.x - overlap, -overlap), lb = xAt(p.l, zb, lo.x - overlap, -overlap);
    double ra = xAt(p.r, za, hi.x + overlap, overlap), rb = xAt(p.r, zb, hi.x + overlap, overlap);
    // The max keeps each right corner from crossing left of the left one, so the quad never folds
    // over.
    Floor(m, {la, za}, {std::max(ra, la), za}, {std::max(rb, lb), zb}, {lb, zb}, y, tex, tile);
  };
  struct Span {
    const Edge* l;
    const Edge* r;
    double xl, xr;
  };
  std::vector<Span> spans;
  std::vector<Piece> open, next;
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    double za = cuts[k], zb = cuts[k + 1];
    if (zb - za < 1e-6) continue;
    double zm = (za + zb) / 2;
    spans.clear();
    for (const auto& s : shapes) {
      Span sp{nullptr, nullptr, 1e18, -1e18};
      for (const Edge& e : s) {
        // Only edges that strictly straddle the band's middle count. Because a patch is convex,
        // its span runs from its leftmost to its rightmost crossing.
        if ((e.a.z - zm) * (e.b.z - zm) >= 0) continue;
        double x = e.XAt(zm);
        if (x < sp.xl) {
          sp.xl = x;
          sp.l = &e;
        }
        if (x > sp.xr) {
          sp.xr = x;
          sp.r = &e;
        }
      }
      if (sp.l && sp.xr > sp.xl) spans.push_back(sp);
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.xl < b.xl; });
    // the ground between the merged paving spans, from the rectangle's left side to its right
    next.clear();
    const Edge* leftEdge = nullptr;
    double leftX = lo.x;
    std::size_t i = 0;
    while (true) {
      const Edge* rightEdge = nullptr;
      const Edge* nextLeft = nullptr;
      // Once no spans remain, the gap runs to hi.x with no right edge.
      double rightX = hi.x, reach = hi.x;
      const bool more = i < spans.size();
      if (more) {
        rightEdge = spans[i].l;
        rightX = spans[i].xl;
        reach = spans[i].xr;
        nextLeft = spans[i].r;
        // reach is the furthest right end of the merged run, and nextLeft is the edge there, which
        // bounds the next gap on its left.
        for (++i; i < spans.size() && spans[i].xl <= reach + 1e-6; ++i)  // touching spans merge
          if (spans[i].xr > reach) {
            reach = spans[i].xr;
            nextLeft = spans[i].r;
          }
      }
      // A gap that is empty or under 1e-6 wide after clipping makes no piece.
      if (std::min(rightX, hi.x) > std::max(leftX, lo.x) + 1e-6) {
        Piece p{leftEdge, rightEdge, za, zb};
        for (Piece& o : open)
          if (o.l == p.l && o.r == p.r && o.z1 == za) {
            p.z0 = o.z0;
            o.z1 = -1e18;  // carried on
          }
        next.push_back(p);
      }
      if (!more || reach >= hi.x) break;
      leftEdge = nextLeft;
      leftX = reach;
    }
    for (const Piece& o : open)
      if (o.z1 > -1e17) emit(o);
    open.swap(next);
  }
  // Pieces still open after the last band are emitted here.
  for (const Piece& o : open) emit(o);
}

P2 Footprint::Corner(int k) const {
  // k = 0..3 walks the corners in order: (-hl,-hw), (hl,-hw), (hl,hw), (-hl,hw).
  double sl = (k == 0 || k == 3) ? -hl : hl;
  double sw = (k < 2) ? -hw : hw;
  // across axis is (-az, ax)
  return {c.x + ax * sl - az * sw, c.z + az * sl + ax * sw};
}

bool Overlaps(const Footprint& a, const Footprint& b) {
  const Footprint* f[2] = {&a, &b};
  // Separating axis test on the long and across axes of both rectangles. Projections that are
  // disjoint or only touch on any one axis mean no overlap.
  for (int i = 0; i < 2; ++i)
    for (int axis = 0; axis < 2; ++axis) {
      double nx = axis == 0 ? f[i]->ax : -f[i]->az;
      double nz = axis == 0 ? f[i]->az : f[i]->ax;
      double lo[2] = {1e18, 1e18}, hi[2] = {-1e18, -1e18};
      for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 4; ++k) {
          P2 p = f[j]->Corner(k);
          double d = p.x * nx + p.z * nz;
          lo[j] = std::min(lo[j], d);
          hi[j] = std::max(hi[j], d);
        }
      if (hi[0] <= lo[1] || hi[1] <= lo[0]) return false;
    }
  return true;
}

bool Plot::Free(const Footprint& f) const {
  for (const Footprint& u : used)
    if (Overlaps(u, f)) return false;
  return true;
}

std::string CollisionFileText(const std::vector<Outline>& solids,
                              const std::vector<Outline>& roads) {
  std::string text =
      "# Trevik: what stands in a bus's way, and the road surface (docs/world/collisions.md)\n"
      "# kind n x1 z1 ... xn zn: a convex outline in world x and world z; jezdnia is road\n";
  char buf[48];
  for (const std::vector<Outline>* list : {&solids, &roads})
    for (const Outline& o : *list) {
      text += o.kind;
      // Each line is the kind, the point count, then x z pairs to two decimals; all solids come
      // before all roads.
      std::snprintf(buf, sizeof buf, " %zu", o.p.size());
      text += buf;
      for (const P2& q : o.p) {
        std::snprintf(buf, sizeof buf, " %.2f %.2f", q.x, q.z);
        text += buf;
      }
      text += "\n";
    }
  return text;
}

}  // namespace wg
