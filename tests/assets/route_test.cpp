// The route file: its reader on a table of texts, the writer's round trip, and the choice of
// a route with its fallback to the test route.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "asset_fixture.h"
#include "common/route_file.h"
#include "common/route_places.h"
#include "game/assets/route.h"
#include "game/assets/textures.h"

namespace {

// Compares two routes field by field. The counts are asserted first, so each loop walks arrays of
// equal length. A zone's ramp values are compared only when it has a ramp, turnStart only for
// SteerTurn, and heading for any steering other than SteerNone.
void ExpectSameRoute(const RouteRecord& a, const RouteRecord& b) {
  EXPECT_STREQ(a.timetable, b.timetable);
  EXPECT_STREQ(a.line, b.line);
  EXPECT_STREQ(a.town, b.town);
  EXPECT_STREQ(a.attribution, b.attribution);
  EXPECT_STREQ(a.sky, b.sky);
  for (int g = 0; g < 2; ++g)
    for (int k = 0; k < 3; ++k) EXPECT_STREQ(a.signalModels[g][k], b.signalModels[g][k]);
  EXPECT_EQ(a.carX, b.carX);
  EXPECT_EQ(a.carZ, b.carZ);
  EXPECT_EQ(a.carHeading, b.carHeading);
  EXPECT_EQ(a.carSpeed, b.carSpeed);
  ASSERT_EQ(a.zoneCount, b.zoneCount);
  for (int i = 0; i < a.zoneCount; ++i) {
    SCOPED_TRACE(i);
    const RouteCarZone &x = a.zones[i], &y = b.zones[i];
    EXPECT_EQ(x.x0, y.x0);
    EXPECT_EQ(x.x1, y.x1);
    EXPECT_EQ(x.z0, y.z0);
    EXPECT_EQ(x.z1, y.z1);
    EXPECT_EQ(x.ramp, y.ramp);
    EXPECT_EQ(x.steer, y.steer);
    if (x.ramp) {
      EXPECT_EQ(x.rampStart, y.rampStart);
      EXPECT_EQ(x.rampTarget, y.rampTarget);
    }
    if (x.steer == SteerTurn) { EXPECT_EQ(x.turnStart, y.turnStart); }
    if (x.steer != SteerNone) { EXPECT_EQ(x.heading, y.heading); }
  }
  ASSERT_EQ(a.phaseCount, b.phaseCount);
  for (int i = 0; i < a.phaseCount; ++i) {
    EXPECT_EQ(a.phases[i].second, b.phases[i].second);
    EXPECT_EQ(a.phases[i].yellow, b.phases[i].yellow);
    EXPECT_EQ(a.phases[i].redA, b.phases[i].redA);
    EXPECT_EQ(a.phases[i].greenA, b.phases[i].greenA);
  }
}

// The test route's text with one line replaced (or removed when `by` is empty); `find` must be
// the start of a line.
std::string TestText(const std::string& find = "", const std::string& by = "") {
  // The writer's text for the built-in test route, which every case edits.
  std::string t = FormatRouteText(TestRoute());
  if (find.empty()) return t;
  // Searching for "\n" + find matches only at a line start, so the text's first line can't be
  // targeted, and + 1 moves past that newline. For find "Samochod", the whole Samochod line with
  // its newline is replaced by `by` plus a newline, or dropped when `by` is empty.
  const std::size_t at = t.find("\n" + find) + 1;
  const std::size_t end = t.find('\n', at);
  return t.substr(0, at) + by + (by.empty() ? "" : "\n") + t.substr(end + 1);
}

// The line number of the first line starting with `find` in the test route's text.
int LineOf(const std::string& find) {
  const std::string t = TestText();
  const std::size_t at = t.find("\n" + find) + 1;
  int line = 1;
  for (std::size_t i = 0; i < at; ++i) line += t[i] == '\n';
  return line;
}

TEST(RouteFile, TheTestRouteRoundTripsExactly) {
  const RouteRecord test = TestRoute();
  // The built-in route has 13 zones and 4 phases, and the round trip is format, then parse.
  ASSERT_EQ(test.zoneCount, 13);
  ASSERT_EQ(test.phaseCount, 4);
  RouteRecord read{};
  std::string error;
  ASSERT_TRUE(ParseRouteText(FormatRouteText(test), "Trasa.txt", &read, &error)) << error;
  ExpectSameRoute(read, test);
  // Open sides stay open; the bend's 8.7 is the double the designed zone compares with.
  EXPECT_TRUE(std::isinf(read.zones[2].z0));
  EXPECT_EQ(read.zones[12].z1, 8.7);
  EXPECT_EQ(read.zones[5].heading, 271.2f);
}

TEST(RouteFile, TableOfTexts) {
  const std::string tooLong = "Autorzy " + std::string(kRouteLineMaxBytes, 'a');
  std::string manyZones = TestText();
  // Appending kRouteZoneCapacity zones to the 13 already there goes past the capacity.
  for (int i = 0; i < kRouteZoneCapacity; ++i) manyZones += "Strefa 0 1 0 1 Kierunek 5\n";
  struct Case {
    const char* name;
    std::string text;
    const char* error;  // "" for a good file
  } cases[] = {
      {"good", TestText(), ""},
      {"comments, blanks, CR LF", "# x\r\n\r\n" + TestText(), ""},
      {"open side and attribution",
       TestText("Strefa -5 7 -70", "Strefa * 7 -70 -50 Predkosc 0.2 0.3") +
           "Autorzy © OpenStreetMap contributors, ODbL\n",
       ""},
      {"missing car", TestText("Samochod"), "brak wiersza 'Samochod'"},
      {"missing town", TestText("Miasto"), "brak wiersza 'Miasto'"},
      {"missing signal B", TestText("Sygnalizator B"), "brak wiersza 'Sygnalizator B'"},
      {"no phase",
       "Miasto M\nLinia 1\nRozklad 1\nNiebo N.trevik\nSygnalizator A a b c\n"
       "Sygnalizator B a b c\nSamochod 0 0 0 0\nStrefa 0 1 0 1 Kierunek 2\n",
       "brak wiersza 'Faza'"},
      {"bad number", TestText("Samochod", "Samochod 4.2 -2O 180 0.1"), "zła liczba '-2O'"},
      {"not a number", TestText("Samochod", "Samochod nan 0 0 0"), "zła liczba 'nan'"},
      {"bad bound", TestText("Strefa -5 7 -70", "Strefa -5 7 -70 x Predkosc 0.2 0.3"),
       "zła liczba 'x'"},
      {"phases not rising", TestText("Faza 23", "Faza 19 0 0 1"), "zła liczba '19'"},
      {"flag not 0 or 1", TestText("Faza 23", "Faza 23 0 2 1"), "zła liczba '2'"},
      {"extra data", TestText("Linia", "Linia 128 129"), "nadmiarowe dane '129'"},
      {"extra in a zone", TestText("Strefa -5 7 -70", "Strefa -5 7 -70 -50 Predkosc 0.2 0.3 7"),
       "nadmiarowe dane '7'"},
      {"zone without action", TestText("Strefa -5 7 -70", "Strefa -5 7 -70 -50"),
       "za mało wartości"},
      {"too few", TestText("Samochod", "Samochod 4.2 -20 180"), "za mało wartości"},
      {"twice", TestText() + "Linia 5\n", "'Linia' powtórzone"},
      {"unknown word", TestText() + "Tramwaj 1\n", "nieznane słowo 'Tramwaj'"},
      {"folder outside", TestText("Rozklad", "Rozklad ../128"), "zła nazwa '../128'"},
      {"line too long", TestText() + tooLong + "\n", "wiersz jest za długi"},
      {"NUL byte", TestText() + std::string("Miasto\0x\n", 9), "niedozwolony znak"},
      {"too many zones", manyZones, "za dużo stref"},
      {"too big", std::string(kRouteFileMaxBytes + 1, '#'), "plik jest za duży"},
  };
  // A good text must fill the record. A bad one must leave the record as it was and give a message
  // that starts with the given path and ", wiersz ", contains the case's phrase and fits on one
  // line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RouteRecord out{};
    out.zoneCount = -7;  // untouched on failure
    std::string error;
    const bool ok = ParseRouteText(c.text, "Dane/Trasy/X/Trasa.txt", &out, &error);
    if (c.error[0] == '\0') {
      EXPECT_TRUE(ok) << error;
      EXPECT_GT(out.zoneCount, 0);
      continue;
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(out.zoneCount, -7);
    // rfind with position 0 only looks for a match at the very start.
    EXPECT_EQ(error.rfind("Dane/Trasy/X/Trasa.txt, wiersz ", 0), 0u) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// Errors read "<path>, wiersz <n>: <text>", with n the 1-based line that holds the bad value.
TEST(RouteFile, ErrorsNameTheirLine) {
  std::string error;
  RouteRecord out{};
  EXPECT_FALSE(ParseRouteText(TestText("Samochod", "Samochod 1 2 3 x"), "T", &out, &error));
  EXPECT_EQ(error, "T, wiersz " + std::to_string(LineOf("Samochod")) + ": zła liczba 'x'");
  // A missing line is said after the last one.
  const std::string text = TestText("Niebo");
  // The text ends with a newline, so its newline count equals its line count, and the reported
  // line is one past it.
  int lines = 0;
  for (char ch : text) lines += ch == '\n';
  EXPECT_FALSE(ParseRouteText(text, "T", &out, &error));
  EXPECT_EQ(error, "T, wiersz " + std::to_string(lines + 1) + ": brak wiersza 'Niebo'");
}

// The player's routes folder by the base-directory rules: XDG_DATA_HOME only when absolute.
TEST(RoutePlaces, PlayerFolderByTheBaseDirectoryRules) {
  // A trailing slash is dropped, so "/d/data/" gives "/d/data/trevik/routes". Unset, empty,
  // relative and "~" values fall back to HOME plus .local/share. With no usable XDG_DATA_HOME and
  // HOME unset or relative, the result is "", while an empty HOME is fine when XDG_DATA_HOME is
  // absolute.
  struct Case {
    const char *xdg, *home, *folder;
  } cases[] = {
      {"/d/data", "/home/u", "/d/data/trevik/routes"},
      {"/d/data/", "/home/u", "/d/data/trevik/routes"},
      {nullptr, "/home/u", "/home/u/.local/share/trevik/routes"},
      {"", "/home/u/", "/home/u/.local/share/trevik/routes"},
      {"rel/data", "/home/u", "/home/u/.local/share/trevik/routes"},
      {"~/data", "/home/u", "/home/u/.local/share/trevik/routes"},
      {nullptr, nullptr, ""},
      {"rel/data", "rel/home", ""},
      {"/d", "", "/d/trevik/routes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(PlayerRoutesFolderFor(c.xdg, c.home), c.folder);
  }
}

// A run folder with the test route, and routes beside it made of its files; the player's
// routes folder is the test's own (XDG_DATA_HOME), empty until a test fills it.
class RouteChoiceTest : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    // Each variable's value is saved, with "\x01" marking one that was unset, so TearDown can
    // restore it or unset it.
    for (const char* v : {"XDG_DATA_HOME", "HOME"})
      saved_.push_back(std::getenv(v) ? std::string(std::getenv(v)) : std::string("\x01"));
    // Points the player's routes folder into the test's own directory, where nothing exists until
    // a test writes there.
    setenv("XDG_DATA_HOME", Path("xdg").c_str(), 1);
    ResetRoute();
    EnterDir();
    // The installed test route with its timetable 128, in the run folder's Dane.
    WriteRoute("Test", TestText(), "128");
  }
  void TearDown() override {
    const char* vars[] = {"XDG_DATA_HOME", "HOME"};
    for (int i = 0; i < 2; ++i) {
      if (saved_[i] == "\x01")
        unsetenv(vars[i]);
      else
        setenv(vars[i], saved_[i].c_str(), 1);
    }
    ResetRoute();
    AssetTest::TearDown();
  }
  // The route's folder with every model and list, its file, and its timetable folder, under
  // `root` ("" the run folder's Dane/, else a folder ending in '/').
  void WriteRoute(const std::string& name, const std::string& text, const std::string& timetable,
                  const std::string& root = "") {
    // Every file holds only "0\n", because selection checks that the files exist, as the
    // missing-model case shows.
    for (const char* f : {"Plansza.trevik", "TeksturyW.tex", "TeksturyN.tex", "Niebo.trevik",
                          "CzerwonyA.trevik", "ZoltyA.trevik", "ZielonyA.trevik",
                          "CzerwonyB.trevik", "ZoltyB.trevik", "ZielonyB.trevik"})
      Write(root + "Dane/Trasy/" + name + "/" + f, "0\n");
    // An empty timetable writes no timetable folder, for routes whose timetable lies elsewhere or
    // nowhere.
    if (!timetable.empty())
      for (const char* f : {"Tekstury.tex", "Rozklad.trevik", "Parametry.misji", "Przystanki.roz"})
        Write(root + "Dane/Rozklady/" + timetable + "/" + f, "0\n");
    Write(root + "Dane/Trasy/" + name + "/Trasa.txt", text);
  }
  // The test route's text in another town with another timetable folder.
  static std::string TownText(const std::string& town, const std::string& timetable) {
    // "Rozklad 128" is 11 characters, replaced whole by the new folder's line.
    std::string text = TestText("Miasto", "Miasto " + town);
    text.replace(text.find("Rozklad 128"), 11, "Rozklad " + timetable);
    return text;
  }
  std::vector<std::string> saved_;
};

TEST_F(RouteChoiceTest, AnotherRoutesFilesAndFolders) {
  // Together with the timetable edit, a car at x -412.5 shows that the route's own file was read.
  std::string text = TestText("Samochod", "Samochod -412.5 -250 0 0.2");
  text.replace(text.find("Rozklad 128"), 11, "Rozklad 131");
  WriteRoute("Ekspres", text, "131");
  EXPECT_TRUE(SelectRoute("Ekspres", false));
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(RoutePaths.folder, "Dane/Trasy/Ekspres/");
  EXPECT_EQ(RoutePaths.timetable, "Dane/Rozklady/131/");
  EXPECT_EQ(RouteFilePath("Plansza.trevik"), "Dane/Trasy/Ekspres/Plansza.trevik");
  EXPECT_EQ(TimetableFilePath("Nazwy.roz"), "Dane/Rozklady/131/Nazwy.roz");
  EXPECT_EQ(Route.carX, -412.5f);
  // Klasyczny=1 plays the built-in test route, whatever the files say.
  EXPECT_TRUE(SelectRoute("Ekspres", true));
  EXPECT_EQ(RoutePaths.folder, "Dane/Trasy/Test/");
  // 4.2 is the built-in route's car x, so the Ekspres file was not used.
  EXPECT_EQ(Route.carX, 4.2f);
}

// Every failure gives exactly one "Błąd" message that names the problem and says the game drives
// the test route. The built-in test route then plays with its installed paths, replacing whatever
// was loaded before.
TEST_F(RouteChoiceTest, ABadRouteIsSaidOnceAndTheTestRoutePlays) {
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* said;
  } cases[] = {
      {"no such folder", [] {}, "Nie mogę załadować pliku 'Dane/Trasy/Zla/Trasa.txt'."},
      {"bad number", [&] { WriteRoute("Zla", TestText("Samochod", "Samochod 1 2 3 x"), "128"); },
       "zła liczba 'x'"},
      {"missing timetable folder",
       [&] { WriteRoute("Zla", TestText("Rozklad", "Rozklad 999"), ""); },
       "Dane/Trasy/Zla/Trasa.txt: brak pliku 'Dane/Rozklady/999/Tekstury.tex'."},
      {"missing model",
       [&] {
         WriteRoute("Zla", TestText(), "128");
         std::filesystem::remove(Path("Dane/Trasy/Zla/ZoltyB.trevik"));
       },
       "brak pliku 'Dane/Trasy/Zla/ZoltyB.trevik'"},
      {"route file a folder",
       [&] { std::filesystem::create_directories(Path("Dane/Trasy/Zla/Trasa.txt")); },
       "nie jest zwykłym plikiem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the previous case's folder, so each case starts with no Zla route at all.
    std::filesystem::remove_all(Path("Dane/Trasy/Zla"));
    c.make();
    // Something else loaded before: nothing of it may stay.
    Route.carX = 99;
    Messages().clear();
    EXPECT_FALSE(SelectRoute("Zla", false));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].caption, "Błąd");
    EXPECT_NE(Messages()[0].text.find(c.said), std::string::npos) << Messages()[0].text;
    EXPECT_NE(Messages()[0].text.find("Gra jedzie trasą Test."), std::string::npos);
    EXPECT_EQ(RoutePaths.folder, "Dane/Trasy/Test/");
    EXPECT_EQ(RoutePaths.timetable, "Dane/Rozklady/128/");
    ExpectSameRoute(Route, TestRoute());
  }
}

TEST_F(RouteChoiceTest, TheTestRouteWithoutAFileIsTheBuiltInOne) {
  // With the test route's file gone, SelectRoute returns false yet says nothing, and the built-in
  // values play.
  std::filesystem::remove(Path("Dane/Trasy/Test/Trasa.txt"));
  EXPECT_FALSE(SelectRoute("Test", false));
  EXPECT_TRUE(Messages().empty());  // an older data set
  ExpectSameRoute(Route, TestRoute());
  // A damaged one is said, and the built-in values play.
  Write("Dane/Trasy/Test/Trasa.txt", TestText("Faza 23", "Faza 23 0 0"));
  EXPECT_FALSE(SelectRoute("Test", false));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].text.find("Dane/Trasy/Test/Trasa.txt, wiersz"), std::string::npos);
  ExpectSameRoute(Route, TestRoute());
  // A bad other route with a bad test route: two messages, still the built-in values.
  Messages().clear();
  // Brak has no folder, which gives one message for it and one for the damaged test file the
  // fallback reads.
  EXPECT_FALSE(SelectRoute("Brak", false));
  EXPECT_EQ(Messages().size(), 2u);
  ExpectSameRoute(Route, TestRoute());
}

TEST_F(RouteChoiceTest, ListOfRoutesWithTheirStops) {
  // This stop file starts with 9, and the listing reports 8 stops for Test; Ekspres's unreadable
  // stop file gives -1.
  Write("Dane/Rozklady/128/Przystanki.roz", "9\n1 2\n");
  std::string text = TestText("Miasto", "Miasto Zielonka");
  text.replace(text.find("Rozklad 128"), 11, "Rozklad 131");
  WriteRoute("Ekspres", text + "Autorzy © OpenStreetMap contributors, ODbL\n", "131");
  Write("Dane/Rozklady/131/Przystanki.roz", "garbage");
  std::filesystem::create_directories(Path("Dane/Trasy/Pusta"));  // no route file: not listed
  const std::vector<RouteSummary> routes = ListRoutes("Dane");
  // Only the two folders with a Trasa.txt are listed, expected in name order.
  ASSERT_EQ(routes.size(), 2u);
  EXPECT_EQ(routes[0].name, "Ekspres");
  EXPECT_STREQ(routes[0].route.town, "Zielonka");
  EXPECT_STREQ(routes[0].route.attribution, "© OpenStreetMap contributors, ODbL");
  EXPECT_EQ(routes[0].stopCount, -1);
  EXPECT_EQ(routes[1].name, "Test");
  EXPECT_EQ(routes[1].stopCount, 8);
}

// Routes in the run folder's Dane/ and in the player's routes folder: which one plays, and
// where its files are read.
TEST_F(RouteChoiceTest, RoutesOfTheInstalledDataAndOfThePlayer) {
  const std::string player = Path("xdg/trevik/routes/");  // the player's routes folder
  const std::string home = Path("home/.local/share/trevik/routes/");
  // Ekspres exists both installed and in the player's folder with different towns, so the town
  // read back tells which copy was used.
  WriteRoute("Ekspres", TownText("Zielonka", "131"), "131");
  WriteRoute("Ekspres", TownText("Podrobka", "131"), "131", player);
  WriteRoute("Test", TownText("Podrobka", "128"), "128", player);
  WriteRoute("Miasto", TownText("Gdynia", "M1"), "M1", player);
  WriteRoute("Dom", TownText("Sopot", "D1"), "D1", home);
  WriteRoute("Obcy", TownText("Puck", "I1"), "", player);  // its timetable only installed
  for (const char* f : {"Tekstury.tex", "Rozklad.trevik", "Parametry.misji", "Przystanki.roz"})
    Write(std::string("Dane/Rozklady/I1/") + f, "0\n");
  WriteRoute("Dziura", TownText("Hel", "H1"), "H1", player);
  // Dziura lacks its Plansza.trevik.
  std::filesystem::remove(Path("xdg/trevik/routes/Dane/Trasy/Dziura/Plansza.trevik"));
  struct Case {
    const char* name;
    const char* route;
    const char* xdg;  // XDG_DATA_HOME, nullptr: unset
    bool classic;
    bool plays;        // the route itself, not the fallback
    std::string root;  // where its files are read from
    const char* town;
    std::string said;  // in the message; "" for none
  } cases[] = {
      {"installed only", "Ekspres", nullptr, false, true, "", "Zielonka", ""},
      {"player only", "Miasto", "xdg", false, true, player, "Gdynia", ""},
      {"both: the installed one", "Ekspres", "xdg", false, true, "", "Zielonka", ""},
      {"the test route is never replaced", "Test", "xdg", false, true, "", "Trevik", ""},
      {"a file missing", "Dziura", "xdg", false, false, "", "Trevik",
       "brak pliku '" + player + "Dane/Trasy/Dziura/Plansza.trevik'"},
      {"the timetable read from the player's folder too", "Obcy", "xdg", false, false, "", "Trevik",
       "brak pliku '" + player + "Dane/Rozklady/I1/Tekstury.tex'"},
      {"XDG_DATA_HOME unset: HOME's", "Dom", nullptr, false, true, home, "Sopot", ""},
      {"XDG_DATA_HOME relative: ignored", "Miasto", "rel", false, false, "", "Trevik",
       "'Dane/Trasy/Miasto/Trasa.txt'"},
      {"Klasyczny never looks there", "Miasto", "xdg", true, true, "", "Trevik", ""},
  };
  // HOME points at the test's own home folder, for the case with XDG_DATA_HOME unset.
  setenv("HOME", Path("home").c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // nullptr unsets XDG_DATA_HOME, "xdg" sets it to the absolute test folder, and any other value
    // sets it as a relative path.
    if (!c.xdg)
      unsetenv("XDG_DATA_HOME");
    else if (std::string(c.xdg) == "xdg")
      setenv("XDG_DATA_HOME", Path("xdg").c_str(), 1);
    else
      setenv("XDG_DATA_HOME", "xdg", 1);  // relative: it would name the same folder
    Messages().clear();
    // Clears the record so each case's town comes from its own selection.
    Route = RouteRecord{};
    EXPECT_EQ(SelectRoute(c.route, c.classic), c.plays);
    // The named route should end up selected when it plays without Klasyczny; otherwise the test
    // route should.
    const std::string name = c.plays && !c.classic ? c.route : "Test";
    EXPECT_EQ(RoutePaths.name, name);
    // RoutePaths.root is "" for the installed data and the player's or home folder otherwise, and
    // every path below starts with it.
    EXPECT_EQ(RoutePaths.root, c.root);
    EXPECT_EQ(RoutePaths.folder, c.root + "Dane/Trasy/" + name + "/");
    EXPECT_EQ(RouteFilePath("Plansza.trevik"), c.root + "Dane/Trasy/" + name + "/Plansza.trevik");
    EXPECT_EQ(RoutePaths.textureListW, c.root + "Dane/Trasy/" + name + "/TeksturyW.tex");
    EXPECT_EQ(TimetableFilePath("Przystanki.roz").rfind(c.root + "Dane/Rozklady/", 0), 0u);
    // The town is checked only without Klasyczny.
    if (!c.classic) { EXPECT_STREQ(Route.town, c.town); }
    if (c.said.empty()) {
      EXPECT_TRUE(Messages().empty()) << Messages()[0].text;
    } else {
      ASSERT_EQ(Messages().size(), 1u);
      EXPECT_NE(Messages()[0].text.find(c.said), std::string::npos) << Messages()[0].text;
    }
  }
}

// A player's route's texture lists may name its own pictures and the installed ones.
TEST_F(RouteChoiceTest, PicturesOfAPlayersRouteFromEitherFolder) {
  // ListedPicture resolves a name from a texture list. Under a player's root it uses the root's
  // file when one exists there, and the bare installed path otherwise. With an empty root, or for
  // an absolute name, the name comes back unchanged.
  const std::string player = Path("xdg/trevik/routes/");
  // Only whether the files exist matters here; their contents are not pictures.
  Write("Dane/Trasy/Test/W/dach.gfx", "installed");
  Write("xdg/trevik/routes/Dane/Rozklady/M1/rozklad.gfx", "own");
  EXPECT_EQ(ListedPicture("Dane/Rozklady/M1/rozklad.gfx", player),
            player + "Dane/Rozklady/M1/rozklad.gfx");
  EXPECT_EQ(ListedPicture("Dane/Trasy/Test/W/dach.gfx", player), "Dane/Trasy/Test/W/dach.gfx");
  EXPECT_EQ(ListedPicture("Dane/Rozklady/M1/rozklad.gfx", ""), "Dane/Rozklady/M1/rozklad.gfx");
  EXPECT_EQ(ListedPicture("/abs/x.gfx", player), "/abs/x.gfx");
}

// The route list holds the player's routes beside the installed ones, never one that an
// installed folder's name hides.
TEST_F(RouteChoiceTest, ListOfRoutesOfBothFolders) {
  const std::string player = Path("xdg/trevik/routes/");
  WriteRoute("Ekspres", TownText("Zielonka", "131"), "131");
  WriteRoute("Ekspres", TownText("Podrobka", "131"), "131", player);
  WriteRoute("Miasto", TownText("Gdynia", "M1") + "Autorzy © OpenStreetMap contributors, ODbL\n",
             "M1", player);
  Write("xdg/trevik/routes/Dane/Rozklady/M1/Przystanki.roz", "5\n");
  // Ekspres is both installed and the player's, and only the installed one is listed. The player's
  // Miasto is marked player, and its stop file starting with 5 gives 4 stops. With no player
  // folder, only the two installed routes remain.
  const std::vector<RouteSummary> routes = ListAllRoutes("Dane", player + "Dane");
  ASSERT_EQ(routes.size(), 3u);
  EXPECT_EQ(routes[0].name, "Ekspres");
  EXPECT_STREQ(routes[0].route.town, "Zielonka");
  EXPECT_FALSE(routes[0].player);
  EXPECT_EQ(routes[1].name, "Miasto");
  EXPECT_TRUE(routes[1].player);
  EXPECT_STREQ(routes[1].route.attribution, "© OpenStreetMap contributors, ODbL");
  EXPECT_EQ(routes[1].stopCount, 4);
  EXPECT_EQ(routes[2].name, "Test");
  EXPECT_EQ(ListAllRoutes("Dane", "").size(), 2u);
}

}  // namespace
