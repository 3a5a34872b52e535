/*
 * Feeds fuzz input to the geometry reader as a memory stream and traps if the triangle count it
 * leaves falls outside 0..MeshCapacity.
 */
#include <cstdio>

#include "game/assets/geometry.h"

// Static, so the mesh keeps its contents from one input to the next, as it does when a model is
// reloaded.
static ModelMesh mesh;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::FILE* f = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
  if (!f) return 0;
  ReadGeometryStream(mesh, f);
  std::fclose(f);
  if (mesh.triangleCount < 0 || mesh.triangleCount > MeshCapacity) __builtin_trap();
  return 0;
}
