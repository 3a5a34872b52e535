// What the game thread pays for sound: cues and the per-tick calls (time and heap
// allocations), a tick of deterministic rendering, and opening a long mp3 against decoding it.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "bench/common/counting_allocator.h"
#include "game/sound/sound_bank.h"
#include "tools/datagen/writers.h"

extern char** environ;

namespace {

// The bank started once in the run folder, loopback output, as in trevik-sim.
void StartBank() {
  static bool started = false;
  if (started) return;
  started = true;
  if (chdir(TREVIK_RUN_DIR) != 0) std::abort();
  SoundSetOutput(SoundOutputLoopback);
  InitSound();
  std::atexit(ReleaseSound);
}

void BM_PlaySoundCue(benchmark::State& state) {
  StartBank();
  const int cues[] = {Door1Open,  EnginePitch, Indicator, LoadPitch,
                      Door2Close, AirBrake,    14,        EngineRunning};
  long before = HeapAllocations();
  int i = 0;
  for (auto _ : state) {
    PlaySoundCue(4000 + (i & 1023), cues[i & 7]);
    ++i;
  }
  state.counters["allocs/iter"] =
      benchmark::Counter(double(HeapAllocations() - before), benchmark::Counter::kAvgIterations);
  SoundAdvance(20);
}
BENCHMARK(BM_PlaySoundCue);

// The calls a driving tick makes: pitch cues, the starter query, the radio's two queries.
void BM_TickCalls(benchmark::State& state) {
  StartBank();
  SoundStreamHandle music = RadioStreams[kMenuMusicStream];
  PlaySoundCue(4000, EngineRunning);
  SoundStreamPlay(ChannelRadio, music);
  SoundSetCallLog(true);
  SoundCallEntry drained[16];
  long before = HeapAllocations();
  int f = 4000;
  for (auto _ : state) {
    f = f >= 30000 ? 4000 : f + 40;
    PlaySoundCue(f, EnginePitch);
    PlaySoundCue(f, LoadPitch);
    benchmark::DoNotOptimize(SoundIsPlaying(ChannelStarter));
    benchmark::DoNotOptimize(SoundStreamGetTime(music) >= SoundStreamGetLengthMs(music));
    benchmark::DoNotOptimize(SoundDrainCallLog(drained, 16));
  }
  state.counters["allocs/iter"] =
      benchmark::Counter(double(HeapAllocations() - before), benchmark::Counter::kAvgIterations);
  SoundSetCallLog(false);
  SoundStreamStop(music);
}
BENCHMARK(BM_TickCalls);

// One 20 ms tick of the deterministic output with the engine, its load loop and a stream.
void BM_AdvanceOneTick(benchmark::State& state) {
  StartBank();
  PlaySoundCue(4000, EngineRunning);
  SoundPlaySound(ChannelEngineLoad, SoundBank[kEngineLoadSlot]);
  SoundStreamPlay(ChannelMenuMusic, RadioStreams[kMenuMusicStream]);
  long before = HeapAllocations();
  for (auto _ : state) SoundAdvance(20);
  state.counters["allocs/iter"] =
      benchmark::Counter(double(HeapAllocations() - before), benchmark::Counter::kAvgIterations);
  SoundStopSound(ChannelEngine);
  SoundStopSound(ChannelEngineLoad);
  SoundStopSound(ChannelMenuMusic);
}
BENCHMARK(BM_AdvanceOneTick);

// A three-minute mp3, made once with lame.
const std::string& LongMp3() {
  static std::string path;
  if (!path.empty()) return path;
  const std::string dir = (std::filesystem::temp_directory_path() / "trevik-sound-bench").string();
  std::filesystem::create_directories(dir);
  path = dir + "/long.mp3";
  if (std::filesystem::exists(path)) return path;
  const int rate = 44100;
  std::vector<std::int16_t> s(std::size_t(rate) * 180 * 2);
  for (std::size_t i = 0; i < s.size() / 2; ++i) {
    const double t = double(i) / rate;
    s[2 * i] =
        std::int16_t(8000 * std::sin(2 * M_PI * 220 * t) + 3000 * std::sin(2 * M_PI * 331 * t));
    s[2 * i + 1] = std::int16_t(8000 * std::sin(2 * M_PI * 277 * t));
  }
  const std::string wav = dir + "/long.wav";
  WriteWav16(wav, rate, 2, s);
  const char* argv[] = {"/usr/bin/lame", "--quiet",    "-b",   "128",
                        wav.c_str(),     path.c_str(), nullptr};
  pid_t pid = 0;
  int status = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0 ||
      waitpid(pid, &status, 0) < 0 || status != 0)
    std::abort();
  std::filesystem::remove(wav);
  return path;
}

void BM_OpenLongMp3(benchmark::State& state) {
  StartBank();
  const std::string& mp3 = LongMp3();
  for (auto _ : state) {
    SoundStreamHandle h = SoundStreamOpen(mp3.c_str(), SoundPlayLooped);
    benchmark::DoNotOptimize(SoundStreamGetLengthMs(h));
    SoundStreamClose(h);
  }
}
BENCHMARK(BM_OpenLongMp3)->Unit(benchmark::kMillisecond);

// The yardstick for the open: decoding the same file whole.
void BM_DecodeLongMp3Whole(benchmark::State& state) {
  const std::string& mp3 = LongMp3();
  std::vector<short> buf(4096 * 2);
  for (auto _ : state) {
    SF_INFO info{};
    SNDFILE* f = sf_open(mp3.c_str(), SFM_READ, &info);
    while (sf_readf_short(f, buf.data(), 4096) > 0) {}
    sf_close(f);
  }
}
BENCHMARK(BM_DecodeLongMp3Whole)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
