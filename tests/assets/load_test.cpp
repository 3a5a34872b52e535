// The whole load sequence on a small hand-made data tree, and on the generated data set.
#include <GL/gl.h>

#include "asset_fixture.h"
#include "common/game_state.h"
#include "game/assets/display_lists.h"
#include "game/assets/font.h"
#include "game/assets/geometry.h"
#include "game/assets/run_files.h"
#include "game/assets/textures.h"
#include "game/shell/load_sequence.h"
#include "game/shell/settings.h"
#include "game/sim/bus.h"
#include "game/sim/camera.h"
#include "game/sim/mission.h"
#include "game/sim/radio.h"

namespace {

// Fixture for the whole load. Besides settings and assets it resets the bus, camera, mission and
// radio state. It sets the bus choice to Urbino12 in both SetUp and TearDown, so a test that
// changes the bus leaves no trace.
class LoadSequenceTest : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ResetGameSettings();
    ResetAssets();
    ResetBus();
    ResetCamera();
    ResetMission();
    ResetRadio();
    BusChoice = Urbino12;
    ASSERT_TRUE(SysCreateWindow("assets test", 640, 480, nullptr)) << SysLastError();
  }
  void TearDown() override {
    DeleteFont();
    SysDestroyWindow();
    ResetAssets();
    BusChoice = Urbino12;
    AssetTest::TearDown();
  }

  // One triangle whose first x tells which file it came from.
  std::string Mesh(float marker) {
    // "1" is the triangle count, and of the fifteen numbers after "free" the first is the marker
    // that the tests read back as the first vertex's x. std::to_string writes 7 as "7.000000",
    // which parses back to exactly 7.
    return "1\nfree\n" + std::to_string(marker) + " 0 0 1 0 0 0 1 0 0 0 1 0 0 1 0\n";
  }

  // A complete small tree: every file of a run, both buses, both texture qualities.
  void WriteTree() {
    // Every texture list below names this one 2 x 2 picture twice, so slot 1 of every set loads
    // when its list is read.
    const std::string pic = "Dane/p.gfx";
    WriteBmp24(pic, 2, 2, std::vector<std::uint8_t>(12, 77));
    WriteBmp24("Dane/czcionka.gfx", 16, 16, std::vector<std::uint8_t>(16 * 16 * 3, 200));
    for (const char* list :
         {"Dane/Trasy/Test/TeksturyW.tex", "Dane/Trasy/Test/TeksturyN.tex",
          "Dane/Autobusy/Volvo7000/TeksturyW.tex", "Dane/Autobusy/Volvo7000/TeksturyN.tex",
          "Dane/Autobusy/Urbino12/TeksturyW.tex", "Dane/Autobusy/Urbino12/TeksturyN.tex",
          "Dane/Pojazdy/F125/TeksturyW.tex", "Dane/Pojazdy/F125/TeksturyN.tex",
          "Dane/Wskazniki/Tekstury.tex", "Dane/Rozklady/128/Tekstury.tex"})
      Write(list, "2\n" + pic + "\n" + pic + "\n");
    // Each bus folder gets these thirteen mesh files with a marker of 7 or 12, so a mesh read from
    // the wrong bus's folder shows in vertices[0].
    const char* busFiles[] = {"ModelZew",      "ModelWew",     "Swiatlostop",    "Swiatlowsteczne",
                              "SwiatlokierL",  "SwiatlokierP", "Swiatlodrogowe", "KoloprzednieL",
                              "KoloprzednieP", "Kolatylnie",   "Standrzwi",      "DrzwiA",
                              "DrzwiB"};
    for (const char* f : busFiles) {
      Write(std::string("Dane/Autobusy/Volvo7000/") + f + ".trevik", Mesh(7));
      Write(std::string("Dane/Autobusy/Urbino12/") + f + ".trevik", Mesh(12));
    }
    for (const char* f :
         {"Plansza", "Niebo", "ZoltyA", "ZoltyB", "CzerwonyA", "CzerwonyB", "ZielonyA", "ZielonyB"})
      Write(std::string("Dane/Trasy/Test/") + f + ".trevik", Mesh(1));
    Write("Dane/Pojazdy/F125/Model.trevik", Mesh(125));
    Write("Dane/Rozklady/128/Rozklad.trevik", Mesh(128));
    Write("Dane/Wskazniki/Wskazniki.trevik", Mesh(5));
    // The first value is the maximum velocity checked later, 0.7 for this bus and 0.6 for the
    // other.
    Write("Dane/Autobusy/Volvo7000/Parametry.busa",
          "0.7\n0.01\n0.02\n300\n-5\n-5\n1\n-6\n-5\n-2\n-1\n1\n2\n");
    Write("Dane/Autobusy/Urbino12/Parametry.busa",
          "0.6\n0.01\n0.02\n250\n-5\n-5\n1\n-6\n-5\n-2\n-1\n1\n2\n");
    // Read back after the load as bus x 4 and z -10, heading 180, fuel 150 and a clock of 7:30.
    Write("Dane/Rozklady/128/Parametry.misji", "4\n-10\n180\n150\n7\n30\n-20\n-100\n");
    // Two stops, the second at z -200.
    Write("Dane/Rozklady/128/Przystanki.roz", "2\n4 -50\n4 -200\n");
    // The empty folder is the one FolderMp3 names in ReadSettingsWith.
    std::filesystem::create_directories(Path("Dane/Radio"));
  }

  void ReadSettingsWith(int quality) {
    // JakoscTekstur chooses the texture quality, and the tree has both the W and N lists, so
    // either value loads.
    ReadSettingsFrom(Write("Opcje.ini", "[Opcje]\nJakoscTekstur=" + std::to_string(quality) +
                                            "\nFolderMp3=Dane/Radio/\n"));
  }
};

// Both buses are loaded in turn in the same process, one per quality. Each LoadGameAssets must
// replace the meshes with the chosen bus's files and reset the run state planted before it.
TEST_F(LoadSequenceTest, LoadsTheChosenBusAndResetsTheRunEachTime) {
  EnterDir();
  WriteTree();
  GameFlow.directStart = 1;  // the bus as the command line chose it
  for (BusModel bus : {Volvo7000, Urbino12}) {
    SCOPED_TRACE(bus);
    BusChoice = bus;
    ReadSettingsWith(bus == Volvo7000 ? 0 : 1);
    // State left by an earlier run.
    BusState.velocity = 0.3f;
    BusState.posX = 99;
    Camera.eyeX = 3;
    Camera.targetZ = 8;
    Camera.beamsOnTop = 0;
    StopGuide.nextStop = 1;
    MissionClock.hours = 23;
    LoadGameAssets();
    // Messages are never cleared inside the loop, so the second pass also requires that the first
    // said nothing.
    EXPECT_TRUE(Messages().empty()) << Messages()[0].text;

    const float busMarker = bus == Volvo7000 ? 7.0f : 12.0f;
    for (const ModelMesh* m : {&ModelZew, &ModelWew, &Standrzwi, &DrzwiB}) {
      EXPECT_EQ(m->triangleCount, 1);
      EXPECT_EQ(m->vertices[0], busMarker);
    }
    EXPECT_EQ(Plansza.vertices[0], 1.0f);
    EXPECT_EQ(F125.Model.vertices[0], 125.0f);
    EXPECT_EQ(Wskazniki.vertices[0], 5.0f);
    EXPECT_FLOAT_EQ(BusParameters.maxVelocity, bus == Volvo7000 ? 0.7f : 0.6f);

    EXPECT_EQ(BusState.velocity, 0.0f);
    EXPECT_EQ(BusState.posX, 4.0f);
    EXPECT_EQ(BusState.posZ, -10.0f);
    EXPECT_EQ(BusState.heading, 180.0f);
    EXPECT_EQ(BusState.fuel, 150.0f);
    EXPECT_EQ(MissionClock.hours, 7.0f);
    EXPECT_EQ(MissionClock.minutes, 30.0f);
    EXPECT_FLOAT_EQ(Camera.offsetZ, 5.0f);
    EXPECT_FLOAT_EQ(Camera.eyeY, 1.6f);
    EXPECT_FLOAT_EQ(Camera.targetZ, -40.0f);
    EXPECT_FLOAT_EQ(Camera.eyeX, -0.75f);
    EXPECT_FLOAT_EQ(Camera.targetX, 0.0f);
    EXPECT_EQ(Camera.beamsOnTop, 0) << "the preset's other effects are not touched";
    EXPECT_EQ(StopGuide.nextStop, 0);
    EXPECT_EQ(StopList.count, 2);
    EXPECT_FLOAT_EQ(StopList.z[1], -200.0f);

    for (TextureSetId set : {TextureSetId::Route, TextureSetId::Bus, TextureSetId::TrafficCar,
                             TextureSetId::Guide, TextureSetId::Timetable})
      EXPECT_NE(TextureName(set, 1), 0u) << static_cast<int>(set);
    EXPECT_NE(TextureName(TextureSetId::Font, 0), 0u);
    EXPECT_NE(FontListBase, 0u);
    // The font has 256 glyph lists, the last at FontListBase + 255.
    EXPECT_TRUE(glIsList(FontListBase + 255));
    EXPECT_TRUE(glIsList(ListNumber(DisplayListId::Door3LeafB)));
    EXPECT_TRUE(SysHasGLContext());
  }
}

// Removing the guide list stops the load at the fourth list. The route, bus and traffic car sets
// are already filled, the guide set is empty, no mesh is read afterwards, and a quit is requested.
// The message quotes only the list's base name.
TEST_F(LoadSequenceTest, MissingGuideListEndsTheProgramAfterTheFirstThreeLists) {
  EnterDir();
  WriteTree();
  std::filesystem::remove("Dane/Wskazniki/Tekstury.tex");
  ReadSettingsWith(1);
  QuitRequested = 0;
  LoadGameAssets();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text,
            "Nie mogę załadować pliku 'Tekstury.tex'.\nUruchamienie programu zostanie teraz "
            "zakończone.");
  EXPECT_NE(TextureName(TextureSetId::Route, 1), 0u);
  EXPECT_NE(TextureName(TextureSetId::Bus, 1), 0u);
  EXPECT_NE(TextureName(TextureSetId::TrafficCar, 1), 0u);
  EXPECT_EQ(TextureName(TextureSetId::Guide, 0), 0u);
  EXPECT_EQ(Plansza.triangleCount, 0) << "nothing is loaded after the failed list";
  EXPECT_EQ(QuitRequested, 1);
  // Clears the global so the request does not reach later tests.
  QuitRequested = 0;
}

// A missing mesh, stop file or font picture is reported and loading continues. The messages come
// in load order: the route mesh, then the font picture, then the stops.
TEST_F(LoadSequenceTest, MissingFilesOtherThanListsReportAndLoadingGoesOn) {
  EnterDir();
  WriteTree();
  std::filesystem::remove("Dane/Trasy/Test/ZoltyA.trevik");
  std::filesystem::remove("Dane/Rozklady/128/Przystanki.roz");
  std::filesystem::remove("Dane/czcionka.gfx");
  ReadSettingsWith(1);
  LoadGameAssets();
  ASSERT_EQ(Messages().size(), 3u);
  EXPECT_EQ(Messages()[0].text, "Nie mogę załadować pliku 'Dane/Trasy/Test/ZoltyA.trevik'.");
  EXPECT_EQ(Messages()[1].text, "Failed to open DIB file Dane/czcionka.gfx.\n");
  EXPECT_EQ(Messages()[2].text, "Nie mogę załadować pliku 'Dane/Rozklady/128/Przystanki.roz'.");
  // Only ZoltyA is empty; its twin ZoltyB still loads.
  EXPECT_EQ(ZoltyA.triangleCount, 0);
  EXPECT_EQ(ZoltyB.triangleCount, 1);
  EXPECT_EQ(TextureName(TextureSetId::Font, 0), 0u);
  // The glyph lists are built even without a font picture.
  EXPECT_NE(FontListBase, 0u);
  // The mission parameters are read although the stop file beside them is missing.
  EXPECT_EQ(BusState.posX, 4.0f);
}

#ifdef TREVIK_RUN_DIR
// The generated data set loads without a single message, for both buses and qualities.
TEST_F(LoadSequenceTest, GeneratedDataLoadsSilently) {
  // The .generated marker must exist before any load is tried.
  ASSERT_TRUE(std::filesystem::exists(std::string(TREVIK_RUN_DIR) + "/Dane/.generated"))
      << "the data set was not generated";
  // Records the current directory before switching into the data set's run folder.
  oldDir_ = std::filesystem::current_path().string();
  ASSERT_EQ(chdir(TREVIK_RUN_DIR), 0);
  for (BusModel bus : {Volvo7000, Urbino12})
    for (int quality : {0, 1}) {
      SCOPED_TRACE(std::to_string(bus) + " quality " + std::to_string(quality));
      BusChoice = bus;
      ReadSettingsFrom(
          Write("Opcje.ini", "[Opcje]\nJakoscTekstur=" + std::to_string(quality) + "\n"));
      Messages().clear();
      LoadGameAssets();
      // Every captured message becomes a test failure showing its caption and text.
      for (const CapturedMessage& m : Messages()) ADD_FAILURE() << m.caption << ": " << m.text;
      EXPECT_GT(Plansza.triangleCount, 0);
      EXPECT_GT(ModelZew.triangleCount, 0);
      // These are lower bounds only, so the generated meshes may hold more.
      EXPECT_GE(ModelWew.triangleCount, 6);
      EXPECT_GE(Standrzwi.triangleCount, 5);
      EXPECT_GE(Wskazniki.triangleCount, 5);
      EXPECT_GT(StopList.count, 0);
      EXPECT_NE(TextureName(TextureSetId::Font, 0), 0u);
      EXPECT_TRUE(SysHasGLContext());
    }
}
#endif

}  // namespace
