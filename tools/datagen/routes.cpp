// The route files: the test route's (the game's designed loop, signals and sky), and a second
// route through the same town, the express line 131, with its own timetable folder.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/route_file.h"
#include "tools/datagen/generators.h"
#include "tools/datagen/layout.h"
#include "tools/datagen/writers.h"

namespace {

constexpr const char* kTownName = "Zielonka";

// The heads' places for the route file, headings in the mission files' convention.
void AddLamps(RouteRecord* r) {
  wg::SignalHead heads[wg::kSignalHeadCount];
  wg::SignalHeads(heads);
  r->lampCount = 0;
  for (const wg::SignalHead& h : heads) {
    double heading = std::atan2(h.facing.x, -h.facing.z) * 180.0 / M_PI;
    if (heading < 0) heading += 360;
    // rounded to centimetres and tenths of a degree: the file is for people and tools
    r->lamps[r->lampCount++] = {std::uint8_t(h.group), float(std::round(h.pos.x * 100) / 100),
                                float(std::round(h.pos.z * 100) / 100),
                                float(std::round(heading * 10) / 10)};
  }
}

bool WriteRoute(const std::string& root, const std::string& name, const RouteRecord& r) {
  return WriteTextFile(root + "/Dane/Trasy/" + name + "/" + kRouteFileName, FormatRouteText(r));
}

// The express line serves every other stop of the town's line.
std::vector<wg::StopSite> ExpressStops() {
  const wg::TownLayout& L = wg::Town();
  std::vector<wg::StopSite> stops;
  for (std::size_t i = 1; i < L.stops.size(); i += 2) stops.push_back(L.stops[i]);
  return stops;
}

constexpr double kExpressStartMinutes = 14 * 60 + 10;

}  // namespace

bool GenerateRoutes(const std::string& root) {
  const wg::TownLayout& L = wg::Town();
  // The test route: the designed values, with what the town adds for the route list.
  RouteRecord test = TestRoute();
  std::snprintf(test.town, sizeof test.town, "%s", kTownName);
  test.length = float(std::round(L.length));
  AddLamps(&test);
  bool ok = WriteRoute(root, kTestRouteName, test);

  // The express 131: the same town and road, every other stop, its own car and cycle.
  const std::string express = "Ekspres";
  const std::string from = root + "/Dane/Trasy/" + kTestRouteName + "/";
  const std::string to = root + "/Dane/Trasy/" + express + "/";
  std::error_code ec;
  std::filesystem::create_directories(to, ec);
  // The town's models and texture lists (whose pictures stay in the test route's folder).
  for (const char* f : {"Plansza.trevik", "TeksturyW.tex", "TeksturyN.tex", "Niebo.trevik",
                        "CzerwonyA.trevik", "ZoltyA.trevik", "ZielonyA.trevik", "CzerwonyB.trevik",
                        "ZoltyB.trevik", "ZielonyB.trevik", "Kolizje.txt"}) {
    std::filesystem::copy_file(from + f, to + f, std::filesystem::copy_options::overwrite_existing,
                               ec);
    ok = ok && !ec;
  }
  RouteRecord r = test;
  std::snprintf(r.line, sizeof r.line, "131");
  std::snprintf(r.timetable, sizeof r.timetable, "131");
  // The car starts on the western street, northbound, and meets the bus elsewhere; the zones
  // (the road's bends) are the town's.
  r.carX = -412.5f;
  r.carZ = -250.0f;
  r.carHeading = 0.0f;
  r.carSpeed = 0.2f;
  // A shorter cycle: 12 s for the loop's traffic, 12 s for the crossing street.
  const RoutePhase phases[] = {{12, 1, 1, 0}, {15, 0, 0, 1}, {27, 1, 0, 0}, {30, 0, 1, 0}};
  r.phaseCount = 4;
  for (int i = 0; i < 4; ++i) r.phases[i] = phases[i];
  ok = WriteRoute(root, express, r) && ok;

  const std::vector<wg::StopSite> stops = ExpressStops();
  ok = WriteTimetableFiles(root, "131", stops, 14, 10) && ok;
  ok = WriteTimetableCard(root, "131", "131", stops, kExpressStartMinutes) && ok;
  return ok;
}

bool GenerateRoutePictures(const std::string& root, const std::string& language) {
  return WriteTimetableCardPicture(root, "131", "131", ExpressStops(), kExpressStartMinutes,
                                   language);
}
