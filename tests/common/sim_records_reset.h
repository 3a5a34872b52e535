#pragma once
// Every record the simulation reads or writes back to its program-start value, keys up,
// and a run in progress: the common start of the simulation tests and benchmarks.

#include "common/game_state.h"
#include "game/assets/collision_data.h"
#include "game/assets/run_files.h"
#include "game/sim/bus.h"
#include "game/sim/camera.h"
#include "game/sim/collision.h"
#include "game/sim/controls.h"
#include "game/sim/doors_lamps.h"
#include "game/sim/engine.h"
#include "game/sim/mission.h"
#include "game/sim/radio.h"
#include "game/sim/tick_input.h"
#include "game/sim/traffic.h"

inline void ResetSimulationRecords() {
  ResetBus();
  ResetEngine();
  ResetControls();
  ResetCamera();
  ResetDoorsAndLamps();
  ResetTraffic();
  ResetMission();
  ResetRadio();
  ResetRunFiles();
  ResetCollisions();
  ResetCollisionData();
  ResetTickInput();
  ResetWheels();
  GameFlow = GameFlowRecord{};
  GameFlow.inGame = 1;
}
