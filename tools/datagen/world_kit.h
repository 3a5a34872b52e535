#pragma once
// Shared shapes for the town: walls, oriented boxes, trees and the footprints that keep
// buildings and trees apart.
#include <string>
#include <vector>

#include "tools/datagen/layout.h"
#include "tools/datagen/mesh_kit.h"

namespace wg {

// Direction the sun comes from (horizontal part); walls facing it use the sunlit variant.
extern const V3 kSun;
// 0 sunlit, 1 half-lit, 2 shaded, for a wall with outward normal n.
int ShadeIndex(V3 n);

// A vertical wall from p0 to p1 (left to right seen from outside, the outside being away
// from `inside`), y0..y1; texture repeats every uTile along and vTile up, starting at v0.
void Wall(Mesh& m, P2 p0, P2 p1, P2 inside, double y0, double y1, int tex, double uTile,
          double vTile, double v0 = 0);
// Horizontal quad (seen from above) through four corners at height y, texture planar in
// world x/z with the given tile size.
void Floor(Mesh& m, P2 a, P2 b, P2 c, P2 d, double y, int tex, double tile);

// A convex four-cornered piece of paving on the ground plan (road, pavement, yard).
struct Patch {
  P2 p[4];
};
// Floor over the rectangle lo..hi (as Floor, seen from above) with the patches left out, so
// that no ground lies under the paving. Pieces reach `overlap` under the patches and into
// each other, which hides the hairline seams where their corners do not meet.
void FloorAround(Mesh& m, P2 lo, P2 hi, const std::vector<Patch>& patches, double y, int tex,
                 double tile, double overlap);

// A rectangle on the ground: centre, unit direction of its long axis, half sizes.
struct Footprint {
  P2 c;
  double ax, az;  // long axis
  double hl, hw;  // half length along the axis, half width across
  P2 Corner(int k) const;
};
bool Overlaps(const Footprint& a, const Footprint& b);

// A convex outline on the ground plan (x, world z), named by what it is: the collision file's
// pieces (docs/world/collisions.md). "jezdnia" is road surface, every other kind is solid.
struct Outline {
  const char* kind;
  std::vector<P2> p;
};
// The collision file's text: a heading, then one outline a line, the solid ones first.
std::string CollisionFileText(const std::vector<Outline>& solids,
                              const std::vector<Outline>& roads);

// Keeps the footprints placed so far.
struct Plot {
  std::vector<Footprint> used;
  bool Free(const Footprint& f) const;
  void Take(const Footprint& f) { used.push_back(f); }
};

}  // namespace wg
