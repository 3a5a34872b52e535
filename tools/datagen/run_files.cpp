// The timetable runs: where and when each starts, the fuel station, and the stops.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/datagen/generators.h"
#include "tools/datagen/layout.h"
#include "tools/datagen/writers.h"

namespace {
std::string Line(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f\n", v);
  return buf;
}
}  // namespace

bool WriteTimetableFiles(const std::string& root, const std::string& folder,
                         const std::vector<wg::StopSite>& stopSites, double startHour,
                         double startMinute) {
  const wg::TownLayout& L = wg::Town();
  // Mission: the start z is in the bus's own sign (negated world z); the station in world z.
  // The reference drive's loop burns 21.3 litres; a newcomer's slow loop with searching
  // about 39. 41 litres carry him round once, a second loop needs the fuel station.
  std::string mission = Line(L.start.x) + Line(-L.start.z) + Line(L.startHeading) + Line(41) +
                        Line(startHour) + Line(startMinute) + Line(L.fuelPoint.x) +
                        Line(L.fuelPoint.z);
  std::string stops = std::to_string(stopSites.size() + 1) + "\n";
  char buf[64];
  for (const wg::StopSite& s : stopSites) {
    std::snprintf(buf, sizeof buf, "%.2f %.2f\n", s.x, s.z);
    stops += buf;
  }
  std::snprintf(buf, sizeof buf, "%.2f %.2f\n", L.finalPosition.x, L.finalPosition.z);
  stops += buf;
  // Names, and the heading a bus stands at each stop (the marker on the road follows it);
  // the final position is parked like the start.
  std::string names;
  for (const wg::StopSite& s : stopSites) {
    const wg::RoadPoint p = wg::RoadAt(s.s);
    double heading = std::atan2(p.fx, -p.fz) * 180.0 / M_PI;
    if (heading < 0) heading += 360;
    std::snprintf(buf, sizeof buf, "%.1f %s\n", heading, s.name);
    names += buf;
  }
  std::snprintf(buf, sizeof buf, "%.1f %s\n", L.startHeading, "Zajezdnia, postój");
  names += buf;
  const std::string dir = root + "/Dane/Rozklady/" + folder + "/";
  return WriteTextFile(dir + "Parametry.misji", mission) &&
         WriteTextFile(dir + "Przystanki.roz", stops) && WriteTextFile(dir + "Nazwy.roz", names);
}

bool GenerateRunFiles(const std::string& root) {
  return WriteTimetableFiles(root, "128", wg::Town().stops, 6, 40);
}
