// Cost of one simulation step on a drive that exercises every bus phase, and the heap
// allocations it makes (the per-tick path should make none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "bench/common/counting_allocator.h"
#include "common/game_settings.h"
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
#include "game/sim/traffic.h"
#include "platform/sys.h"
#include "platform/vkeys.h"
#include "tests/common/sim_records_reset.h"

namespace {

std::uint32_t BenchClock() { return 100000; }

// Keeps the step from being optimised away. A copy goes to DoNotOptimize: given the record's
// own float, its "+m,r" constraint may write a register's stale bits back into the position.
void Keep(float value) { benchmark::DoNotOptimize(value); }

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
    Keep(BusState.posX);
  }
  state.counters["allocs_per_step"] =
      benchmark::Counter(double(HeapAllocations() - before) / double(tick ? tick : 1));
  SysSetTickSource(nullptr);
  SysClearJoystickOverride();
}
BENCHMARK(BM_SimulationStep);

// A town larger than the route, solid at every 8 units with a post, a road surface under
// half of it: the body meets a post every few hundred ticks and goes back along its path.
void SolidTown() {
  std::string text;
  char line[160];
  for (int i = -60; i < 60; ++i)
    for (int k = -60; k < 60; ++k) {
      const float x = i * 8.0f + 1, z = k * 8.0f + 3;
      std::snprintf(line, sizeof line, "slup 4 %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f\n", x, z,
                    x + 0.4f, z, x + 0.4f, z + 0.4f, x, z + 0.4f);
      text += line;
    }
  for (int i = -60; i < 60; i += 2) {
    std::snprintf(line, sizeof line, "jezdnia 4 %d -480 %d -480 %d 480 %d 480\n", i * 8, i * 8 + 8,
                  i * 8 + 8, i * 8);
    text += line;
  }
  std::FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  std::string error;
  if (!file || !ReadCollisionText(file, "bench", &CollisionWorld, &error)) std::abort();
  std::fclose(file);
}

// The drive of BM_SimulationStep in that town (Kolizje=1); every 1000 ticks the bus starts
// afresh at the next free spot, so it keeps meeting posts rather than standing wedged.
void BM_SimulationStepWithCollisions(benchmark::State& state) {
  StartDrive();
  SolidTown();
  GameSettings.classic = 0;
  GameSettings.collisions = 1;
  int tick = 0;
  const long before = HeapAllocations();
  for (auto _ : state) {
    if (tick % 1000 == 0) {
      BusState.posX = float(4 * ((tick / 1000) % 40) - 80);
      BusState.posZ = 0;
      BusState.heading = float((tick / 1000) % 12 * 30);
      BusState.velocity = 0;
    }
    ScriptKeys(tick++);
    SimulationStep();
    Keep(BusState.posX);
  }
  state.counters["allocs_per_step"] =
      benchmark::Counter(double(HeapAllocations() - before) / double(tick ? tick : 1));
  state.counters["knocks_per_1000_steps"] =
      benchmark::Counter(1000.0 * CollisionState.count / double(tick ? tick : 1));
  GameSettings = GameSettingsRecord{};
  ResetCollisionData();
  SysSetTickSource(nullptr);
  SysClearJoystickOverride();
}
BENCHMARK(BM_SimulationStepWithCollisions);

// A step of plain driving in that town: the bus runs down a lane between two rows of posts,
// every step tests its body and the road surface, none touches.
void BM_SimulationStepSolidTownClear(benchmark::State& state) {
  StartDrive();
  SolidTown();
  GameSettings.classic = 0;
  GameSettings.collisions = 1;
  BusState.posX = -3;  // between two rows of posts, along them
  BusState.posZ = 0;
  BusState.heading = 0;
  TickInput.keys[VK_UP] = 1;
  for (int i = 0; i < 600; ++i) SimulationStep();  // up to speed
  const long before = HeapAllocations();
  long steps = 0;
  for (auto _ : state) {
    SimulationStep();
    ++steps;
    Keep(BusState.posX);
  }
  state.counters["allocs_per_step"] =
      benchmark::Counter(double(HeapAllocations() - before) / double(steps ? steps : 1));
  state.counters["touching"] = CollisionState.touching;
  TickInput.keys[VK_UP] = 0;
  GameSettings = GameSettingsRecord{};
  ResetCollisionData();
  SysSetTickSource(nullptr);
  SysClearJoystickOverride();
}
BENCHMARK(BM_SimulationStepSolidTownClear);

}  // namespace
