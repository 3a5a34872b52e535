#pragma once
// Slots of the route texture list (shared by the route, the sky and the signal lamps).
#include <string>

#include "tools/datagen/tex_kit.h"

namespace wg {

constexpr int FacadeStyles = 5;

// The cloud vault over the town: a flattened half-ellipsoid round the viewer, radius, height
// and base in world units; the cloud picture repeats every kCloudTile units across it.
constexpr double kVaultRadius = 370, kVaultHeight = 90, kVaultBase = 4, kCloudTile = 300;
// Elevation (degrees) of the vault's rim ring; below it the plain sky band closes the view.
constexpr double kVaultRimRing = 6;
struct RouteTextures {
  int grass, grassDark, asphaltLines, asphalt, zebra, pavement, kerb, concrete, depotFloor;
  int parkingMark;
  int facade[FacadeStyles][3];  // [style][lit, half, shade]
  int shop[FacadeStyles][3];
  int roof, roofLight;
  int tree, treeDark, bush;
  int shelterGlass, shelterFrame, shelterRoof, poster, stopSign, stopName[10], timetableBoard;
  int metal, signalHead, lampRed, lampYellow, lampGreen;
  int canopy, canopyEdge, pump, fuelSign, shopFront, depotFacade[3], depotGate, depotSign;
  int sky, clouds, wallPlain[3], hedge, streetLamp, lampLens;
  int vault;  // the sky seen on the vault, clouds painted in, mapped from above
};

// The blue name board of a stop.
Canvas StopNameBoard(const char* name);

// The sky model round the viewer; it uses the slots `sky` and `vault`.
struct Mesh;
Mesh SkyDome(const RouteTextures& t);

// Paints every route picture into the list and fills the slots.
RouteTextures MakeRouteTextures(TexList& list);

}  // namespace wg
