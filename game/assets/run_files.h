#pragma once
// Bus, mission and stop files: the numbers of a bus model and of a timetable run.

#include <cstdint>
#include <cstdio>

struct BusParametersRecord {
  float maxVelocity;
  float acceleration;
  float braking;
  float tankCapacity;
  float frontLeftWheelZ;
  float frontRightWheelZ;
  float rearWheelsZ;
  float door1LeafAZ;
  float door1LeafBZ;
  float door2LeafAZ;
  float door2LeafBZ;
  float door3LeafAZ;
  float door3LeafBZ;
};
extern BusParametersRecord BusParameters;

struct MissionParametersRecord {
  float startX;
  float startZ;  // sign of BusState.posZ (negated world z)
  float startHeading;
  float startFuel;
  float startHour;
  float startMinute;
  float fuelStationX;
  float fuelStationZ;  // world z
};
extern MissionParametersRecord MissionParameters;

constexpr int StopCapacity = 100;
struct StopListRecord {
  std::int32_t count;
  float x[StopCapacity];  // world x
  float z[StopCapacity];  // world z
};
extern StopListRecord StopList;

// Extras: the stops' names and the heading a bus stands at each of them, from
// "Nazwy.roz" beside the stop file (docs/world/README.md): one line per
// stop in stop-list order, the heading in degrees, a blank, then the name in UTF-8.
constexpr int StopNameCapacity = 48;
struct StopNamesRecord {
  std::int32_t count;  // lines read; stops beyond it have no name and no heading
  float heading[StopCapacity];
  char name[StopCapacity][StopNameCapacity];
};
extern StopNamesRecord StopNames;
// The name of stop k, "" when it has none.
const char* StopName(int k);

// Load sequence: the chosen bus's "Parametry.busa" into BusParameters.
void LoadBusParameters();
// Load sequence: the route's timetable folder's "Parametry.misji" (Dane/Rozklady/128/ on the
// test route) into MissionParameters.
void LoadMissionParameters();
// Load sequence: the timetable folder's "Przystanki.roz" into StopList; with the extras on also
// the names file beside it into StopNames (silently none when it is missing).
void LoadStops();

// The reading rules on an open stream (tests, fuzzing): a value that cannot be read keeps
// it and every later field at their previous values. No GL, no message.
void ReadBusParameters(std::FILE* file, BusParametersRecord* out);
void ReadMissionParameters(std::FILE* file, MissionParametersRecord* out);
// Returns false when the count had to be clamped to StopCapacity.
bool ReadStops(std::FILE* file, StopListRecord* out);

// Reads the names file's lines into `out`; a line without a heading ends the reading, a
// name too long is cut at a whole character.
void ReadStopNames(std::FILE* file, StopNamesRecord* out);

// Records back to zero (ResetAssets).
void ResetRunFiles();
