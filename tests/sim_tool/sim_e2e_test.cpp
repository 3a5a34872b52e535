// Whole drives through trevik-sim: the program's own start-up, input script, per-tick trace.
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
std::string TempDir() {
  char tmpl[] = "/tmp/trevik-e2e-XXXXXX";
  return mkdtemp(tmpl);
}

// Runs trevik-sim with a script and returns the trace, one record set per tick.
// The run folder is the game as designed unless another is given.
std::vector<nlohmann::json> Drive(const std::string& args, const std::string& script,
                                  const std::string& runDir = ClassicRunDir()) {
  std::string dir = TempDir();
  std::ofstream(dir + "/script.txt") << script;
  std::string cmd = std::string(TREVIK_SIM_EXE) + " --run-dir " + runDir + " " + args +
                    " --script " + dir + "/script.txt --trace " + dir + "/trace.jsonl 2>/dev/null";
  int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  std::vector<nlohmann::json> trace;
  std::ifstream in(dir + "/trace.jsonl");
  for (std::string line; std::getline(in, line);) trace.push_back(nlohmann::json::parse(line));
  std::system(("rm -rf " + dir).c_str());
  return trace;
}

float F(const nlohmann::json& j) { return j.get<float>(); }
}  // namespace

TEST(SimDrive, StartDriveSteerBrakeReverseAndPause) {
  auto t = Drive("--bus V --ticks 560",
                 "0 S down\n60 S up\n"                      // hold the key until the engine catches
                 "70 Q down\n71 Q up\n"                     // forward gear
                 "80 UP down\n"                             // throttle
                 "200 LEFT down\n260 LEFT up\n"             // steer left for a second
                 "330 UP up\n330 DOWN down\n420 DOWN up\n"  // brake to a stand
                 "430 Z down\n431 Z up\n"                   // reverse
                 "440 UP down\n500 UP up\n"
                 "510 P down\n511 P up\n");  // pause
  ASSERT_EQ(t.size(), 560u);
  auto bus = [&](int tick) { return t[size_t(tick)]["BusState"]; };
  EXPECT_EQ(bus(59)["engineOff"], 1);
  EXPECT_EQ(bus(61)["engineOff"], 0);  // caught once the starter ended, S released
  EXPECT_EQ(bus(79)["gear"], 0);
  EXPECT_GT(F(bus(199)["velocity"]), 0.03f);
  EXPECT_FLOAT_EQ(F(bus(199)["heading"]), F(bus(0)["heading"]));  // straight ahead so far
  EXPECT_LT(F(bus(261)["heading"]), F(bus(199)["heading"]) - 5);  // turned left
  EXPECT_FLOAT_EQ(F(bus(419)["velocity"]), 0.0f);                 // braked to a stand
  EXPECT_EQ(bus(439)["gear"], 2);
  EXPECT_LT(F(bus(499)["velocity"]), -0.01f);  // rolling backwards
  // Pause: the bus stands still where it was, though it was rolling.
  EXPECT_EQ(t[512]["GamePaused"], 1);
  for (const char* f : {"posX", "posZ", "heading", "velocity"})
    EXPECT_EQ(bus(512)[f], bus(559)[f]) << f;
  EXPECT_NE(bus(500)["posX"], bus(509)["posX"]);
  // The engine sounds followed: starter on channel 4, then the running loop on channel 0
  // at 4000 Hz while S was still held.
  int starter = -1, loop = -1;
  for (int i = 0; i < 61; ++i)
    for (const auto& call : t[size_t(i)]["sound"]) {
      if (call["op"] == "PlaySound" && call["channel"] == 4 && starter < 0) starter = i;
      if (call["op"] == "SetFrequency" && call["channel"] == 0 && call["hz"] == 4000) loop = i;
    }
  EXPECT_EQ(starter, 0);
  EXPECT_GE(loop, 34);
}

TEST(SimDrive, EscapeInAMenuStartedRunReturnsToTheMenuAndKeepsTheGear) {
  auto t = Drive("--menu --ticks 880",
                 "730 RETURN down\n735 RETURN up\n"  // new game once the buttons are in
                 "840 S down\n900 S up\n"            // the start is cut short by Escape
                 "850 Q down\n852 Q up\n"
                 "860 L down\n861 L up\n"  // a mirror on
                 "870 ESCAPE down\n872 ESCAPE up\n");
  ASSERT_EQ(t.size(), 880u);
  EXPECT_EQ(t[729]["GameFlow"]["inGame"], 0);
  EXPECT_EQ(t[869]["GameFlow"]["inGame"], 1);
  EXPECT_EQ(t[869]["RenderPassCount"], 2);
  EXPECT_EQ(t[869]["BusState"]["gear"], 0);
  const auto& after = t[870];
  EXPECT_EQ(after["GameFlow"]["inGame"], 0);
  EXPECT_EQ(after["GameFlow"]["showMenu"], 1);
  EXPECT_EQ(after["RenderPassCount"], 1);
  EXPECT_EQ(after["BusState"]["engineOff"], 1);
  EXPECT_EQ(after["BusState"]["ignitionKeyReady"], 1);
  EXPECT_EQ(after["BusState"]["throttleLocked"], 1);
  EXPECT_FLOAT_EQ(F(after["BusState"]["velocity"]), 0.0f);
  EXPECT_EQ(after["BusState"]["gear"], 0);  // the gear is not reset
  EXPECT_EQ(after["DoorState"]["text1"], "zamkniete");
  EXPECT_EQ(after["RunFinished"], 0);
  EXPECT_EQ(after["StopGuide"]["nextStop"], 0);
}

// A first start, with the extras: Escape opens the pause menu over the frozen run (no clock,
// no points), and its "restart" starts the run afresh: every record as in a run just started
// (points and their kinds, gear, doors, switches, the other car, the lights' phase), only
// the wall-clock second the lights count from is later. The kinds add up to the total.
TEST(SimDrive, PauseMenuFreezesTheRunAndRestartsItAfresh) {
  auto t = Drive("--bus V --ticks 330",
                 "0 S down\n60 S up\n80 Q down\n81 Q up\n"
                 "100 DELETE down\n101 DELETE up\n"  // door 1 open away from a stop
                 "300 ESCAPE down\n301 ESCAPE up\n"
                 "310 DOWN down\n311 DOWN up\n312 DOWN down\n313 DOWN up\n"
                 "320 RETURN down\n321 RETURN up\n",
                 DefaultRunDir());
  auto fresh = Drive("--bus V --ticks 5", "", DefaultRunDir());
  ASSERT_EQ(t.size(), 330u);
  ASSERT_EQ(fresh.size(), 5u);
  const auto& kinds = t[299]["PenaltyKinds"];
  EXPECT_GT(F(t[299]["PenaltyPoints"]), 2.0f);
  EXPECT_FLOAT_EQ(F(kinds["speeding"]) + F(kinds["doorsAway"]) + F(kinds["doorsOnPassengers"]),
                  F(t[299]["PenaltyPoints"]));
  EXPECT_EQ(t[299]["PauseMenu"]["open"], 0);
  EXPECT_EQ(t[300]["PauseMenu"]["open"], 1);
  EXPECT_EQ(t[300]["GamePaused"], 1);
  EXPECT_EQ(t[319]["PauseMenu"]["selection"], 2);
  for (const char* frozen : {"PenaltyPoints", "MissionClock", "BusState", "OtherCar"})
    EXPECT_EQ(t[301][frozen], t[319][frozen]) << frozen;
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    nlohmann::json after = t[321 + k], start = fresh[k];
    for (nlohmann::json* j : {&after, &start}) {
      j->erase("tick");
      j->erase("sound");
      (*j)["TrafficLights"].erase("lastSecond");
    }
    for (auto& [record, value] : start.items()) EXPECT_EQ(after[record], value) << record;
  }
}

// The millisecond count wraps 7 s into the run (as it does after 49.7 days): the clock, the
// lights and the indicator go on as before instead of waiting for the count to catch up.
TEST(SimDrive, AClockThatGoesBackNeverStallsTheWorld) {
  auto t = Drive("--bus V --ticks 3000 --no-draw --clock-start 4294960000",
                 "10 PERIOD down\n11 PERIOD up\n");
  ASSERT_EQ(t.size(), 3000u);
  auto seconds = [](const nlohmann::json& c) {
    return int(F(c["hours"])) * 3600 + int(F(c["minutes"])) * 60 + int(F(c["seconds"]));
  };
  EXPECT_NEAR(seconds(t[2999]["MissionClock"]) - seconds(t[0]["MissionClock"]), 60, 1);
  bool green = false, red = false;
  int blinks = 0;
  for (std::size_t i = 400; i < t.size(); ++i) {
    green = green || t[i]["TrafficLights"]["greenA"] == 1;
    red = red || t[i]["TrafficLights"]["redA"] == 1;
    blinks += t[i]["Lamps"]["rightIndicatorLit"] != t[i - 1]["Lamps"]["rightIndicatorLit"];
  }
  EXPECT_TRUE(green && red) << "the lights go on cycling after the wrap";
  EXPECT_GT(blinks, 40) << "the indicator goes on blinking after the wrap";
}

// The game's reference drive (kept with the mission tests) through trevik-sim itself:
// depot, every stop with its exchange, the fuel station, the terminus, the final position,
// engine off. The last tick is drawn: the statistics screen.
TEST(SimDrive, ReferenceDriveFinishesTheRunWithoutPenalty) {
  std::string dir = TempDir();
  std::string cmd = std::string(TREVIK_SIM_EXE) + " --run-dir " + ClassicRunDir() +
                    " --bus V --ticks 18200 --no-draw --script " TREVIK_REFERENCE_DRIVE " --dump " +
                    dir + "/d.json --shot 18199:" + dir + "/end.png 2>/dev/null";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  std::ifstream in(dir + "/d.json");
  nlohmann::json d = nlohmann::json::parse(in);
  EXPECT_EQ(d["RunFinished"], 1);
  EXPECT_EQ(d["PenaltyPoints"], 0.0);
  EXPECT_EQ(d["PenaltyRemark"], "sWIETNIE, PRZEJECHALES BEZBLEDNIE!!!");
  EXPECT_EQ(d["StopGuide"]["nextStop"], d["StopList"]["count"].get<int>() - 1);
  EXPECT_EQ(d["Passengers"]["onBoard"], 0.0);
  EXPECT_TRUE(d["messages"].empty()) << d["messages"].dump();
  EXPECT_TRUE(std::ifstream(dir + "/end.png").good());
  std::system(("rm -rf " + dir).c_str());
}
