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
//   render_bench --instructions --route NAME (or --box-town): the main thread's counts of
//                                 each route are dumped apart (files cg.PID.1-01, .2-01); the
//                                 rasterising threads' files hold both routes: subtract those
//                                 of a run with --instructions alone
//   render_bench --route NAME [--run-dir DIR]
//                                 the test route and route NAME (of DIR's Dane/Trasy, the
//                                 build's run folder by default) side by side: 1024 x 768 with
//                                 both mirrors, with the load time of each route. NAME's
//                                 frames stand at its start and at a quarter, half and three
//                                 quarters of its Przejazd.txt path when it has one.
//   render_bench --box-town [N]   the same on a town of boxes: a run folder in /tmp sharing
//                                 the build's, with route "Pudla", the test route's files but
//                                 a ground plan of about N triangles (default 200000) in a
//                                 2 x 2 km grid of streets and a path along them, removed
//                                 at the end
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
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/common/counting_allocator.h"
#include "bench/render/box_town.h"
#include "game/assets/display_lists.h"
#include "game/assets/geometry.h"
#include "game/assets/route.h"
#include "game/assets/run_files.h"
#include "game/assets/textures.h"
#include "game/shell/load_sequence.h"
#include "game/sim/camera.h"
#include "game/render/game_frame.h"
#include "game/shell/graphics.h"
#include "tests/sim_mission/reference_run.h"
#include "tools/sim/sim_script.h"

namespace {

struct Row {
  const char* route;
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

// One frame of the row counted by callgrind; the rasteriser's code for its mode is generated
// by a frame before, outside the count.
void CountFrame(const Row& r) {
  UseRow(r);
  DrawGameViews();
  FinishFrame();
  CALLGRIND_START_INSTRUMENTATION;
  DrawGameViews();
  FinishFrame();
  CALLGRIND_STOP_INSTRUMENTATION;
}

bool WriteSettings(const char* path) {
  std::ofstream f(path);
  f << "[Opcje]\nRozdzielczosc=5\nJakoscTekstur=0\nMipmaping=0\nAlphaFunc=0\nZachmurzenie=0\n";
  return bool(f);
}

// The bus's place for a frame: BusState's x, z and heading.
struct Pose {
  float x, z, heading;
};

// Points of a route's Przejazd.txt (world x, z), at most 200000; none when it has none.
std::vector<std::pair<float, float>> ReadPath(const std::string& file) {
  std::vector<std::pair<float, float>> points;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec) ||
      std::filesystem::file_size(file, ec) > (8u << 20))
    return points;
  std::ifstream in(file);
  std::string line;
  while (points.size() < 200000 && std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.size() > 100) continue;
    float x, z;
    if (std::sscanf(line.c_str(), "%f %f", &x, &z) == 2) points.push_back({x, z});
  }
  return points;
}

// The start, then a quarter, half and three quarters along the path, facing along it.
std::vector<Pose> RoutePoses(const Pose& start, const std::vector<std::pair<float, float>>& path) {
  std::vector<Pose> poses = {start};
  if (path.size() < 8) return poses;
  for (int q = 1; q <= 3; ++q) {
    const std::size_t i = path.size() * std::size_t(q) / 4;
    const float dx = path[i + 1].first - path[i].first, dz = path[i + 1].second - path[i].second;
    const float heading = float(std::atan2(dx, -dz) * 180.0 / 3.14159265358979);
    poses.push_back(Pose{path[i].first, -path[i].second, heading});
  }
  return poses;
}

double LoadMs() {
  const auto t0 = std::chrono::steady_clock::now();
  LoadGameAssets();
  SetFixedGLState();
  SetupLighting();
  return Ms(std::chrono::steady_clock::now() - t0);
}

void PrintRows(const std::vector<Row>& rows, bool routes) {
  // The route column only when there are two routes.
  const auto route = [routes](const char* name) {
    if (routes) std::printf("%-9s ", name);
  };
  route("route");
  std::printf("%-9s %-6s %5s | %9s %9s | %7s %7s | %7s %7s | %7s %7s %7s | %s\n", "size", "alpha",
              "views", "median", "p95", "median", "p95", "main", "cpu", "view 0", "mirror1",
              "mirror2", "allocs");
  route("");
  std::printf("%-9s %-6s %5s | %9s %9s | %7s %7s | %7s %7s | %7s %7s %7s | %s\n", "", "", "",
              "share", "share", "ms", "ms", "ms", "ms", "ms", "ms", "ms", "per tick");
  for (const Row& r : rows) {
    char size[16];
    std::snprintf(size, sizeof size, "%dx%d", r.width, r.height);
    const double median = Quantile(r.tick, 0.5), p95 = Quantile(r.tick, 0.95);
    route(r.route);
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
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 24;
  bool scaled = false, instructions = false;
  std::string otherRoute, otherRunDir = TREVIK_RUN_DIR;
  int boxTriangles = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--route") == 0 && i + 1 < argc) otherRoute = argv[++i];
    if (std::strcmp(argv[i], "--run-dir") == 0 && i + 1 < argc) otherRunDir = argv[++i];
    if (std::strcmp(argv[i], "--box-town") == 0) {
      boxTriangles = 200000;
      if (i + 1 < argc && argv[i + 1][0] != '-') boxTriangles = std::atoi(argv[++i]);
      if (boxTriangles < 1000 || boxTriangles > RouteMeshCapacity) {
        std::fprintf(stderr, "render_bench: --box-town takes 1000 to %d triangles\n",
                     RouteMeshCapacity);
        return 2;
      }
    }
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

  const bool sideBySide = !otherRoute.empty() || boxTriangles > 0;
  if (sideBySide && scaled) {
    std::fprintf(stderr, "render_bench: a second route is measured at 1024 x 768 only\n");
    return 2;
  }
  std::vector<Row> rows;
  for (int size = 0; size < (scaled ? 1 : 2); ++size)
    for (int alpha = 0; alpha < 2; ++alpha)
      for (int views : {1, 3}) {
        if (sideBySide && (size == 0 || views == 1)) continue;
        Row r{};
        r.route = kTestRouteName;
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
        CountFrame(r);
      }
    }
    ++s;
  }

  if (instructions && !sideBySide) {
    SysDestroyWindow();
    return 0;
  }
  if (instructions) CALLGRIND_DUMP_STATS_AT(kTestRouteName);

  // The other route, after the test route loaded once more for a fair load time.
  double testLoad = 0, otherLoad = 0;
  std::string otherName = otherRoute;
  if (sideBySide) {
    testLoad = LoadMs();
    if (boxTriangles > 0) {
      int slots[3] = {0, 0, 0};
      for (int i = 1, n = 0; i < 64 && n < 3; ++i)
        if (TextureName(TextureSetId::Route, i) != 0 && !TextureKeyed(TextureSetId::Route, i))
          slots[n++] = i;
      BoxTownRecord town;
      std::string error;
      if (!MakeBoxTown(TREVIK_RUN_DIR, boxTriangles, MissionParameters.startX,
                       -MissionParameters.startZ, MissionParameters.startHeading, slots, &town,
                       &error)) {
        std::fprintf(stderr, "render_bench: box town: %s\n", error.c_str());
        return 1;
      }
      std::printf("box town: %s, route %s, %d triangles\n", town.runDir.c_str(), town.route.c_str(),
                  town.triangles);
      otherRunDir = town.runDir;
      otherName = town.route;
    }
    if (chdir(otherRunDir.c_str()) != 0) {
      std::fprintf(stderr, "render_bench: no run folder %s\n", otherRunDir.c_str());
      return 1;
    }
    WorkingDirectory = SysCurrentDirectory();
    GameSettings.route = otherName;
    otherLoad = LoadMs();
    if (RoutePaths.name != otherName) {
      std::fprintf(stderr, "render_bench: route %s could not be loaded\n", otherName.c_str());
      return 1;
    }
    const Pose start{BusState.posX, BusState.posZ, BusState.heading};
    const std::vector<Pose> poses = RoutePoses(start, ReadPath(RouteFilePath("Przejazd.txt")));
    const std::size_t testRows = rows.size();
    rows.reserve(2 * testRows);
    for (std::size_t k = 0; k < testRows; ++k) {
      rows.emplace_back();
      Row& o = rows.back();
      o.route = otherName.c_str();
      o.width = rows[k].width;
      o.height = rows[k].height;
      o.alphaBlend = rows[k].alphaBlend;
      o.views = rows[k].views;
      for (auto* v : {&o.tick, &o.thread, &o.process, &o.split[0], &o.split[1], &o.split[2]})
        v->reserve(std::size_t(4 * frames));
    }
    for (const Pose& p : poses) {
      BusState.posX = p.x;
      BusState.posZ = p.z;
      BusState.heading = p.heading;
      BusState.velocity = 0;
      for (std::size_t k = testRows; k < rows.size(); ++k) {
        if (instructions)
          CountFrame(rows[k]);
        else
          MeasureRow(&rows[k], frames);
      }
    }
    if (instructions) CALLGRIND_DUMP_STATS_AT(otherName.c_str());
    std::printf("route %s: %d triangles, %d cells of %.0f m; %zu positions\n", otherName.c_str(),
                RouteArrays.count, RouteArrays.cellCount, double(RouteArrays.cellSize),
                poses.size());
  }

  if (instructions) {
    std::printf("load (LoadGameAssets): %s %.0f ms, %s %.0f ms; counts dumped per route\n",
                kTestRouteName, testLoad, otherName.c_str(), otherLoad);
    SysDestroyWindow();
    if (boxTriangles > 0) {
      std::error_code ec;
      std::filesystem::remove_all(otherRunDir, ec);
    }
    return 0;
  }
  std::printf(
      "drawing cost of a tick (cab camera, 32 bits, high-resolution textures, "
      "mipmapping), %d frames at each of ticks 299 2000 5000 9000%s\n",
      frames, sideBySide ? " of the test route and at the positions of the other" : "");
  PrintRows(rows, sideBySide);
  if (sideBySide) {
    std::printf("load (LoadGameAssets): %s %.0f ms, %s %.0f ms\n", kTestRouteName, testLoad,
                otherName.c_str(), otherLoad);
    double test = 0, other = 0;
    for (const Row& r : rows)
      if (r.alphaBlend == 0)
        (r.route == std::string(kTestRouteName) ? test : other) = Quantile(r.tick, 0.5);
    if (test > 0)
      std::printf("tick cost, alpha test: %s / %s = %.2f\n", otherName.c_str(), kTestRouteName,
                  other / test);
  }
  SysDestroyWindow();
  if (boxTriangles > 0) {
    std::error_code ec;
    std::filesystem::remove_all(otherRunDir, ec);  // links and the route's copies only
  }
  return 0;
}
