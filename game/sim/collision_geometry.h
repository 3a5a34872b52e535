#pragma once
// Plane geometry of the solid world: an oriented rectangle (a vehicle's body) against convex
// outlines, by separating axes. World x and world z; no state, no allocation.

// A rectangle on the ground: centre, unit direction of its length, half sizes.
struct BodyRect {
  double cx = 0, cz = 0;
  double fx = 0, fz = -1;  // unit: along the length
  double halfLength = 0, halfWidth = 0;
};

// Where two shapes overlap: how deep, and the unit direction that pushes the rectangle out
// of the outline by the least distance.
struct ContactInfo {
  double depth = 0;
  double nx = 0, nz = 0;
};

// The rectangle of the bus standing at (x, world z) with `heading` (the bus's degrees: it
// moves along (sin, -cos)) and a body whose centre lies `offset` ahead of that point.
BodyRect BusBodyAt(double x, double worldZ, double heading, double length, double width,
                   double offset);
// The other car's rectangle: it moves along (sin, cos) of its heading, centred on its point.
BodyRect CarBodyAt(double x, double worldZ, double heading, double length, double width);

// The four corners, counter-clockwise seen from above (x right, z down the page).
void RectCorners(const BodyRect& r, double xs[4], double zs[4]);

// True when the rectangle and the convex outline share an area deeper than `slop`; touching
// along an edge is no overlap. With `contact`, the least push that parts them.
bool RectOverlapsOutline(const BodyRect& r, const float* xs, const float* zs, int n,
                         ContactInfo* contact, double slop = 1e-4);
bool RectOverlapsRect(const BodyRect& a, const BodyRect& b, ContactInfo* contact,
                      double slop = 1e-4);

// The same test, for shapes made ready once for many tests: the rectangle at one position
// against the outlines near it, each outline against the rectangle at several positions.
// Every value is worked out exactly as RectOverlapsOutline works it out, so the answers and
// contacts are the same to the last bit.
struct PreparedRect {
  double xs[4], zs[4];
  double minX, minZ, maxX, maxZ;
  // its two axes (its other edges lie parallel) and its own extent on them, each worked out at
  // the first test that needs it
  int axesReady;  // bit k: axis k is worked out
  bool edge[2];   // false: a degenerate edge gives no axis
  double nx[2], nz[2], lo[2], hi[2];
};
void PrepareRect(const BodyRect& r, PreparedRect* out);

constexpr int PreparedOutlinePoints = 16;
struct PreparedOutline {
  int n;
  double xs[PreparedOutlinePoints], zs[PreparedOutlinePoints];
  bool edge[PreparedOutlinePoints];
  double nx[PreparedOutlinePoints], nz[PreparedOutlinePoints];
  double lo[PreparedOutlinePoints], hi[PreparedOutlinePoints];
};
// False (and nothing made ready) for fewer than 3 or more than 16 points.
bool PrepareOutline(const float* xs, const float* zs, int n, PreparedOutline* out);

// RectOverlapsOutline for prepared shapes. `*hint` (when given) names the axis to try first:
// any one parting axis settles that they are apart, whatever the order (only an overlap's
// contact takes every axis in order). It is set to the axis that parted them, or to the
// shallowest when they overlap.
bool PreparedOverlaps(PreparedRect* r, const PreparedOutline& o, ContactInfo* contact, double slop,
                      int* hint);

// Whether the point lies inside (or on) the convex outline, given in either winding.
bool PointInOutline(double x, double z, const float* xs, const float* zs, int n);
