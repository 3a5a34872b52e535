#include "game/assets/geometry.h"

#include <cstring>

ModelMesh Plansza, ModelZew, ModelWew, Swiatlostop, Swiatlowsteczne, SwiatlokierL, SwiatlokierP,
    Swiatlodrogowe, KoloprzednieL, KoloprzednieP, Kolatylnie, Standrzwi, DrzwiA, DrzwiB;
VehicleModels F125;
ModelMesh Niebo, ZoltyA, ZoltyB, CzerwonyA, CzerwonyB, ZielonyA, ZielonyB, Rozklad, Wskazniki;

bool LoadGeometryFile(ModelMesh&, const char*) { return false; }
bool ReadGeometryStream(ModelMesh&, std::FILE*) { return true; }
void ResetMeshes() {}
