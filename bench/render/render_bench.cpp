// Drawing cost of a game tick (views, HUD, flush, swap) as a share of the 20 ms tick, in one
// run: 1 and 3 views, 640 x 480 and 1024 x 768, alpha test and blending, with the split by
// view and the heap allocations the ticks make (there should be none).
//
//   render_bench [--frames N]     N timed frames per position and row (default 24)
//   render_bench --scaled         only 640 x 480, drawn off screen and scaled to the whole
//                                 1024 x 768 desktop as the full-screen mode Ekran=1 does
//   render_bench --instructions   one 1024 x 768 frame with both mirrors per position and
//                                 alpha mode, counted by callgrind, nothing timed (the counts
//                                 repeat to a few in ten thousand, whatever the load): run
//       valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes
//                --callgrind-out-file=cg.%p render_bench --instructions
//                                 thread 1 prepares the geometry, the others rasterise.
//   render_bench --no-covers ...  the mirrors do not look for the body's cover, so that what
//                                 the covers save can be counted (compare with and without)
//
// The frames are drawn at the reference drive's ticks 299, 2000, 5000 and 9000 (cab camera,
// 32 bits, high-resolution textures, mipmapping), reached by replaying the drive's keys.
// Run with SDL_VIDEODRIVER=offscreen (llvmpipe). Each frame ends with glFinish so the
// software rasteriser's work is inside the measured time, as a real swap would wait for it.
// 640 x 480 is drawn into the corner of the 1024 x 768 window, as the game's viewports would.
// main is the main thread's CPU time (preparing the geometry for the rasteriser's threads), cpu
// that of all threads (a busy machine inflates it less than the elapsed time);
// the split draws each view alone and waits for it, so its sum exceeds the pipelined total.
#include <GL/gl.h>
#include <valgrind/callgrind.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/common/counting_allocator.h"
#include "game/sim/camera.h"
#include "game/render/game_frame.h"
#include "game/shell/graphics.h"
#include "tests/sim_mission/reference_run.h"
#include "tools/sim/sim_script.h"

namespace {

struct Row {
  int width, height, alphaBlend, views;
  std::vector<double> tick, thread, process, split[3];
  long allocations = 0, frames = 0;
};

double Ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double ProcessCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
}

void UseRow(const Row& r) {
  GameSettings.screenWidth = r.width;
  GameSettings.screenHeight = r.height;
  // The start-up state of the chosen alpha mode, as the program sets it.
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_BLEND);
  GameSettings.alphaBlend = r.alphaBlend;
  SetFixedGLState();
  RenderPassCount = r.views;
}

void FinishFrame() {
  glFlush();
  SysSwapBuffers();
  glFinish();
}

void MeasureRow(Row* r, int frames) {
  UseRow(*r);
  for (int i = 0; i < 3; ++i) {  // warm the rasteriser's caches for this size and mode
    DrawGameViews();
    FinishFrame();
  }
  const long allocationsBefore = HeapAllocations();
  for (int i = 0; i < frames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ThreadCpuMs(), p0 = ProcessCpuMs();
    DrawGameViews();
    glFlush();
    const double c1 = ThreadCpuMs();
    SysSwapBuffers();
    glFinish();
    r->tick.push_back(Ms(std::chrono::steady_clock::now() - t0));
    r->thread.push_back(c1 - c0);
    r->process.push_back(ProcessCpuMs() - p0);
  }
  r->allocations += HeapAllocations() - allocationsBefore;
  r->frames += frames;
  for (int i = 0; i < frames / 2; ++i) {
    for (int pass = 0; pass < r->views; ++pass) {
      const auto t0 = std::chrono::steady_clock::now();
      DrawGameView(pass);
      glFinish();
      r->split[pass].push_back(Ms(std::chrono::steady_clock::now() - t0));
    }
    FinishFrame();
  }
}

bool WriteSettings(const char* path) {
  std::ofstream f(path);
  f << "[Opcje]\nRozdzielczosc=5\nJakoscTekstur=0\nMipmaping=0\nAlphaFunc=0\nZachmurzenie=0\n";
  return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 24;
  bool scaled = false, instructions = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--scaled") == 0) scaled = true;
    if (std::strcmp(argv[i], "--instructions") == 0) instructions = true;
    if (std::strcmp(argv[i], "--no-covers") == 0) UseMirrorCovers(false);
  }
  if (frames < 2) frames = 2;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("TREVIK_HEADLESS", "1", 0);

  std::ifstream script(TREVIK_REFERENCE_DRIVE);
  std::stringstream text;
  text << script.rdbuf();
  std::vector<SimEvent> events;
  std::string error;
  if (!script || !ParseSimScript(text.str(), &events, &error)) {
    std::fprintf(stderr, "render_bench: cannot read the reference drive %s\n", error.c_str());
    return 1;
  }
  char settings[] = "/tmp/render_bench_XXXXXX";
  const int fd = mkstemp(settings);
  if (fd < 0 || !WriteSettings(settings)) return 1;
  close(fd);
  if (chdir(TREVIK_RUN_DIR) != 0) return 1;

  // The program's start-up as trevik-sim runs it, with the settings above.
  SysSetTickSource(ReferenceTickCount);
  SysSetDisplayModesHidden(true);
  SysOverrideJoystick(false, 0, 0);
  SoundSetOutput(SoundOutputLoopback);
  ReadCommandLine("V");
  WorkingDirectory = SysCurrentDirectory();
  ReadSettingsFrom(settings);
  std::remove(settings);
  if (scaled) SysSetScreenMode(1);
  if (!SysCreateWindow("render bench", scaled ? 640 : 1024, scaled ? 480 : 768, nullptr)) return 1;
  StartGraphics();
  if (!SysHasGLContext()) {
    std::fprintf(stderr, "render_bench: no GL context or no generated run\n");
    return 1;
  }
  KeepFrameMemory();
  SelectCameraPreset(1);

  std::vector<Row> rows;
  for (int size = 0; size < (scaled ? 1 : 2); ++size)
    for (int alpha = 0; alpha < 2; ++alpha)
      for (int views : {1, 3}) {
        Row r{};
        r.width = size ? 1024 : 640;
        r.height = size ? 768 : 480;
        r.alphaBlend = alpha;
        r.views = views;
        rows.push_back(r);
        // Room for every sample up front: the allocation count is the game's alone.
        Row& k = rows.back();
        for (auto* v : {&k.tick, &k.thread, &k.process, &k.split[0], &k.split[1], &k.split[2]})
          v->reserve(std::size_t(4 * frames));
      }

  const long shots[] = {299, 2000, 5000, 9000};
  std::size_t next = 0;
  for (long tick = 0, s = 0; s < 4; ++tick) {
    for (; next < events.size() && events[next].tick == tick; ++next) {
      const SimEvent& e = events[next];
      if (e.kind == SimKeyDown) KeyState[e.key] = 1;
      if (e.kind == SimKeyUp) KeyState[e.key] = 0;
    }
    ReferenceTick(tick);
    if (tick != shots[s]) continue;
    for (Row& r : rows) {
      if (!instructions) {
        MeasureRow(&r, frames);
      } else if (r.width == 1024 && r.views == 3) {
        UseRow(r);
        DrawGameViews();  // the rasteriser's code for this mode is generated outside the count
        FinishFrame();
        CALLGRIND_START_INSTRUMENTATION;
        DrawGameViews();
        FinishFrame();
        CALLGRIND_STOP_INSTRUMENTATION;
      }
    }
    ++s;
  }

  if (instructions) {
    SysDestroyWindow();
    return 0;
  }
  std::printf(
      "drawing cost of a tick (cab camera, 32 bits, high-resolution textures, "
      "mipmapping), %d frames at each of ticks 299 2000 5000 9000\n",
      frames);
  std::printf("%-9s %-6s %5s | %9s %9s | %7s %7s | %7s %7s | %7s %7s %7s | %s\n", "size", "alpha",
              "views", "median", "p95", "median", "p95", "main", "cpu", "view 0", "mirror1",
              "mirror2", "allocs");
  std::printf("%-9s %-6s %5s | %9s %9s | %7s %7s | %7s %7s | %7s %7s %7s | %s\n", "", "", "",
              "share", "share", "ms", "ms", "ms", "ms", "ms", "ms", "ms", "per tick");
  for (const Row& r : rows) {
    char size[16];
    std::snprintf(size, sizeof size, "%dx%d", r.width, r.height);
    const double median = Quantile(r.tick, 0.5), p95 = Quantile(r.tick, 0.95);
    std::printf("%-9s %-6s %5d | %9.3f %9.3f | %7.2f %7.2f | %7.2f %7.2f | %7.2f", size,
                r.alphaBlend ? "blend" : "test", r.views, median / 20.0, p95 / 20.0, median, p95,
                Quantile(r.thread, 0.5), Quantile(r.process, 0.5), Quantile(r.split[0], 0.5));
    for (int pass = 1; pass < 3; ++pass) {
      if (pass < r.views)
        std::printf(" %7.2f", Quantile(r.split[pass], 0.5));
      else
        std::printf(" %7s", "-");
    }
    std::printf(" | %.2f\n", r.frames ? double(r.allocations) / double(r.frames) : 0.0);
  }
  SysDestroyWindow();
  return 0;
}
