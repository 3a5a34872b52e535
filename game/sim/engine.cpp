// Engine key, fuel consumption and the fuel station.
#include "game/sim/engine.h"

#include "game/sim/bus.h"

void FuelStationStep() {}
void FuelConsumptionStep() {}
void EngineKeyStep() {}

void ResetEngine() {}
