// datagen --osm FILE --name NAME [--relation ID] RUN_DIR: a route of a town from an
// OpenStreetMap extract. Today it reads and checks the extract and says what a route would be
// built from; the route's folder is not written yet.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/route_file.h"
#include "tools/datagen/generators.h"
#include "tools/datagen/osm_import.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: datagen --osm FILE --name NAME [--relation ID] RUN_DIR\n");
  return 2;
}

const char* SchemeName(osm::StopScheme s) {
  switch (s) {
    case osm::StopScheme::BusStop: return "highway=bus_stop";
    case osm::StopScheme::Platform: return "public_transport=platform";
    case osm::StopScheme::StopPosition: return "public_transport=stop_position";
  }
  return "?";
}

}  // namespace

bool IsOsmImportCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--osm") == 0) return true;
  }
  return false;
}

int RunOsmImport(int argc, char** argv) {
  std::string file, name, runDir;
  std::int64_t relation = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--osm" && hasValue) {
      file = argv[++i];
    } else if (a == "--name" && hasValue) {
      name = argv[++i];
    } else if (a == "--relation" && hasValue) {
      const char* text = argv[++i];
      char* end = nullptr;
      errno = 0;
      const long long v = std::strtoll(text, &end, 10);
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
  if (!SafeRouteName(name)) {
    std::fprintf(stderr,
                 "datagen: --name %s: a route's name uses letters, digits, '_', '-' and '.'\n",
                 name.c_str());
    return 2;
  }

  osm::Extract x;
  std::string error;
  if (!osm::ReadExtract(file, &x, &error)) {
    std::fprintf(stderr, "datagen: %s\n", error.c_str());
    return 1;
  }
  const osm::BusLine* line = osm::ChooseLine(x, relation);
  if (relation != 0 && !line) {
    std::fprintf(stderr, "datagen: %s: no bus route relation %lld in the extract\n", file.c_str(),
                 static_cast<long long>(relation));
    return 1;
  }

  double roadLength = 0;
  for (const osm::Road& r : x.roads) roadLength += osm::PolylineLength(r.points);
  int measured = 0;
  for (const osm::Building& b : x.buildings) measured += b.heightGiven ? 1 : 0;
  int named = 0, schemes[3] = {0, 0, 0};
  for (const osm::Stop& s : x.stops) {
    named += s.name.empty() ? 0 : 1;
    ++schemes[int(s.scheme)];
  }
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
  if (line) {
    std::printf(
        "  line: relation %lld \"%s\" %s: %zu ways (%.0f m), %zu stops, %d members outside\n",
        static_cast<long long>(line->id), line->ref.c_str(), line->name.c_str(), line->ways.size(),
        line->length, line->stops.size(), line->missingMembers);
  } else {
    std::printf("  line: none (no bus route relation with roads in the extract)\n");
  }
  std::printf("  data: %s\n", osm::kAttribution);
  std::fprintf(stderr, "datagen: %s: route %s: cannot yet build a route from an extract\n",
               file.c_str(), name.c_str());
  return 1;
}
