// Cost of one simulation step on a drive that exercises every bus phase, and the heap
// allocations it makes (the per-tick path should make none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "bench/common/counting_allocator.h"
#include "game/assets/run_files.h"
#include "game/sim/bus.h"
#include "game/sim/camera.h"
#include "game/sim/controls.h"
#include "game/sim/doors_lamps.h"
#include "game/sim/engine.h"
#include "game/sim/mission.h"
#include "game/sim/radio.h"
#include "game/sim/traffic.h"
#include "platform/sys.h"
#include "platform/vkeys.h"
#include "tests/common/sim_records_reset.h"

namespace {

std::uint32_t BenchClock() { return 100000; }

void StartDrive() {
  ResetSimulationRecords();
  SysSetTickSource(&BenchClock);
  SysOverrideJoystick(false, 0, 0);
  TickInput.clockMs = BenchClock();
  BusParameters.maxVelocity = 0.35f;
  BusParameters.acceleration = 0.001f;
  BusParameters.braking = 0.002f;
  BusParameters.tankCapacity = 250.0f;
  MissionParameters.fuelStationX = 1000.0f;
  MissionParameters.fuelStationZ = 1000.0f;
  StopList.count = 3;
  for (int i = 0; i < 3; ++i) {
    StopList.x[i] = 0;
    StopList.z[i] = -100.0f * (i + 1);
  }
  BusState.fuel = 200;
  BusState.engineOff = 0;
  BusState.throttleLocked = 0;
  BusState.starting = 0;
  BusState.engineFrequency = 4000;
  BusState.gear = 0;
}

// A 200-tick cycle: throttle with steering, coast, brake.
void ScriptKeys(int tick) {
  const int t = tick % 200;
  TickInput.keys[VK_UP] = t < 80;
  TickInput.keys[VK_LEFT] = t >= 40 && t < 70;
  TickInput.keys[VK_DOWN] = t >= 140;
  for (int k = VK_F1; k <= VK_F6; ++k) TickInput.keys[k] = 0;
  TickInput.keys[VK_F1 + (t / 40) % 6] = 1;
}

void BM_SimulationStep(benchmark::State& state) {
  StartDrive();
  int tick = 0;
  const long before = HeapAllocations();
  for (auto _ : state) {
    ScriptKeys(tick++);
    SimulationStep();
    benchmark::DoNotOptimize(BusState.posX);
  }
  state.counters["allocs_per_step"] =
      benchmark::Counter(double(HeapAllocations() - before) / double(tick ? tick : 1));
  SysSetTickSource(nullptr);
  SysClearJoystickOverride();
}
BENCHMARK(BM_SimulationStep);

}  // namespace
