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

// Load sequence: the chosen bus's "Parametry.busa" into BusParameters.
void LoadBusParameters();
// Load sequence: "Dane/Rozklady/128/Parametry.misji" into MissionParameters.
void LoadMissionParameters();
// Load sequence: "Dane/Rozklady/128/Przystanki.roz" into StopList.
void LoadStops();

// The reading rules on an open stream (tests, fuzzing): a value that cannot be read keeps
// it and every later field at their previous values. No GL, no message.
void ReadBusParameters(std::FILE* file, BusParametersRecord* out);
void ReadMissionParameters(std::FILE* file, MissionParametersRecord* out);
// Returns false when the count had to be clamped to StopCapacity.
bool ReadStops(std::FILE* file, StopListRecord* out);

// Records back to zero (ResetAssets).
void ResetRunFiles();
