#include "tools/datagen/world_kit.h"

#include <algorithm>
#include <cmath>

namespace wg {

const V3 kSun = Normalised({1.0, 0.0, -0.35});

int ShadeIndex(V3 n) {
  double d = Dot(Normalised({n.x, 0, n.z}), kSun);
  return d > 0.6 ? 0 : d > -0.6 ? 1 : 2;
}

void Wall(Mesh& m, P2 p0, P2 p1, P2 inside, double y0, double y1, int tex, double uTile,
          double vTile, double v0) {
  double rx = p1.x - p0.x, rz = p1.z - p0.z;
  V3 n{-rz, 0, rx};
  P2 mid{(p0.x + p1.x) / 2, (p0.z + p1.z) / 2};
  if (n.x * (mid.x - inside.x) + n.z * (mid.z - inside.z) < 0) {
    std::swap(p0, p1);
    n = n * -1.0;
  }
  double len = std::hypot(rx, rz);
  double u1 = len / uTile, v1 = v0 + (y1 - y0) / vTile;
  m.QuadST({p0.x, y0, p0.z}, {p1.x, y0, p1.z}, {p1.x, y1, p1.z}, {p0.x, y1, p0.z}, 0, v0, u1, v1,
           tex, n);
}

void Floor(Mesh& m, P2 a, P2 b, P2 c, P2 d, double y, int tex, double tile) {
  auto uv = [&](P2 p) { return UV{p.x / tile, -p.z / tile}; };
  m.Quad({a.x, y, a.z}, {b.x, y, b.z}, {c.x, y, c.z}, {d.x, y, d.z}, uv(a), uv(b), uv(c), uv(d),
         tex, {0, 1, 0});
}

P2 Footprint::Corner(int k) const {
  double sl = (k == 0 || k == 3) ? -hl : hl;
  double sw = (k < 2) ? -hw : hw;
  // across axis is (-az, ax)
  return {c.x + ax * sl - az * sw, c.z + az * sl + ax * sw};
}

bool Overlaps(const Footprint& a, const Footprint& b) {
  const Footprint* f[2] = {&a, &b};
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

}  // namespace wg
