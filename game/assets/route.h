#pragma once
// The route of the run: its file's record and the folders its files are read from.

#include <string>

#include "common/route_file.h"

// What the other car and the signals of the run follow; the test route until a route loads.
extern RouteRecord Route;

struct RoutePathsRecord {
  std::string name;       // folder under Dane/Trasy
  std::string root;       // "": the installed data; else the player's routes folder, with '/'
  std::string folder;     // "Dane/Trasy/Test/" (root + …)
  std::string timetable;  // "Dane/Rozklady/128/" (root + …)
  std::string textureListW, textureListN;
  int trafficStartApplied = 0;  // 1 once the car and the signals stood at the route's start
};
extern RoutePathsRecord RoutePaths;

// Load sequence: makes `name` the route of the run. Its files are read from the installed data,
// or from the player's routes folder when only that holds a folder of the name
// (FindRouteHome); Klasyczny=1 never looks there. `designed` (Klasyczny=1) takes the test
// route from the built-in values and the designed paths without reading a route file. A route
// whose file is missing or malformed, or whose folders lack a file the run needs, is said
// once in a message naming the file (and the line), and the test route is played instead; a
// test route without a route file (an older data set) plays from the built-in values.
// Returns false when it fell back.
bool SelectRoute(const std::string& name, bool designed);

// Checks a route as SelectRoute does, without a message or a change (tests, the route list).
bool CheckRoute(const std::string& name, RouteRecord* out, std::string* error);

// "Dane/Trasy/<route>/<file>" and "Dane/Rozklady/<timetable>/<file>" of the run's route.
std::string RouteFilePath(const char* file);
std::string TimetableFilePath(const char* file);

// The test route's record and paths (ResetAssets).
void ResetRoute();
