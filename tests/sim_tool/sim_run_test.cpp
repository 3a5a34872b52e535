// trevik-sim as a program: exit codes, the dump, a short drive.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/common/run_dirs.h"

namespace {
// mkdtemp fills the XXXXXX in the writable buffer in place and returns it; the folder is removed
// by each test with rm -rf.
std::string TempDir() {
  char tmpl[] = "/tmp/trevik-sim-XXXXXX";
  return mkdtemp(tmpl);
}

// Returns the program's exit status, or -1 when it did not exit normally (for example, when killed
// by a signal). Stderr is discarded, so a failure shows only as the code.
int RunSim(const std::string& args) {
  std::string cmd =
      std::string(TREVIK_SIM_EXE) + " --run-dir " + ClassicRunDir() + " " + args + " 2>/dev/null";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}
}  // namespace

// Exit code 2 marks unusable input: an unknown key action in the script, an unknown bus letter, or
// a malformed --shot argument.
TEST(SimRun, BadScriptRunsNothing) {
  std::string dir = TempDir();
  std::ofstream(dir + "/bad.txt") << "0 UP down\n1 UP flying\n";
  EXPECT_EQ(RunSim("--ticks 5 --script " + dir + "/bad.txt --dump " + dir + "/d.json"), 2);
  // No dump file means the script was rejected before any tick ran, not partway through.
  EXPECT_FALSE(std::ifstream(dir + "/d.json").good());
  EXPECT_EQ(RunSim("--bus X"), 2);
  EXPECT_EQ(RunSim("--shot nonsense"), 2);
  std::system(("rm -rf " + dir).c_str());
}

TEST(SimRun, DumpHoldsTheRecordsAndTheClockIsScripted) {
  std::string dir = TempDir();
  std::ofstream(dir + "/s.txt") << "0 P down\n1 P up\n";
  // One tick after P is pressed at 0 and released at 1, so the three-tick run ends paused.
  // --clock-start and --trace are given together to check both outputs from one run.
  ASSERT_EQ(RunSim("--bus S --ticks 3 --script " + dir + "/s.txt --clock-start 5000 --dump " + dir +
                   "/d.json --trace " + dir + "/t.jsonl"),
            0);
  nlohmann::json d = ReadJson(dir + "/d.json");
  for (const char* record :
       {"GameSettings",    "GameFlow",          "BusChoice",     "HudFlags",
        "GamePaused",      "BusState",          "DoorState",     "Lamps",
        "OtherCar",        "TrafficLights",     "MissionClock",  "TickCounter",
        "FramesPerSecond", "StopGuide",         "StopService",   "Passengers",
        "RunFinished",     "PenaltyPoints",     "PenaltyRemark", "Camera",
        "RenderPassCount", "WheelSpinAngle",    "Radio",         "JoystickPosition",
        "BusParameters",   "MissionParameters", "StopList",      "messages"})
    EXPECT_TRUE(d.contains(record)) << record;
  // --bus S is named Urbino12 in the dump.
  EXPECT_EQ(d["BusChoice"], "Urbino12");
  EXPECT_EQ(d["GameFlow"]["directStart"], 1);
  EXPECT_EQ(d["GamePaused"], 1);  // P pressed once
  std::ifstream t(dir + "/t.jsonl");
  std::string line;
  int lines = 0;
  // Trace lines are numbered from tick 0 without gaps. Each line carries the tick's sound calls
  // but not BusParameters, which only the dump holds.
  while (std::getline(t, line)) {
    nlohmann::json j = nlohmann::json::parse(line);
    EXPECT_EQ(j["tick"], lines);
    EXPECT_TRUE(j.contains("sound"));
    EXPECT_FALSE(j.contains("BusParameters"));
    ++lines;
  }
  EXPECT_EQ(lines, 3);
  std::system(("rm -rf " + dir).c_str());
}

// --timing reports the drawn game ticks only: none with --no-draw, every tick without it.
TEST(SimRun, TimingCountsTheDrawnGameTicks) {
  std::string dir = TempDir();
  // The empty string runs the same command with drawing left on.
  for (const char* draw : {"--no-draw", ""}) {
    SCOPED_TRACE(draw);
    const std::string cmd = std::string(TREVIK_SIM_EXE) + " --run-dir " + ClassicRunDir() +
                            " --bus V --ticks 30 --timing " + draw + " 2>" + dir + "/err.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir + "/err.txt");
    std::stringstream text;
    text << in.rdbuf();
    // A non-empty draw means --no-draw, so the expected count is 0; with drawing on, all 30 ticks
    // are drawn.
    const std::string expected = std::string("trevik-sim: ") + (*draw ? "0" : "30") +
                                 " drawn game ticks, share of the tick: median ";
    EXPECT_NE(text.str().find(expected), std::string::npos) << text.str();
    // The per-range line "ticks 0-29: median" appears only when ticks were drawn, so its absence
    // must match --no-draw exactly.
    EXPECT_EQ(text.str().find("ticks 0-29: median") == std::string::npos, *draw != 0) << text.str();
  }
  std::system(("rm -rf " + dir).c_str());
}
