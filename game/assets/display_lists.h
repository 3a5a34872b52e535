#pragma once
// Fixed display-list numbers shared by all drawing code.

#include <cstdint>

#include "game/assets/geometry.h"

enum class DisplayListId : unsigned {
  Route = 1,
  SteeringWheel = 2,
  BusExterior = 3,
  Sky = 4,
  SpeedometerNeedle = 5,
  RightIndicatorLamp = 6,
  LeftIndicatorLamp = 7,
  // 8 is not used
  HighBeamLamps = 9,
  BrakeLamps = 10,
  ReversingLamps = 11,
  RearWheels = 12,
  FrontRightWheel = 13,
  FrontLeftWheel = 14,
  TrafficCar = 15,
  SignalAYellow = 16,
  SignalARed = 17,
  SignalAGreen = 18,
  SignalBYellow = 19,
  SignalBRed = 20,
  SignalBGreen = 21,
  MenuBackground = 22,  // compiled by the title menu
  MenuNewGameButton = 23,
  MenuBusesButton = 24,
  MenuAboutButton = 25,
  MenuExitButton = 26,
  MenuPanel = 27,
  DoorLamp1 = 28,
  DoorLamp2 = 29,
  DoorLamp3 = 30,
  GuideDial = 31,
  GuideArrow = 32,
  TimetableCard = 33,
  BusInterior = 34,
  Door1LeafA = 35,
  Door2LeafA = 36,
  Door3LeafA = 37,
  Door1LeafB = 38,
  Door2LeafB = 39,
  Door3LeafB = 40,
};

// The GL list number of an id (glCallList(ListNumber(DisplayListId::Sky))).
constexpr unsigned ListNumber(DisplayListId id) { return static_cast<unsigned>(id); }

// A second list beside the route's, for drawing the same frame in a cheaper order: Route holds
// the route up to its first triangle with cut-out texels, RouteFromFirstCutOut the rest.
constexpr unsigned RouteFromFirstCutOut = 101;

// A mesh's triangles as arrays too, so a view sends only the triangles it may show, still in
// file order: per triangle its texture coordinates and vertices (GL_T2F_V3F), its texture
// and whether that has cut-out texels. Empty (count 0) until CompileSceneLists fills it.
template <int Capacity>
struct TriangleArrays {
  int count = 0;
  float data[Capacity * 15];
  unsigned texture[Capacity];
  std::uint8_t keyed[Capacity];
};
using ModelArraysRecord = TriangleArrays<MeshCapacity>;

// The arrays of what a model list draws (Sky, BusInterior, BusExterior, the wheels,
// TrafficCar and the door leaves), in the list's order; null for other ids.
const ModelArraysRecord* ModelArrays(DisplayListId id);

// The route's arrays, with the cell of a square grid over the ground plan each triangle is in
// and a box around each cell. [0, solidEnd) is what the Route list holds, [solidEnd, count)
// what RouteFromFirstCutOut holds. Cells are RouteCellMinSize metres or more across, as many
// as the route's extent needs up to RouteCellsAcross a side: a town of 4 km keeps the least.
// The runs of consecutive triangles in one cell (spans) are listed cell by cell, each cell's
// in file order, so a view can visit only the triangles of the cells it sees.
constexpr int RouteCellsAcross = 64;
constexpr int RouteCellCapacity = RouteCellsAcross * RouteCellsAcross;
constexpr float RouteCellMinSize = 64.0f;
struct RouteSpan {
  int first, last;  // triangles [first, last)
};
struct RouteArraysRecord : TriangleArrays<RouteMeshCapacity> {
  int solidEnd = 0;
  int cellCount = 0;
  int cellsAcross = 0;
  float cellSize = 0;
  std::uint16_t cell[RouteMeshCapacity];
  float cellLo[RouteCellCapacity][3];
  float cellHi[RouteCellCapacity][3];
  // Cell c's spans are spans[spanStart[c], spanStart[c + 1]), cellTriangles[c] triangles.
  int spanStart[RouteCellCapacity + 1];
  int cellTriangles[RouteCellCapacity];
  RouteSpan spans[RouteMeshCapacity];
};
extern RouteArraysRecord RouteArrays;

// Whether a compiled list of ids 1-40 draws any texture with cut-out texels.
bool ListHasCutOuts(DisplayListId id);

// The box around what a list of ids 1-40 draws, in its model's coordinates; false when not
// known (not compiled here, or empty).
bool ListBox(DisplayListId id, float lo[3], float hi[3]);

// Load sequence, after the meshes and the Route, Bus, TrafficCar, Guide and Timetable sets:
// compiles lists 1-7, 9-21 and 28-40 from the meshes, replacing earlier contents.
void CompileSceneLists();
