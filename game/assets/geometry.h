#pragma once
// Geometry files (.trevik): flat lists of independent textured triangles.

#include <cstdint>
#include <cstdio>

constexpr int MeshCapacity = 10000;  // triangles per mesh
// The route's ground plan may hold a whole town when the extras are on; as designed
// (Klasyczny=1) it is cut at MeshCapacity like every other mesh.
constexpr int RouteMeshCapacity = 250000;

// One model: three parallel fixed arrays, filled by LoadGeometryFile, read by the list compiler.
template <int Capacity>
struct MeshArrays {
  static constexpr int capacity = Capacity;
  float vertices[9 * Capacity];         // x,y,z of vertex 0, 1, 2 per triangle
  float texCoords[6 * Capacity];        // s,t of vertex 0, 1, 2 per triangle
  std::int32_t textureIndex[Capacity];  // slot in the model's texture set
  std::int32_t triangleCount;           // 0..the load's limit
};
using ModelMesh = MeshArrays<MeshCapacity>;
using RouteMesh = MeshArrays<RouteMeshCapacity>;

// The 24 process-wide meshes, named after their files; static storage, never reallocated.
extern RouteMesh Plansza;
extern ModelMesh ModelZew;
extern ModelMesh ModelWew;
extern ModelMesh Swiatlostop;
extern ModelMesh Swiatlowsteczne;
extern ModelMesh SwiatlokierL;
extern ModelMesh SwiatlokierP;
extern ModelMesh Swiatlodrogowe;
extern ModelMesh KoloprzednieL;
extern ModelMesh KoloprzednieP;
extern ModelMesh Kolatylnie;
extern ModelMesh Standrzwi;
extern ModelMesh DrzwiA;
extern ModelMesh DrzwiB;
// The other car's folder holds one model: F125.Model.
struct VehicleModels {
  ModelMesh Model;
};
extern VehicleModels F125;
extern ModelMesh Niebo;
extern ModelMesh ZoltyA;
extern ModelMesh ZoltyB;
extern ModelMesh CzerwonyA;
extern ModelMesh CzerwonyB;
extern ModelMesh ZielonyA;
extern ModelMesh ZielonyB;
extern ModelMesh Rozklad;
extern ModelMesh Wskazniki;

// How many triangles a route mesh takes from its file: RouteMeshCapacity with the extras on,
// MeshCapacity as designed.
int RouteTriangleLimit();

// Load sequence: reads one geometry file into `mesh`, overwriting it in place. A file that
// cannot be opened shows one "Błąd" box and leaves the mesh as it was. False in that case.
bool LoadGeometryFile(ModelMesh& mesh, const char* fileName);
bool LoadGeometryFile(RouteMesh& mesh, const char* fileName);

// The reading rules of LoadGeometryFile on an open stream (tests, fuzzing); no GL, no
// message. Returns false when the count had to be clamped to the limit (a model's capacity,
// or RouteTriangleLimit for a route mesh).
bool ReadGeometryStream(ModelMesh& mesh, std::FILE* file);
bool ReadGeometryStream(RouteMesh& mesh, std::FILE* file);

// Zeroes every mesh (program-start state; used by ResetAssets).
void ResetMeshes();
