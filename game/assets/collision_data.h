#pragma once
// Extras: the route's collision outlines ("Dane/Trasy/<route>/Kolizje.txt", docs/world/
// collisions.md) and the driven bus's body ("Obrys.busa" beside its parameter file). A grid of
// cells over the outlines lets a query look only at the few near it, whatever the town's size.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One convex outline on the ground plan, in world x and world z.
struct CollisionOutline {
  int first = 0;  // its first point in CollisionWorld.x / .z
  int count = 0;
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  std::uint8_t road = 0;    // 1: road surface (driven on freely); 0: solid
  std::uint8_t convex = 0;  // 1: its points turn one way only, as the file promises
};

constexpr int CollisionMaxPoints = 16;  // points of one outline
constexpr int CollisionMaxOutlines = 200000;
constexpr int CollisionLineLength = 1024;  // characters of one line of the file

// The outlines and their grids, built once at load; queries never allocate.
struct CollisionWorldRecord {
  std::vector<float> x, z;
  std::vector<CollisionOutline> outlines;
  float originX = 0, originZ = 0;  // the grid's low corner
  float cell = 16;                 // cell size in world units
  int columns = 0, rows = 0;
  std::vector<int> solidStart, solidItems;  // per cell: its solid outlines
  std::vector<int> roadStart, roadItems;    // per cell: its road outlines
  std::vector<std::uint32_t> seen;          // per outline: the query that last listed it
  std::uint32_t query = 0;
  int solids = 0, roads = 0;
  bool loaded = false;
  std::uint32_t generation = 0;  // a number of its own for each world read (0: none)
};
extern CollisionWorldRecord CollisionWorld;

// The driven bus as a rectangle on the ground.
struct BusBodyRecord {
  float length = 12.2f;
  float width = 3.0f;
  float offset = 0.9f;  // how far the rectangle's centre lies ahead of the bus's position
};
extern BusBodyRecord BusBody;

// Reads the outline text into `out` and builds its grids. On a fault leaves `out` empty
// (not loaded) and says in `error` which line and why. `name` names the file in the error.
bool ReadCollisionText(std::FILE* file, const char* name, CollisionWorldRecord* out,
                       std::string* error);
// Reads length, width and offset; values out of reason keep the record's own.
void ReadBusBody(std::FILE* file, BusBodyRecord* out);

// Load sequence, with collisions on: the route's outlines and the chosen bus's body. A
// missing or faulty file is said in one line on stderr; the run then has nothing solid.
void LoadCollisionData();

// The grid cells the box minX..maxX, minZ..maxZ covers, clamped to the grid: columns c0..c1,
// rows r0..r1; false when nothing is loaded, the box is empty or it misses the grid.
bool CollisionCellRange(float minX, float minZ, float maxX, float maxZ, int* c0, int* c1, int* r0,
                        int* r1);

// Up to `capacity` outlines (solid or road) whose boxes meet the box given, each once.
int CollisionCandidates(float minX, float minZ, float maxX, float maxZ, bool road, int* out,
                        int capacity);

// Forgets the outlines and the body (ResetAssets).
void ResetCollisionData();
