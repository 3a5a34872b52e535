// trevik-autopilot: drives a route with the autopilot and writes its key presses as a
// trevik-sim script.
//
//   trevik-autopilot RUN_DIR ROUTE [PATH_FILE] [OUT_SCRIPT]
//
// PATH_FILE defaults to the route's Dane/Trasy/ROUTE/Przejazd.txt, OUT_SCRIPT to
// Dane/Trasy/ROUTE/autopilot.txt of the run folder. Exit code 0: a clean drive (the statistics
// screen, every stop served, 0 points, no collision), the script written; 1: no clean drive,
// the place and the reason on the error output (the script of the attempt is written all the
// same, to be watched with trevik-sim); 2: a command line it cannot use.
#include <cstdio>
#include <string>

#include "platform/sys.h"
#include "tools/autopilot/autopilot.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) {
    std::fprintf(stderr, "usage: trevik-autopilot RUN_DIR ROUTE [PATH_FILE] [OUT_SCRIPT]\n");
    return 2;
  }
  const std::string runDir = argv[1], route = argv[2];
  const std::string pathFile = argc > 3 ? argv[3] : "";
  const std::string out = argc > 4 ? argv[4] : runDir + "/Dane/Trasy/" + route + "/autopilot.txt";
  std::string error;
  // A script named on the command line is checked before the drive; the route's own folder
  // is there when the route drives.
  if (argc > 4 && !SysWritablePath(out, &error)) {
    std::fprintf(stderr, "trevik-autopilot: %s\n", error.c_str());
    return 2;
  }
  const AutopilotOutcome outcome = DriveRoute(runDir, route, pathFile);
  if (!outcome.script.empty() && !SysWriteRegularFile(out, outcome.script, &error)) {
    std::fprintf(stderr, "trevik-autopilot: %s\n", error.c_str());
    return 1;
  }
  if (!outcome.clean) {
    std::fprintf(stderr, "trevik-autopilot: %s: not drivable: %s\n", route.c_str(),
                 outcome.problem.c_str());
    return 1;
  }
  std::printf("trevik-autopilot: %s: a clean drive in %d ticks, written to %s\n", route.c_str(),
              outcome.ticks, out.c_str());
  return 0;
}
