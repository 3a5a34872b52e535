#pragma once
// Shared set-up of the simulation tests: every record at its program-start value, no key
// down, and a wall clock the test moves by hand.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "game/assets/run_files.h"
#include "game/render/camera.h"
#include "game/shell/flow.h"
#include "game/sim/bus.h"
#include "game/sim/controls.h"
#include "game/sim/doors_lamps.h"
#include "game/sim/engine.h"
#include "game/sim/mission.h"
#include "game/sim/radio.h"
#include "game/sim/traffic.h"
#include "platform/sys.h"
#include "tests/common/sim_records_reset.h"
#include "platform/vkeys.h"

inline std::uint32_t& FakeMilliseconds() {
  static std::uint32_t ms = 0;
  return ms;
}
inline std::uint32_t FakeTickCount() { return FakeMilliseconds(); }

class SimFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSimulationRecords();
    FakeMilliseconds() = 100000;
    SysSetTickSource(&FakeTickCount);
  }
  void TearDown() override {
    SysSetTickSource(nullptr);
    std::memset(KeyState, 0, sizeof KeyState);
  }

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
  // The halt's phases, in the order of the simulation step, plus the HUD's evaluation.
  static void HaltTick() {
    MarkSimulationStepRan();
    DoorLeavesStep();
    StopGuideStep();
    PassengerExchangeStep();
    EndOfRunTest();
    DepartureStep();
    DoorKeysStep();
    BoardingRockStep();
    EvaluatePenalties();
  }
};
