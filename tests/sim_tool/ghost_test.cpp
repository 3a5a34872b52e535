// The ghost: a recording's run followed tick by tick, seen by nothing of the run.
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

// Trace runs trevik-sim for `ticks` ticks without drawing, with the default run folder, bus V, the
// given script and the extra flags in `args`, and returns the trace file of a fresh temporary
// folder parsed line by line, one JSON record per tick.
std::vector<nlohmann::json> Trace(const std::string& args, long ticks = 18200,
                                  const std::string& script = TREVIK_REFERENCE_DRIVE) {
  char tmpl[] = "/tmp/trevik-ghost-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string cmd = std::string(TREVIK_SIM_EXE) + " --run-dir " + DefaultRunDir() +
                          " --bus V --ticks " + std::to_string(ticks) + " --no-draw --script " +
                          script + " --trace " + dir + "/trace.jsonl " + args + " 2>/dev/null";
  const int status = std::system(cmd.c_str());
  // A failed run is only recorded here, so the trace read next may be short or empty; the callers'
  // size checks stop the test then.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  std::vector<nlohmann::json> trace;
  std::ifstream in(dir + "/trace.jsonl");
  for (std::string line; std::getline(in, line);) trace.push_back(nlohmann::json::parse(line));
  std::system(("rm -rf " + dir).c_str());
  return trace;
}

}  // namespace

TEST(Ghost, FollowsItsRecordingTickByTickAndChangesNoRecordOfTheRun) {
  // The reference drive against a ghost of itself: the ghost stands where the bus stands.
  std::vector<nlohmann::json> with = Trace("--ghost " TREVIK_REFERENCE_DRIVE);
  const std::vector<nlohmann::json> without = Trace("");
  // 18200 is Trace's default tick count, so every tick must have a record.
  ASSERT_EQ(with.size(), 18200u);
  ASSERT_EQ(with.size(), without.size());
  long compared = 0;
  for (std::size_t t = 0; t < with.size(); ++t) {
    const nlohmann::json& ghost = with[t]["Ghost"];
    const nlohmann::json& bus = with[t]["BusState"];
    ASSERT_TRUE(ghost["shown"].get<bool>()) << "tick " << t;
    // Positions are compared only while RunFinished is 0.
    if (with[t]["RunFinished"] == 0) {
      ASSERT_EQ(ghost["posX"], bus["posX"]) << "tick " << t;
      ASSERT_EQ(ghost["posZ"], bus["posZ"]) << "tick " << t;
      ASSERT_EQ(ghost["heading"], bus["heading"]) << "tick " << t;
      ++compared;
    }
    // Without its Ghost entry the record must equal the ghost-less run's, tick for tick: the ghost
    // changes nothing the run records.
    with[t].erase("Ghost");
    ASSERT_EQ(with[t], without[t]) << "tick " << t;
  }
  // More than 18000 of 18200 ticks must have been compared, so the run may not finish early.
  EXPECT_GT(compared, 18000);
}

TEST(Ghost, AtEachStopTheHudSaysHowFarAheadOrBehindTheRunIs) {
  // The ghost drives the reference drive 80 ticks (1.6 s) late.
  char tmpl[] = "/tmp/trevik-ghost-late-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  std::ifstream in(TREVIK_REFERENCE_DRIVE);
  std::ofstream late(dir + "/late.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t space = line.find(' ');
    // Empty and '#' lines are dropped; the number before the first space gets 80 added and the
    // rest is kept, so "120 rest" becomes "200 rest".
    late << std::stol(line.substr(0, space)) + 80 << line.substr(space) << '\n';
  }
  late.close();
  // The reference drive serves its first stop at tick 1399.
  const std::vector<nlohmann::json> ahead = Trace("--ghost " + dir + "/late.txt", 1600);
  ASSERT_EQ(ahead.size(), 1600u);
  // Before the first stop deltaTicks is still 0.
  EXPECT_EQ(ahead[1398]["Ghost"]["deltaTicks"], 0);
  EXPECT_EQ(ahead[1399]["StopGuide"]["nextStop"], 1);
  EXPECT_GT(ahead[1399]["Ghost"]["deltaTicks"].get<int>(), 0);
  // The run serves stop 1 at tick 1399, 80 ticks before its late ghost, which shows as -1.6 s.
  EXPECT_NEAR(ahead[1399]["Ghost"]["deltaSeconds"].get<double>(), -1.6, 1e-5);
  // And the other way round: the late run behind the reference.
  const std::vector<nlohmann::json> behind =
      Trace("--ghost " TREVIK_REFERENCE_DRIVE, 1600, dir + "/late.txt");
  ASSERT_EQ(behind.size(), 1600u);
  // Tick 1479 is 1399 + 80, where the late run serves its first stop.
  EXPECT_EQ(behind[1479]["StopGuide"]["nextStop"], 1);
  EXPECT_NEAR(behind[1479]["Ghost"]["deltaSeconds"].get<double>(), 1.6, 1e-5);
  std::system(("rm -rf " + dir).c_str());
}

TEST(Ghost, ARecordingThatCannotBeReadStopsTheRunWithAReason) {
  // stderr is sent into the pipe with 2>&1 so the reason can be searched in `out`.
  const std::string cmd = std::string(TREVIK_SIM_EXE) + " --run-dir " + DefaultRunDir() +
                          " --bus V --ticks 10 --ghost /nonexistent/drive.txt 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  const int status = pclose(p);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
  EXPECT_NE(out.find("cannot read /nonexistent/drive.txt"), std::string::npos) << out;
}
