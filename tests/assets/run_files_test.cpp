/*
 * Tests the loaders of the bus, mission and stop files. Each case writes a file under Dane with
 * the fixture's Write, calls LoadBusParameters, LoadMissionParameters or LoadStops, and checks the
 * global records and the dialogs gathered in Messages(). SetUp clears the records with
 * ResetRunFiles and picks Urbino12, so every test starts from the same bus file. TearDown puts
 * Urbino12 back so a test that switches to Volvo7000 does not leak that choice.
 */
#include <cstring>

#include "asset_fixture.h"
#include "common/game_settings.h"
#include "common/game_state.h"
#include "game/assets/run_files.h"
#include "game/shell/load_sequence.h"

namespace {

class RunFilesTest : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    ResetRunFiles();
    BusChoice = Urbino12;
    EnterDir();
  }
  void TearDown() override {
    BusChoice = Urbino12;
    AssetTest::TearDown();
  }
  static const float* Fields(const BusParametersRecord& r) { return &r.maxVelocity; }
};

const char* const kBusUrbino = "Dane/Autobusy/Urbino12/Parametry.busa";
const char* const kBusVolvo = "Dane/Autobusy/Volvo7000/Parametry.busa";
const char* const kMission = "Dane/Rozklady/128/Parametry.misji";
const char* const kStops = "Dane/Rozklady/128/Przystanki.roz";

TEST_F(RunFilesTest, BusFileLayoutsAndShortFiles) {
  struct Case {
    const char* name;
    std::string text;
    int valuesRead;  // fields 0..valuesRead-1 hold 1, 2, 3, ...; the rest keep 99
  };
  // Three texts: thirteen values one per line, thirteen on one line with ".0", and only the first
  // twelve. Identical results for the first two show the loader reads values separated by any
  // whitespace.
  std::string oneLine, perLine, twelve;
  for (int i = 1; i <= 13; ++i) {
    oneLine += std::to_string(i) + ".0 ";
    perLine += std::to_string(i) + "\n";
    if (i <= 12) twelve += std::to_string(i) + "\n";
  }
  const Case cases[] = {
      {"one per line", perLine, 13},  {"all on one line", oneLine, 13},
      {"only 12 values", twelve, 12}, {"word in the middle", "1\n2\n3\nabc\n5\n", 3},
      {"empty file", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float* f = &BusParameters.maxVelocity;
    // Every field is first set to 99 so any field the loader does not touch stays visible. For
    // "word in the middle" the read stops at "abc", so fields 3 to 12 keep 99.
    for (int i = 0; i < 13; ++i) f[i] = 99.0f;
    Write(kBusUrbino, c.text);
    LoadBusParameters();
    for (int i = 0; i < 13; ++i) EXPECT_FLOAT_EQ(f[i], i < c.valuesRead ? i + 1.0f : 99.0f) << i;
  }
  // Short files, empty files and a non-number give no dialog. Only a file that cannot be opened
  // does.
  EXPECT_TRUE(Messages().empty());
}

TEST_F(RunFilesTest, BusFileFollowsBusChoice) {
  Write(kBusUrbino, "1\n");
  Write(kBusVolvo, "2\n");
  // The file read depends on BusChoice at the moment of the call. Switching back and loading again
  // returns to the Urbino12 value.
  BusChoice = Volvo7000;
  LoadBusParameters();
  EXPECT_FLOAT_EQ(BusParameters.maxVelocity, 2.0f);
  BusChoice = Urbino12;
  LoadBusParameters();
  EXPECT_FLOAT_EQ(BusParameters.maxVelocity, 1.0f);
}

TEST_F(RunFilesTest, MissionFileFieldsInOrder) {
  // Eight values map to the mission fields in file order, including negative and fractional
  // numbers.
  Write(kMission, "10.5\n-20\n90\n150\n7\n45\n-3.25\n400\n");
  LoadMissionParameters();
  const MissionParametersRecord& m = MissionParameters;
  EXPECT_FLOAT_EQ(m.startX, 10.5f);
  EXPECT_FLOAT_EQ(m.startZ, -20.0f);
  EXPECT_FLOAT_EQ(m.startHeading, 90.0f);
  EXPECT_FLOAT_EQ(m.startFuel, 150.0f);
  EXPECT_FLOAT_EQ(m.startHour, 7.0f);
  EXPECT_FLOAT_EQ(m.startMinute, 45.0f);
  EXPECT_FLOAT_EQ(m.fuelStationX, -3.25f);
  EXPECT_FLOAT_EQ(m.fuelStationZ, 400.0f);
}

TEST_F(RunFilesTest, StopFiles) {
  struct Case {
    const char* name;
    std::string text;
    int count;
    std::vector<std::pair<float, float>> stops;  // expected leading entries
    std::size_t messages;
  };
  // 150 stops where stop k is at (k, -k). After the clamp to 100, the last kept entry must be (99,
  // -99).
  std::string many = "150\n";
  for (int k = 0; k < 150; ++k) many += std::to_string(k) + " " + std::to_string(-k) + "\n";
  const Case cases[] = {
      {"one stop", "1\n4 25\n", 1, {{4, 25}}, 0},
      {"pairs on one line", "3\n1 2 3 4\n5 6\n", 3, {{1, 2}, {3, 4}, {5, 6}}, 0},
      {"file shorter than its count", "3\n1 2\n3\n", 3, {{1, 2}, {3, 0}, {0, 0}}, 0},
      {"count above 100 is clamped", many, 100, {{0, 0}, {99, -99}}, 1},
      {"negative count", "-3\n1 2\n", 0, {{0, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from zeroed records, so entries a short file leaves unread read as 0. For
    // example, "3\n1 2\n3\n" gives (1,2), (3,0), (0,0).
    ResetRunFiles();
    Messages().clear();
    Write(kStops, c.text);
    LoadStops();
    EXPECT_EQ(StopList.count, c.count);
    // For the clamped case only the last kept entry is checked directly.
    if (c.count == 100) {
      EXPECT_FLOAT_EQ(StopList.x[99], 99.0f);
      EXPECT_FLOAT_EQ(StopList.z[99], -99.0f);
    } else {
      for (std::size_t k = 0; k < c.stops.size(); ++k) {
        EXPECT_FLOAT_EQ(StopList.x[k], c.stops[k].first) << k;
        EXPECT_FLOAT_EQ(StopList.z[k], c.stops[k].second) << k;
      }
    }
    // Only the clamp case produces a dialog: the caption "Błąd" and text that names the stop file.
    ASSERT_EQ(Messages().size(), c.messages);
    if (c.messages) {
      EXPECT_EQ(Messages()[0].caption, "Błąd");
      EXPECT_NE(Messages()[0].text.find(kStops), std::string::npos);
    }
  }
}

TEST_F(RunFilesTest, MissingFilesShowOneMessageEachAndKeepTheRecords) {
  Write(kBusUrbino, "5\n6\n");
  Write(kMission, "1\n2\n3\n");
  Write(kStops, "2\n1 1\n2 2\n");
  LoadBusParameters();
  LoadMissionParameters();
  LoadStops();
  // With Dane gone each load fails, but the records keep the values of the first load. The second
  // bus value 6 stays in acceleration and the third mission value 3 in startHeading. Each failure
  // adds exactly one message, in call order.
  std::filesystem::remove_all("Dane");
  LoadBusParameters();
  LoadMissionParameters();
  LoadStops();
  EXPECT_FLOAT_EQ(BusParameters.acceleration, 6.0f);
  EXPECT_FLOAT_EQ(MissionParameters.startHeading, 3.0f);
  EXPECT_EQ(StopList.count, 2);
  EXPECT_FLOAT_EQ(StopList.z[1], 2.0f);
  ASSERT_EQ(Messages().size(), 3u);
  const char* files[] = {kBusUrbino, kMission, kStops};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Messages()[i].caption, "Błąd");
    EXPECT_EQ(Messages()[i].text, std::string("Nie mogę załadować pliku '") + files[i] + "'.");
  }
}

const char* const kNames = "Dane/Rozklady/128/Nazwy.roz";

// The names file beside the stop list: a heading and a name per line, read with the stops
// when the extras are on; without it (or under Klasyczny=1) no names and no message.
TEST_F(RunFilesTest, StopNamesBesideTheStops) {
  const std::string longName = "Aleja " + std::string(40, 'x') + "ąę";  // 'ą' crosses 47 bytes
  // Trailing "\r" and a missing final newline do not affect the name. In "Aleja " plus 40 'x' (46
  // bytes), the 2-byte 'ą' would pass 47 bytes, so the name ends at 46. Bytes that do not form a
  // whole UTF-8 letter become '?', while a complete sequence stays.
  struct Case {
    const char* name;
    bool write;
    std::string text;
    int classic;
    std::vector<std::pair<float, std::string>> lines;
  } cases[] = {
      {"names and headings",
       true,
       "90.0 Dworcowa\n180.5 Kościelna\r\n270 Zajezdnia, postój\n",
       0,
       {{90, "Dworcowa"}, {180.5f, "Kościelna"}, {270, "Zajezdnia, postój"}}},
      {"no last newline", true, "12 Rynek", 0, {{12, "Rynek"}}},
      {"a line without a heading ends the file", true, "1 A\nB\n3 C\n", 0, {{1, "A"}}},
      {"a long name is cut at a whole letter",
       true,
       "5 " + longName + "\n7 Polna\n",
       0,
       {{5, longName.substr(0, 46)}, {7, "Polna"}}},
      {"bytes that are no letter show as ?",
       true,
       "4 Dw\xf3rcowa \xc5\n5 \xc3\xb3\x80\n",
       0,
       {{4, "Dw?rcowa ?"}, {5, "\xc3\xb3?"}}},
      {"no names file", false, "", 0, {}},
      {"Klasyczny=1 reads none", true, "90 Dworcowa\n", 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetRunFiles();
    Messages().clear();
    // Removes the names file left by the previous case so "no names file" really has none.
    std::filesystem::remove(kNames);
    GameSettings.classic = c.classic;
    Write(kStops, "2\n1 1\n2 2\n");
    if (c.write) Write(kNames, c.text);
    LoadStops();
    // Classic mode is set only around LoadStops so it cannot leak into later cases.
    GameSettings.classic = 0;
    EXPECT_TRUE(Messages().empty());
    ASSERT_EQ(StopNames.count, int(c.lines.size()));
    for (std::size_t k = 0; k < c.lines.size(); ++k) {
      EXPECT_FLOAT_EQ(StopNames.heading[k], c.lines[k].first) << k;
      EXPECT_EQ(std::string(StopName(int(k))), c.lines[k].second) << k;
    }
    // StopName returns "" for an index past the count and for a negative index.
    EXPECT_STREQ(StopName(int(c.lines.size())), "");
    EXPECT_STREQ(StopName(-1), "");
  }
}

}  // namespace
