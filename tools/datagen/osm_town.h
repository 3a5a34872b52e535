#pragma once
// The town of a route made from an OpenStreetMap extract: ground, roads with their junctions,
// pavements and markings, buildings, trees, grass and water, the stop poles and the signals,
// with the collision outlines taken from the same shapes (docs/world/osm-import.md).
#include <string>
#include <vector>

#include "tools/datagen/mesh_kit.h"
#include "tools/datagen/osm_import.h"
#include "tools/datagen/osm_line.h"
#include "tools/datagen/world_kit.h"

namespace osm {

struct TownModel {
  wg::Mesh route;
  wg::Mesh sky;
  wg::Mesh lamps[3][2];               // [red, yellow, green][A, B]: the lit lamps of each group
  std::vector<std::string> textures;  // the texture list's pictures (names in the kit)
  std::vector<wg::Outline> solids, roadSurface;
  std::vector<SignalHead> signals;  // the line's heads where their poles stand
  int buildings = 0;                // buildings drawn (each has its outlines in `solids`)
  int buildingsLeft = 0;  // buildings of the map left out (on the road or the line, unusable)
  int trees = 0;
};

// Builds the town round the line.
TownModel BuildTown(const Extract& x, const LinePlan& plan);

// The texture list's text for the pictures of the kit under `folder` ("Dane/Trasy/Test/W/").
std::string TextureListText(const std::vector<std::string>& names, const std::string& folder);

// Triangles of a simple polygon (either winding) by ear clipping, as index triples; false
// when the outline crosses itself or is degenerate.
bool Triangulate(const std::vector<Point>& polygon, std::vector<int>* triangles);
// The polygon in convex pieces of at most `most` corners each (triangles merged across their
// shared edges while the union stays convex); empty when it cannot be triangulated.
std::vector<std::vector<Point>> ConvexPieces(const std::vector<Point>& polygon, int most = 16);
// Whether two convex outlines overlap (more than touching).
bool ConvexOverlap(const std::vector<Point>& a, const std::vector<Point>& b);

}  // namespace osm
