#pragma once
// Engine start and stop by key S, fuel consumption and the fuel station.
// The fields live in BusState (game/sim/bus.h).

// Phase 15: refuel while standing at the station with the engine off.
void FuelStationStep();
// Phase 22: a running engine burns fuel; an empty tank stops it.
void FuelConsumptionStep();
// Phase 29: the key-S start/stop state machine.
void EngineKeyStep();

// Puts the engine and fuel fields of BusState back to their program-start values.
void ResetEngine();
