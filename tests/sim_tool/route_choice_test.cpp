// Routes chosen by name through trevik-sim: a copy of the test route under another name plays
// the reference drive to the same end; a broken route falls back to the test route with one
// message; the express line 131 is driven to its statistics screen without a penalty point.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/common/run_dirs.h"

namespace fs = std::filesystem;

namespace {

// A run folder whose Dane/ links every entry of the build's, with real Trasy/ and Rozklady/
// folders so that routes can be added: "Kopia" (the test route's files, its timetable in
// "K128", whose first stop's name says it is the copy) and "Zla" (a route whose timetable
// folder does not exist).
// The drives here cut over pavements, as drives made before the world was solid do.
constexpr const char* kAirWorld = "[Dodatki]\r\nKolizje=0\r\n";

std::string RunDirWithCopies() {
  const std::string dir = RunDirWith(kAirWorld);
  const fs::path built = fs::path(TREVIK_RUN_DIR) / "Dane";
  const fs::path dane = fs::path(dir) / "Dane";
  fs::remove(dane);
  fs::create_directories(dane / "Trasy");
  fs::create_directories(dane / "Rozklady");
  for (const auto& e : fs::directory_iterator(built)) {
    const std::string name = e.path().filename().string();
    if (name != "Trasy" && name != "Rozklady") fs::create_symlink(e.path(), dane / name);
  }
  for (const char* sub : {"Trasy", "Rozklady"})
    for (const auto& e : fs::directory_iterator(built / sub))
      fs::create_symlink(e.path(), dane / sub / e.path().filename());
  fs::copy(built / "Trasy/Test", dane / "Trasy/Kopia", fs::copy_options::recursive);
  fs::copy(built / "Rozklady/128", dane / "Rozklady/K128", fs::copy_options::recursive);
  std::ifstream in(dane / "Trasy/Kopia/Trasa.txt");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t at = text.find("Rozklad 128\n");
  EXPECT_NE(at, std::string::npos);
  std::ofstream(dane / "Trasy/Kopia/Trasa.txt") << text.replace(at, 11, "Rozklad K128");
  std::ifstream namesIn(dane / "Rozklady/K128/Nazwy.roz");
  std::string names((std::istreambuf_iterator<char>(namesIn)), std::istreambuf_iterator<char>());
  const std::size_t first = names.find("Dworcowa");
  EXPECT_NE(first, std::string::npos);
  std::ofstream(dane / "Rozklady/K128/Nazwy.roz") << names.replace(first, 8, "Kopia");
  fs::copy(dane / "Trasy/Kopia", dane / "Trasy/Zla", fs::copy_options::recursive);
  std::ofstream(dane / "Trasy/Zla/Trasa.txt")
      << text.replace(text.find("Rozklad K128"), 12, "Rozklad Brak");
  return dir;
}

const std::string& CopiesDir() {
  static const std::string dir = RunDirWithCopies();
  return dir;
}

// trevik-sim's dump after the script's drive.
// `env`: environment entries before the command ("XDG_DATA_HOME=... ").
nlohmann::json Dump(const std::string& runDir, const std::string& args, const std::string& script,
                    const std::string& env = "") {
  char tmpl[] = "/tmp/trevik-route-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string cmd = env + std::string(TREVIK_SIM_EXE) + " --run-dir " + runDir +
                          " --bus V --no-draw " + args + " --script " + script + " --dump " + dir +
                          "/dump.json 2>/dev/null";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  nlohmann::json dump;
  std::ifstream in(dir + "/dump.json");
  if (in) dump = nlohmann::json::parse(in);
  std::system(("rm -rf " + dir).c_str());
  return dump;
}

}  // namespace

TEST(RouteChoice, ACopyOfTheTestRoutePlaysTheReferenceDriveToTheSameEnd) {
  const nlohmann::json test = Dump(CopiesDir(), "--ticks 18200", TREVIK_REFERENCE_DRIVE);
  const nlohmann::json copy =
      Dump(CopiesDir(), "--ticks 18200 --route Kopia", TREVIK_REFERENCE_DRIVE);
  ASSERT_FALSE(test.is_null());
  ASSERT_FALSE(copy.is_null());
  // The copy's own timetable folder was read.
  EXPECT_EQ(copy["StopNames"]["name"][0], "Kopia");
  EXPECT_EQ(test["StopNames"]["name"][0], "Dworcowa");
  EXPECT_TRUE(copy["messages"].empty()) << copy["messages"].dump();
  EXPECT_EQ(test["RunFinished"], 1);
  for (const char* record : {"RunFinished", "PenaltyPoints", "Passengers", "BusState", "StopGuide",
                             "OtherCar", "TrafficLights"})
    EXPECT_EQ(copy[record], test[record]) << record;
}

TEST(RouteChoice, ABrokenRouteIsSaidAndTheTestRoutePlays) {
  const nlohmann::json test = Dump(CopiesDir(), "--ticks 18200", TREVIK_REFERENCE_DRIVE);
  const nlohmann::json bad = Dump(CopiesDir(), "--ticks 18200 --route Zla", TREVIK_REFERENCE_DRIVE);
  ASSERT_EQ(bad["messages"].size(), 1u) << bad["messages"].dump();
  const std::string said = bad["messages"][0]["text"];
  EXPECT_NE(said.find("Dane/Trasy/Zla/Trasa.txt: brak pliku 'Dane/Rozklady/Brak/"),
            std::string::npos)
      << said;
  EXPECT_EQ(bad["StopNames"]["name"][0], "Dworcowa");
  for (const char* record : {"RunFinished", "PenaltyPoints", "Passengers", "OtherCar"})
    EXPECT_EQ(bad[record], test[record]) << record;
}

TEST(RouteChoice, TheExpressLineIsDrivenToItsStatisticsWithoutPenalty) {
  const nlohmann::json end =
      Dump(CopiesDir(), "--ticks 13600 --route Ekspres", TREVIK_MISSION_DIR "/ekspres_drive.txt");
  ASSERT_FALSE(end.is_null());
  EXPECT_TRUE(end["messages"].empty()) << end["messages"].dump();
  EXPECT_EQ(end["RunFinished"], 1);
  EXPECT_EQ(end["PenaltyPoints"], 0.0);
  EXPECT_EQ(end["StopNames"]["name"][0], "Szkolna");
  EXPECT_EQ(end["StopList"]["count"], 5);
}

// A route of the player's own (a copy of the express line in XDG_DATA_HOME/trevik/routes,
// its texture lists naming the test route's installed pictures) plays as the installed one:
// to the statistics without a penalty point, and frame for frame the same picture.
TEST(RouteChoice, APlayersRouteFromTheirOwnFolderPlaysAsTheInstalledOne) {
  char tmpl[] = "/tmp/trevik-xdg-XXXXXX";
  const std::string xdg = mkdtemp(tmpl);
  const fs::path built = fs::path(TREVIK_RUN_DIR) / "Dane";
  const fs::path own = fs::path(xdg) / "trevik/routes/Dane";
  fs::create_directories(own / "Trasy");
  fs::create_directories(own / "Rozklady");
  fs::copy(built / "Trasy/Ekspres", own / "Trasy/Moja", fs::copy_options::recursive);
  fs::copy(built / "Rozklady/131", own / "Rozklady/131", fs::copy_options::recursive);
  const std::string env = "XDG_DATA_HOME='" + xdg + "' ";
  const std::string shots = xdg + "/shot-";
  const nlohmann::json mine =
      Dump(CopiesDir(), "--ticks 13600 --route Moja --shot 2600:" + shots + "moja.png",
           TREVIK_MISSION_DIR "/ekspres_drive.txt", env);
  const nlohmann::json installed =
      Dump(CopiesDir(), "--ticks 2601 --route Ekspres --shot 2600:" + shots + "ekspres.png",
           TREVIK_MISSION_DIR "/ekspres_drive.txt", env);
  ASSERT_FALSE(mine.is_null());
  EXPECT_TRUE(mine["messages"].empty()) << mine["messages"].dump();
  EXPECT_EQ(mine["RunFinished"], 1);
  EXPECT_EQ(mine["PenaltyPoints"], 0.0);
  EXPECT_EQ(mine["StopNames"]["name"][0], "Szkolna");
  auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string a = bytes(shots + "moja.png"), b = bytes(shots + "ekspres.png");
  EXPECT_GT(a.size(), 1000u);
  EXPECT_TRUE(a == b) << "the player's route's frame differs from the installed one's";
  std::system(("rm -rf '" + xdg + "'").c_str());
}
