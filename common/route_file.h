#pragma once
// A route's file, Dane/Trasy/NAME/Trasa.txt (docs/world/route-file.md): what makes a route
// besides its geometry and its timetable's files. The game reads it to play the route, the
// options program to list the routes, the data generator writes it.

#include <cstdint>
#include <string>
#include <vector>

constexpr int kRouteNameCapacity = 48;  // folder and file names
constexpr int kRouteTextCapacity = 160;
constexpr int kRouteZoneCapacity = 32;
constexpr int kRoutePhaseCapacity = 16;
constexpr int kRouteLampCapacity = 16;
constexpr int kRouteFileMaxBytes = 64 * 1024;
constexpr int kRouteLineMaxBytes = 400;

// The route file's name inside a route's folder, and the route the game is designed with.
constexpr const char* kRouteFileName = "Trasa.txt";
constexpr const char* kTestRouteName = "Test";

// One zone of the other car's loop: while the car is strictly inside the box its speed ramps
// and its heading is set or turned, as the zones of the designed loop do. Open sides are
// infinite.
enum RouteSteer : std::uint8_t { SteerNone = 0, SteerSet = 1, SteerTurn = 2 };
struct RouteCarZone {
  double x0, x1, z0, z1;  // world x and z
  std::uint8_t ramp;      // 1: speed = RampSpeed(rampStart, rampTarget)
  float rampStart, rampTarget;
  std::uint8_t steer;  // RouteSteer
  float turnStart;     // SteerTurn only
  float heading;       // SteerSet: the heading; SteerTurn: the target
};

// The signal cycle: at `second` into the cycle the lamps switch to these flags; the last
// phase's second is the cycle's length, where it starts again (its flags are the start's).
struct RoutePhase {
  int second;
  std::uint8_t yellow, redA, greenA;
};

// Where a signal head stands (for tools and the route list; the lit lamps are drawn by the
// group's models, which hold them at these places).
struct RouteLamp {
  std::uint8_t group;  // 0 = A, 1 = B
  float x, z, heading;
};

struct RouteRecord {
  char timetable[kRouteNameCapacity];  // folder under Dane/Rozklady
  char line[kRouteNameCapacity];       // the bus line's number as shown
  char town[kRouteTextCapacity];
  char attribution[kRouteTextCapacity];         // "" for our own routes
  float length;                                 // metres of one round, for the route list
  char sky[kRouteNameCapacity];                 // model file in the route's folder
  char signalModels[2][3][kRouteNameCapacity];  // [A, B][red, yellow, green]
  float carX, carZ, carHeading, carSpeed;       // the other car at the program's start
  int zoneCount;
  RouteCarZone zones[kRouteZoneCapacity];
  int phaseCount;
  RoutePhase phases[kRoutePhaseCapacity];
  int lampCount;
  RouteLamp lamps[kRouteLampCapacity];
};

// The test route exactly as the game was designed with it (Klasyczny=1, and what the data
// generator writes into Dane/Trasy/Test/Trasa.txt).
RouteRecord TestRoute();

// Reads route file text. On failure `out` is untouched and `error` is one line naming
// `fileName` and the line ("Dane/Trasy/X/Trasa.txt, wiersz 7: ...").
bool ParseRouteText(const std::string& text, const std::string& fileName, RouteRecord* out,
                    std::string* error);
// The same on a file: a regular file of at most kRouteFileMaxBytes.
bool ReadRouteFile(const std::string& path, RouteRecord* out, std::string* error);
// The text ParseRouteText reads back to the same record (numbers in their shortest exact form).
std::string FormatRouteText(const RouteRecord& route);

// A folder or file name a route file may use: letters, digits, '_', '-' and '.', not "." or
// "..", shorter than kRouteNameCapacity.
bool SafeRouteName(const std::string& name);

// For lists of routes (the options program): every folder under `dataDir`/Trasy holding a
// readable route file, by name, with the count of stops served from its timetable's stop file
// (its entries but the final parking place; -1 when that cannot be read).
struct RouteSummary {
  std::string name;
  RouteRecord route;
  int stopCount;
  bool player = false;  // from the player's own routes folder (route_places.h)
};
std::vector<RouteSummary> ListRoutes(const std::string& dataDir);
