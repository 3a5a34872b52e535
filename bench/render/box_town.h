#pragma once
// A town of boxes for timing a route of a town's size before a real one is imported: a run
// folder sharing another's files, with a route of its own.

#include <string>

struct BoxTownRecord {
  std::string runDir;  // the new run folder (in /tmp)
  std::string route;   // the route's name under its Dane/Trasy
  int triangles = 0;   // of its ground plan
};

// Makes a run folder in /tmp whose entries are links to those of `runDir`, but for
// Dane/Trasy/Pudla: the test route's files, with a Plansza.trevik of about `triangles`
// triangles (a 2 x 2 km grid of streets 15 m wide between boxes of a few floors, with ground
// under them) and a Przejazd.txt path 1.5 km along its streets. The grid's streets cross at the
// bus's start (world x, z) and run along its heading (degrees, as the bus's). Texture slots
// are the route's: `ground`, `wall` and `roof`. False with `error` set when it cannot.
bool MakeBoxTown(const std::string& runDir, int triangles, float startX, float startZ,
                 float heading, const int slots[3], BoxTownRecord* out, std::string* error);
