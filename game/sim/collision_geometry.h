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

// Whether the point lies inside (or on) the convex outline, given in either winding.
bool PointInOutline(double x, double z, const float* xs, const float* zs, int n);
