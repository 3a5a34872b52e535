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

std::vector<nlohmann::json> Trace(const std::string& args) {
  char tmpl[] = "/tmp/trevik-ghost-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string cmd = std::string(TREVIK_SIM_EXE) + " --run-dir " + DefaultRunDir() +
                          " --bus V --ticks 18200 --no-draw --script " TREVIK_REFERENCE_DRIVE
                          " --trace " +
                          dir + "/trace.jsonl " + args + " 2>/dev/null";
  const int status = std::system(cmd.c_str());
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
  ASSERT_EQ(with.size(), 18200u);
  ASSERT_EQ(with.size(), without.size());
  long compared = 0;
  for (std::size_t t = 0; t < with.size(); ++t) {
    const nlohmann::json& ghost = with[t]["Ghost"];
    const nlohmann::json& bus = with[t]["BusState"];
    ASSERT_TRUE(ghost["shown"].get<bool>()) << "tick " << t;
    if (with[t]["RunFinished"] == 0) {
      ASSERT_EQ(ghost["posX"], bus["posX"]) << "tick " << t;
      ASSERT_EQ(ghost["posZ"], bus["posZ"]) << "tick " << t;
      ASSERT_EQ(ghost["heading"], bus["heading"]) << "tick " << t;
      ++compared;
    }
    with[t].erase("Ghost");
    ASSERT_EQ(with[t], without[t]) << "tick " << t;
  }
  EXPECT_GT(compared, 18000);
}

TEST(Ghost, ARecordingThatCannotBeReadStopsTheRunWithAReason) {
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
