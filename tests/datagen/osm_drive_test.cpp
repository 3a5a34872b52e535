// A town extract imported into the player's routes folder, then played by trevik-sim from the
// autopilot's keys: the run ends at the statistics screen with every stop served, 0 points and
// no collision, as a player would find it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/common/run_dirs.h"

namespace fs = std::filesystem;

namespace {

int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct TownCase {
  const char* name;
  const char* makeArgs;  // make_osm_town's size, buildings and seed
};

void PrintTo(const TownCase& c, std::ostream* os) { *os << c.name << " (" << c.makeArgs << ")"; }

class OsmDrive : public ::testing::TestWithParam<TownCase> {};

TEST_P(OsmDrive, TheAutopilotsKeysPlayTheImportedLineToACleanEnd) {
  const TownCase& c = GetParam();
  char tmpl[] = "/tmp/trevik-osmdrive-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  const std::string game = DefaultRunDir();
  const fs::path routes = dir / "xdg/trevik/routes";
  setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);

  const fs::path town = dir / "town.osm";
  ASSERT_EQ(Shell(std::string(MAKE_OSM_TOWN_EXE) + " " + town.string() + " " + c.makeArgs +
                  " > /dev/null"),
            0);
  const fs::path log = dir / "import.txt";
  ASSERT_EQ(Shell(std::string(DATAGEN_EXE) + " --osm " + town.string() + " --name " + c.name +
                  " --data " + game + " " + routes.string() + " > " + log.string() + " 2>&1"),
            0)
      << Slurp(log);
  const fs::path script = routes / "Dane/Trasy" / c.name / "autopilot.txt";
  ASSERT_TRUE(fs::is_regular_file(script)) << Slurp(log);

  // The game finds the route in the player's folder, as Opcje's list offers it.
  const fs::path dump = dir / "dump.json";
  ASSERT_EQ(Shell(std::string(TREVIK_SIM_EXE) + " --run-dir " + game + " --bus V --route " +
                  c.name + " --no-draw --script " + script.string() + " --dump " + dump.string() +
                  " > " + (dir / "sim.txt").string() + " 2>&1"),
            0)
      << Slurp(dir / "sim.txt");
  const nlohmann::json j = nlohmann::json::parse(Slurp(dump));
  EXPECT_EQ(j["RunFinished"], 1);
  EXPECT_EQ(j["PenaltyPoints"], 0.0);
  EXPECT_EQ(j["Collisions"]["count"], 0);
  unsetenv("XDG_DATA_HOME");
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Towns, OsmDrive,
    ::testing::Values(TownCase{"Osiedle", "--size 400 --buildings 60 --seed 4"},
                      TownCase{"Srodmiescie", "--size 900 --buildings 400 --seed 11"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
