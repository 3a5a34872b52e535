#include "game/sim/collision_geometry.h"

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

// Separating axes of two convex point sets: the edge normals of both. False when one parts
// them; otherwise the least overlap and its axis, pointing from b toward a.
bool Separate(const double* ax, const double* az, int an, const double* bx, const double* bz,
              int bn, ContactInfo* out, double slop) {
  double best = 1e300, bnx = 0, bnz = 0;
  for (int shape = 0; shape < 2; ++shape) {
    const double* xs = shape == 0 ? ax : bx;
    const double* zs = shape == 0 ? az : bz;
    const int n = shape == 0 ? an : bn;
    for (int i = 0; i < n; ++i) {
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

}  // namespace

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
  return Separate(rx, rz, 4, px, pz, n, contact, slop);
}

bool RectOverlapsRect(const BodyRect& a, const BodyRect& b, ContactInfo* contact, double slop) {
  double ax[4], az[4], bx[4], bz[4];
  RectCorners(a, ax, az);
  RectCorners(b, bx, bz);
  return Separate(ax, az, 4, bx, bz, 4, contact, slop);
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
