#include "game/shell/load_sequence.h"

#include <string>

#include "common/game_state.h"
#include "game/assets/collision_data.h"
#include "game/assets/display_lists.h"
#include "game/assets/font.h"
#include "game/assets/geometry.h"
#include "game/assets/run_files.h"
#include "game/assets/textures.h"
#include "game/shell/settings.h"
#include "game/sim/bus.h"
#include "game/sim/camera.h"
#include "game/sim/mission.h"
#include "game/sim/radio.h"

void LoadGameAssets() {
  // The run starts at rest, from the first camera preset, heading for the first stop.
  BusState.velocity = 0.0f;
  Camera.offsetZ = 5.0f;
  Camera.eyeY = 1.6f;
  Camera.targetZ = -40.0f;
  Camera.eyeX = -0.75f;
  Camera.targetX = 0.0f;
  StopGuide.nextStop = 0;

  // A missing list has already asked the program to end; nothing more to load.
  if (!LoadTextureList(GameSettings.routeTextureList, TextureSetId::Route)) return;
  if (!LoadTextureList(GameSettings.busTextureList, TextureSetId::Bus)) return;
  if (!LoadTextureList(GameSettings.carTextureList, TextureSetId::TrafficCar)) return;
  if (!LoadTextureList("Dane/Wskazniki/Tekstury.tex", TextureSetId::Guide)) return;
  if (!LoadTextureList("Dane/Rozklady/128/Tekstury.tex", TextureSetId::Timetable)) return;

  LoadGeometryFile(Plansza, "Dane/Trasy/Test/Plansza.trevik");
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
  for (const BusMesh& m : busMeshes) LoadGeometryFile(*m.mesh, (bus + m.file).c_str());
  LoadGeometryFile(F125.Model, "Dane/Pojazdy/F125/Model.trevik");
  LoadGeometryFile(Niebo, "Dane/Trasy/Test/Niebo.trevik");
  LoadGeometryFile(ZoltyA, "Dane/Trasy/Test/ZoltyA.trevik");
  LoadGeometryFile(ZoltyB, "Dane/Trasy/Test/ZoltyB.trevik");
  LoadGeometryFile(CzerwonyA, "Dane/Trasy/Test/CzerwonyA.trevik");
  LoadGeometryFile(CzerwonyB, "Dane/Trasy/Test/CzerwonyB.trevik");
  LoadGeometryFile(ZielonyA, "Dane/Trasy/Test/ZielonyA.trevik");
  LoadGeometryFile(ZielonyB, "Dane/Trasy/Test/ZielonyB.trevik");
  LoadGeometryFile(Rozklad, "Dane/Rozklady/128/Rozklad.trevik");
  LoadGeometryFile(Wskazniki, "Dane/Wskazniki/Wskazniki.trevik");

  // Lists record the texture names bound while compiling: textures and meshes come first.
  CompileSceneLists();

  LoadBusParameters();
  LoadMissionParameters();
  ApplyMissionStartValues();

  LoadTexture("Dane/czcionka.gfx", 0, TextureSetId::Font);
  BuildFont();
  LoadStops();
  if (CollisionsOn()) LoadCollisionData();
  ScanRadioFolder(GameSettings.folderMp3);
}

void ApplyMissionStartValues() {
  BusState.posX = MissionParameters.startX;
  BusState.posZ = MissionParameters.startZ;
  BusState.heading = MissionParameters.startHeading;
  BusState.fuel = MissionParameters.startFuel;
  MissionClock.hours = MissionParameters.startHour;
  MissionClock.minutes = MissionParameters.startMinute;
}

void ResetAssets() {
  ResetMeshes();
  ResetTextureSets();
  ResetRunFiles();
  ResetCollisionData();
  FontListBase = 0;
}
