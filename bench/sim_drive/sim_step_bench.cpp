// Cost of one simulation step on drives that exercise every bus phase and the solid world,
// and the heap allocations it makes (the per-tick path should make none).
//
//   sim_drive_bench                      timed by Google Benchmark, every drive
//   sim_drive_bench --instructions DRIVE [--collisions 0|1] [--steps N] [--path]
//                                        N steps of one drive (plain, lane, graze, posts),
//                                        counted by callgrind, nothing timed; --path hashes
//                                        every step's position (outside the count's use: it
//                                        adds its own instructions):
//       valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file=cg.%p
//                sim_drive_bench --instructions posts
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdint>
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

void EndDrive() {
  TickInput.keys[VK_UP] = 0;
  GameSettings = GameSettingsRecord{};
  ResetCollisionData();
  SysSetTickSource(nullptr);
  SysClearJoystickOverride();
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

// A town larger than the route, solid at every 8 units with a post, a road surface under
// half of it: the body meets a post every few hundred ticks and goes back along its path.
// With `wall`, a long wall stands in one lane of posts, from x 4 to 4.4.
void SolidTown(bool wall) {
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
  if (wall) text += "sciana 4 4 -400 4.4 -400 4.4 400 4 400\n";
  std::FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  std::string error;
  if (!file || !ReadCollisionText(file, "bench", &CollisionWorld, &error)) std::abort();
  std::fclose(file);
}

// One drive: where it starts, and its keys (and restarts) tick by tick.
struct Drive {
  const char* name;
  bool town, wall;
  int warmUp;  // steps before the measured ones: up to speed, into contact
  void (*start)();
  void (*tick)(int tick);
};

// The bus where StartDrive leaves it. The plain drive has no outlines, whatever Kolizje says.
void AsStarted() {}
void PlainTick(int tick) { ScriptKeys(tick); }

// Plain driving in the town: down a lane between two rows of posts, every step tests the
// body and the road surface, none touches.
void LaneStart() {
  BusState.posX = -3;
  BusState.posZ = 0;
  BusState.heading = 0;
}
void HoldThrottle(int) { TickInput.keys[VK_UP] = 1; }

// Along the wall, turned 2 degrees into it: after the first knock the body slides along its
// face on every step; near the wall's end (every 2200 ticks) it starts afresh.
void GrazeTick(int tick) {
  if (tick % 2200 == 0) {
    BusState.posX = 6.4f;
    BusState.posZ = -390;  // world z 390: the wall runs 790 further north
    BusState.heading = 358;
    BusState.velocity = 0;
  }
  TickInput.keys[VK_UP] = 1;
}

// The plain drive's keys among the posts; every 1000 ticks the bus starts afresh at the
// next free spot, so it keeps meeting posts rather than standing wedged.
void PostsTick(int tick) {
  if (tick % 1000 == 0) {
    BusState.posX = float(4 * ((tick / 1000) % 40) - 80);
    BusState.posZ = 0;
    BusState.heading = float((tick / 1000) % 12 * 30);
    BusState.velocity = 0;
  }
  ScriptKeys(tick);
}

const Drive kDrives[] = {
    {"plain", false, false, 0, AsStarted, PlainTick},
    {"lane", true, false, 600, LaneStart, HoldThrottle},
    {"graze", true, true, 200, AsStarted, GrazeTick},
    {"posts", true, false, 0, AsStarted, PostsTick},
};

// Starts the drive with Kolizje as given and runs its warm-up; the next tick is returned.
int BeginDrive(const Drive& d, int collisions) {
  StartDrive();
  if (d.town) SolidTown(d.wall);
  GameSettings.classic = 0;
  GameSettings.collisions = collisions;
  d.start();
  int tick = 0;
  for (; tick < d.warmUp; ++tick) {
    d.tick(tick);
    SimulationStep();
  }
  return tick;
}

void BM_Drive(benchmark::State& state, const Drive& d, int collisions) {
  int tick = BeginDrive(d, collisions);
  const int first = tick;
  const int knocksBefore = CollisionState.count;
  long touching = 0;
  const long before = HeapAllocations();
  for (auto _ : state) {
    d.tick(tick++);
    SimulationStep();
    touching += CollisionState.touching;
    Keep(BusState.posX);
  }
  const double steps = tick > first ? double(tick - first) : 1.0;
  state.counters["allocs_per_step"] =
      benchmark::Counter(double(HeapAllocations() - before) / steps);
  state.counters["knocks_per_1000_steps"] =
      benchmark::Counter(1000.0 * (CollisionState.count - knocksBefore) / steps);
  state.counters["touching_share"] = benchmark::Counter(double(touching) / steps);
  EndDrive();
}

// The historic names: the plain drive, the posts with collisions, the lane with collisions.
void BM_SimulationStep(benchmark::State& state) { BM_Drive(state, kDrives[0], 1); }
BENCHMARK(BM_SimulationStep);
void BM_SimulationStepWithCollisions(benchmark::State& state) { BM_Drive(state, kDrives[3], 1); }
BENCHMARK(BM_SimulationStepWithCollisions);
void BM_SimulationStepSolidTownClear(benchmark::State& state) { BM_Drive(state, kDrives[1], 1); }
BENCHMARK(BM_SimulationStepSolidTownClear);
void BM_SimulationStepGrazingAWall(benchmark::State& state) { BM_Drive(state, kDrives[2], 1); }
BENCHMARK(BM_SimulationStepGrazingAWall);
// The same drives through the air (Kolizje=0): the yardstick of each.
void BM_SimulationStepPostsAir(benchmark::State& state) { BM_Drive(state, kDrives[3], 0); }
BENCHMARK(BM_SimulationStepPostsAir);
void BM_SimulationStepGrazingAir(benchmark::State& state) { BM_Drive(state, kDrives[2], 0); }
BENCHMARK(BM_SimulationStepGrazingAir);

// --instructions: `steps` steps of one drive after its warm-up, inside callgrind's count.
int CountInstructions(const char* name, int collisions, int steps, bool hashPath) {
  for (const Drive& d : kDrives) {
    if (std::strcmp(d.name, name) != 0) continue;
    int tick = BeginDrive(d, collisions);
    const int knocksBefore = CollisionState.count;
    long touching = 0;
    const long before = HeapAllocations();
    CALLGRIND_ZERO_STATS;
    CALLGRIND_START_INSTRUMENTATION;
    std::uint64_t path = 14695981039346656037ull;  // every tick's position, hashed
    for (int i = 0; i < steps; ++i) {
      d.tick(tick++);
      SimulationStep();
      touching += CollisionState.touching;
      if (!hashPath) continue;
      for (float v : {BusState.posX, BusState.posZ, BusState.heading, BusState.velocity}) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        path = (path ^ bits) * 1099511628211ull;
      }
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    // The path, to the last bit: a change of the code that keeps the behaviour keeps it.
    std::printf("%s Kolizje=%d: %d steps, %d knocks, %ld touching, %ld allocations, path %016llx\n",
                d.name, collisions, steps, CollisionState.count - knocksBefore, touching,
                HeapAllocations() - before, static_cast<unsigned long long>(path));
    EndDrive();
    return 0;
  }
  std::fprintf(stderr, "sim_drive_bench: no drive named %s (plain, lane, graze, posts)\n", name);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--instructions") != 0) continue;
    const char* name = i + 1 < argc ? argv[i + 1] : "";
    int collisions = 1, steps = 2000;
    bool hashPath = false;
    for (int k = i + 2; k < argc; ++k) {
      if (std::strcmp(argv[k], "--path") == 0) hashPath = true;
      if (k + 1 >= argc) continue;
      if (std::strcmp(argv[k], "--collisions") == 0) collisions = std::atoi(argv[k + 1]) != 0;
      if (std::strcmp(argv[k], "--steps") == 0) steps = std::atoi(argv[k + 1]);
    }
    if (steps < 1 || steps > 10000000) steps = 2000;
    return CountInstructions(name, collisions, steps, hashPath);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
