// Wyniki.csv: lines written and read back, the best and the last results, and a file that is
// not ours (damaged, or of a newer version) kept aside instead of lost.
#include "game/shell/results.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/game_settings.h"
#include "common/game_state.h"
#include "game/shell/flow.h"
#include "game/sim/collision.h"
#include "game/sim/mission.h"

namespace {

// Each test gets a fresh temporary folder and a Wyniki.csv path inside it, which is not created up
// front. TearDown removes the whole folder.
class ResultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/trevik-results-XXXXXX";
    dir_ = mkdtemp(tmpl);
    path_ = dir_ + "/Wyniki.csv";
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  std::string Read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Files in the folder other than Wyniki.csv.
  std::vector<std::string> Others() const {
    std::vector<std::string> names;
    DIR* d = opendir(dir_.c_str());
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n != "." && n != ".." && n != "Wyniki.csv") names.push_back(n);
    }
    closedir(d);
    return names;
  }

  // Every result is on route "Test" with 9 stops, and its other fields keep their defaults. Only
  // the date, points, time and bus vary between callers.
  static RunResult Result(const char* date, double points, double seconds,
                          const char* bus = "Volvo 7000") {
    RunResult r;
    r.date = date;
    r.route = "Test";
    r.bus = bus;
    r.points = points;
    r.seconds = seconds;
    r.stops = 9;
    return r;
  }

  std::string dir_, path_;
};

TEST_F(ResultsTest, LinesGoInWithTheHeaderAndReadBackAsWritten) {
  std::vector<RunResult> all;
  std::string message;
  RunResult first = Result("2026-12-17 04:00:00", 2.5, 361.24);
  first.speeding = 1.5;
  first.doorsAway = 1;
  first.route = "Trasa, \"nowa\"";  // a comma and quotes in a field
  ASSERT_TRUE(AppendResult(path_, first, &all, &message));
  EXPECT_TRUE(message.empty());
  ASSERT_TRUE(AppendResult(path_, Result("2026-12-17 04:10:00", 0, 400), &all, &message));
  ASSERT_EQ(all.size(), 2u);
  const std::string text = Read(path_);
  // The header ends at the first CR, so the file's lines end in CRLF.
  EXPECT_EQ(text.substr(0, text.find('\r')), kResultsHeader);
  EXPECT_NE(text.find("\"Trasa, \"\"nowa\"\"\""), std::string::npos) << text;

  std::vector<RunResult> back;
  std::string problem;
  ASSERT_EQ(ReadResults(path_, &back, &problem), ResultsRead::Fine) << problem;
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].route, first.route);
  EXPECT_EQ(back[0].date, first.date);
  EXPECT_DOUBLE_EQ(back[0].seconds, 361.24);
  EXPECT_DOUBLE_EQ(back[0].speeding, 1.5);
  EXPECT_DOUBLE_EQ(back[0].doorsAway, 1.0);
  EXPECT_EQ(back[0].stops, 9);
  EXPECT_EQ(back[1].bus, "Volvo 7000");
  EXPECT_TRUE(Others().empty());
}

// Whole points: b's 0.4 counts as 0, so b, c and d tie at zero. c and d are faster than b, and c
// wins the tie with d at 450 s, as the earlier entry.
TEST_F(ResultsTest, BestIsFewestWholePointsThenShortestTimeAndLastAreNewestFirst) {
  const std::vector<RunResult> all = {
      Result("a", 3, 300), Result("b", 0.4, 500),           Result("c", 0, 450),
      Result("d", 0, 450), Result("e", 0, 10, "Urbino 12"), Result("f", 7, 100),
  };
  EXPECT_EQ(BestResult(all, "Test", "Volvo 7000"), 2);  // b and c both 0 whole points: c faster
  EXPECT_EQ(BestResult(all, "Test", "Urbino 12"), 4);
  EXPECT_EQ(BestResult(all, "Other", "Volvo 7000"), -1);
  // Indices count from the start of the vector, and later entries are newer. The Volvo runs are 0,
  // 1, 2, 3 and 5, so the newest three are 5, 3, 2. Urbino has only index 4, so it gets one index
  // instead of three.
  EXPECT_EQ(LastResults(all, "Test", "Volvo 7000", 3), (std::vector<int>{5, 3, 2}));
  EXPECT_EQ(LastResults(all, "Test", "Urbino 12", 3), (std::vector<int>{4}));
}

// Each case is classified by ReadResults, then AppendResult moves the file aside unchanged under a
// "Wyniki-odlozony-" name, names that file in its message, and begins a new Wyniki.csv holding
// only the new run.
TEST_F(ResultsTest, AFileThatIsNotOursIsKeptAsideAndANewOneBegun) {
  const struct {
    const char* name;
    std::string text;
    ResultsRead read;
  } cases[] = {
      {"garbage", "to nie są wyniki\n", ResultsRead::Damaged},
      {"cut line", std::string(kResultsHeader) + "\r\n2026-12-17 04:00:00,Test,Volvo 7000,3\r\n",
       ResultsRead::Damaged},
      {"bad number", std::string(kResultsHeader) + "\nd,Test,V,x,9,0,0,0,0,0,1\n",
       ResultsRead::Damaged},
      {"open quote", std::string(kResultsHeader) + "\n\"d,Test,V,1,9,0,0,0,0,0,1\n",
       ResultsRead::Damaged},
      {"long line", std::string(kResultsHeader) + "\n" + std::string(600, '1') + "\n",
       ResultsRead::Damaged},
      {"newer line", std::string(kResultsHeader) + "\nd,Test,V,1,9,0,0,0,0,0,2\n",
       ResultsRead::Newer},
      {"newer header", std::string(kResultsHeader) + ",weather\nd,Test,V,1,9,0,0,0,0,0,2,sun\n",
       ResultsRead::Newer},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is emptied before each case, so Others sees only this case's set-aside file.
    std::system(("rm -f '" + dir_ + "'/*").c_str());
    std::ofstream(path_, std::ios::binary) << c.text;
    std::vector<RunResult> all;
    std::string problem, message;
    EXPECT_EQ(ReadResults(path_, &all, &problem), c.read);
    EXPECT_NE(problem.find("Wyniki.csv: line "), std::string::npos) << problem;
    ASSERT_TRUE(AppendResult(path_, Result("2026-12-17 05:00:00", 1, 60), &all, &message));
    EXPECT_FALSE(message.empty());
    ASSERT_EQ(all.size(), 1u);  // the new file holds this run alone
    const std::vector<std::string> others = Others();
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].rfind("Wyniki-odlozony-", 0), 0u) << others[0];
    EXPECT_NE(message.find(others[0]), std::string::npos) << message;
    EXPECT_EQ(Read(dir_ + "/" + others[0]), c.text);  // not lost, not changed
    ASSERT_EQ(ReadResults(path_, &all, &problem), ResultsRead::Fine) << problem;
    EXPECT_EQ(all.size(), 1u);
  }
}

// Both a missing file and an empty one read as Missing, with no problem text.
TEST_F(ResultsTest, AMissingOrEmptyFileIsNoProblem) {
  std::vector<RunResult> all;
  std::string problem;
  EXPECT_EQ(ReadResults(path_, &all, &problem), ResultsRead::Missing);
  // Opening and closing the stream leaves an empty file.
  std::ofstream(path_).close();
  EXPECT_EQ(ReadResults(path_, &all, &problem), ResultsRead::Missing);
  EXPECT_TRUE(problem.empty());
}

TEST_F(ResultsTest, AFinishedRunKeepsItsCollisionsWhenTheWorldIsSolid) {
  // With collisions on, the 3 counted collisions are kept; with them off, the result stores 0.
  const struct { int collisionsSetting, counted, kept; } cases[] = {{1, 3, 3}, {0, 3, 0}};
  for (const auto& c : cases) {
    // Results are kept and written into the fixture's folder through WorkingDirectory, so both
    // runs append to path_.
    ResetRunResults();
    KeepResults(true);
    WorkingDirectory = dir_;
    GameSettings = GameSettingsRecord{};
    GameSettings.collisions = c.collisionsSetting;
    ResetCollisions();
    CollisionState.count = c.counted;
    // The first tick has the run unfinished and the second has it finished. LastRunResult is
    // checked after the second.
    RunFinished = 0;
    RunResultTick(true, false);
    RunFinished = 1;
    RunResultTick(true, false);
    EXPECT_EQ(LastRunResult().collisions, c.kept) << c.collisionsSetting;
  }
  // The globals go back to their defaults so that later tests do not inherit this run's state.
  RunFinished = 0;
  GameSettings = GameSettingsRecord{};
  ResetCollisions();
  ResetRunResults();
  WorkingDirectory.clear();
  std::vector<RunResult> all;
  std::string problem;
  ASSERT_EQ(ReadResults(path_, &all, &problem), ResultsRead::Fine) << problem;
  // Both cases wrote to the same file; the first line comes from the collisions-on case.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collisions, 3);
}

}  // namespace
