#include "game/sim/collision_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegrees = 0.017453292519943295;

// Projection of n points on the axis (ax, az).
void Project(const double* xs, const double* zs, int n, double ax, double az, double* lo,
             double* hi) {
  *lo = *hi = xs[0] * ax + zs[0] * az;
  for (int i = 1; i < n; ++i) {
    const double d = xs[i] * ax + zs[i] * az;
    if (d < *lo) *lo = d;
    if (d > *hi) *hi = d;
  }
}

// Separating axes of two convex point sets: the normals of the first `aEdges` edges of a and
// of `bEdges` of b (a rectangle's last two edges lie parallel to its first two: they give the
// same axes). False when one parts them; otherwise the least overlap and its axis, pointing
// from b toward a.
bool Separate(const double* ax, const double* az, int an, int aEdges, const double* bx,
              const double* bz, int bn, int bEdges, ContactInfo* out, double slop) {
  double best = 1e300, bnx = 0, bnz = 0;
  for (int shape = 0; shape < 2; ++shape) {
    const double* xs = shape == 0 ? ax : bx;
    const double* zs = shape == 0 ? az : bz;
    const int n = shape == 0 ? an : bn;
    const int edges = shape == 0 ? aEdges : bEdges;
    for (int i = 0; i < edges; ++i) {
      const int j = (i + 1) % n;
      double nx = -(zs[j] - zs[i]), nz = xs[j] - xs[i];
      const double len = std::sqrt(nx * nx + nz * nz);
      if (len < 1e-12) continue;
      nx /= len;
      nz /= len;
      double alo, ahi, blo, bhi;
      Project(ax, az, an, nx, nz, &alo, &ahi);
      Project(bx, bz, bn, nx, nz, &blo, &bhi);
      const double overlap = std::fmin(ahi - blo, bhi - alo);
      if (overlap <= slop) return false;
      if (overlap < best) {
        best = overlap;
        // toward a: a's middle lies further along the axis than b's, or flip it
        const double sign = (alo + ahi) >= (blo + bhi) ? 1.0 : -1.0;
        bnx = nx * sign;
        bnz = nz * sign;
      }
    }
  }
  if (out) {
    out->depth = best;
    out->nx = bnx;
    out->nz = bnz;
  }
  return true;
}

// The extent of the points on the axis. The smaller and larger of two values, whichever
// way the ties fall, are the values the separating test compares: the same answer.
inline void Extent4(const double* xs, const double* zs, double nx, double nz, double* lo,
                    double* hi) {
  const double d0 = xs[0] * nx + zs[0] * nz, d1 = xs[1] * nx + zs[1] * nz;
  const double d2 = xs[2] * nx + zs[2] * nz, d3 = xs[3] * nx + zs[3] * nz;
  *lo = std::min(std::min(d0, d1), std::min(d2, d3));
  *hi = std::max(std::max(d0, d1), std::max(d2, d3));
}

inline void Extent(const double* xs, const double* zs, int n, double nx, double nz, double* lo,
                   double* hi) {
  double l = xs[0] * nx + zs[0] * nz, h = l;
  for (int i = 1; i < n; ++i) {
    const double d = xs[i] * nx + zs[i] * nz;
    l = std::min(l, d);
    h = std::max(h, d);
  }
  *lo = l;
  *hi = h;
}

// The edge's unit normal, as Separate works it out; false for a degenerate edge.
inline bool EdgeNormal(const double* xs, const double* zs, int n, int i, double* nx, double* nz) {
  const int j = i + 1 == n ? 0 : i + 1;
  double x = -(zs[j] - zs[i]), z = xs[j] - xs[i];
  const double len = std::sqrt(x * x + z * z);
  if (len < 1e-12) return false;
  *nx = x / len;
  *nz = z / len;
  return true;
}

}  // namespace

void PrepareRect(const BodyRect& r, PreparedRect* out) {
  RectCorners(r, out->xs, out->zs);
  out->minX = out->maxX = out->xs[0];
  out->minZ = out->maxZ = out->zs[0];
  for (int i = 1; i < 4; ++i) {
    if (out->xs[i] < out->minX) out->minX = out->xs[i];
    if (out->xs[i] > out->maxX) out->maxX = out->xs[i];
    if (out->zs[i] < out->minZ) out->minZ = out->zs[i];
    if (out->zs[i] > out->maxZ) out->maxZ = out->zs[i];
  }
  out->axesReady = 0;
}

bool PrepareOutline(const float* xs, const float* zs, int n, PreparedOutline* out) {
  if (n < 3 || n > PreparedOutlinePoints) return false;
  out->n = n;
  for (int i = 0; i < n; ++i) {
    out->xs[i] = xs[i];
    out->zs[i] = zs[i];
  }
  for (int i = 0; i < n; ++i) {
    out->edge[i] = EdgeNormal(out->xs, out->zs, n, i, &out->nx[i], &out->nz[i]);
    // An edge whose normal is exactly the opposite of an earlier edge's gives exactly the same
    // overlap, after it: it can neither part the shapes nor give the contact first.
    for (int j = 0; j < i && out->edge[i]; ++j)
      if (out->edge[j] && out->nx[j] == -out->nx[i] && out->nz[j] == -out->nz[i])
        out->edge[i] = false;
    if (out->edge[i]) Extent(out->xs, out->zs, n, out->nx[i], out->nz[i], &out->lo[i], &out->hi[i]);
  }
  return true;
}

namespace {

constexpr int kRectAxes = 2;  // a rectangle's axes: the normals of its first two edges

// The rectangle's axis k (its edge k), worked out at its first use.
inline bool RectAxis(PreparedRect* r, int k) {
  if (!(r->axesReady & (1 << k))) {
    r->edge[k] = EdgeNormal(r->xs, r->zs, 4, k, &r->nx[k], &r->nz[k]);
    if (r->edge[k]) Extent4(r->xs, r->zs, r->nx[k], r->nz[k], &r->lo[k], &r->hi[k]);
    r->axesReady |= 1 << k;
  }
  return r->edge[k];
}

// The two extents on axis k: the rectangle's edge k (k < 2: its other two are parallel),
// else the outline's edge k - 2.
struct AxisExtents {
  double nx, nz, alo, ahi, blo, bhi;
};
inline bool Extents(PreparedRect* r, const PreparedOutline& o, int k, AxisExtents* e) {
  if (k < kRectAxes) {
    if (!RectAxis(r, k)) return false;
    e->nx = r->nx[k];
    e->nz = r->nz[k];
    e->alo = r->lo[k];
    e->ahi = r->hi[k];
    if (o.n == 4)
      Extent4(o.xs, o.zs, e->nx, e->nz, &e->blo, &e->bhi);
    else
      Extent(o.xs, o.zs, o.n, e->nx, e->nz, &e->blo, &e->bhi);
    return true;
  }
  const int i = k - kRectAxes;
  if (!o.edge[i]) return false;
  e->nx = o.nx[i];
  e->nz = o.nz[i];
  Extent4(r->xs, r->zs, e->nx, e->nz, &e->alo, &e->ahi);
  e->blo = o.lo[i];
  e->bhi = o.hi[i];
  return true;
}

inline double OverlapOf(const AxisExtents& e) {
  const double one = e.ahi - e.blo, other = e.bhi - e.alo;
  return one < other ? one : other;
}

}  // namespace

bool PreparedOverlaps(PreparedRect* r, const PreparedOutline& o, ContactInfo* contact, double slop,
                      int* hint) {
  const int axes = kRectAxes + o.n;
  AxisExtents e{}, hinted{};
  int first = -1;  // the hinted axis, its extents kept for the loop
  if (hint && *hint >= 0 && *hint < axes && Extents(r, o, *hint, &hinted)) {
    if (OverlapOf(hinted) <= slop) return false;
    first = *hint;
  }
  double best = 1e300, bnx = 0, bnz = 0;
  int bestAxis = -1;
  for (int k = 0; k < axes; ++k) {
    if (k == first)
      e = hinted;
    else if (!Extents(r, o, k, &e))
      continue;
    const double overlap = OverlapOf(e);
    if (overlap <= slop) {
      if (hint) *hint = k;
      return false;
    }
    if (overlap < best) {
      best = overlap;
      // toward the rectangle: its middle lies further along the axis, or the axis flips
      const double sign = (e.alo + e.ahi) >= (e.blo + e.bhi) ? 1.0 : -1.0;
      bnx = e.nx * sign;
      bnz = e.nz * sign;
      bestAxis = k;
    }
  }
  // the shallowest axis is the one a step back most likely parts them on
  if (hint) *hint = bestAxis;
  if (contact) {
    contact->depth = best;
    contact->nx = bnx;
    contact->nz = bnz;
  }
  return true;
}

BodyRect BusBodyAt(double x, double worldZ, double heading, double length, double width,
                   double offset) {
  BodyRect r;
  r.fx = std::sin(heading * kDegrees);
  r.fz = -std::cos(heading * kDegrees);
  r.cx = x + r.fx * offset;
  r.cz = worldZ + r.fz * offset;
  r.halfLength = length / 2;
  r.halfWidth = width / 2;
  return r;
}

BodyRect CarBodyAt(double x, double worldZ, double heading, double length, double width) {
  BodyRect r;
  r.fx = std::sin(heading * kDegrees);
  r.fz = std::cos(heading * kDegrees);
  r.cx = x;
  r.cz = worldZ;
  r.halfLength = length / 2;
  r.halfWidth = width / 2;
  return r;
}

void RectCorners(const BodyRect& r, double xs[4], double zs[4]) {
  const double lx = r.fx * r.halfLength, lz = r.fz * r.halfLength;
  const double wx = -r.fz * r.halfWidth, wz = r.fx * r.halfWidth;
  xs[0] = r.cx + lx + wx;
  zs[0] = r.cz + lz + wz;
  xs[1] = r.cx + lx - wx;
  zs[1] = r.cz + lz - wz;
  xs[2] = r.cx - lx - wx;
  zs[2] = r.cz - lz - wz;
  xs[3] = r.cx - lx + wx;
  zs[3] = r.cz - lz + wz;
}

bool RectOverlapsOutline(const BodyRect& r, const float* xs, const float* zs, int n,
                         ContactInfo* contact, double slop) {
  if (n < 3 || n > 64) return false;
  double rx[4], rz[4], px[64], pz[64];
  RectCorners(r, rx, rz);
  for (int i = 0; i < n; ++i) {
    px[i] = xs[i];
    pz[i] = zs[i];
  }
  return Separate(rx, rz, 4, 2, px, pz, n, n, contact, slop);
}

bool RectOverlapsRect(const BodyRect& a, const BodyRect& b, ContactInfo* contact, double slop) {
  double ax[4], az[4], bx[4], bz[4];
  RectCorners(a, ax, az);
  RectCorners(b, bx, bz);
  return Separate(ax, az, 4, 2, bx, bz, 4, 2, contact, slop);
}

bool PointInOutline(double x, double z, const float* xs, const float* zs, int n) {
  int sign = 0;
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    const double cross = (xs[j] - xs[i]) * (z - zs[i]) - (zs[j] - zs[i]) * (x - xs[i]);
    if (cross == 0) continue;
    const int s = cross > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    if (s != sign) return false;
  }
  return n >= 3;
}
