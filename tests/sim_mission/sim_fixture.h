#pragma once
// Shared set-up of the simulation tests: every record at its program-start value, no key
// down, and a wall clock the test moves by hand.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "common/game_settings.h"
#include "game/assets/run_files.h"
#include "game/sim/bus.h"
#include "game/sim/camera.h"
#include "game/sim/controls.h"
#include "game/sim/doors_lamps.h"
#include "game/sim/engine.h"
#include "game/sim/mission.h"
#include "game/sim/radio.h"
#include "game/sim/tick_input.h"
#include "game/sim/traffic.h"
#include "platform/sys.h"
#include "platform/vkeys.h"
#include "tests/common/sim_records_reset.h"

// The tick's clock reading, which the test moves by hand.
inline std::uint32_t& FakeMilliseconds() { return TickInput.clockMs; }

class SimFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSimulationRecords();
    GameSettings.classic = 1;  // the rules as designed; tests of the extras turn them on
    FakeMilliseconds() = 100000;
  }
  void TearDown() override { ResetTickInput(); }

  // A straight route of stops 10 units apart along world z = -10, -20, ...
  static void SetStops(int count) {
    StopList.count = count;
    for (int i = 0; i < count; ++i) {
      StopList.x[i] = 0.0f;
      StopList.z[i] = -10.0f * (i + 1);
    }
  }
  // Puts the bus exactly on stop i (posZ is the negated world z).
  static void StandAtStop(int i, float offsetX = 0.0f) {
    BusState.posX = StopList.x[i] + offsetX;
    BusState.posZ = -StopList.z[i];
    BusState.velocity = 0.0f;
  }
  // A tick of a halt: the game's own step, so the phases run in its order.
  static void HaltTick() { SimulationStep(); }
};
