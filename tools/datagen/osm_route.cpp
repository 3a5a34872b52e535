// datagen --osm FILE --name NAME [--relation ID] [--data DIR] RUN_DIR: a route of a town from
// an OpenStreetMap extract. The route is written into a folder beside its place and moved there
// whole; then the autopilot drives it (with the buses and sounds of DIR, the game's data
// folder, by default RUN_DIR) and writes its keys as autopilot.txt. A route it cannot drive
// clean is taken out again, and an earlier import of that name put back: a failed import
// leaves things as they were.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/language.h"
#include "common/route_file.h"
#include "common/route_places.h"
#include "common/texts.h"
#include "tools/autopilot/autopilot.h"
#include "tools/datagen/generators.h"
#include "tools/datagen/osm_import.h"
#include "tools/datagen/osm_line.h"
#include "tools/datagen/osm_town.h"
#include "tools/datagen/writers.h"

namespace {

// Prints the command's form to standard error and returns 2, the exit status every argument error
// here uses; failures of reading, planning or writing return 1.
int Usage() {
  std::fprintf(stderr,
               "usage: datagen --osm FILE --name NAME [--relation ID] [--data DIR] RUN_DIR\n");
  return 2;
}

// Gives the tag each stop scheme stands for, as printed in the summary; "?" comes only from a
// value outside the three cases.
const char* SchemeName(osm::StopScheme s) {
  switch (s) {
    case osm::StopScheme::BusStop: return "highway=bus_stop";
    case osm::StopScheme::Platform: return "public_transport=platform";
    case osm::StopScheme::StopPosition: return "public_transport=stop_position";
  }
  return "?";
}

// What the route is built from, on the standard output.
void PrintSummary(const std::string& file, const osm::Extract& x, const osm::BusLine* line) {
  // Road metres are summed over every road's polyline, whether or not the line uses it.
  double roadLength = 0;
  for (const osm::Road& r : x.roads) roadLength += osm::PolylineLength(r.points);
  int measured = 0;
  for (const osm::Building& b : x.buildings) measured += b.heightGiven ? 1 : 0;
  // Stops are counted per scheme in slots indexed by the scheme's integer value; the print below
  // reads slots 0, 1 and 2 as bus stop, platform and stop position.
  int named = 0, schemes[3] = {0, 0, 0};
  for (const osm::Stop& s : x.stops) {
    named += s.name.empty() ? 0 : 1;
    ++schemes[int(s.scheme)];
  }
  // The extract's size is its bounding box in metres, e.g. minX -600 and maxX 900 print as 1500.
  std::printf("%s: %.0f x %.0f m around %.6f, %.6f\n", file.c_str(), x.maxX - x.minX,
              x.maxZ - x.minZ, x.centreLat, x.centreLon);
  std::printf("  roads: %zu (%.0f m)\n", x.roads.size(), roadLength);
  std::printf("  buildings: %zu (%d with a height or levels)\n", x.buildings.size(), measured);
  std::printf("  trees: %zu, traffic signals: %zu, fuel stations: %zu\n", x.trees.size(),
              x.signals.size(), x.fuel.size());
  std::printf("  stops: %zu (%d named; %d %s, %d %s, %d %s)\n", x.stops.size(), named, schemes[0],
              SchemeName(osm::StopScheme::BusStop), schemes[1],
              SchemeName(osm::StopScheme::Platform), schemes[2],
              SchemeName(osm::StopScheme::StopPosition));
  std::printf("  bus lines: %zu\n", x.lines.size());
  // line is null when no relation was chosen, which is allowed here; planning then goes on without
  // a relation.
  if (line) {
    std::printf(
        "  line: relation %lld \"%s\" %s: %zu ways (%.0f m), %zu stops, %d members outside\n",
        static_cast<long long>(line->id), line->ref.c_str(), line->name.c_str(), line->ways.size(),
        line->length, line->stops.size(), line->missingMembers);
  } else {
    std::printf("  line: none (no bus route relation with roads in the extract)\n");
  }
}

// Formats with two decimals, so 3.14159 becomes "3.14"; every coordinate in the text files goes
// through it.
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// The route's files under `root` (the temporary folder): Dane/Trasy/NAME and
// Dane/Rozklady/FOLDER.
bool WriteRouteFiles(const std::string& root, const std::string& dataDir, const std::string& file,
                     const std::string& name, const std::string& folder, const osm::Extract& x,
                     const osm::LinePlan& plan, const osm::TownModel& town,
                     const osm::CarLoop& car) {
  const std::string dir = root + "/Dane/Trasy/" + name + "/";
  // Each write is chained with ok &&, so after the first failure no further file is attempted and
  // the function reports false.
  bool ok = MakeFolders(dir);
  ok = ok && wg::WriteTrevik(dir + "Plansza.trevik", town.route);
  ok = ok && wg::WriteTrevik(dir + "Niebo.trevik", town.sky);
  const char* lampFiles[3][2] = {{"CzerwonyA.trevik", "CzerwonyB.trevik"},
                                 {"ZoltyA.trevik", "ZoltyB.trevik"},
                                 {"ZielonyA.trevik", "ZielonyB.trevik"}};
  // Six lamp models are written: three colours, each for group A and group B of the signal heads.
  for (int k = 0; k < 3; ++k)
    for (int g = 0; g < 2; ++g) ok = ok && wg::WriteTrevik(dir + lampFiles[k][g], town.lamps[k][g]);
  ok = ok && WriteTextFile(dir + "TeksturyW.tex",
                           osm::TextureListText(town.textures, "Dane/Trasy/Test/W/"));
  ok = ok && WriteTextFile(dir + "TeksturyN.tex",
                           osm::TextureListText(town.textures, "Dane/Trasy/Test/N/"));
  ok = ok &&
       WriteTextFile(dir + "Kolizje.txt", wg::CollisionFileText(town.solids, town.roadSurface));
  ok = ok && WriteTextFile(dir + "Zrodlo.txt",
                           std::string("Dane mapy: ") + osm::kAttribution +
                               "\nhttps://www.openstreetmap.org/copyright\nWyciąg: " +
                               std::filesystem::path(file).filename().string() + "\n");
  // The lane's path, one "x z" pair per point, from start to final position; RunOsmImport later
  // hands this file to the autopilot as the path to drive.
  std::string path =
      "# Przejazd: srodek pasa od startu do pozycji koncowej (x z w metrach, swiat)\n";
  for (const osm::Point& p : plan.path) path += Num(p.x) + " " + Num(p.z) + "\n";
  ok = ok && WriteTextFile(dir + "Przejazd.txt", path);

  // The route file: the town, the line, the signals with the test route's cycle, the other
  // car parked away from the roads.
  RouteRecord r = TestRoute();
  std::snprintf(r.timetable, sizeof r.timetable, "%s", folder.c_str());
  std::snprintf(r.line, sizeof r.line, "%s", plan.name.c_str());
  std::snprintf(r.town, sizeof r.town, "%s", name.c_str());
  std::snprintf(r.attribution, sizeof r.attribution, "%s", osm::kAttribution);
  r.length = float(std::round(plan.length));
  r.lampCount = 0;
  // Heads beyond kRouteLampCapacity are dropped. Each heading uses atan2(x, -z), the LineStop
  // convention of 0 toward -z and 90 toward +x: facing (0, -1) gives 0, (1, 0) gives 90, and (-1,
  // 0) gives -90, raised to 270. Positions are rounded to the centimetre and headings to a tenth
  // of a degree.
  for (const osm::SignalHead& h : town.signals) {
    if (r.lampCount >= kRouteLampCapacity) break;
    double heading = std::atan2(h.facing.x, -h.facing.z) * 180.0 / M_PI;
    if (heading < 0) heading += 360;
    r.lamps[r.lampCount++] = {std::uint8_t(h.group), float(std::round(h.at.x * 100) / 100),
                              float(std::round(h.at.z * 100) / 100),
                              float(std::round(heading * 10) / 10)};
  }
  // Without a round the car is placed 150 m beyond the extract's lowest x and z corner with speed
  // 0, and its single zone lies a further 1000 to 1010 m out, so the car never enters it.
  if (car.zones.empty()) {
    // No round away from the line: the car stands off the town, and the file's one zone,
    // far from it, never acts.
    r.carX = float(std::round(x.minX - 150));
    r.carZ = float(std::round(x.minZ - 150));
    r.carHeading = 0;
    r.carSpeed = 0;
    r.zoneCount = 1;
    r.zones[0] = {r.carX - 1010.0,
                  r.carX - 1000.0,
                  r.carZ - 1010.0,
                  r.carZ - 1000.0,
                  0,
                  0,
                  0,
                  SteerSet,
                  0,
                  0};
  } else {
    r.carX = float(car.start.x);
    r.carZ = float(car.start.z);
    r.carHeading = float(car.heading);
    r.carSpeed = float(car.speed);
    r.zoneCount = 0;
    // Each zone box keeps its bounds and carries the heading the car turns to; zones beyond
    // kRouteZoneCapacity are dropped.
    for (const osm::CarZone& z : car.zones) {
      if (r.zoneCount >= kRouteZoneCapacity) break;
      r.zones[r.zoneCount++] = {z.x0, z.x1, z.z0, z.z1, 0, 0, 0, SteerSet, 0, float(z.heading)};
    }
  }
  ok = ok && WriteTextFile(dir + kRouteFileName, FormatRouteText(r));

  // The timetable: the mission, the stops and their names, the card.
  const std::string tdir = root + "/Dane/Rozklady/" + folder + "/";
  ok = ok && MakeFolders(tdir);
  const double startHour = 8, startMinute = 0;
  // About 15 litres a kilometre plus 20, held between 41 and 200: 5 km gives 95, 1 km gives 35
  // raised to 41, and 12 km gives exactly 200.
  const double litres = std::clamp(20 + plan.length / 1000 * 15, 41.0, 200.0);
  std::string mission;
  // Eight values, one a line: start x, start z negated, start heading, litres, hour, minute, then
  // the fuel point's x and z.
  for (double v : {plan.start.x, -plan.start.z, plan.startHeading, litres, startHour, startMinute,
                   plan.fuelPoint.x, plan.fuelPoint.z})
    mission += Num(v) + "\n";
  // The count is one more than the number of stops, for the final position appended after the
  // loop.
  std::string stops = std::to_string(plan.stops.size() + 1) + "\n";
  std::string names;
  char buf[96];
  for (const osm::LineStop& st : plan.stops) {
    stops += Num(st.at.x) + " " + Num(st.at.z) + "\n";
    std::snprintf(buf, sizeof buf, "%.1f %s\n", st.heading, st.name.c_str());
    names += buf;
  }
  stops += Num(plan.finalPosition.x) + " " + Num(plan.finalPosition.z) + "\n";
  // The last entry of the names file is the final position, with the path's direction at its end
  // turned into a heading the same way as the signals'.
  osm::Point endDir;
  osm::PathAt(plan, plan.length, &endDir);
  double endHeading = std::atan2(endDir.x, -endDir.z) * 180.0 / M_PI;
  if (endHeading < 0) endHeading += 360;
  std::snprintf(buf, sizeof buf, "%.1f %s\n", endHeading, "Koniec trasy, postój");
  names += buf;
  ok = ok && WriteTextFile(tdir + "Parametry.misji", mission) &&
       WriteTextFile(tdir + "Przystanki.roz", stops) && WriteTextFile(tdir + "Nazwy.roz", names);
  std::vector<CardRow> rows;
  const std::vector<double> minutes = osm::StopMinutes(plan);
  for (std::size_t i = 0; i < plan.stops.size(); ++i) {
    // Each stop's clock time is 8:00 plus its minutes, truncated: 75.4 minutes gives 555, printed
    // "9:15"; the hour wraps past midnight through % 24.
    const int m = int(startHour * 60 + startMinute + minutes[i]);
    std::snprintf(buf, sizeof buf, "%d:%02d", m / 60 % 24, m % 60);
    rows.push_back({buf, plan.stops[i].name});
  }
  // The terminus is the last stop, as LinePlan keeps stops in driving order.
  const std::string& terminus = plan.stops.back().name;
  ok = ok && WriteCardFiles(root, folder, plan.name, terminus, rows);
  // The card in every language the game's data folder holds a catalog of.
  for (const std::string& code : AvailableLanguages(dataDir + "/" + kCatalogFolder)) {
    // The source language is skipped here, and once any write has failed the remaining languages
    // are skipped too.
    if (code == kSourceLanguage || !ok) continue;
    std::string error;
    // A catalog that does not load leaves that language without a card but does not fail the
    // import; the catalog is unloaded after each picture, so the next language starts from none.
    if (!LoadTextCatalog(dataDir + "/" + kCatalogFolder + "/" + code + ".po", &error)) continue;
    ok = WriteCardPicture(root, folder, plan.name, terminus, rows, code);
    UnloadTextCatalog();
  }
  return ok;
}

}  // namespace

// True when any argument, in any position, is exactly "--osm".
bool IsOsmImportCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--osm") == 0) return true;
  }
  return false;
}

int RunOsmImport(int argc, char** argv) {
  std::string file, name, runDir, dataDir;
  std::int64_t relation = 0;
  // Options take the next argument as their value; one given last without a value falls through to
  // Usage, as does any unknown option or a second plain argument.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--osm" && hasValue) {
      file = argv[++i];
    } else if (a == "--name" && hasValue) {
      name = argv[++i];
    } else if (a == "--data" && hasValue) {
      dataDir = argv[++i];
    } else if (a == "--relation" && hasValue) {
      const char* text = argv[++i];
      char* end = nullptr;
      errno = 0;
      const long long v = std::strtoll(text, &end, 10);
      // The whole text must be a positive base-10 number within long long; "12a", "", "0" and "-5"
      // are all refused.
      if (end == text || *end != '\0' || errno != 0 || v <= 0) {
        std::fprintf(stderr, "datagen: --relation %s: not a relation id\n", text);
        return 2;
      }
      relation = v;
    } else if (!a.empty() && a[0] != '-' && runDir.empty()) {
      runDir = a;
    } else {
      return Usage();
    }
  }
  if (file.empty() || name.empty() || runDir.empty()) return Usage();
  // Without --data the game's data are looked for in RUN_DIR itself.
  if (dataDir.empty()) dataDir = runDir;
  // The autopilot drives the game's own bus: without it no route can be proved.
  if (!std::filesystem::is_regular_file(dataDir + "/Dane/Autobusy/Volvo7000/Parametry.busa")) {
    std::fprintf(stderr,
                 "datagen: %s: not the game's data folder (no Dane/Autobusy/Volvo7000/"
                 "Parametry.busa); name it with --data DIR\n",
                 dataDir.c_str());
    return 2;
  }
  // The timetable's folder is the route's name with a mark of where it came from.
  const std::string folder = "OSM_" + name;
  // The name must pass alone and again with the "OSM_" prefix the timetable folder adds, so those
  // four characters count against the limit.
  if (!SafeRouteName(name) || !SafeRouteName(folder) || name == kTestRouteName) {
    std::fprintf(stderr,
                 "datagen: --name %s: a route's name uses letters, digits, '_', '-' and '.' (at "
                 "most %d), and is not %s\n",
                 name.c_str(), kRouteNameCapacity - 5, kTestRouteName);
    return 2;
  }

  // An installed route of that name (one not made from an extract) is never replaced.
  {
    // A route folder holding Zrodlo.txt is taken for an earlier import, since WriteRouteFiles
    // writes that file; any other folder of that name stops the command before anything is
    // written.
    std::error_code ec;
    const std::filesystem::path existing = runDir + "/Dane/Trasy/" + name;
    if (std::filesystem::exists(existing, ec) &&
        !std::filesystem::is_regular_file(existing / "Zrodlo.txt", ec)) {
      std::fprintf(stderr,
                   "datagen: --name %s: a route of that name, not made from an extract, "
                   "is there already\n",
                   name.c_str());
      return 2;
    }
  }

  osm::Extract x;
  std::string error;
  if (!osm::ReadExtract(file, &x, &error)) {
    std::fprintf(stderr, "datagen: %s\n", error.c_str());
    return 1;
  }
  // A relation asked for but not found is an error; with no relation asked for, a null line still
  // goes on to planning.
  const osm::BusLine* line = osm::ChooseLine(x, relation);
  if (relation != 0 && !line) {
    std::fprintf(stderr, "datagen: %s: no bus route relation %lld in the extract\n", file.c_str(),
                 static_cast<long long>(relation));
    return 1;
  }
  PrintSummary(file, x, line);
  osm::LinePlan plan;
  if (!osm::PlanLine(x, line, &plan, &error)) {
    std::fprintf(stderr, "datagen: %s: %s\n", file.c_str(), error.c_str());
    return 1;
  }
  // The town model and the car's round are both made from the same plan, and it is the town's
  // signal heads that the route file records.
  const osm::TownModel town = osm::BuildTown(x, plan);
  osm::CarLoop car;
  const bool carRound = osm::FindCarLoop(x, plan, &car);
  std::printf("  route %s: line %s (%s), %.0f m, %zu stops (%s), %zu signal heads\n", name.c_str(),
              plan.name.c_str(), plan.source.c_str(), plan.length, plan.stops.size(),
              plan.stops.back().name.c_str(), plan.signals.size());
  std::printf("  town: %d buildings (%d left out), %d trees, %d triangles, %zu outlines\n",
              town.buildings, town.buildingsLeft, town.trees, town.route.Count(),
              town.solids.size() + town.roadSurface.size());
  if (carRound)
    std::printf("  other car: a round of %zu corners away from the line\n", car.zones.size());
  else
    std::printf("  other car: no round away from the line, parked off the town\n");

  // Written beside the target, then moved into place.
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string temp = runDir + "/Dane/.osm-" + name + ".tmp";
  // A temporary folder left by an earlier run is removed first, so only this run's files are moved
  // into place.
  fs::remove_all(temp, ec);
  // The card in the languages of the game it is made for.
  bool ok = WriteRouteFiles(temp, dataDir, file, name, folder, x, plan, town, car);
  const std::string routeDir = runDir + "/Dane/Trasy/" + name;
  const std::string tableDir = runDir + "/Dane/Rozklady/" + folder;
  // An earlier import of that name waits beside its place until the new one has been driven.
  const std::string keptRoute = temp + ".route", keptTable = temp + ".table";
  fs::remove_all(keptRoute, ec);
  fs::remove_all(keptTable, ec);
  // kept records whether an earlier route or timetable existed, so a failure below knows to move
  // them back.
  bool kept = false;
  if (ok) {
    ok = MakeFolders(runDir + "/Dane/Trasy") && MakeFolders(runDir + "/Dane/Rozklady");
    kept = fs::exists(routeDir, ec) || fs::exists(tableDir, ec);
    // The old folders are set aside before the new ones come in, and the new ones are moved in
    // only if no earlier step has failed.
    if (fs::exists(routeDir, ec)) fs::rename(routeDir, keptRoute, ec);
    ok = ok && !ec;
    if (fs::exists(tableDir, ec)) fs::rename(tableDir, keptTable, ec);
    ok = ok && !ec;
    if (ok) fs::rename(temp + "/Dane/Trasy/" + name, routeDir, ec);
    ok = ok && !ec;
    if (ok) fs::rename(temp + "/Dane/Rozklady/" + folder, tableDir, ec);
    ok = ok && !ec;
  }
  // The temporary folder is removed whatever happened above.
  fs::remove_all(temp, ec);
  std::string problem;
  if (ok) {
    // Standard output is flushed so the summary is out before the drive starts.
    std::fflush(stdout);
    // Written elsewhere than the data folder, the route is found as a player's route there.
    const fs::path written = fs::weakly_canonical(runDir, ec);
    // Paths are compared after weakly_canonical, so "run" and "./run" count as the same folder.
    if (fs::weakly_canonical(dataDir, ec) != written) SetPlayerRoutesFolder(written.string());
    const AutopilotOutcome drive = DriveRoute(dataDir, name, routeDir + "/Przejazd.txt");
    if (!drive.clean) {
      problem = "route " + name + " is not drivable: " + drive.problem;
    } else if (!WriteTextFile(routeDir + "/autopilot.txt", drive.script)) {
      ok = false;
    } else {
      // The printed time takes 50 ticks a second: 9150 ticks print as 3:03.
      std::printf("  autopilot: a clean drive in %d ticks (%d:%02d), autopilot.txt\n", drive.ticks,
                  drive.ticks / 3000, drive.ticks / 50 % 60);
    }
  }
  // A failed write or an undrivable route removes the new folders and moves the set-aside ones
  // back; when only one of them existed, the other rename just leaves its error in ec.
  if (!ok || !problem.empty()) {
    fs::remove_all(routeDir, ec);
    fs::remove_all(tableDir, ec);
    if (kept) {
      fs::rename(keptRoute, routeDir, ec);
      fs::rename(keptTable, tableDir, ec);
    }
    if (problem.empty())
      std::fprintf(stderr, "datagen: %s: cannot write the route %s there\n", runDir.c_str(),
                   name.c_str());
    else
      std::fprintf(stderr, "datagen: %s: %s\n", file.c_str(), problem.c_str());
    return 1;
  }
  // On success the set-aside earlier import is discarded.
  fs::remove_all(keptRoute, ec);
  fs::remove_all(keptTable, ec);
  std::printf("  written: %s, %s\n", routeDir.c_str(), tableDir.c_str());
  std::printf("  data: %s\n", osm::kAttribution);
  return 0;
}
