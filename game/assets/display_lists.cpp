#include "game/assets/display_lists.h"

#include <GL/gl.h>

#include <cstdint>

#include "game/assets/geometry.h"
#include "game/assets/textures.h"

namespace {

// Until compiled here a list may hold anything: counted as having cut-outs.
struct CutOutFlags {
  std::uint8_t list[64];
  CutOutFlags() {
    for (std::uint8_t& f : list) f = 1;
  }
} gHasCutOuts;

struct ListBoxRecord {
  std::uint8_t known;
  float lo[3], hi[3];
};
ListBoxRecord gBoxes[64];

template <typename Mesh>
int FirstCutOut(const Mesh& mesh, int first, int last, TextureSetId set) {
  if (last > mesh.triangleCount) last = mesh.triangleCount;
  for (int i = first; i < last; ++i)
    if (TextureKeyed(set, mesh.textureIndex[i])) return i;
  return last < first ? first : last;
}

// In a list with cut-out texels, a run of triangles whose texture has none is drawn without
// the alpha test and blending, whatever the caller had on: its texels are opaque, so it looks
// the same, and software GL can then reject its hidden fragments before shading them.
struct SolidRuns {
  bool separate;  // the list has cut-outs: solid runs get their own state
  bool open = false;
  void Begin(bool solid) {
    if (!separate || solid == open) return;
    if (solid) {
      glPushAttrib(GL_ENABLE_BIT);
      glDisable(GL_ALPHA_TEST);
      glDisable(GL_BLEND);
    } else {
      glPopAttrib();
    }
    open = solid;
  }
  void End() { Begin(false); }
};

// The order a list or arrays draw triangles [first, last) of a mesh in (bounded by what the
// file actually held): file order, or grouped: the triangles of each texture in file order, the
// textures in the order they first appear. Returns how many.
template <typename Mesh>
int DrawingOrder(const Mesh& mesh, int first, int last, TextureSetId set, bool grouped,
                 int* order) {
  if (last > mesh.triangleCount) last = mesh.triangleCount;
  int n = 0;
  for (int i = first; i < last; ++i) {
    if (!grouped) {
      order[n++] = i;
      continue;
    }
    const GLuint name = TextureName(set, mesh.textureIndex[i]);
    bool seen = false;
    for (int j = first; j < i && !seen; ++j) seen = TextureName(set, mesh.textureIndex[j]) == name;
    if (seen) continue;
    for (int j = i; j < last; ++j)
      if (TextureName(set, mesh.textureIndex[j]) == name) order[n++] = j;
  }
  return n;
}

int gOrder[RouteMeshCapacity];

// Compiles triangles [first, last) of a mesh in DrawingOrder; with solidRuns, runs without
// cut-outs are drawn as SolidRuns says.
template <typename Mesh>
void CompileTriangles(unsigned list, const Mesh& mesh, int first, int last, TextureSetId set,
                      bool solidRuns, bool grouped = false) {
  const int n = DrawingOrder(mesh, first, last, set, grouped, gOrder);
  SolidRuns runs{solidRuns && FirstCutOut(mesh, first, last, set) < first + n};
  glNewList(list, GL_COMPILE);
  // Runs of triangles with the same texture share one primitive: a bind cannot happen inside
  // one, and fewer primitives keep the lists fast on software GL.
  int r = 0;
  while (r < n) {
    const GLuint name = TextureName(set, mesh.textureIndex[gOrder[r]]);
    runs.Begin(!TextureKeyed(set, mesh.textureIndex[gOrder[r]]));
    glBindTexture(GL_TEXTURE_2D, name);
    glBegin(GL_TRIANGLES);
    for (; r < n && TextureName(set, mesh.textureIndex[gOrder[r]]) == name; ++r) {
      const float* v = &mesh.vertices[9 * gOrder[r]];
      const float* t = &mesh.texCoords[6 * gOrder[r]];
      for (int k = 0; k < 3; ++k) {
        glTexCoord2f(t[2 * k], t[2 * k + 1]);
        glVertex3f(v[3 * k], v[3 * k + 1], v[3 * k + 2]);
      }
    }
    glEnd();
  }
  runs.End();
  glEndList();
}

void CompileMeshList(DisplayListId id, const ModelMesh& mesh, int first, int last,
                     TextureSetId set) {
  // The wheels and the other car switch texture almost every triangle, and their triangles
  // of different textures never meet at equal depth: one primitive per texture draws the same.
  const bool grouped = id == DisplayListId::RearWheels || id == DisplayListId::FrontRightWheel ||
                       id == DisplayListId::FrontLeftWheel || id == DisplayListId::TrafficCar;
  // The models drawn in the scene's own state take it per run; lamps, signals and flat
  // pictures keep the state their caller sets (the lamps add onto what is behind them).
  const bool model = grouped || id == DisplayListId::BusInterior ||
                     id == DisplayListId::BusExterior || id == DisplayListId::Sky ||
                     (id >= DisplayListId::Door1LeafA && id <= DisplayListId::Door3LeafB);
  CompileTriangles(ListNumber(id), mesh, first, last, set, model, grouped);
  const int end = last > mesh.triangleCount ? mesh.triangleCount : last;
  gHasCutOuts.list[ListNumber(id)] = FirstCutOut(mesh, first, last, set) < end;
  ListBoxRecord& box = gBoxes[ListNumber(id)];
  box.known = 0;
  for (int a = 0; a < 3; ++a) {
    box.lo[a] = 1e30f;
    box.hi[a] = -1e30f;
  }
  for (int i = first; i < end; ++i) {
    box.known = 1;
    for (int k = 0; k < 9; ++k) {
      const float x = mesh.vertices[9 * i + k];
      if (x < box.lo[k % 3]) box.lo[k % 3] = x;
      if (x > box.hi[k % 3]) box.hi[k % 3] = x;
    }
  }
}

constexpr int ToEnd = RouteMeshCapacity;  // every triangle the mesh holds

// Triangles [first, last) of a mesh into arrays, in DrawingOrder.
template <typename Arrays, typename Mesh>
void FillModelArrays(Arrays* a, const Mesh& mesh, int first, int last, TextureSetId set,
                     bool grouped = false) {
  a->count = DrawingOrder(mesh, first, last, set, grouped, gOrder);
  for (int j = 0; j < a->count; ++j) {
    const int i = gOrder[j];
    a->texture[j] = TextureName(set, mesh.textureIndex[i]);
    a->keyed[j] = TextureKeyed(set, mesh.textureIndex[i]);
    for (int k = 0; k < 3; ++k) {
      float* d = &a->data[15 * j + 5 * k];
      d[0] = mesh.texCoords[6 * i + 2 * k];
      d[1] = mesh.texCoords[6 * i + 2 * k + 1];
      for (int axis = 0; axis < 3; ++axis) d[2 + axis] = mesh.vertices[9 * i + 3 * k + axis];
    }
  }
}

// Route triangles [0, solidEnd) and the rest into RouteArrays, with cells of a square grid
// over their centres and the spans of each cell.
void FillRouteArrays(int solidEnd) {
  RouteArraysRecord& r = RouteArrays;
  FillModelArrays(&r, Plansza, 0, ToEnd, TextureSetId::Route);
  r.solidEnd = solidEnd;
  r.cellCount = 0;
  r.spanStart[0] = 0;
  if (r.count <= 0) return;
  const float* v = Plansza.vertices;
  const auto centre = [&](int i, int axis) {
    return (v[9 * i + axis] + v[9 * i + 3 + axis] + v[9 * i + 6 + axis]) / 3;
  };
  float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
  for (int i = 0; i < r.count; ++i)
    for (int a = 0; a < 2; ++a) {
      const float c = centre(i, 2 * a);
      if (c < lo[a]) lo[a] = c;
      if (c > hi[a]) hi[a] = c;
    }
  float size = RouteCellMinSize;
  for (int a = 0; a < 2; ++a)
    if ((hi[a] - lo[a]) / size > RouteCellsAcross - 1.0f)
      size = (hi[a] - lo[a]) / (RouteCellsAcross - 1.0f);
  int across = int((hi[0] - lo[0]) / size) + 1, down = int((hi[1] - lo[1]) / size) + 1;
  // Rounding (or a non-finite corner) never takes the grid past its capacity.
  if (!(across >= 1 && across <= RouteCellsAcross)) across = RouteCellsAcross;
  if (!(down >= 1 && down <= RouteCellsAcross)) down = RouteCellsAcross;
  r.cellsAcross = across;
  r.cellSize = size;
  r.cellCount = across * down;
  for (int c = 0; c < r.cellCount; ++c)
    for (int a = 0; a < 3; ++a) {
      r.cellLo[c][a] = 1e30f;
      r.cellHi[c][a] = -1e30f;
    }
  for (int i = 0; i < r.count; ++i) {
    int g[2];
    for (int a = 0; a < 2; ++a) {
      g[a] = int((centre(i, 2 * a) - lo[a]) / size);
      if (!(g[a] >= 0)) g[a] = 0;
    }
    if (g[0] >= across) g[0] = across - 1;
    int c = g[1] * across + g[0];
    if (c >= r.cellCount) c = r.cellCount - 1;
    r.cell[i] = std::uint16_t(c);
    for (int k = 0; k < 3; ++k)
      for (int a = 0; a < 3; ++a) {
        const float x = v[9 * i + 3 * k + a];
        if (x < r.cellLo[c][a]) r.cellLo[c][a] = x;
        if (x > r.cellHi[c][a]) r.cellHi[c][a] = x;
      }
  }
  // The spans: counted per cell, then placed in file order after the cells before theirs.
  for (int c = 0; c <= r.cellCount; ++c) r.spanStart[c] = 0;
  for (int c = 0; c < r.cellCount; ++c) r.cellTriangles[c] = 0;
  for (int i = 0; i < r.count; ++i) {
    ++r.cellTriangles[r.cell[i]];
    if (i == 0 || r.cell[i] != r.cell[i - 1]) ++r.spanStart[r.cell[i] + 1];
  }
  for (int c = 0; c < r.cellCount; ++c) r.spanStart[c + 1] += r.spanStart[c];
  int* next = gOrder;  // free again once the arrays are filled
  for (int c = 0; c < r.cellCount; ++c) next[c] = r.spanStart[c];
  for (int i = 0; i < r.count; ++i) {
    const int c = r.cell[i];
    if (i == 0 || c != r.cell[i - 1])
      r.spans[next[c]++] = RouteSpan{i, i + 1};
    else
      ++r.spans[next[c] - 1].last;
  }
}

}  // namespace

RouteArraysRecord RouteArrays;

namespace {
// Arrays of the model lists; door leaves of one shape share theirs.
enum ModelSlot {
  SkySlot,
  InteriorSlot,
  ExteriorSlot,
  RearWheelsSlot,
  FrontRightSlot,
  FrontLeftSlot,
  CarSlot,
  LeafASlot,
  LeafBSlot,
  ModelSlots
};
ModelArraysRecord gModelArrays[ModelSlots];

int SlotOf(DisplayListId id) {
  using D = DisplayListId;
  switch (id) {
    case D::Sky: return SkySlot;
    case D::BusInterior: return InteriorSlot;
    case D::BusExterior: return ExteriorSlot;
    case D::RearWheels: return RearWheelsSlot;
    case D::FrontRightWheel: return FrontRightSlot;
    case D::FrontLeftWheel: return FrontLeftSlot;
    case D::TrafficCar: return CarSlot;
    case D::Door1LeafA:
    case D::Door2LeafA:
    case D::Door3LeafA: return LeafASlot;
    case D::Door1LeafB:
    case D::Door2LeafB:
    case D::Door3LeafB: return LeafBSlot;
    default: return -1;
  }
}
}  // namespace

const ModelArraysRecord* ModelArrays(DisplayListId id) {
  const int slot = SlotOf(id);
  return slot < 0 ? nullptr : &gModelArrays[slot];
}

bool ListBox(DisplayListId id, float lo[3], float hi[3]) {
  if (ListNumber(id) >= 64 || !gBoxes[ListNumber(id)].known) return false;
  for (int a = 0; a < 3; ++a) {
    lo[a] = gBoxes[ListNumber(id)].lo[a];
    hi[a] = gBoxes[ListNumber(id)].hi[a];
  }
  return true;
}

bool ListHasCutOuts(DisplayListId id) {
  return ListNumber(id) < 64 && gHasCutOuts.list[ListNumber(id)] != 0;
}

void CompileSceneLists() {
  using D = DisplayListId;
  using T = TextureSetId;
  const int routeCut = FirstCutOut(Plansza, 0, ToEnd, T::Route);
  CompileTriangles(ListNumber(D::Route), Plansza, 0, routeCut, T::Route, false);
  gHasCutOuts.list[ListNumber(D::Route)] = 0;
  CompileTriangles(RouteFromFirstCutOut, Plansza, routeCut, ToEnd, T::Route, true);
  FillRouteArrays(routeCut);
  FillModelArrays(&gModelArrays[SkySlot], Niebo, 0, ToEnd, T::Route);
  FillModelArrays(&gModelArrays[InteriorSlot], ModelWew, 6, ToEnd, T::Bus);
  FillModelArrays(&gModelArrays[ExteriorSlot], ModelZew, 0, ToEnd, T::Bus);
  FillModelArrays(&gModelArrays[RearWheelsSlot], Kolatylnie, 0, ToEnd, T::Bus, true);
  FillModelArrays(&gModelArrays[FrontRightSlot], KoloprzednieP, 0, ToEnd, T::Bus, true);
  FillModelArrays(&gModelArrays[FrontLeftSlot], KoloprzednieL, 0, ToEnd, T::Bus, true);
  FillModelArrays(&gModelArrays[CarSlot], F125.Model, 0, ToEnd, T::TrafficCar, true);
  FillModelArrays(&gModelArrays[LeafASlot], DrzwiA, 0, ToEnd, T::Bus);
  FillModelArrays(&gModelArrays[LeafBSlot], DrzwiB, 0, ToEnd, T::Bus);
  CompileMeshList(D::SteeringWheel, ModelWew, 0, 2, T::Bus);
  CompileMeshList(D::BusExterior, ModelZew, 0, ToEnd, T::Bus);
  CompileMeshList(D::BusInterior, ModelWew, 6, ToEnd, T::Bus);
  CompileMeshList(D::Sky, Niebo, 0, ToEnd, T::Route);
  CompileMeshList(D::SpeedometerNeedle, ModelWew, 2, 4, T::Bus);
  CompileMeshList(D::LeftIndicatorLamp, SwiatlokierL, 0, ToEnd, T::Bus);
  CompileMeshList(D::RightIndicatorLamp, SwiatlokierP, 0, ToEnd, T::Bus);
  CompileMeshList(D::HighBeamLamps, Swiatlodrogowe, 0, ToEnd, T::Bus);
  CompileMeshList(D::BrakeLamps, Swiatlostop, 0, ToEnd, T::Bus);
  CompileMeshList(D::ReversingLamps, Swiatlowsteczne, 0, ToEnd, T::Bus);
  CompileMeshList(D::RearWheels, Kolatylnie, 0, ToEnd, T::Bus);
  CompileMeshList(D::FrontRightWheel, KoloprzednieP, 0, ToEnd, T::Bus);
  CompileMeshList(D::FrontLeftWheel, KoloprzednieL, 0, ToEnd, T::Bus);
  CompileMeshList(D::TrafficCar, F125.Model, 0, ToEnd, T::TrafficCar);
  CompileMeshList(D::SignalARed, CzerwonyA, 0, ToEnd, T::Route);
  CompileMeshList(D::SignalAYellow, ZoltyA, 0, ToEnd, T::Route);
  CompileMeshList(D::SignalAGreen, ZielonyA, 0, ToEnd, T::Route);
  CompileMeshList(D::SignalBRed, CzerwonyB, 0, ToEnd, T::Route);
  CompileMeshList(D::SignalBYellow, ZoltyB, 0, ToEnd, T::Route);
  CompileMeshList(D::SignalBGreen, ZielonyB, 0, ToEnd, T::Route);
  CompileMeshList(D::DoorLamp1, Standrzwi, 0, 2, T::Bus);
  CompileMeshList(D::DoorLamp2, Standrzwi, 2, 4, T::Bus);
  CompileMeshList(D::DoorLamp3, Standrzwi, 4, ToEnd, T::Bus);
  CompileMeshList(D::GuideDial, Wskazniki, 0, 4, T::Guide);
  CompileMeshList(D::GuideArrow, Wskazniki, 4, ToEnd, T::Guide);
  CompileMeshList(D::TimetableCard, Rozklad, 0, ToEnd, T::Timetable);
  CompileMeshList(D::Door1LeafA, DrzwiA, 0, ToEnd, T::Bus);
  CompileMeshList(D::Door2LeafA, DrzwiA, 0, ToEnd, T::Bus);
  CompileMeshList(D::Door3LeafA, DrzwiA, 0, ToEnd, T::Bus);
  CompileMeshList(D::Door1LeafB, DrzwiB, 0, ToEnd, T::Bus);
  CompileMeshList(D::Door2LeafB, DrzwiB, 0, ToEnd, T::Bus);
  CompileMeshList(D::Door3LeafB, DrzwiB, 0, ToEnd, T::Bus);
}
