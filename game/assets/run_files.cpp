#include "game/assets/run_files.h"

BusParametersRecord BusParameters;
MissionParametersRecord MissionParameters;
StopListRecord StopList;

void LoadBusParameters() {}
void LoadMissionParameters() {}
void LoadStops() {}
void ReadBusParameters(std::FILE*, BusParametersRecord*) {}
void ReadMissionParameters(std::FILE*, MissionParametersRecord*) {}
bool ReadStops(std::FILE*, StopListRecord*) { return true; }
void ResetRunFiles() {}
