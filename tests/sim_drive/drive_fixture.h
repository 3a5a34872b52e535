#pragma once
// Every simulation record at its program-start value, no key down, no joystick, a wall
// clock that stands still, and a known bus on a known route.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "game/assets/run_files.h"
#include "game/shell/settings.h"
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

inline std::uint32_t DriveTestClock() { return 100000; }

class DriveFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSimulationRecords();
    GameSettings.joystick = 0;
    GameSettings.classic = 1;  // the controls as designed; tests of the extras turn them on
    SysSetTickSource(&DriveTestClock);
    SysOverrideJoystick(false, 0, 0);
    TickInput.clockMs = DriveTestClock();
    BusParameters.maxVelocity = 0.35f;
    BusParameters.acceleration = 0.001f;
    BusParameters.braking = 0.002f;
    BusParameters.tankCapacity = 250.0f;
    // The fuel station far from the bus unless a test moves it.
    MissionParameters.fuelStationX = 1000.0f;
    MissionParameters.fuelStationZ = 1000.0f;
    BusState.fuel = 100.0f;
    // One far stop, so the halt logic stays out of the way.
    StopList.count = 1;
    StopList.x[0] = 500.0f;
    StopList.z[0] = 500.0f;
  }
  void TearDown() override {
    SysSetTickSource(nullptr);
    SysClearJoystickOverride();
    ResetTickInput();
  }

  static void Hold(std::initializer_list<int> keys) {
    for (int k : keys) TickInput.keys[k] = 1;
  }
  static void Release(std::initializer_list<int> keys) {
    for (int k : keys) TickInput.keys[k] = 0;
  }
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) SimulationStep();
  }
  // One press: a tick with the key down, then a tick with it up.
  static void Press(int key) {
    TickInput.keys[key] = 1;
    SimulationStep();
    TickInput.keys[key] = 0;
    SimulationStep();
  }
  // The engine running at idle, as after a completed start.
  static void EngineRunning() {
    BusState.engineOff = 0;
    BusState.throttleLocked = 0;
    BusState.ignitionKeyReady = 1;
    BusState.starting = 0;
    BusState.startSoundArmed = 1;
    BusState.engineFrequency = 4000;
  }
};
