// The title menu's list of recordings through trevik-sim: a recorded run chosen in the list
// replays to the end its run reached; under the classic game R does nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/common/run_dirs.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

void Sim(const std::string& args) {
  const std::string cmd = std::string(TREVIK_SIM_EXE) + " --no-draw " + args + " 2>/dev/null";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
}

// A short drive: the engine started, first gear, the throttle held.
constexpr const char* kDrive =
    "0 0x53 down\n60 0x53 up\n80 0x51 down\n81 0x51 up\n"
    "90 0x26 down\n400 0x26 up\n";
constexpr long kDriveTicks = 420;
// In the resting menu: R opens the list, Enter plays its first (the newest) recording.
constexpr long kEnterTick = 920;
constexpr const char* kMenuKeys = "900 0x52 down\n905 0x52 up\n920 0x0D down\n925 0x0D up\n";

// The records a run's ticks change.
const char* const kRunRecords[] = {"BusState",      "DoorState",    "MissionClock", "Passengers",
                                   "PenaltyPoints", "PenaltyKinds", "StopGuide",    "StopService",
                                   "RunFinished",   "Camera",       "Lamps"};

}  // namespace

TEST(ReplayList, ARecordingChosenInTheMenuReplaysToItsRunsEnd) {
  const std::string dir = RunDirWith("");
  Write(dir + "/drive.txt", kDrive);
  Sim("--run-dir " + dir + " --bus V --ticks " + std::to_string(kDriveTicks) + " --script " + dir +
      "/drive.txt --record-runs --dump " + dir + "/live.json");
  Write(dir + "/menu.txt", kMenuKeys);
  // The run's first tick follows the tick of Enter.
  Sim("--run-dir " + dir + " --menu --ticks " + std::to_string(kEnterTick + 1 + kDriveTicks) +
      " --script " + dir + "/menu.txt --dump " + dir + "/menu.json");
  const auto live = nlohmann::json::parse(ReadAll(dir + "/live.json"));
  const auto menu = nlohmann::json::parse(ReadAll(dir + "/menu.json"));
  EXPECT_EQ(menu["GameFlow"]["inGame"], 1);
  EXPECT_GT(live["BusState"]["velocity"].get<double>(), 0.1);  // the drive went somewhere
  for (const char* record : kRunRecords) EXPECT_EQ(menu[record], live[record]) << record;
}

TEST(ReplayList, UnderTheClassicGameRDoesNothing) {
  const std::string dir = RunDirWith("[Dodatki]\r\nKlasyczny=1\r\nNagrywaj=1\r\n");
  Write(dir + "/menu.txt", kMenuKeys);
  Sim("--run-dir " + dir + " --menu --ticks 1000 --script " + dir + "/menu.txt --dump " + dir +
      "/with_r.json");
  // Enter alone, without R: the same menu, New game chosen.
  Write(dir + "/enter.txt", "920 0x0D down\n925 0x0D up\n");
  Sim("--run-dir " + dir + " --menu --ticks 1000 --script " + dir + "/enter.txt --dump " + dir +
      "/enter.json");
  EXPECT_EQ(ReadAll(dir + "/with_r.json"), ReadAll(dir + "/enter.json"));
}
