// The two city buses: body, cab and saloon, wheels, door leaves, lit lamps and their
// parameter files. Built in the bus frame (x right, y up, front toward -z); the parts the
// game draws in the body frame are stored 4 units further back, as that frame moves them
// 4 forward.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/datagen/bus_textures.h"
#include "tools/datagen/generators.h"
#include "tools/datagen/mesh_kit.h"
#include "tools/datagen/writers.h"

namespace wg {
namespace {

// The side walls, the leaves' outer faces and the side repeaters sit at x = ±kHalf.
const double kHalf = 1.5;  // body half width; the doors hinge on this plane
const double kSill = 0.3;  // lower edge of the body
const double kFloorY = 0.35;
// Also the wheel radius, so each tyre's lowest point is at y 0.
const double kAxleY = 0.45;
// The arch top kAxleY + kArch = 1.07 is also the height of the interior wheel-arch platforms.
const double kArch = 0.62;      // wheel arch radius
// Two leaves make an opening of 2 * kLeaf = 1.2, the span used by InDoor, Breaks and the seat
// gaps.
const double kLeaf = 0.6;       // door leaf width; a door is two leaves
// The leaf meshes are built around this z; Parametry.busa gives each leaf's offset from it to its
// door edge.
const double kHingeZ = -0.31;   // hinge line of the leaf models
// Write adds this to z for every body-frame mesh; the wheels and leaves are written without it.
const double kBodyShift = 4.0;  // body-frame models are stored this much further back
// Dashboard face plane and top height; the dial, door lamps and needle sit 0.01 to 0.03 in front
// of kDashZ, toward the driver.
const double kDashZ = -6.5, kDashTop = 1.22;
// Centres of the speedometer dial and its needle, and of the steering wheel.
const V3 kNeedlePivot{-0.91, 1.01, 0}, kWheelPivot{-0.79, 0.9, 0};

// Collects one bus's meshes. The style is held by reference, so it must outlive the Bus. Every
// builder draws with texture indices from t, so t must be filled before any builder runs, as
// MakeBus does.
struct Bus {
  const BusStyle& s;
  BusTextures t;
  // ext, in, the lamp meshes and doorLamps are written shifted into the body frame; the wheels and
  // door leaves are written as built.
  Mesh ext, in, doorA, doorB, wheelFL, wheelFR, wheelsRear, brake, reverse, indL, indR, beams,
      doorLamps;
  explicit Bus(const BusStyle& style) : s(style) {}

  // Height of the side walls' top edge; from here the roof edge slopes in to x ±1.35 at the roof.
  double Top() const { return s.roof - 0.15; }
  // Example with roof 3.15 and rake 0.12: at y 3.0 the front lies at -7 + 0.12 * 1.9 / 2.05 ≈
  // -6.889.
  double FrontZ(double y) const {  // the front leans back above the lamps
    return y <= 1.1 ? s.front : s.front + s.rake * (y - 1.1) / (s.roof - 1.1);
  }
  // True when [z0, z1] lies inside one door opening, from d to d + 1.2, with 1e-6 of slack for
  // rounding in the break positions.
  bool InDoor(double z0, double z1) const {
    for (double d : s.doors)
      if (z0 >= d - 1e-6 && z1 <= d + 2 * kLeaf + 1e-6) return true;
    return false;
  }
  // Lower edge of the side wall at z. Over an arch it follows the circle of radius kArch round the
  // axle: 1.07 at the axle, and 0.45 + 0.367 ≈ 0.82 at 0.5 from it. Elsewhere it is the sill.
  double ArchBottom(double z) const {
    for (double a : {s.frontAxle, s.rearAxle}) {
      double dz = z - a;
      if (std::fabs(dz) < kArch)
        return std::max(kSill, kAxleY + std::sqrt(kArch * kArch - dz * dz));
    }
    return kSill;
  }

  // z positions where the lower edge changes: the two ends, nine samples 0.155 apart across each
  // arch, and on the right (door) side each opening's edges. Sorting puts the front first; equal
  // entries make empty spans, which Sides skips.
  std::vector<double> Breaks(bool right) const {
    std::vector<double> z = {s.front, s.rear};
    for (double a : {s.frontAxle, s.rearAxle})
      for (int k = 0; k <= 8; ++k) z.push_back(a - kArch + 2 * kArch * k / 8);
    if (right)
      for (double d : s.doors) {
        z.push_back(d);
        z.push_back(d + 2 * kLeaf);
      }
    std::sort(z.begin(), z.end());
    return z;
  }

  // One wall per side, split at Breaks into quads from ArchBottom up to Top, with u = z / bay so
  // the side picture repeats every bay.
  void Sides() {
    const double top = Top();
    for (int side = 0; side < 2; ++side) {
      bool right = side == 0;
      double x = right ? kHalf : -kHalf;
      V3 n{right ? 1.0 : -1.0, 0, 0};
      int tex = right ? t.side : t.sideLeft;
      std::vector<double> z = Breaks(right);
      auto uv = [&](double zz, double y) { return UV{zz / s.bay, (y - kSill) / (top - kSill)}; };
      for (std::size_t i = 0; i + 1 < z.size(); ++i) {
        double za = z[i], zb = z[i + 1];
        if (zb - za < 1e-6) continue;
        // Sampling 1e-4 inside the span makes each span take the edge height on its own side of a
        // break.
        double ya = ArchBottom(za + 1e-4), yb = ArchBottom(zb - 1e-4);
        // Door spans start at doorTop, which leaves the opening free for the leaves.
        if (right && InDoor(za, zb)) ya = yb = s.doorTop;
        // The first span reaches the front, whose top leans back. A fan of three triangles from
        // the bottom corner runs the front edge straight up to 1.1, then back along the rake to
        // FrontZ(top).
        if (i == 0) {
          double ztop = FrontZ(top);
          V3 A{x, ya, za}, B{x, yb, zb}, C{x, top, zb}, D{x, top, ztop}, E{x, 1.1, za};
          ext.Triangle(A, B, C, uv(za, ya), uv(zb, yb), uv(zb, top), tex, n);
          ext.Triangle(A, C, D, uv(za, ya), uv(zb, top), uv(ztop, top), tex, n);
          ext.Triangle(A, D, E, uv(za, ya), uv(ztop, top), uv(za, 1.1), tex, n);
          continue;
        }
        ext.Quad({x, ya, za}, {x, yb, zb}, {x, top, zb}, {x, top, za}, uv(za, ya), uv(zb, yb),
                 uv(zb, top), uv(za, top), tex, n);
      }
      // wheel wells: dark inner walls and ceilings behind the arches
      for (double a : {s.frontAxle, s.rearAxle}) {
        // Wells: an inner wall at x ±1.02 from the sill to the arch top, and a downward-facing
        // ceiling at the arch top from there out to the side plane.
        double xi = right ? 1.02 : -1.02;
        ext.QuadST({xi, kSill, a - kArch}, {xi, kSill, a + kArch}, {xi, kAxleY + kArch, a + kArch},
                   {xi, kAxleY + kArch, a - kArch}, 0, 0, 1, 1, t.well, n);
        ext.QuadST({xi, kAxleY + kArch, a - kArch}, {x, kAxleY + kArch, a - kArch},
                   {x, kAxleY + kArch, a + kArch}, {xi, kAxleY + kArch, a + kArch}, 0, 0, 1, 1,
                   t.well, {0, -1, 0});
      }
    }
  }

  // Builds the sloped roof edges, the roof, the roof pod, and the front and rear faces; u repeats
  // every 3 units along the roof's length.
  void RoofFrontRear() {
    const double top = Top(), roof = s.roof, zr = FrontZ(roof), zt = FrontZ(top);
    for (int sd = -1; sd <= 1; sd += 2) {
      // Diagonal normal for the strip sloping from the wall top at ±1.5 to the roof at ±1.35.
      V3 n{sd * 0.7, 0.7, 0};
      ext.QuadST({sd * kHalf, top, zt}, {sd * kHalf, top, s.rear}, {sd * 1.35, roof, s.rear},
                 {sd * 1.35, roof, zr}, 0, 0, (s.rear - zr) / 3, 1, t.roofEdge, n);
    }
    ext.QuadST({-1.35, roof, zr}, {1.35, roof, zr}, {1.35, roof, s.rear}, {-1.35, roof, s.rear}, 0,
               0, 1, (s.rear - zr) / 3, t.roof, {0, 1, 0});
    // roof pod (air conditioning) behind the roof camera, so that view stays clear
    int pod[6] = {t.roofEdge, t.roofEdge, -1, t.roof, t.roofEdge, t.roofEdge};
    // Pod 1.8 wide and 0.26 high, from z 0.6 to 3.4.
    ext.Box({-0.9, roof, 0.6}, {0.9, roof + 0.26, 3.4}, pod, 0);
    // front: u runs right to left in the bus frame so the picture reads from outside
    auto fuv = [&](double x, double y) {
      return UV{(kHalf - x) / (2 * kHalf), (y - kSill) / (roof - kSill)};
    };
    V3 nf{0, 0, -1};
    // Lower front: a flat quad from the sill to 1.1, the height where FrontZ starts to lean back.
    ext.Quad({-kHalf, kSill, s.front}, {kHalf, kSill, s.front}, {kHalf, 1.1, s.front},
             {-kHalf, 1.1, s.front}, fuv(-kHalf, kSill), fuv(kHalf, kSill), fuv(kHalf, 1.1),
             fuv(-kHalf, 1.1), t.front, nf);
    // Upper front as a hexagon fanned from its lower-left corner, through the 1.1 line, the wall
    // tops at FrontZ(top) and the roof corners at FrontZ(roof).
    V3 up[6] = {{-kHalf, 1.1, s.front}, {kHalf, 1.1, s.front}, {kHalf, top, zt},
                {1.35, roof, zr},       {-1.35, roof, zr},     {-kHalf, top, zt}};
    // Normal from the first and last edges. With a = top - 1.1 and b = zt - front (positive for a
    // rake), (3,0,0) x (0,a,b) = (0,-3b,3a). Its +z part is flipped to face forward, giving the
    // direction (0,3b,-3a), which tilts up with the rake.
    V3 nr = Normalised(Cross(up[1] - up[0], up[5] - up[0]));
    if (nr.z > 0) nr = nr * -1.0;
    for (int k = 1; k + 1 < 6; ++k)
      ext.Triangle(up[0], up[k], up[k + 1], fuv(up[0].x, up[0].y), fuv(up[k].x, up[k].y),
                   fuv(up[k + 1].x, up[k + 1].y), t.front, nr);
    auto ruv = [&](double x, double y) {
      return UV{(x + kHalf) / (2 * kHalf), (y - kSill) / (roof - kSill)};
    };
    // The rear face is one flat hexagon at s.rear through the sill, the wall tops and the roof
    // corners, fanned the same way as the front.
    V3 back[6] = {{-kHalf, kSill, s.rear}, {kHalf, kSill, s.rear}, {kHalf, top, s.rear},
                  {1.35, roof, s.rear},    {-1.35, roof, s.rear},  {-kHalf, top, s.rear}};
    for (int k = 1; k + 1 < 6; ++k)
      ext.Triangle(back[0], back[k], back[k + 1], ruv(back[0].x, back[0].y),
                   ruv(back[k].x, back[k].y), ruv(back[k + 1].x, back[k + 1].y), t.rear, {0, 0, 1});
  }

  // A 14-sided wheel at (x, z) on the axle. Both discs take the tyre picture centred at (0.5,
  // 0.5), and the tread quads get radial normals. outerRight puts the outer face toward +x; the
  // inner face gets the opposite normal.
  void Wheel(Mesh& m, double x, double z, double width, bool outerRight) {
    const int seg = 14;
    const double r = kAxleY;
    double xo = outerRight ? x + width / 2 : x - width / 2,
           xi = outerRight ? x - width / 2 : x + width / 2;
    V3 no{outerRight ? 1.0 : -1.0, 0, 0};
    for (int k = 0; k < seg; ++k) {
      double a0 = 2 * M_PI * k / seg, a1 = 2 * M_PI * (k + 1) / seg;
      auto P = [&](double xx, double a) {
        return V3{xx, kAxleY + r * std::sin(a), z + r * std::cos(a)};
      };
      auto D = [&](double a) { return UV{0.5 + 0.5 * std::cos(a), 0.5 + 0.5 * std::sin(a)}; };
      m.Triangle({xo, kAxleY, z}, P(xo, a0), P(xo, a1), {0.5, 0.5}, D(a0), D(a1), t.tyre, no);
      m.Triangle({xi, kAxleY, z}, P(xi, a0), P(xi, a1), {0.5, 0.5}, D(a0), D(a1), t.tyre,
                 no * -1.0);
      V3 out{0, std::sin((a0 + a1) / 2), std::cos((a0 + a1) / 2)};
      m.Quad(P(xo, a0), P(xo, a1), P(xi, a1), P(xi, a0), {0, k / 2.0}, {0, (k + 1) / 2.0},
             {1, (k + 1) / 2.0}, {1, k / 2.0}, t.tread, out);
    }
  }

  void Wheels() {
    // modelled on the fixed axles; the bus file's offsets move them to this bus's axles
    Wheel(wheelFL, -1.3, -4.55, 0.32, false);
    Wheel(wheelFR, 1.3, -4.55, 0.32, true);
    Wheel(wheelsRear, -1.22, 0.7, 0.46, false);
    Wheel(wheelsRear, 1.22, 0.7, 0.46, true);
  }

  void Leaves() {
    // leaf A hinges at its front edge and reaches back; leaf B hinges at its rear edge
    const double y0 = kFloorY, y1 = s.doorTop - 0.02;
    for (int k = 0; k < 2; ++k) {
      Mesh& m = k == 0 ? doorA : doorB;
      // Leaf A spans -0.31 to 0.29 and leaf B -0.91 to -0.31, so each has its hinge at kHingeZ.
      double z0 = k == 0 ? kHingeZ : kHingeZ - kLeaf, z1 = k == 0 ? kHingeZ + kLeaf : kHingeZ;
      // 0.04 thick: the outer face lies on the body plane, the inner face 0.04 inside it.
      double xo = kHalf, xi = kHalf - 0.04;
      double s0 = k == 0 ? 1 : 0, s1 = k == 0 ? 0 : 1;  // glass picture mirrored per leaf
      // u is 1 at each leaf's hinge edge and 0 at its free edge.
      m.QuadST({xo, y0, z0}, {xo, y0, z1}, {xo, y1, z1}, {xo, y1, z0}, s0, 0, s1, 1, t.leaf,
               {1, 0, 0});
      m.QuadST({xi, y0, z0}, {xi, y0, z1}, {xi, y1, z1}, {xi, y1, z0}, s0, 0, s1, 1, t.leaf,
               {-1, 0, 0});
      int faces[6] = {-1, -1, t.leafEdge, t.leafEdge, t.leafEdge, t.leafEdge};
      Mesh edge;
      // The box spanning the leaf's thickness adds its edge faces with the leafEdge picture.
      edge.Box({xi, y0, z0}, {xo, y1, z1}, faces, 0);
      m.Append(edge);
    }
  }

  void Interior() {
    // Inner ceiling 0.1 under the roof, walls at x ±1.47, and the front 0.08 behind the
    // windscreen's leaning top.
    const double roof = s.roof - 0.1, zf = s.front + s.rake + 0.08, zr = s.rear - 0.06;
    const double xw = kHalf - 0.03;
    // 0-1 steering wheel, 2-3 speedometer needle (both on their pivots), 4-5 spare
    {
      const double r = 0.3, z = -6.1;
      V3 c = kWheelPivot;
      in.QuadST({c.x - r, c.y - r, z}, {c.x + r, c.y - r, z}, {c.x + r, c.y + r, z},
                {c.x - r, c.y + r, z}, 0, 0, 1, 1, t.wheel, {0, 0, 1});
      // 216° is the dial's 0 km/h direction, so the needle rests at 0. It reaches 0.13 ahead of
      // the pivot and 0.025 behind it, is 0.018 wide, and sits 0.03 in front of the dashboard,
      // above the dial at 0.01.
      const double a = 216 * M_PI / 180, len = 0.13, back = 0.025, hw = 0.009, zn = kDashZ + 0.03;
      V3 p = kNeedlePivot, d{std::cos(a), std::sin(a), 0}, q{-std::sin(a), std::cos(a), 0};
      V3 b0 = p - d * back - q * hw, b1 = p - d * back + q * hw, t0 = p + d * len + q * hw,
         t1 = p + d * len - q * hw;
      // The pivot's z is 0, so all four corners are moved onto the plane just in front of the
      // dashboard.
      b0.z = b1.z = t0.z = t1.z = zn;
      // texture: needle drawn along t, the hub at the bottom
      in.Quad(b0, b1, t0, t1, {0, 0.1}, {1, 0.1}, {1, 1}, {0, 1}, t.needle, {0, 0, 1});
      V3 c2{p.x, p.y, kDashZ + 0.005};
      // Two 0.001-sized triangles fill slots 4 and 5, so the triangles that follow start after the
      // numbered slots.
      in.Triangle(c2, c2 + V3{0.001, 0, 0}, c2 + V3{0, 0.001, 0}, {0, 0}, {0, 0}, {0, 0}, t.dash,
                  {0, 0, 1});
      in.Triangle(c2, c2 + V3{0.001, 0, 0}, c2 + V3{0, 0.001, 0}, {0, 0}, {0, 0}, {0, 0}, t.dash,
                  {0, 0, 1});
    }
    // dashboard, its top and the speedometer face
    in.QuadST({-xw, kFloorY, kDashZ}, {xw, kFloorY, kDashZ}, {xw, kDashTop, kDashZ},
              {-xw, kDashTop, kDashZ}, 0, 0, 3, 1, t.dash, {0, 0, 1});
    // Dashboard top, from just behind the front face back to the dashboard plane.
    in.QuadST({-xw, kDashTop, s.front + 0.04}, {xw, kDashTop, s.front + 0.04},
              {xw, kDashTop, kDashZ}, {-xw, kDashTop, kDashZ}, 0, 0, 3, 1, t.dashTop, {0, 1, 0});
    const double dr = 0.16;
    V3 dc = kNeedlePivot;
    // Dial face: a 0.32 square round the needle pivot, 0.01 in front of the dashboard.
    in.QuadST({dc.x - dr, dc.y - dr, kDashZ + 0.01}, {dc.x + dr, dc.y - dr, kDashZ + 0.01},
              {dc.x + dr, dc.y + dr, kDashZ + 0.01}, {dc.x - dr, dc.y + dr, kDashZ + 0.01}, 0, 0, 1,
              1, t.dial, {0, 0, 1});
    // windscreen pillars and the header with the destination box seen from inside
    auto fz = [&](double y) { return FrontZ(y) + 0.08; };
    // Pillars 0.1 wide at each side of the windscreen, from the dashboard top to the window top,
    // following the rake 0.08 inside.
    for (int sd = -1; sd <= 1; sd += 2) {
      double xa = sd * xw, xb = sd * (xw - 0.1);
      in.QuadST({xa, kDashTop, fz(kDashTop)}, {xb, kDashTop, fz(kDashTop)},
                {xb, s.winTop, fz(s.winTop)}, {xa, s.winTop, fz(s.winTop)}, 0, 0, 0.2, 1, t.grey,
                {0, 0, 1});
    }
    if (s.roundFront)
      in.QuadST({-0.04, kDashTop, fz(kDashTop)}, {0.04, kDashTop, fz(kDashTop)},
                {0.04, s.winTop, fz(s.winTop)}, {-0.04, s.winTop, fz(s.winTop)}, 0, 0, 0.1, 1,
                t.grey, {0, 0, 1});
    // Header band from the window top to the inner ceiling, showing the header picture with its
    // destination box.
    in.QuadST({-xw, s.winTop, fz(s.winTop)}, {xw, s.winTop, fz(s.winTop)}, {xw, roof, fz(roof)},
              {-xw, roof, fz(roof)}, 0, 0, 1, 1, t.header, {0, 0, 1});
    // floor, ceiling, inner walls (window band cut out), rear wall
    in.QuadST({-xw, kFloorY, s.front + 0.04}, {xw, kFloorY, s.front + 0.04}, {xw, kFloorY, zr},
              {-xw, kFloorY, zr}, 0, 0, 2, (zr - s.front) / 2, t.floor, {0, 1, 0});
    // The ceiling starts at zf, behind the windscreen's leaning top.
    in.QuadST({-xw, roof, zf}, {xw, roof, zf}, {xw, roof, zr}, {-xw, roof, zr}, 0, 0, 1,
              (zr - zf) / 3, t.ceiling, {0, -1, 0});
    for (int side = 0; side < 2; ++side) {
      bool right = side == 0;
      double x = right ? xw : -xw;
      // The inner walls are split like the outer sides: at zf, at zr and, on the right, at each
      // door's edges.
      std::vector<double> z = {zf, zr};
      if (right)
        for (double d : s.doors) {
          z.push_back(d);
          z.push_back(d + 2 * kLeaf);
        }
      std::sort(z.begin(), z.end());
      for (std::size_t i = 0; i + 1 < z.size(); ++i) {
        // Clamped to zf so that no wall reaches ahead of the windscreen's top.
        double za = std::max(z[i], zf), zb = z[i + 1];
        if (zb <= za) continue;
        double y0 = kFloorY;
        // Over a door the wall starts at doorTop; v0 starts the wallIn picture at the same height,
        // since its rows span floor to ceiling.
        if (right && InDoor(za, zb)) y0 = s.doorTop;
        double v0 = (y0 - kFloorY) / (roof - kFloorY);
        in.QuadST({x, y0, za}, {x, y0, zb}, {x, roof, zb}, {x, roof, za}, za / s.bay, v0,
                  zb / s.bay, 1, t.wallIn, {right ? -1.0 : 1.0, 0, 0});
      }
    }
    // The rear wall faces forward, into the saloon.
    in.QuadST({xw, kFloorY, zr}, {-xw, kFloorY, zr}, {-xw, roof, zr}, {xw, roof, zr}, 0, 0, 2, 1,
              t.wallIn, {0, 0, -1});
    // wheel-arch platforms, the driver's partition, seats and grab poles
    int box[6] = {t.grey, t.grey, -1, t.grey, t.grey, t.grey};
    // Platforms over each arch, 1.36 long and 1.07 high, from each wall to 0.95 off the centre
    // line, which leaves the aisle clear.
    for (double a : {s.frontAxle, s.rearAxle})
      for (int sd = -1; sd <= 1; sd += 2) {
        double x0 = sd < 0 ? -xw : 0.95, x1 = sd < 0 ? -0.95 : xw;
        in.Box({x0, kFloorY, a - 0.68}, {x1, 1.07, a + 0.68}, box, 0.5);
      }
    int part[6] = {t.partition, t.partition, -1, t.partition, t.partition, t.partition};
    // Driver's partition on the left, just behind the driver's seat.
    in.Box({-xw, kFloorY, -4.3}, {-0.25, 1.85, -4.25}, part, 0.6);
    in.Box({-1.05, kFloorY, -4.9}, {-0.45, 0.8, -4.4}, box, 0.5);  // driver's seat
    int seatFaces[6] = {t.seatBack, t.seatBack, -1, t.seat, t.seat, t.seatBack};
    int backFaces[6] = {t.seatBack, t.seatBack, -1, t.seatBack, t.seatBack, t.seat};
    // Seat rows every 0.85 from z -3.3. Right seats are left out from 0.5 ahead of a door to 0.3
    // behind it, left seats around the middle door; over an arch a seat stands on the platform.
    // Example, 12 m bus: rows -1.6 and -0.75 drop on both sides; 0.95 and 1.8 are raised over the
    // axle at 1.6.
    for (double z = -3.3; z < s.rear - 0.9; z += 0.85)
      for (int sd = -1; sd <= 1; sd += 2) {
        bool rightSide = sd > 0;
        bool blocked = false;
        for (double d : s.doors)
          if (rightSide && z > d - 0.5 && z < d + 2 * kLeaf + 0.3) blocked = true;
        if (!rightSide && z > s.doors[1] - 0.4 && z < s.doors[1] + 1.6)
          blocked = true;  // pram space
        if (blocked) continue;
        double baseY = kFloorY;
        for (double a : {s.frontAxle, s.rearAxle})
          if (std::fabs(z - a) < 0.7) baseY = 1.07;
        double x0 = sd < 0 ? -xw + 0.05 : 0.5, x1 = sd < 0 ? -0.5 : xw - 0.05;
        in.Box({x0, baseY + 0.35, z - 0.22}, {x1, baseY + 0.45, z + 0.22}, seatFaces, 0.5);
        in.Box({x0, baseY + 0.45, z + 0.22}, {x1, baseY + 1.05, z + 0.3}, backFaces, 0.5);
      }
    int poleFaces[6] = {t.pole, t.pole, -1, -1, t.pole, t.pole};
    // Floor-to-ceiling poles in pairs, every 1.7 from z -3.0.
    for (double z = -3.0; z < s.rear - 1; z += 1.7)
      for (double x : {-0.5, 0.5})
        in.Box({x - 0.025, kFloorY, z - 0.025}, {x + 0.025, roof, z + 0.025}, poleFaces, 0.5);
    int railFaces[6] = {t.pole, t.pole, t.pole, -1, t.pole, t.pole};
    // Two rails along the ceiling, 0.21 to 0.25 under it, from z -4.0 to 0.5 before the rear.
    for (double x : {-0.55, 0.55})
      in.Box({x - 0.02, roof - 0.25, -4.0}, {x + 0.02, roof - 0.21, s.rear - 0.5}, railFaces, 0.5);
  }

  // Lit lamp shapes, drawn additively over the body.
  void Lamps() {
    // A glow quad of half width hw and half height hh at c, moved 0.02 out along n so it sits in
    // front of the body. It spreads along z when n points sideways and along x otherwise.
    auto lamp = [&](Mesh& m, V3 c, double hw, double hh, V3 n, int tex) {
      V3 up{0, hh, 0};
      V3 across = std::fabs(n.x) > 0.5 ? V3{0, 0, hw} : V3{hw, 0, 0};
      V3 p = c + n * 0.02;
      m.QuadST(p - across - up, p + across - up, p + across + up, p - across + up, 0, 0, 1, 1, tex,
               n);
    };
    const double rz = s.rear;
    for (int sd = -1; sd <= 1; sd += 2) {
      double x = sd * 1.3 * (3.0 / 3.0);
      // Rear cluster at x ±1.3: brake at 1.0, reversing at 0.82, indicator at 1.2. Each side's
      // indicators (rear, front corner and side) go into that side's single mesh.
      lamp(brake, {x, 1.0, rz}, 0.12, 0.12, {0, 0, 1}, t.glowRed);
      lamp(reverse, {x, 0.82, rz}, 0.12, 0.06, {0, 0, 1}, t.glowWhite);
      Mesh& ind = sd < 0 ? indL : indR;
      lamp(ind, {x, 1.2, rz}, 0.12, 0.08, {0, 0, 1}, t.glowAmber);
      lamp(ind, {sd * 1.42, 0.88, s.front}, 0.08, 0.05, {0, 0, -1}, t.glowAmber);
      // Side repeater on the body plane, 1.0 behind the front, facing out.
      lamp(ind, {sd * kHalf, 0.9, s.front + 1.0}, 0.1, 0.04, {double(sd), 0, 0}, t.glowAmber);
      // The headlamp glows go into the beams mesh, which BeamPool also fills, so they are written
      // to one file together with the light on the road.
      lamp(beams, {sd * 1.08, 0.76, s.front}, 0.3, 0.13, {0, 0, -1}, t.glowHead);
    }
    lamp(brake, {0, s.roof - 0.05, rz}, 0.18, 0.03, {0, 0, 1}, t.glowRed);
    BeamPool();
  }

  // The high beams' light on the road ahead: a widening strip a little above the road (the
  // body's sway never sinks it), starting beyond the dashboard's edge as seen from the cab,
  // where the beams are drawn over everything.
  void BeamPool() {
    // The strip runs from 7 to 43 ahead of the front, at y 0.2.
    const double y = 0.2, z0 = s.front - 7, z1 = s.front - 43;
    const int rows = 6;
    for (int k = 0; k < rows; ++k) {
      const double a = double(k) / rows, b = double(k + 1) / rows;
      const double za = z0 + (z1 - z0) * a, zb = z0 + (z1 - z0) * b;
      // Half width grows from 1.3 to 3.5. Example: row 0 runs from front - 7 to front - 13 and
      // widens from 1.3 to about 1.67.
      const double wa = 1.3 + 2.2 * a, wb = 1.3 + 2.2 * b;
      // v runs from 0 at the near end to 1 at the far end, matching the t of the beam-pool
      // picture.
      beams.Quad({-wa, y, za}, {wa, y, za}, {wb, y, zb}, {-wb, y, zb}, {0, a}, {1, a}, {1, b},
                 {0, b}, t.beamPool, {0, 1, 0});
    }
  }

  void DoorLamps() {
    for (int k = 0; k < 3; ++k) {
      // Three lamps 0.13 apart at x -0.58, -0.45 and -0.32, on the same plane as the dial.
      double x = -0.58 + 0.13 * k, y = 1.12, r = 0.045, z = kDashZ + 0.01;
      doorLamps.QuadST({x - r, y - r, z}, {x + r, y - r, z}, {x + r, y + r, z}, {x - r, y + r, z},
                       0, 0, 1, 1, t.doorLamp[k], {0, 0, 1});
    }
  }

  // Writes each mesh to its file, then the two parameter files; the result is false if any write
  // failed.
  bool Write(const std::string& root) {
    const std::string dir = root + "/" + s.folder + "/";
    // Makes a copy shifted by kBodyShift along z, for the meshes the game draws in the body frame.
    auto body = [&](const Mesh& m) {
      Mesh out;
      out.Append(m, {0, 0, kBodyShift});
      return out;
    };
    bool ok = true;
    // The call stands before && ok, so every file is still attempted after an earlier one fails.
    ok = WriteTrevik(dir + "ModelZew.trevik", body(ext)) && ok;
    ok = WriteTrevik(dir + "ModelWew.trevik", body(in)) && ok;
    ok = WriteTrevik(dir + "Swiatlostop.trevik", body(brake)) && ok;
    ok = WriteTrevik(dir + "Swiatlowsteczne.trevik", body(reverse)) && ok;
    ok = WriteTrevik(dir + "SwiatlokierL.trevik", body(indL)) && ok;
    ok = WriteTrevik(dir + "SwiatlokierP.trevik", body(indR)) && ok;
    ok = WriteTrevik(dir + "Swiatlodrogowe.trevik", body(beams)) && ok;
    ok = WriteTrevik(dir + "KoloprzednieL.trevik", wheelFL) && ok;
    ok = WriteTrevik(dir + "KoloprzednieP.trevik", wheelFR) && ok;
    ok = WriteTrevik(dir + "Kolatylnie.trevik", wheelsRear) && ok;
    ok = WriteTrevik(dir + "Standrzwi.trevik", body(doorLamps)) && ok;
    ok = WriteTrevik(dir + "DrzwiA.trevik", doorA) && ok;
    ok = WriteTrevik(dir + "DrzwiB.trevik", doorB) && ok;
    // parameters: speeds per tick, tank, then where the wheels and leaves sit
    char buf[512];
    // Offsets from the wheel meshes' fixed axles to this style's axles. Example for the 12 m bus:
    // fw = -4.3 + 4.55 = 0.25 and rw = 1.6 - 0.7 = 0.9. fw is written once for each front wheel.
    double fw = s.frontAxle - (-4.55), rw = s.rearAxle - 0.7;
    // Thirteen lines: maximum speed, acceleration, braking and tank, the three wheel offsets, then
    // each door's leaf A and leaf B offsets from kHingeZ. Example: door 0 at -6.75 gives -6.44 and
    // -5.24.
    std::snprintf(buf, sizeof buf,
                  "%.4f\n%.5f\n%.4f\n%.1f\n%.3f\n%.3f\n%.3f\n%.3f\n%.3f\n%.3f\n%.3f\n%.3f\n%.3f\n",
                  s.maxVelocity, s.acceleration, s.braking, s.tank, fw, fw, rw,
                  s.doors[0] - kHingeZ, s.doors[0] + 2 * kLeaf - kHingeZ, s.doors[1] - kHingeZ,
                  s.doors[1] + 2 * kLeaf - kHingeZ, s.doors[2] - kHingeZ,
                  s.doors[2] + 2 * kLeaf - kHingeZ);
    ok = WriteTextFile(dir + "Parametry.busa", buf) && ok;
    // the body as a rectangle on the ground: length, width, and how far its centre lies
    // ahead of the point the bus's position names (the bus frame's origin)
    std::snprintf(buf, sizeof buf, "%.3f\n%.3f\n%.3f\n", s.rear - s.front, 2 * kHalf,
                  -(s.front + s.rear) / 2);
    // Example for the 12 m bus: 11.950, 3.000 and 1.025, because the centre at z -1.025 lies 1.025
    // toward the front.
    ok = WriteTextFile(dir + "Obrys.busa", buf) && ok;
    return ok;
  }
};

bool MakeBus(const std::string& root, const BusStyle& s) {
  TexList list;
  list.root = root;
  list.folder = s.folder;
  Bus b(s);
  // Textures come first so that the builders have their indices; Lamps also lays down the beam
  // pool.
  b.t = MakeBusTextures(list, s);
  b.Sides();
  b.RoofFrontRear();
  b.Wheels();
  b.Leaves();
  b.Interior();
  b.Lamps();
  b.DoorLamps();
  // Textures are written before the models; if the texture write fails, the models are not
  // written. The triangle counts below are printed either way.
  bool ok = list.Write() && b.Write(root);
  std::fprintf(stderr, "datagen: %s exterior %d, interior %d triangles\n", s.folder, b.ext.Count(),
               b.in.Count());
  return ok;
}

}  // namespace
}  // namespace wg

bool GenerateBuses(const std::string& root) {
  using namespace wg;
  // Low-floor 12 m bus: upright front, yellow and red, quicker off the mark.
  BusStyle urbino{};
  urbino.folder = "Dane/Autobusy/Urbino12";
  urbino.label = "URBINO 12";
  urbino.front = -7.0;
  urbino.rear = 4.95;
  urbino.frontAxle = -4.3;
  urbino.rearAxle = 1.6;
  urbino.roof = 3.15;
  urbino.winBottom = 1.25;
  urbino.winTop = 2.72;
  urbino.rake = 0.12;
  urbino.bay = 1.65;
  urbino.doors[0] = -6.75;
  urbino.doors[1] = -1.55;
  urbino.doors[2] = 2.45;
  urbino.doorTop = 2.75;
  urbino.body = Rgb(236, 186, 28);
  urbino.upper = Rgb(240, 236, 226);
  urbino.stripe = Rgb(196, 40, 36);
  urbino.skirt = Rgb(60, 62, 66);
  urbino.maxVelocity = 0.31;
  urbino.acceleration = 0.00056;
  urbino.braking = 0.0026;
  urbino.tank = 220;
  urbino.roundFront = false;

  // The other model: taller, raked split windscreen, white and blue, faster but heavier.
  BusStyle volvo{};
  volvo.folder = "Dane/Autobusy/Volvo7000";
  volvo.label = "VOLVO 7000";
  volvo.front = -7.0;
  volvo.rear = 5.2;
  volvo.frontAxle = -4.2;
  volvo.rearAxle = 1.9;
  volvo.roof = 3.35;
  volvo.winBottom = 1.12;
  volvo.winTop = 2.9;
  volvo.rake = 0.45;
  volvo.bay = 1.45;
  volvo.doors[0] = -6.45;
  volvo.doors[1] = -1.25;
  volvo.doors[2] = 2.8;
  volvo.doorTop = 2.85;
  volvo.body = Rgb(30, 86, 170);
  volvo.upper = Rgb(244, 244, 240);
  volvo.stripe = Rgb(250, 190, 30);
  volvo.skirt = Rgb(40, 44, 52);
  volvo.maxVelocity = 0.345;
  volvo.acceleration = 0.00046;
  volvo.braking = 0.0021;
  volvo.tank = 280;
  volvo.roundFront = true;
  // If the first model fails, the second is not built.
  return MakeBus(root, urbino) && MakeBus(root, volvo);
}
