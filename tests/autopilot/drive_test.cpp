// The autopilot on a route made here on the generated town: a short line along the other
// car's loop (start, three stops and the final position on the road), driven clean and
// replayed by trevik-sim to the statistics screen; and a path into a building, refused with
// the place.

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/sim/traffic.h"
#include "tools/autopilot/autopilot.h"

namespace {

constexpr double kPi = 3.14159265358979;

// One steady loop of the other car on the test route, a point every unit, from where it
// crosses z = -20 southbound: the middle of the lane it keeps.
std::vector<LanePoint> CarLane() {
  ResetTraffic();
  std::vector<LanePoint> lane;
  int crossings = 0;
  for (int tick = 0; tick < 40000 && crossings < 3; ++tick) {
    const float pz = OtherCar.z;
    OtherCarStep();
    if (pz > -20 && OtherCar.z <= -20 && OtherCar.x > -5 && OtherCar.x < 7) ++crossings;
    if (crossings == 2) lane.push_back({OtherCar.x, OtherCar.z});
  }
  ResetTraffic();
  std::vector<LanePoint> even;
  double carry = 0;
  for (std::size_t i = 0; i + 1 < lane.size(); ++i) {
    const LanePoint a = lane[i], b = lane[i + 1];
    const double len = std::hypot(b.x - a.x, b.z - a.z);
    double t = carry;
    for (; t < len; t += 1.0)
      even.push_back({a.x + (b.x - a.x) * t / len, a.z + (b.z - a.z) * t / len});
    carry = t - len;
  }
  return even;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Put(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Each entry of `from` linked into the new folder `to`, but those named in `except`.
void LinkEntries(const std::string& from, const std::string& to,
                 const std::vector<std::string>& except) {
  mkdir(to.c_str(), 0755);
  DIR* d = opendir(from.c_str());
  ASSERT_NE(d, nullptr) << from;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    bool skip = false;
    for (const std::string& x : except) skip = skip || x == name;
    if (!skip) { ASSERT_EQ(symlink((from + "/" + name).c_str(), (to + "/" + name).c_str()), 0); }
  }
  closedir(d);
}

std::string PathText(const std::vector<LanePoint>& points) {
  std::string text = "# Przejazd: srodek pasa od startu do pozycji koncowej\n";
  char line[64];
  for (const LanePoint& p : points) {
    std::snprintf(line, sizeof line, "%.3f %.3f\n", p.x, p.z);
    text += line;
  }
  return text;
}

// Routes in a run folder of their own on the test town, with the timetable's pictures and
// lines of their own along the other car's loop. Made once for the test program.
struct TestRoutes {
  std::string runDir;
  std::vector<LanePoint> path;  // Petla's: start to final position, two units apart
  int firstStop = 0;            // index in `path`
  int loopLength = 0;           // units of the car's loop
};

// Petla: from behind the car's starting place down the first street and round one corner:
// three stops, then the final position (lane indices).
constexpr long kStart = -40;
constexpr long kStops[] = {240, 480, 720, 820};

// The route NAME and its timetable NAME: a line starting at lane index `start`, with `stops`
// (the last one the final position), its path a point every two units; returns the path.
std::vector<LanePoint> MakeLine(const std::string& dane, const std::vector<LanePoint>& lane,
                                const std::string& name, long start,
                                const std::vector<long>& stops) {
  const std::string built = TREVIK_RUN_DIR "/Dane";
  const std::string folder = dane + "/Trasy/" + name, timetable = dane + "/Rozklady/" + name;
  LinkEntries(built + "/Trasy/Test", folder, {"Trasa.txt"});
  LinkEntries(built + "/Rozklady/128", timetable,
              {"Parametry.misji", "Przystanki.roz", "Nazwy.roz"});
  std::string trasa = ReadAll(built + "/Trasy/Test/Trasa.txt");
  trasa.replace(trasa.find("Rozklad 128"), 11, "Rozklad " + name);
  Put(folder + "/Trasa.txt", trasa);

  const long n = long(lane.size());
  auto at = [&](long i) { return lane[std::size_t(((i % n) + n) % n)]; };
  auto heading = [&](long i) {
    const LanePoint p = at(i), q = at(i + 1);
    const double h = std::atan2(q.x - p.x, -(q.z - p.z)) * 180 / kPi;
    return h < 0 ? h + 360 : h;
  };
  char text[400];
  std::snprintf(text, sizeof text, "%.2f\n%.2f\n%.2f\n60\n8\n0\n%.2f\n%.2f\n", at(start).x,
                -at(start).z, heading(start), -412.5, -300.0);
  Put(timetable + "/Parametry.misji", text);
  std::string stopFile = std::to_string(stops.size()) + "\n", names;
  const char* const stopNames[] = {"Pierwsza", "Druga", "Trzecia", "Czwarta", "Piata"};
  for (std::size_t k = 0; k < stops.size(); ++k) {
    std::snprintf(text, sizeof text, "%.2f %.2f\n", at(stops[k]).x, at(stops[k]).z);
    stopFile += text;
    std::snprintf(text, sizeof text, "%.1f %s\n", heading(stops[k]),
                  k + 1 < stops.size() ? stopNames[k % 5] : "Koniec");
    names += text;
  }
  Put(timetable + "/Przystanki.roz", stopFile);
  Put(timetable + "/Nazwy.roz", names);
  std::vector<LanePoint> path;
  for (long i = start; i <= stops.back(); i += 2) path.push_back(at(i));
  Put(folder + "/Przejazd.txt", PathText(path));
  return path;
}

const TestRoutes& Route() {
  static const TestRoutes route = [] {
    TestRoutes r;
    char tmpl[] = "/tmp/trevik-autopilot-XXXXXX";
    r.runDir = mkdtemp(tmpl);
    static const std::string* keep = new std::string(r.runDir);
    std::atexit([] { std::system(("rm -rf '" + *keep + "'").c_str()); });
    const std::string dane = r.runDir + "/Dane", built = TREVIK_RUN_DIR "/Dane";
    LinkEntries(built, dane, {"Trasy", "Rozklady"});
    LinkEntries(built + "/Trasy", dane + "/Trasy", {});
    LinkEntries(built + "/Rozklady", dane + "/Rozklady", {});
    const std::vector<LanePoint> lane = CarLane();
    r.loopLength = int(lane.size());
    r.path = MakeLine(dane, lane, "Petla", kStart, {std::begin(kStops), std::end(kStops)});
    r.firstStop = int((kStops[0] - kStart) / 2);
    // Krag: the whole loop, every corner, from its first stop, where the bus starts.
    const long start = 200;
    MakeLine(dane, lane, "Krag", start,
             {start, start + 400, start + 800, start + 1200, start + r.loopLength - 100});

    // "Wolny": Petla's line, with the other car crawling straight on from its start, ahead
    // of the bus down the first street (its one zone lies far away).
    const std::string slow = dane + "/Trasy/Wolny";
    LinkEntries(dane + "/Trasy/Petla", slow, {"Trasa.txt"});
    std::istringstream lines(ReadAll(dane + "/Trasy/Petla/Trasa.txt"));
    std::string line, slowTrasa;
    while (std::getline(lines, line)) {
      if (line.rfind("Strefa", 0) == 0) continue;
      slowTrasa += (line.rfind("Samochod", 0) == 0 ? "Samochod 4.2 -20 180 0.05" : line) + "\n";
    }
    Put(slow + "/Trasa.txt", slowTrasa + "Strefa 1000 1001 1000 1001 Kierunek 180\n");
    return r;
  }();
  return route;
}

// trevik-sim replays `script` on the route; its dump at the end.
nlohmann::json Replay(const std::string& script, const std::string& route) {
  const std::string file = Route().runDir + "/replay.txt", dump = Route().runDir + "/dump.json";
  Put(file, script);
  const std::string cmd = std::string(TREVIK_SIM_EXE) + " --run-dir '" + Route().runDir +
                          "' --route " + route + " --no-draw --script '" + file + "' --dump '" +
                          dump + "' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return nlohmann::json::parse(ReadAll(dump), nullptr, false);
}

TEST(Autopilot, DrivesTheLineCleanAndTrevikSimReplaysItToTheStatistics) {
  const AutopilotOutcome out = DriveRoute(Route().runDir, "Petla", "");
  ASSERT_TRUE(out.clean) << out.problem;
  std::printf("autopilot: a clean drive in %d ticks\n", out.ticks);
  EXPECT_TRUE(out.problem.empty());
  EXPECT_GT(out.ticks, 1000);
  EXPECT_NE(out.script.find(" DELETE down\n"), std::string::npos);  // doors opened
  EXPECT_NE(out.script.find(std::to_string(out.ticks) + " end\n"), std::string::npos);

  const nlohmann::json d = Replay(out.script, "Petla");
  ASSERT_FALSE(d.is_discarded());
  EXPECT_EQ(d["ticks"], out.ticks);
  EXPECT_EQ(d["RunFinished"], 1);
  EXPECT_EQ(d["PenaltyPoints"], 0.0);
  EXPECT_EQ(d["Collisions"]["count"], 0);
  EXPECT_EQ(d["StopGuide"]["nextStop"], int(std::size(kStops)) - 1);
  EXPECT_EQ(d["StopGuide"]["atStop"], 1);
  EXPECT_EQ(d["Passengers"]["onBoard"], 0.0);

  // Driven twice, the same keys.
  EXPECT_EQ(DriveRoute(Route().runDir, "Petla", "").script, out.script);
}

// The whole loop, from a start at the first stop: every corner of the town at a pace the
// wheel can follow.
TEST(Autopilot, GoesRoundTheWholeLoopFromAStartAtTheFirstStop) {
  const AutopilotOutcome out = DriveRoute(Route().runDir, "Krag", "");
  ASSERT_TRUE(out.clean) << out.problem;
  std::printf("autopilot: the loop in %d ticks\n", out.ticks);
  const nlohmann::json d = Replay(out.script, "Krag");
  ASSERT_FALSE(d.is_discarded());
  EXPECT_EQ(d["ticks"], out.ticks);
  EXPECT_EQ(d["RunFinished"], 1);
  EXPECT_EQ(d["PenaltyPoints"], 0.0);
  EXPECT_EQ(d["Collisions"]["count"], 0);
  EXPECT_EQ(d["StopGuide"]["nextStop"], 4);
}

// The other car crawls ahead in the lane: the bus keeps behind it, never touching it, and
// serves the line all the same, later.
TEST(Autopilot, KeepsBehindASlowCarAhead) {
  const AutopilotOutcome plain = DriveRoute(Route().runDir, "Petla", "");
  const AutopilotOutcome out = DriveRoute(Route().runDir, "Wolny", "");
  ASSERT_TRUE(out.clean) << out.problem;
  EXPECT_GT(out.ticks, plain.ticks + 1500);
  const nlohmann::json d = Replay(out.script, "Wolny");
  ASSERT_FALSE(d.is_discarded());
  EXPECT_EQ(d["ticks"], out.ticks);
  EXPECT_EQ(d["RunFinished"], 1);
  EXPECT_EQ(d["PenaltyPoints"], 0.0);
  EXPECT_EQ(d["Collisions"]["count"], 0);
}

// The path leaves the lane before the first stop, runs through the nearest building and comes
// back: the bus hits it, and the drive is refused with the place.
TEST(Autopilot, APathThroughABuildingIsNotClean) {
  const TestRoutes& r = Route();
  // The nearest building to the lane's point halfway to the first stop.
  const LanePoint mid = r.path[std::size_t(r.firstStop / 2)];
  std::ifstream kolizje(std::string(TREVIK_RUN_DIR) + "/Dane/Trasy/Test/Kolizje.txt");
  std::string line;
  LanePoint house{};
  double best = 1e300;
  while (std::getline(kolizje, line)) {
    std::istringstream words(line);
    std::string kind;
    int count = 0;
    if (!(words >> kind >> count) || kind != "budynek") continue;
    double cx = 0, cz = 0, x, z;
    for (int i = 0; i < count && (words >> x >> z); ++i) cx += x / count, cz += z / count;
    const double d = std::hypot(cx - mid.x, cz - mid.z);
    if (d < best) best = d, house = {cx, cz};
  }
  ASSERT_LT(best, 60.0);
  std::vector<LanePoint> path(r.path.begin(), r.path.begin() + r.firstStop / 2);
  for (int i = 1; i <= 20; ++i)
    path.push_back({mid.x + (house.x - mid.x) * i / 20, mid.z + (house.z - mid.z) * i / 20});
  path.insert(path.end(), r.path.begin() + r.firstStop / 2 + 10, r.path.end());
  const std::string file = r.runDir + "/into_a_building.txt";
  Put(file, PathText(path));

  const AutopilotOutcome out = DriveRoute(r.runDir, "Petla", file);
  EXPECT_FALSE(out.clean);
  std::printf("autopilot: %s\n", out.problem.c_str());
  EXPECT_EQ(out.problem.rfind("x=", 0), 0u) << out.problem;
  EXPECT_NE(out.problem.find("before stop Pierwsza: a collision"), std::string::npos)
      << out.problem;
  EXPECT_GT(out.ticks, 0);
}

// A path four units beside the lane misses the stops: refused before any driving.
TEST(Autopilot, APathBesideTheStopsIsRefusedBeforeTheDrive) {
  const TestRoutes& r = Route();
  std::vector<LanePoint> path = r.path;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const double fx = r.path[i + 1].x - r.path[i].x, fz = r.path[i + 1].z - r.path[i].z;
    const double l = std::hypot(fx, fz);
    path[i] = {r.path[i].x - fz / l * 4, r.path[i].z + fx / l * 4};
  }
  path.pop_back();
  const std::string file = r.runDir + "/beside.txt";
  Put(file, PathText(path));
  const AutopilotOutcome out = DriveRoute(r.runDir, "Petla", file);
  EXPECT_FALSE(out.clean);
  EXPECT_EQ(out.ticks, 0);
  EXPECT_TRUE(out.script.empty());
  EXPECT_NE(out.problem.find(", stop Pierwsza: the path passes 4.0 units away"), std::string::npos)
      << out.problem;
}

// trevik-autopilot: a clean drive is written where asked, exit code 0; a path through a
// building is one line naming the place, exit code 1; a wrong command line exit code 2.
TEST(Autopilot, TheProgramWritesTheScriptOrSaysWhereItFails) {
  const TestRoutes& r = Route();
  const std::string program = TREVIK_AUTOPILOT_EXE, script = r.runDir + "/cli.txt",
                    said = r.runDir + "/cli.err";
  auto run = [&](const std::string& args) {
    const int status = std::system((program + " " + args + " >/dev/null 2>'" + said + "'").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run("'" + r.runDir + "' Petla '' '" + script + "'"), 0) << ReadAll(said);
  EXPECT_EQ(ReadAll(script), DriveRoute(r.runDir, "Petla", "").script);

  std::vector<LanePoint> path(r.path.begin(), r.path.begin() + 20);
  path.push_back({path.back().x + 200, path.back().z});
  Put(r.runDir + "/away.txt", PathText(path));
  EXPECT_EQ(run("'" + r.runDir + "' Petla '" + r.runDir + "/away.txt' '" + script + "'"), 1);
  const std::string line = ReadAll(said);
  EXPECT_EQ(line.rfind("trevik-autopilot: Petla: not drivable: x=", 0), 0u) << line;
  EXPECT_EQ(line.find('\n'), line.size() - 1) << line;

  EXPECT_EQ(run("'" + r.runDir + "'"), 2);
}

}  // namespace
