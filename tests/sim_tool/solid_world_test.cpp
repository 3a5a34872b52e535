// The solid world through trevik-sim (Kolizje=1, the default): driving straight into the
// town, the other car waiting for a bus across its way, the solid twin of the reference drive;
// every tick checked against the generated collision file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/assets/collision_data.h"
#include "game/sim/collision.h"
#include "game/sim/collision_geometry.h"
#include "tests/common/run_dirs.h"

namespace {

std::string TempDir() {
  char tmpl[] = "/tmp/trevik-solid-XXXXXX";
  return mkdtemp(tmpl);
}

// Runs trevik-sim in a first-start folder (every extra on) and returns the trace.
std::vector<nlohmann::json> Drive(const std::string& args, const std::string& script) {
  const std::string dir = TempDir();
  std::ofstream(dir + "/script.txt") << script;
  const std::string cmd = std::string(TREVIK_SIM_EXE) + " --run-dir " + DefaultRunDir() + " " +
                          args + " --no-draw --script " + dir + "/script.txt --trace " + dir +
                          "/trace.jsonl 2>/dev/null";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  std::vector<nlohmann::json> trace;
  std::ifstream in(dir + "/trace.jsonl");
  for (std::string line; std::getline(in, line);) trace.push_back(nlohmann::json::parse(line));
  std::system(("rm -rf " + dir).c_str());
  return trace;
}

// The generated collision file, read with the game's reader.
class SolidWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = TREVIK_RUN_DIR "/Dane/Trasy/Test/Kolizje.txt";
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr) << path;
    std::string error;
    ASSERT_TRUE(ReadCollisionText(f, "Kolizje.txt", &CollisionWorld, &error)) << error;
    std::fclose(f);
    f = std::fopen(TREVIK_RUN_DIR "/Dane/Autobusy/Volvo7000/Obrys.busa", "r");
    ASSERT_NE(f, nullptr);
    ReadBusBody(f, &BusBody);
    std::fclose(f);
  }
  void TearDown() override { ResetCollisionData(); }

  static BodyRect Bus(const nlohmann::json& tick) {
    const nlohmann::json& b = tick["BusState"];
    return BusBodyAt(b["posX"].get<float>(), -b["posZ"].get<float>(), b["heading"].get<float>(),
                     BusBody.length, BusBody.width, BusBody.offset);
  }
  static BodyRect Car(const nlohmann::json& tick) {
    const nlohmann::json& c = tick["OtherCar"];
    return CarBodyAt(c["x"].get<float>(), c["z"].get<float>(), c["heading"].get<float>(),
                     CarBodyLength, CarBodyWidth);
  }
  // Whether the body overlaps any solid outline of the file (every one, no grid).
  static bool Inside(const BodyRect& body) {
    const CollisionWorldRecord& w = CollisionWorld;
    for (const CollisionOutline& o : w.outlines)
      if (!o.road && RectOverlapsOutline(body, &w.x[std::size_t(o.first)],
                                         &w.z[std::size_t(o.first)], o.count, nullptr))
        return true;
    return false;
  }
};

// Full throttle from the start, no steering: west out of the depot, across the road, into
// the first building, where the bus stands with one collision counted and its points.
TEST_F(SolidWorld, FullThrottleStraightFromTheStartEndsAgainstTheFirstSolidThing) {
  const auto t =
      Drive("--bus V --ticks 1500", "0 S down\n60 S up\n80 Q down\n81 Q up\n90 UP down\n");
  ASSERT_EQ(t.size(), 1500u);
  for (std::size_t i = 0; i < t.size(); ++i)
    ASSERT_FALSE(Inside(Bus(t[i]))) << "inside an outline at tick " << i;
  const nlohmann::json& last = t.back();
  EXPECT_EQ(last["Collisions"]["count"], 1);
  EXPECT_EQ(last["Collisions"]["withCar"], 0);
  EXPECT_EQ(last["Collisions"]["touching"], 1);  // still pressed against it
  EXPECT_GT(last["Collisions"]["lastImpactKmh"].get<float>(), 30.0f);
  EXPECT_EQ(last["PenaltyKinds"]["collisions"], 5.0);
  EXPECT_EQ(last["PenaltyPoints"], 5.0);
  // stopped there: the last few hundred ticks went nowhere
  EXPECT_EQ(t[1200]["BusState"]["posX"], last["BusState"]["posX"]);
  EXPECT_LT(last["BusState"]["posX"].get<float>(), -2.0f);  // beyond the road's far kerb
  // the knock was heard
  int knocks = 0;
  for (const auto& tick : t)
    for (const auto& call : tick["sound"])
      if (call["op"] == "PlaySound" && call["channel"] == 14) ++knocks;
  EXPECT_EQ(knocks, 1);
}

// The bus parks across the road in front of the depot; the other car comes round, stops short
// of it and waits without moving or turning; the bus backs away and the car drives on.
TEST_F(SolidWorld, TheCarWaitsBehindABusParkedAcrossItsLoopAndDrivesOnAfter) {
  const auto t = Drive("--bus V --ticks 2800",
                       "0 S down\n60 S up\n80 Q down\n81 Q up\n90 UP down\n"
                       "480 UP up\n480 DOWN down\n700 DOWN up\n"  // parked across both lanes
                       "2000 Z down\n2001 Z up\n2010 UP down\n2260 UP up\n2260 DOWN down\n");
  ASSERT_EQ(t.size(), 2800u);
  int waiting = 0, firstWait = -1;
  for (std::size_t i = 1; i < t.size(); ++i) {
    ASSERT_FALSE(RectOverlapsRect(Bus(t[i]), Car(t[i]), nullptr)) << "car in the bus at " << i;
    ASSERT_FALSE(Inside(Bus(t[i]))) << "bus inside an outline at tick " << i;
    if (t[i]["Collisions"]["carWaiting"] == 1) {
      if (firstWait < 0) firstWait = int(i);
      ++waiting;
      EXPECT_EQ(t[i]["OtherCar"], t[i - 1]["OtherCar"]) << "the waiting car moved at " << i;
    }
  }
  ASSERT_GT(firstWait, 0);
  EXPECT_LT(firstWait, 2000);
  EXPECT_GT(waiting, 800);
  // waiting just short of the bus's side, in its own lane
  const nlohmann::json& car = t[1900]["OtherCar"];
  EXPECT_NEAR(car["x"].get<float>(), 4.2f, 0.2f);
  EXPECT_GT(car["z"].get<float>(), -112.0f + 1.5f + 2.2f);
  EXPECT_LT(car["z"].get<float>(), -112.0f + 1.5f + 2.2f + 4.0f);
  EXPECT_EQ(t[1900]["Collisions"]["carWaiting"], 1);
  // the bus gone, the car drives on south down its loop
  EXPECT_EQ(t.back()["Collisions"]["carWaiting"], 0);
  EXPECT_LT(t.back()["OtherCar"]["z"].get<float>(), car["z"].get<float>() - 30);
  EXPECT_EQ(t.back()["Collisions"]["count"], 0);
  EXPECT_EQ(t.back()["PenaltyPoints"], 0.0);
}

// The solid twin of the reference drive ends the run without a point or a collision, the bus
// never inside an outline.
TEST_F(SolidWorld, TheSolidReferenceDriveEndsWithoutAPointOrACollision) {
  std::ifstream in(TREVIK_SOLID_REFERENCE_DRIVE);
  std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(script.empty());
  const auto t = Drive("--bus V --ticks 21700", script);
  ASSERT_EQ(t.size(), 21700u);
  for (std::size_t i = 0; i < t.size(); i += 5)
    ASSERT_FALSE(Inside(Bus(t[i]))) << "inside an outline at tick " << i;
  const nlohmann::json& last = t.back();
  EXPECT_EQ(last["RunFinished"], 1);
  EXPECT_EQ(last["PenaltyPoints"], 0.0);
  EXPECT_EQ(last["Collisions"]["count"], 0);
  EXPECT_EQ(last["PenaltyRemark"], "sWIETNIE, PRZEJECHALES BEZBLEDNIE!!!");
}

}  // namespace
