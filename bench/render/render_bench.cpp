// Cost of one game tick (simulation step, drawing, swap) on the generated run at 1024 x 768,
// with the main view alone and with both mirrors, as a share of the 20 ms tick; and the heap
// allocations the ticks make (there should be none).
//
// Run with SDL_VIDEODRIVER=offscreen (llvmpipe). Each tick ends with glFinish so that the
// software rasteriser's work is inside the measured time, as a real swap would wait for it.
// process_cpu_ms_per_tick counts every thread's CPU time: on a machine shared with other
// work, half of it (two cores) is the better guess of the idle machine's tick time.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/common/counting_allocator.h"
#include "game/render/game_frame.h"
#include "game/shell/flow.h"
#include "game/shell/frame.h"
#include "game/shell/graphics.h"
#include "game/shell/settings.h"
#include "game/sim/bus.h"
#include "game/sim/camera.h"
#include "platform/sys.h"


namespace {

std::uint32_t BenchClock() { return 100000; }

// CPU time of the whole process (the game thread and the rasteriser's threads), in ms:
// a measure of the work that a busy machine does not inflate.
double ProcessCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

bool StartRun() {
  static int started = -1;
  if (started >= 0) return started == 1;
  started = 0;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("TREVIK_HEADLESS", "1", 0);
  if (chdir(TREVIK_RUN_DIR) != 0) return false;
  ReadCommandLine("V");
  ReadSettingsFrom("Opcje.ini");  // none in the run folder: the defaults
  GameSettings.screenWidth = 1024;
  GameSettings.screenHeight = 768;
  GameSettings.daylight = 1;
  SysSetDisplayModesHidden(true);
  SysSetTickSource(&BenchClock);
  if (!SysCreateWindow("render bench", 1024, 768, nullptr)) return false;
  StartGraphics();
  if (!SysHasGLContext()) return false;
  started = 1;
  return true;
}

// One sample per tick; the counters give the median and the 95th percentile as a share of
// the 20 ms tick, and the allocations per tick.
void BM_GameTick(benchmark::State& state) {
  if (!StartRun()) {
    state.SkipWithError("no GL context or no generated run");
    return;
  }
  const int passes = int(state.range(0));
  // Presets 1 (cab) and 2 (behind the bus) see the most of the scene.
  SelectCameraPreset(int(state.range(1)));
  BusState.speed = 0.2f;  // wheels turning
  std::vector<double> samples;
  samples.reserve(100000);
  for (int i = 0; i < 5; ++i) {  // warm the caches of the rasteriser
    RenderPassCount = passes;
    RunFrame();
    glFinish();
  }
  const long allocationsBefore = HeapAllocations();
  const double cpuBefore = ProcessCpuMs();
  long ticks = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    RenderPassCount = passes;  // the mirror key is never pressed here; kept against drift
    RunFrame();
    glFinish();
    const auto t1 = std::chrono::steady_clock::now();
    if (samples.size() < samples.capacity())
      samples.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    ++ticks;
  }
  const long allocations = HeapAllocations() - allocationsBefore;
  const double cpuMs = ProcessCpuMs() - cpuBefore;
  std::sort(samples.begin(), samples.end());
  const auto at = [&](double q) {
    return samples.empty() ? 0.0 : samples[std::min(samples.size() - 1, std::size_t(q * samples.size()))];
  };
  state.counters["median_of_tick"] = at(0.5) / 20.0;
  state.counters["p95_of_tick"] = at(0.95) / 20.0;
  state.counters["median_ms"] = at(0.5);
  state.counters["p95_ms"] = at(0.95);
  state.counters["process_cpu_ms_per_tick"] = ticks ? cpuMs / double(ticks) : 0.0;
  state.counters["allocs_per_tick"] = ticks ? double(allocations) / double(ticks) : 0.0;
}
BENCHMARK(BM_GameTick)
    ->ArgNames({"passes", "preset"})
    ->Args({1, 1})
    ->Args({3, 1})
    ->Args({1, 2})
    ->Args({3, 2})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
