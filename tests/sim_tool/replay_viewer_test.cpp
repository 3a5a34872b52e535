// Watching a replay through the viewer (trevik-sim --watch, the keys of Trevik --replay):
// what the viewer does between the ticks never reaches the replayed state.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/common/run_dirs.h"

namespace {

struct Watched {
  nlohmann::json dump;
  std::vector<long> ticks;  // the trace's tick numbers in the order the ticks ran
};

// trevik-sim on the reference drive with `args`; `watchKeys` (when not empty) is watched
// through the viewer.
Watched Watch(const std::string& args, const std::string& watchKeys, bool trace) {
  char tmpl[] = "/tmp/trevik-watch-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  std::string cmd = std::string(TREVIK_SIM_EXE) + " --run-dir " + ClassicRunDir() +
                    " --bus V --script " TREVIK_REFERENCE_DRIVE " " + args + " --dump " + dir +
                    "/dump.json";
  if (!watchKeys.empty()) {
    std::ofstream(dir + "/keys.txt") << watchKeys;
    cmd += " --watch " + dir + "/keys.txt";
  }
  if (trace) cmd += " --trace " + dir + "/trace.jsonl";
  cmd += " 2>/dev/null";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  Watched w;
  std::ifstream in(dir + "/dump.json");
  w.dump = nlohmann::json::parse(in, nullptr, false);
  std::ifstream t(dir + "/trace.jsonl");
  for (std::string line; std::getline(t, line);)
    w.ticks.push_back(nlohmann::json::parse(line)["tick"].get<long>());
  std::system(("rm -rf " + dir).c_str());
  return w;
}

// Key presses of one frame each: "FRAME KEY down" and "FRAME+1 KEY up".
std::string Press(long frame, const char* key) {
  return std::to_string(frame) + " " + key + " down\n" + std::to_string(frame + 1) + " " + key +
         " up\n";
}

}  // namespace

TEST(ReplayViewer, WatchedWithEveryControlEndsInThePlainReplaysState) {
  const Watched plain = Watch("--ticks 18200 --no-draw", "", false);
  ASSERT_FALSE(plain.dump.is_discarded());
  std::string keys;
  keys += Press(3, "P");     // pause
  keys += Press(8, "0xBE");  // one tick at a time
  keys += Press(10, "0xBC");
  keys += Press(12, "F2");  // the viewer's own camera, moved by the keypad and arrows
  keys += "13 NUMPAD7 down\n20 NUMPAD7 up\n14 LEFT down\n18 LEFT up\n";
  keys += Press(22, "P");     // on
  keys += Press(30, "0x6D");  // x1/2, x1/4
  keys += Press(32, "0x6D");
  keys += Press(60, "0xBB");  // back to x1, then x8
  for (long f = 62; f < 70; f += 2) keys += Press(f, "0xBB");
  keys += Press(80, "NEXT");  // 30 s ahead
  keys += Press(90, "F5");
  keys += Press(100, "HOME");  // from the beginning again
  keys += Press(120, "0x08");  // the recording's camera
  keys += Press(130, "NEXT");
  keys += Press(140, "NEXT");
  keys += Press(400, "P");  // a pause late in the drive
  keys += Press(420, "P");
  const Watched watched = Watch("--ticks 18200 --no-draw --shot 20:/dev/null", keys, false);
  ASSERT_FALSE(watched.dump.is_discarded());
  EXPECT_EQ(watched.dump["BusState"], plain.dump["BusState"]);
  EXPECT_EQ(watched.dump["Camera"], plain.dump["Camera"]);
  EXPECT_EQ(watched.dump, plain.dump);
}

TEST(ReplayViewer, PauseStepsSpeedJumpAndRestartRunTheTicksInTheirOrder) {
  std::string keys;
  keys += Press(0, "P");      // paused before the first tick
  keys += Press(3, "0xBE");   // tick 0
  keys += Press(5, "0xBC");   // tick 1
  keys += Press(7, "P");      // x1 from frame 7 to 9: ticks 2-4
  keys += Press(10, "0xBB");  // x2 from frame 10 to 14: ticks 5-14
  keys += Press(15, "NEXT");  // frame 15: ticks 15-1514
  keys += Press(16, "HOME");  // frame 16: ticks 0-1, and on at x2
  const Watched w = Watch("--ticks 1600 --no-draw", keys, true);
  std::vector<long> expected;
  for (long t = 0; t < 1515; ++t) expected.push_back(t);
  for (long t = 0; t < 1600; ++t) expected.push_back(t);
  EXPECT_EQ(w.ticks, expected);
  EXPECT_EQ(w.dump["ticks"], 1600);
}
