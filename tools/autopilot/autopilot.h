#pragma once
// The autopilot: drives a route's bus along a given path with the game's own simulation and
// records the key presses as a trevik-sim script, which proves the route drivable.
//
// The path, Dane/Trasy/NAME/Przejazd.txt: one point a line, "x z" in world units (world z, as
// the collision and stop files give it), in driving order from the start position to the final
// position along the middle of the lane the bus keeps, passing close to every stop's standing
// point. '#' lines are comments, blank lines are skipped.

#include <cstddef>
#include <string>
#include <vector>

struct LanePoint {
  double x = 0, z = 0;
};

// Limits of a path file.
constexpr std::size_t kLanePathMaxBytes = 8u * 1024u * 1024u;
constexpr std::size_t kLanePathMaxLineBytes = 100;  // without the line's end
constexpr std::size_t kLanePathMaxPoints = 200000;
constexpr double kLanePathMaxCoordinate = 1000000.0;

// Reads a path file: a regular file within the limits above, each point two finite decimal
// numbers within +-kLanePathMaxCoordinate, at least two points. False with `error`, one line
// naming the file (and the line), and `points` emptied, otherwise.
bool ReadLanePath(const std::string& path, std::vector<LanePoint>* points, std::string* error);

struct AutopilotOutcome {
  bool clean = false;   // statistics screen, every stop served, 0 points, no collision
  std::string script;   // the key presses, a trevik-sim script ending with its end line
  std::string problem;  // when not clean: "x=.. z=.., before stop NAME: why"
  int ticks = 0;        // ticks driven (the script's end line names this tick)
};

// Loads `route` of the run folder as `trevik-sim --route ROUTE` does (the V bus, the extras at
// their defaults: a solid world) and drives it along the path in `pathFile` (relative to the
// current folder; "" takes the route's own Przejazd.txt): the engine start, every stop with
// its passenger exchange, the terminus, the final position and the engine off. The script
// replayed by `trevik-sim --run-dir RUN_DIR --route ROUTE --script FILE` gives the same run.
// The simulation's records are left at their program-start values afterwards, and the current
// folder as it was.
AutopilotOutcome DriveRoute(const std::string& runDir, const std::string& route,
                            const std::string& pathFile);
