// The whole load sequence on the generated data set against only reading and decoding the
// same files (no GL): the ratio shows what texture upload and list compiling add.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench/common/counting_allocator.h"
#include "common/game_state.h"
#include "game/assets/font.h"
#include "game/assets/geometry.h"
#include "game/assets/run_files.h"
#include "game/assets/textures.h"
#include "game/shell/load_sequence.h"
#include "game/shell/settings.h"
#include "platform/sys.h"

namespace {
// Counts the messages sent to the system message hook. Only BM_LoadGameAssets resets it, and
// CountMessage ignores both texts.
int MessageCount = 0;
void CountMessage(const char*, const char*) { ++MessageCount; }
}  // namespace

namespace {

bool EnterRunFolder() {
  // A function-local static, so chdir is tried only on the first call. Every later call returns
  // that first result without retrying, and the relative "Dane/..." paths below resolve against
  // this folder.
  static bool entered = chdir(TREVIK_RUN_DIR) == 0;
  return entered;
}

void ReadSettingsForQuality(int quality) {
  char ini[64];
  // The process id in the name keeps two benchmark processes from writing over each other's
  // settings file.
  std::snprintf(ini, sizeof ini, "/tmp/trevik-assets-bench-%d.ini", static_cast<int>(getpid()));
  if (std::FILE* f = std::fopen(ini, "w")) {
    std::fprintf(f, "[Opcje]\nJakoscTekstur=%d\nFolderMp3=Dane/Radio/\n", quality);
    std::fclose(f);
  }
  // The file exists only for this read and is removed straight after, so only GameSettings keeps
  // the chosen JakoscTekstur.
  ReadSettingsFrom(ini);
  std::remove(ini);
}

void ReadListBitmaps(const char* list) {
  std::FILE* f = std::fopen(list, "r");
  if (!f) return;
  // Static, so the parsed list is reused between calls, and each successful parse replaces the
  // entries of the previous list.
  static TextureListContents contents;
  ParseTextureList(f, TextureSetMaxCapacity, &contents);
  std::fclose(f);
  for (int i = 0; i < contents.count; ++i) {
    RgbImage image;
    ReadBmpImage(contents.entries[i].name, &image);
    // Keeps the decoded pixels observable, so the decode cannot be dropped as unused work.
    benchmark::DoNotOptimize(image.pixels.data());
  }
}

template <typename Mesh>
void ReadMesh(Mesh& mesh, const std::string& path) {
  // A file that cannot be opened is skipped, and the mesh keeps whatever it held before.
  if (std::FILE* f = std::fopen(path.c_str(), "r")) {
    ReadGeometryStream(mesh, f);
    std::fclose(f);
  }
}

// Every file LoadGameAssets reads, read and decoded the same way, without GL.
void ReadAndDecodeOnly() {
  ReadListBitmaps(GameSettings.routeTextureList);
  ReadListBitmaps(GameSettings.busTextureList);
  ReadListBitmaps(GameSettings.carTextureList);
  ReadListBitmaps("Dane/Wskazniki/Tekstury.tex");
  ReadListBitmaps("Dane/Rozklady/128/Tekstury.tex");
  // BusChoice picks the bus folder, and both benchmarks set Volvo7000 before they read.
  const std::string bus =
      BusChoice == Volvo7000 ? "Dane/Autobusy/Volvo7000/" : "Dane/Autobusy/Urbino12/";
  ReadMesh(Plansza, "Dane/Trasy/Test/Plansza.trevik");
  ModelMesh* busMeshes[] = {&ModelZew,      &ModelWew,     &Swiatlostop,    &Swiatlowsteczne,
                            &SwiatlokierL,  &SwiatlokierP, &Swiatlodrogowe, &KoloprzednieL,
                            &KoloprzednieP, &Kolatylnie,   &Standrzwi,      &DrzwiA,
                            &DrzwiB};
  const char* busFiles[] = {"ModelZew",      "ModelWew",     "Swiatlostop",    "Swiatlowsteczne",
                            "SwiatlokierL",  "SwiatlokierP", "Swiatlodrogowe", "KoloprzednieL",
                            "KoloprzednieP", "Kolatylnie",   "Standrzwi",      "DrzwiA",
                            "DrzwiB"};
  // The two arrays above pair by index, so a mesh and its file name must sit at the same position,
  // and 13 must equal their length.
  for (int i = 0; i < 13; ++i) ReadMesh(*busMeshes[i], bus + busFiles[i] + ".trevik");
  ReadMesh(F125.Model, "Dane/Pojazdy/F125/Model.trevik");
  const char* route[] = {"Niebo",     "ZoltyA",   "ZoltyB",  "CzerwonyA",
                         "CzerwonyB", "ZielonyA", "ZielonyB"};
  ModelMesh* routeMeshes[] = {&Niebo,     &ZoltyA,   &ZoltyB,  &CzerwonyA,
                              &CzerwonyB, &ZielonyA, &ZielonyB};
  // Same pairing as the bus meshes, with 7 entries in each array.
  for (int i = 0; i < 7; ++i)
    ReadMesh(*routeMeshes[i], std::string("Dane/Trasy/Test/") + route[i] + ".trevik");
  ReadMesh(Rozklad, "Dane/Rozklady/128/Rozklad.trevik");
  ReadMesh(Wskazniki, "Dane/Wskazniki/Wskazniki.trevik");
  LoadBusParameters();
  LoadMissionParameters();
  RgbImage font;
  ReadBmpImage("Dane/czcionka.gfx", &font);
  LoadStops();
}

// Returns the fastest of `runs` runs, which filters out runs slowed by other work. For example,
// 0.12 s, 0.10 s and 0.11 s give 0.10 s; with no runs the result stays 1e9.
double SecondsOf(void (*work)(), int runs) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    work();
    best = std::min(best,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

void BM_ReadAndDecodeOnly(benchmark::State& state) {
  // The benchmark is skipped and returns before the timing loop, as the library requires.
  if (!EnterRunFolder()) return state.SkipWithError("no run folder");
  BusChoice = Volvo7000;
  // range(0) is the Arg value; each benchmark runs once with 1 and once with 0.
  ReadSettingsForQuality(static_cast<int>(state.range(0)));
  SysSetMessageHook(CountMessage);
  for (auto _ : state) ReadAndDecodeOnly();
  SysSetMessageHook(nullptr);
}
BENCHMARK(BM_ReadAndDecodeOnly)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_LoadGameAssets(benchmark::State& state) {
  if (!EnterRunFolder()) return state.SkipWithError("no run folder");
  // The last argument 0 keeps any value the caller already set.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("TREVIK_HEADLESS", "1", 0);
  if (!SysCreateWindow("assets bench", 640, 480, nullptr))
    return state.SkipWithError("no GL context");
  BusChoice = Volvo7000;
  ReadSettingsForQuality(static_cast<int>(state.range(0)));
  MessageCount = 0;
  SysSetMessageHook(CountMessage);
  // Timed after the window exists and before the loop, in the same process. These 3 runs also
  // reach the message hook.
  const double readOnly = SecondsOf(ReadAndDecodeOnly, 3);
  double total = 0;
  long iterations = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    LoadGameAssets();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++iterations;
  }
  const double perLoad = total / iterations;
  state.counters["read_only_ms"] = readOnly * 1000.0;
  // For example, 0.45 s per load against 0.15 s read-only gives 3.0: upload and list compiling add
  // 0.30 s.
  state.counters["ratio_to_read_only"] = perLoad / readOnly;
  // The 3 SecondsOf runs also sent messages, so they count as loads: 500 messages over 97
  // iterations give 500 / 100 = 5.
  state.counters["messages_per_load"] = static_cast<double>(MessageCount) / (iterations + 3);
  SysSetMessageHook(nullptr);
  // Teardown comes after all timing, so the next Arg starts with a new window and reset assets.
  DeleteFont();
  SysDestroyWindow();
  ResetAssets();
}
BENCHMARK(BM_LoadGameAssets)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Filling the largest mesh allocates nothing per triangle: storage is static.
void BM_GeometryFileRead(benchmark::State& state) {
  if (!EnterRunFolder()) return state.SkipWithError("no run folder");
  const std::string path = "Dane/Trasy/Test/Plansza.trevik";
  // The difference across the whole loop, divided by the iterations, gives the allocations of one
  // read.
  long before = HeapAllocations();
  long triangles = 0;
  for (auto _ : state) {
    ReadMesh(Plansza, path);
    // The summed triangles become items processed, so the library reports triangles per second.
    triangles += Plansza.triangleCount;
  }
  state.counters["allocations_per_load"] =
      static_cast<double>(HeapAllocations() - before) / state.iterations();
  state.SetItemsProcessed(triangles);
}
BENCHMARK(BM_GeometryFileRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
