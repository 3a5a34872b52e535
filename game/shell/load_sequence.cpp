/*
 * Loads everything a run needs, in a fixed order: start values for the bus, camera and stop guide,
 * the route choice, the texture lists, the meshes, the compiled scene lists, bus and mission
 * parameters, the font, stops, collision data and the radio folder. Texture lists must come before
 * the meshes and CompileSceneLists, because the lists record the texture names bound while
 * compiling. A failed texture list stops the whole load at once. SelectRunRoute applies the
 * route's traffic start only on its first call in the program, kept by a flag in RoutePaths.
 * ResetAssets returns every loader's records to their program-start values.
 */
#include "game/shell/load_sequence.h"

#include <string>

#include "common/game_state.h"
#include "common/settings_keys.h"
#include "game/assets/collision_data.h"
#include "game/assets/display_lists.h"
#include "game/assets/font.h"
#include "game/assets/geometry.h"
#include "game/assets/route.h"
#include "game/assets/run_files.h"
#include "game/assets/textures.h"
#include "game/shell/settings.h"
#include "game/sim/bus.h"
#include "game/sim/camera.h"
#include "game/sim/mission.h"
#include "game/sim/radio.h"
#include "game/sim/traffic.h"

// Both the menu's new game and RestartRun call this, so the values a previous run changed are set
// back here before anything loads.
void LoadGameAssets() {
  // The run starts at rest, from the first camera preset, heading for the first stop.
  BusState.velocity = 0.0f;
  Camera.offsetZ = 5.0f;
  Camera.eyeY = 1.6f;
  Camera.targetZ = -40.0f;
  Camera.eyeX = -0.75f;
  Camera.targetX = 0.0f;
  StopGuide.nextStop = 0;

  // The route first: every path below but the buses' and the car's is the route's.
  SelectRunRoute();
  // When the settings name a route list, the route's own list replaces it: the W list under high
  // texture quality, the N list otherwise. A null setting is passed on as it is.
  const char* routeList = GameSettings.routeTextureList;
  if (routeList)
    routeList = GameSettings.textureQuality == kTextureQualityHigh
                    ? RoutePaths.textureListW.c_str()
                    : RoutePaths.textureListN.c_str();

  // A missing list has already asked the program to end; nothing more to load.
  if (!LoadTextureList(routeList, TextureSetId::Route, RoutePaths.root)) return;
  // The first failed list skips every later list, as well as all the meshes, scene lists and
  // parameters below.
  if (!LoadTextureList(GameSettings.busTextureList, TextureSetId::Bus)) return;
  if (!LoadTextureList(GameSettings.carTextureList, TextureSetId::TrafficCar)) return;
  if (!LoadTextureList("Dane/Wskazniki/Tekstury.tex", TextureSetId::Guide)) return;
  if (!LoadTextureList(TimetableFilePath("Tekstury.tex").c_str(), TextureSetId::Timetable,
                       RoutePaths.root))
    return;

  LoadGeometryFile(Plansza, RouteFilePath("Plansza.trevik").c_str());
  // Any choice other than Volvo7000 loads the Urbino12 folder.
  const std::string bus =
      BusChoice == Volvo7000 ? "Dane/Autobusy/Volvo7000/" : "Dane/Autobusy/Urbino12/";
  struct BusMesh {
    ModelMesh* mesh;
    const char* file;
  };
  const BusMesh busMeshes[] = {{&ModelZew, "ModelZew.trevik"},
                               {&ModelWew, "ModelWew.trevik"},
                               {&Swiatlostop, "Swiatlostop.trevik"},
                               {&Swiatlowsteczne, "Swiatlowsteczne.trevik"},
                               {&SwiatlokierL, "SwiatlokierL.trevik"},
                               {&SwiatlokierP, "SwiatlokierP.trevik"},
                               {&Swiatlodrogowe, "Swiatlodrogowe.trevik"},
                               {&KoloprzednieL, "KoloprzednieL.trevik"},
                               {&KoloprzednieP, "KoloprzednieP.trevik"},
                               {&Kolatylnie, "Kolatylnie.trevik"},
                               {&Standrzwi, "Standrzwi.trevik"},
                               {&DrzwiA, "DrzwiA.trevik"},
                               {&DrzwiB, "DrzwiB.trevik"}};
  // Each path is the bus folder plus the file name, for example
  // Dane/Autobusy/Urbino12/ModelZew.trevik.
  for (const BusMesh& m : busMeshes) LoadGeometryFile(*m.mesh, (bus + m.file).c_str());
  LoadGeometryFile(F125.Model, "Dane/Pojazdy/F125/Model.trevik");
  LoadGeometryFile(Niebo, RouteFilePath(Route.sky).c_str());
  const auto& lamps = Route.signalModels;  // [A, B][red, yellow, green]
  LoadGeometryFile(ZoltyA, RouteFilePath(lamps[0][1]).c_str());
  LoadGeometryFile(ZoltyB, RouteFilePath(lamps[1][1]).c_str());
  LoadGeometryFile(CzerwonyA, RouteFilePath(lamps[0][0]).c_str());
  LoadGeometryFile(CzerwonyB, RouteFilePath(lamps[1][0]).c_str());
  LoadGeometryFile(ZielonyA, RouteFilePath(lamps[0][2]).c_str());
  LoadGeometryFile(ZielonyB, RouteFilePath(lamps[1][2]).c_str());
  LoadGeometryFile(Rozklad, TimetableFilePath("Rozklad.trevik").c_str());
  LoadGeometryFile(Wskazniki, "Dane/Wskazniki/Wskazniki.trevik");

  // Lists record the texture names bound while compiling: textures and meshes come first.
  CompileSceneLists();

  LoadBusParameters();
  LoadMissionParameters();
  // This reads MissionParameters, so it must follow LoadMissionParameters. It also sets the bus
  // fuel and the mission clock.
  ApplyMissionStartValues();

  LoadTexture("Dane/czcionka.gfx", 0, TextureSetId::Font);
  BuildFont();
  LoadStops();
  // Collision data is read only when collisions are on.
  if (CollisionsOn()) LoadCollisionData();
  ScanRadioFolder(GameSettings.folderMp3);
}

void SelectRunRoute() {
  // Any non-zero classic setting counts as true here.
  SelectRoute(GameSettings.route, GameSettings.classic != 0);
  if (!RoutePaths.trafficStartApplied) {
    // Once per program, as the car and the lamps stand at the program's start.
    RoutePaths.trafficStartApplied = 1;
    ApplyRouteTrafficStart();
  }
}

void ApplyMissionStartValues() {
  BusState.posX = MissionParameters.startX;
  BusState.posZ = MissionParameters.startZ;
  BusState.heading = MissionParameters.startHeading;
  BusState.fuel = MissionParameters.startFuel;
  MissionClock.hours = MissionParameters.startHour;
  MissionClock.minutes = MissionParameters.startMinute;
}

// Resets each loader's records in turn, and sets the font's list base to 0, so the next load
// starts as at program start.
void ResetAssets() {
  ResetMeshes();
  ResetTextureSets();
  ResetRunFiles();
  ResetRoute();
  ResetCollisionData();
  FontListBase = 0;
}
