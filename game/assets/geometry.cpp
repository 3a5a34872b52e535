#include "game/assets/geometry.h"
#include "common/texts.h"

#include <cstring>

#include "platform/sys.h"

ModelMesh Plansza, ModelZew, ModelWew, Swiatlostop, Swiatlowsteczne, SwiatlokierL, SwiatlokierP,
    Swiatlodrogowe, KoloprzednieL, KoloprzednieP, Kolatylnie, Standrzwi, DrzwiA, DrzwiB;
VehicleModels F125;
ModelMesh Niebo, ZoltyA, ZoltyB, CzerwonyA, CzerwonyB, ZielonyA, ZielonyB, Rozklad, Wskazniki;

bool ReadGeometryStream(ModelMesh& mesh, std::FILE* file) {
  bool fits = true;
  // A failed count read leaves the previous count, which was already bounded.
  std::fscanf(file, "%d\n", &mesh.triangleCount);
  if (mesh.triangleCount > MeshCapacity) {
    mesh.triangleCount = MeshCapacity;
    fits = false;
  }
  if (mesh.triangleCount < 0) mesh.triangleCount = 0;

  char line[256];
  for (int i = 0; i < mesh.triangleCount; ++i) {
    // The free line before the first record, then the rest of each record's line.
    if (!std::fgets(line, sizeof line, file) && std::feof(file)) break;
    float* v = &mesh.vertices[9 * i];
    float* t = &mesh.texCoords[6 * i];
    // Values are stored as they are converted: a broken record keeps what it had.
    int got = std::fscanf(file, "%f %f %f %f %f %f %f %f %f %f %f %f %f %f %f %d", &v[0], &v[1],
                          &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &t[0], &t[1], &t[2],
                          &t[3], &t[4], &t[5], &mesh.textureIndex[i]);
    // Past the end nothing more can be read; the remaining triangles keep their contents.
    if (got == EOF) break;
  }
  return fits;
}

bool LoadGeometryFile(ModelMesh& mesh, const char* fileName) {
  char text[512];
  std::FILE* file = std::fopen(fileName, "r");
  if (!file) {
    std::snprintf(text, sizeof text, Tr("Nie mogę załadować pliku '%s'."), fileName);
    SysShowMessage(text, Tr("Błąd"));
    return false;
  }
  bool fits = ReadGeometryStream(mesh, file);
  std::fclose(file);
  if (!fits) {
    std::snprintf(text, sizeof text,
                  Tr("Plik '%s' ma więcej niż %d trójkątów; wczytano pierwsze %d."), fileName,
                  MeshCapacity, MeshCapacity);
    SysShowMessage(text, Tr("Błąd"));
  }
  return true;
}

void ResetMeshes() {
  ModelMesh* all[] = {&Plansza,         &ModelZew,      &ModelWew,     &Swiatlostop,
                      &Swiatlowsteczne, &SwiatlokierL,  &SwiatlokierP, &Swiatlodrogowe,
                      &KoloprzednieL,   &KoloprzednieP, &Kolatylnie,   &Standrzwi,
                      &DrzwiA,          &DrzwiB,        &F125.Model,   &Niebo,
                      &ZoltyA,          &ZoltyB,        &CzerwonyA,    &CzerwonyB,
                      &ZielonyA,        &ZielonyB,      &Rozklad,      &Wskazniki};
  for (ModelMesh* m : all) std::memset(m, 0, sizeof *m);
}
