// Frames of the reference drive through trevik-sim at 1024 x 768 (both mirrors or the left one;
// cab and rear camera; day and night; alpha test and blending), compared pixel for pixel with the
// committed pictures in tests/render/shots/. A change of the drawing that alters one pixel
// fails here. To take changed pictures on purpose: scripts/update-shots.sh
// (TREVIK_UPDATE_SHOTS=1 writes the new frames over the committed ones).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/common/png_read.h"

namespace {

struct Shot {
  long tick;
  const char* file;
};

struct ShotRun {
  const char* name;
  int alphaFunc;  // Opcje.ini AlphaFunc: 0 alpha test, 1 blending
  int clouds;     // Opcje.ini Zachmurzenie: 0 day, 1 night
  std::vector<Shot> shots;
  int views = 3;  // main view and mirrors: 2 is the left mirror alone
};

// Each L press at ticks 1-4 adds a mirror; the camera goes behind the bus (F2) at tick 9001.
const char kOneMirror[] = "1 L down\n2 L up\n";
const char kSecondMirror[] = "3 L down\n4 L up\n";
const char kRearCamera[] = "9001 F2 down\n9002 F2 up\n";
constexpr long kTicks = 9006;

const ShotRun kRuns[] = {
    {"day_test",
     0,
     0,
     {{299, "day_test_0299.png"}, {5000, "day_test_5000.png"}, {9005, "day_test_rear_9005.png"}}},
    {"day_blend", 1, 0, {{2000, "day_blend_2000.png"}, {9000, "day_blend_9000.png"}}},
    {"night_test", 0, 1, {{5000, "night_test_5000.png"}}},
    {"night_blend", 1, 1, {{9005, "night_blend_rear_9005.png"}}},
    {"left_mirror", 0, 0, {{5000, "left_mirror_test_5000.png"}}, 2},
};

void PrintTo(const ShotRun& run, std::ostream* os) { *os << run.name; }

// The reference drive with the extra events, in tick order (trevik-sim needs them sorted).
std::string DriveScript(int views) {
  std::ifstream in(TREVIK_REFERENCE_DRIVE);
  std::stringstream all;
  all << in.rdbuf() << kOneMirror << (views > 2 ? kSecondMirror : "") << kRearCamera;
  std::vector<std::pair<long, std::string>> lines;
  std::string line;
  while (std::getline(all, line)) {
    if (line.empty() || line[0] == '#') continue;
    lines.emplace_back(std::atol(line.c_str()), line);
  }
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string text;
  for (const auto& l : lines) text += l.second + "\n";
  return text;
}

bool CopyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary);
  out << in.rdbuf();
  return in && out;
}

class ShotRegression : public ::testing::TestWithParam<ShotRun> {};

TEST_P(ShotRegression, FramesMatchTheCommittedPictures) {
  const ShotRun& run = GetParam();
  const std::string dir = std::string(TREVIK_SHOT_WORK_DIR) + "/" + run.name;
  std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
  ASSERT_EQ(symlink(TREVIK_RUN_DIR "/Dane", (dir + "/Dane").c_str()), 0);
  std::ofstream(dir + "/Opcje.ini")
      << "[Opcje]\r\nRozdzielczosc=5\r\nJakoscTekstur=0\r\nMipmaping=0\r\nAlphaFunc="
      << run.alphaFunc << "\r\nZachmurzenie=" << run.clouds << "\r\n[Dodatki]\r\nKlasyczny=1\r\n";
  std::ofstream(dir + "/drive.txt") << DriveScript(run.views);

  std::string cmd = std::string(TREVIK_SIM_EXE) + " --run-dir '" + dir + "' --bus V --ticks " +
                    std::to_string(kTicks) + " --no-draw --script '" + dir + "/drive.txt'";
  for (const Shot& s : run.shots)
    cmd += " --shot " + std::to_string(s.tick) + ":'" + dir + "/" + s.file + "'";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;

  const char* update = std::getenv("TREVIK_UPDATE_SHOTS");
  for (const Shot& s : run.shots) {
    SCOPED_TRACE(s.file);
    const std::string actual = dir + "/" + s.file;
    const std::string committed = std::string(TREVIK_SHOT_DIR) + "/" + s.file;
    if (update && std::string(update) == "1") {
      EXPECT_TRUE(CopyFile(actual, committed)) << committed;
      continue;
    }
    int w = 0, h = 0, cw = 0, ch = 0;
    const auto got = ReadPng(actual, &w, &h);
    const auto want = ReadPng(committed, &cw, &ch);
    ASSERT_FALSE(got.empty()) << actual;
    ASSERT_FALSE(want.empty()) << committed << " is missing: scripts/update-shots.sh takes it";
    ASSERT_EQ(w, 1024);
    ASSERT_EQ(h, 768);
    ASSERT_EQ(cw, w);
    ASSERT_EQ(ch, h);
    long differing = 0;
    int largest = 0;
    for (std::size_t p = 0; p < got.size(); p += 3) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(got[p + c]) - int(want[p + c])));
      if (d > 0) ++differing;
      largest = std::max(largest, d);
    }
    EXPECT_EQ(differing, 0) << "pixels differ (largest difference " << largest
                            << " levels); this frame: " << actual;
  }
}

INSTANTIATE_TEST_SUITE_P(ReferenceDrive, ShotRegression, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
