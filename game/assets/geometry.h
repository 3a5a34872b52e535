#pragma once
// Geometry files (.trevik): flat lists of independent textured triangles.

#include <cstdint>
#include <cstdio>

constexpr int MeshCapacity = 10000;  // triangles per mesh

// One model: three parallel fixed arrays, filled by LoadGeometryFile, read by the list compiler.
struct ModelMesh {
  float vertices[9 * MeshCapacity];         // x,y,z of vertex 0, 1, 2 per triangle
  float texCoords[6 * MeshCapacity];        // s,t of vertex 0, 1, 2 per triangle
  std::int32_t textureIndex[MeshCapacity];  // slot in the model's texture set
  std::int32_t triangleCount;               // 0..MeshCapacity
};

// The 24 process-wide meshes, named after their files; static storage, never reallocated.
extern ModelMesh Plansza;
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

// Load sequence: reads one geometry file into `mesh`, overwriting it in place. A file that
// cannot be opened shows one "Błąd" box and leaves the mesh as it was. False in that case.
bool LoadGeometryFile(ModelMesh& mesh, const char* fileName);

// The reading rules of LoadGeometryFile on an open stream (tests, fuzzing); no GL, no
// message. Returns false when the count had to be clamped to the capacity.
bool ReadGeometryStream(ModelMesh& mesh, std::FILE* file);

// Zeroes every mesh (program-start state; used by ResetAssets).
void ResetMeshes();
