/*
 * Picks the route of the run and the folders its files come from. A name is looked up in the
 * installed data or the player's routes folder, its route file is read, and every file the load
 * will read is checked before anything is loaded. On success `Route` and `RoutePaths` are replaced
 * together; on failure the test route is used instead. `RouteFilePath` and `TimetableFilePath`
 * build on `RoutePaths`, so until `SelectRoute` runs they point into the test paths.
 */
#include "game/assets/route.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "common/route_places.h"
#include "common/texts.h"
#include "platform/sys.h"

namespace {

// Every path is built from `root`, so a route in the player's folder also reads its timetable
// there. For example, timetable "128" gives root + "Dane/Rozklady/128/".
void SetPaths(const std::string& name, const RouteRecord& route, const std::string& root) {
  RoutePathsRecord& p = RoutePaths;
  p.name = name;
  p.root = root;
  p.folder = root + "Dane/Trasy/" + name + "/";
  p.timetable = root + "Dane/Rozklady/" + route.timetable + "/";
  p.textureListW = p.folder + "TeksturyW.tex";
  p.textureListN = p.folder + "TeksturyN.tex";
}

bool RegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Root stays empty and the timetable is fixed at 128, so these paths need no route file.
RoutePathsRecord TestPaths() {
  RoutePathsRecord p;
  p.name = kTestRouteName;
  p.folder = std::string("Dane/Trasy/") + kTestRouteName + "/";
  p.timetable = "Dane/Rozklady/128/";
  p.textureListW = p.folder + "TeksturyW.tex";
  p.textureListN = p.folder + "TeksturyN.tex";
  return p;
}

}  // namespace

// Both start as the test route, so the path helpers give usable paths before any route is
// selected.
RouteRecord Route = TestRoute();
RoutePathsRecord RoutePaths = TestPaths();

namespace {

// "" for a route of the installed data, else the player's routes folder (ending in '/').
std::string RouteRootOf(const std::string& name) {
  // The player's prefix is used only when `FindRouteHome` answers Player; every other answer reads
  // the installed data.
  const std::string player = RootPrefix(PlayerRoutesFolder());
  return FindRouteHome(name, "", player) == RouteHome::Player ? player : "";
}

bool CheckRouteIn(const std::string& name, const std::string& root, RouteRecord* out,
                  std::string* error) {
  const std::string folder = root + "Dane/Trasy/" + name + "/";
  // The name is refused before `folder` is used, so a refused name never reaches the file system.
  if (!SafeRouteName(name)) {
    char text[200];
    std::snprintf(text, sizeof text, Tr("Nie ma trasy o nazwie '%s'."), name.c_str());
    *error = text;
    return false;
  }
  RouteRecord route;
  const std::string file = folder + kRouteFileName;
  // On failure `ReadRouteFile` has already written `error`.
  if (!ReadRouteFile(file, &route, error)) return false;
  // Everything the load reads must be there before anything is loaded.
  const std::string timetable = root + "Dane/Rozklady/" + route.timetable + "/";
  std::vector<std::string> needed = {folder + "Plansza.trevik", folder + "TeksturyW.tex",
                                     folder + "TeksturyN.tex", folder + route.sky};
  for (const auto& group : route.signalModels)
    for (const char* model : group) needed.push_back(folder + model);
  for (const char* f : {"Tekstury.tex", "Rozklad.trevik", "Parametry.misji", "Przystanki.roz"})
    needed.push_back(timetable + f);
  // The first missing file ends the check, and its message names both the route file and the
  // missing path.
  for (const std::string& path : needed) {
    if (RegularFile(path)) continue;
    char text[1024];
    std::snprintf(text, sizeof text, Tr("%s: brak pliku '%s'."), file.c_str(), path.c_str());
    *error = text;
    return false;
  }
  *out = route;
  return true;
}

}  // namespace

bool CheckRoute(const std::string& name, RouteRecord* out, std::string* error) {
  return CheckRouteIn(name, RouteRootOf(name), out, error);
}

bool SelectRoute(const std::string& name, bool designed) {
  if (designed) {
    Route = TestRoute();
    SetPaths(kTestRouteName, Route, "");
    return true;
  }
  std::string error;
  RouteRecord route;
  const std::string root = RouteRootOf(name);
  if (CheckRouteIn(name, root, &route, &error)) {
    Route = route;
    SetPaths(name, Route, root);
    return true;
  }
  // There are three cases. Another name that failed gets a message with " Gra jedzie trasą Test."
  // added. The test name with a route file that failed gets only the error. The test name without
  // a route file gets no message.
  const bool testChosen = name == kTestRouteName;
  const std::string testFile = std::string("Dane/Trasy/") + kTestRouteName + "/" + kRouteFileName;
  // An older data set has no route file: its test route is the built-in one, and no error.
  if (!testChosen || RegularFile(testFile)) {
    std::string text = error;
    if (!testChosen) text += std::string(" ") + Tr("Gra jedzie trasą Test.");
    SysShowMessage(text.c_str(), Tr("Błąd"));
  }
  Route = TestRoute();
  // Only when another route failed is the test route's file tried; if that fails too, a second
  // message follows and the built-in values stay.
  if (!testChosen && RegularFile(testFile)) {
    RouteRecord test;
    if (CheckRoute(kTestRouteName, &test, &error)) {
      Route = test;
    } else {
      SysShowMessage(error.c_str(), Tr("Błąd"));
    }
  }
  // The paths are always the installed test folder with an empty root, whichever record was kept.
  SetPaths(kTestRouteName, Route, "");
  return false;
}

std::string RouteFilePath(const char* file) { return RoutePaths.folder + file; }
std::string TimetableFilePath(const char* file) { return std::string(RoutePaths.timetable) + file; }

void ResetRoute() {
  Route = TestRoute();
  RoutePaths = TestPaths();
}
