// A whole run through trevik-sim --results: the reference drive's finished run adds one line
// to Wyniki.csv and the statistics screen shows the kept results.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/png_read.h"
#include "tests/common/run_dirs.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// The reference drive cuts over a pavement, as drives made before the world was solid do.
constexpr const char* kAirWorld = "[Dodatki]\r\nKolizje=0\r\n";

// The reference drive to its statistics screen in `runDir`, with a shot of the last tick.
void DriveToTheEnd(const std::string& runDir, const std::string& extra) {
  const std::string cmd = std::string(TREVIK_SIM_EXE) + " --run-dir " + runDir +
                          " --bus V --ticks 18200 --no-draw --script " TREVIK_REFERENCE_DRIVE
                          " --shot 18199:" +
                          runDir + "/end.png " + extra + " 2>/dev/null";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
}

}  // namespace

TEST(ResultsRun, AFinishedRunAddsOneLineAndTheStatisticsScreenShowsIt) {
  const std::string dir = RunDirWith(kAirWorld);
  DriveToTheEnd(dir, "--results");
  const std::string first = ReadAll(dir + "/Wyniki.csv");
  ASSERT_EQ(Lines(first), 2) << first;  // the header and this run
  const std::string line = first.substr(first.find('\n') + 1);
  EXPECT_NE(line.find(",Test,Volvo 7000,"), std::string::npos) << line;
  EXPECT_NE(line.find(",0.0,0.0,0.0,0.0,0,1\r\n"), std::string::npos) << line;  // no points
  DriveToTheEnd(dir, "--results");
  EXPECT_EQ(Lines(ReadAll(dir + "/Wyniki.csv")), 3);

  // The same end without results: the panel above the statistics is what differs.
  const std::string plain = RunDirWith(kAirWorld);
  DriveToTheEnd(plain, "");
  int w = 0, h = 0, w2 = 0, h2 = 0;
  const auto shown = ReadPng(dir + "/end.png", &w, &h);
  const auto without = ReadPng(plain + "/end.png", &w2, &h2);
  ASSERT_FALSE(shown.empty());
  ASSERT_EQ(shown.size(), without.size());
  // Rows of the panel (text space y 240-340 of 480) against rows of the points below it.
  auto differs = [&](int textY0, int textY1) {
    int n = 0;
    for (int y = h - textY1 * h / 480; y < h - textY0 * h / 480; ++y)
      for (int x = 0; x < 3 * w; ++x)
        n += shown[std::size_t(y * 3 * w + x)] != without[std::size_t(y * 3 * w + x)];
    return n;
  };
  EXPECT_GT(differs(245, 335), 1000);
  EXPECT_EQ(differs(80, 230), 0);
  EXPECT_EQ(ReadAll(plain + "/Wyniki.csv"), "");
}

TEST(ResultsRun, UnderTheClassicGameNoResultIsKept) {
  const std::string dir = RunDirWith("[Dodatki]\r\nKlasyczny=1\r\n");
  DriveToTheEnd(dir, "--results");
  EXPECT_EQ(ReadAll(dir + "/Wyniki.csv"), "");
}

TEST(ResultsRun, EachRunIsRecordedAndItsRecordingReplaysToTheSameEnd) {
  const std::string dir = RunDirWith(kAirWorld);
  auto sim = [](const std::string& args) {
    const std::string cmd = std::string(TREVIK_SIM_EXE) + " --no-draw " + args + " 2>/dev/null";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  };
  sim("--run-dir " + dir +
      " --bus V --ticks 18200 --script " TREVIK_REFERENCE_DRIVE " --results --record-runs --dump " +
      dir + "/live.json");
  // The first result is the best so far: its recording is kept for good.
  const std::string list = dir + "/list.txt";
  std::system(("ls " + dir + "/replays > " + list).c_str());
  const std::string names = ReadAll(list);
  ASSERT_EQ(Lines(names), 1) << names;
  EXPECT_NE(names.find("_Test_V_najlepszy.txt"), std::string::npos) << names;
  const std::string recording = dir + "/replays/" + names.substr(0, names.size() - 1);
  EXPECT_NE(ReadAll(recording).find("# trevik-run: route=Test bus=V Klasyczny=0"),
            std::string::npos);
  // No --bus and no --ticks: the header and the end line say them.
  const std::string other = RunDirWith(kAirWorld);
  sim("--run-dir " + other + " --script " + recording + " --dump " + other + "/replay.json");
  EXPECT_EQ(ReadAll(other + "/replay.json"), ReadAll(dir + "/live.json"));
}
