// trevik-sim: the game without a window, driven by a script, for tests, bug reports and demos.
//
// trevik-sim [--run-dir DIR] [--bus S|V] [--route NAME] [--menu] [--ticks N] [--script FILE]
//            [--clock-start MS] [--dump FILE|-] [--trace FILE|-] [--shot TICK:FILE.png]...
//            [--no-draw] [--timing] [--watch FILE] [--results] [--path FILE] [--ghost FILE]
//            [--record-runs]
// Without --ticks a script's end line (a recording's) says how many ticks to run.
// --no-draw: game ticks run the simulation step and the HUD's penalty rules without drawing
// (ticks named by --shot are drawn as usual), so long drives replay in seconds.
// --timing: at the end, the wall time of the drawn game ticks (step, drawing, swap) as a share
// of the 20 ms tick: median, 95th percentile and slowest, the median CPU time of all threads,
// and the median of each 1000 ticks.
// --watch FILE: the script is watched through the replay viewer, as Trevik --replay shows it;
// FILE holds the viewer's key presses, `FRAME KEY down|up` by the viewer's frame (50 a
// second), and --shot counts frames too. --no-draw then draws the shot frames only.
// --results: a finished run adds its result to Wyniki.csv in the run folder, as the game's
// runs do (a replay's never do otherwise).
// --path FILE: per tick the bus's place, heading, doors, next stop and whether it is a run's
// tick, the path a ghost follows. --ghost FILE: a ghost follows the run of that recording.
// --record-runs: each run is recorded into replays/ of the run folder, as the game's runs are
// ([Dodatki] Nagrywaj); a recording's header gives the bus and settings when it is replayed.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/game_state.h"
#include "game/render/ghost_bus.h"
#include "game/render/screenshot.h"
#include "game/shell/flow.h"
#include "game/shell/frame.h"
#include "game/shell/ghost.h"
#include "game/shell/graphics.h"
#include "game/shell/menu.h"
#include "game/shell/replay_viewer.h"
#include "game/shell/results.h"
#include "game/shell/run_recordings.h"
#include "game/shell/script_player.h"
#include "game/shell/settings.h"
#include "game/sound/sound_bank.h"
#include "game/sound/sound_layer.h"
#include "platform/sys.h"
#include "tools/sim/sim_records.h"
#include "tools/sim/sim_script.h"

using nlohmann::json;

namespace {
struct Options {
  std::string runDir;
  std::string bus = "V";
  std::string route;  // --route: "" keeps the settings' Trasa
  bool menu = false;
  long ticks = 0;
  std::string script;
  std::uint32_t clockStart = kScriptClockStartMs;
  std::string dump;
  std::string trace;
  std::map<long, std::vector<std::string>> shots;
  bool noDraw = false;
  bool timing = false;
  bool ticksGiven = false;
  std::string watch;
  bool results = false;
  std::string path;
  std::string ghost;
  bool busGiven = false;
  bool recordRuns = false;
};

// The share of the 20 ms tick at the quantile q of a list of milliseconds.
double ShareAt(std::vector<double> ms, double q) {
  if (ms.empty()) return 0.0;
  std::sort(ms.begin(), ms.end());
  return ms[std::min(ms.size() - 1, std::size_t(q * double(ms.size())))] / 20.0;
}

double ProcessCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// ticks: tick, wall milliseconds; cpu: the CPU time of all the process's threads in them.
void PrintTiming(const std::vector<std::pair<long, double>>& ticks,
                 const std::vector<double>& cpu) {
  std::vector<double> all;
  for (const auto& t : ticks) all.push_back(t.second);
  std::fprintf(stderr,
               "trevik-sim: %zu drawn game ticks, share of the tick: median %.3f, p95 %.3f, "
               "slowest %.3f; CPU of all threads: median %.3f\n",
               all.size(), ShareAt(all, 0.5), ShareAt(all, 0.95), ShareAt(all, 1.0),
               ShareAt(cpu, 0.5));
  std::vector<double> block;
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    block.push_back(ticks[i].second);
    if (i + 1 == ticks.size() || ticks[i + 1].first / 1000 != ticks[i].first / 1000) {
      std::fprintf(stderr, "trevik-sim:   ticks %ld-%ld: median %.3f\n",
                   ticks[i].first / 1000 * 1000, ticks[i].first, ShareAt(block, 0.5));
      block.clear();
    }
  }
}

// The system's millisecond count is the script's: the clock of the tick last played.
std::uint32_t ScriptedClock() { return ScriptPlayer.clockMs; }

json gMessages = json::array();
void CaptureMessage(const char* caption, const char* text) {
  gMessages.push_back({{"caption", caption}, {"text", text}});
}

const std::vector<std::string>* gShotsThisTick = nullptr;
int gShotsWritten = 0;
void ShootBeforeSwap() {
  if (!gShotsThisTick) return;
  for (const std::string& file : *gShotsThisTick)
    if (WriteScreenshotPng(file.c_str())) ++gShotsWritten;
  gShotsThisTick = nullptr;
}

// The window handler of the headless run: the game's own, except that a headless run never
// takes the single-instance lock (many runs go side by side in tests).
long SimWindowProc(int kind, std::uint32_t wParam, std::uint32_t lParam) {
  if (kind == SYS_MSG_CREATE) {
    StartGraphics();
    return 0;
  }
  return MainWindowProc(kind, wParam, lParam);
}

int Usage(const char* why) {
  std::fprintf(stderr,
               "trevik-sim: %s\nusage: trevik-sim [--run-dir DIR] [--bus S|V] [--route NAME] "
               "[--menu] [--ticks N] [--script FILE]\n                  [--clock-start MS] "
               "[--dump FILE|-] [--trace FILE|-] [--shot TICK:FILE.png]...\n"
               "                  [--no-draw] [--timing] [--watch FILE] [--results]\n"
               "                  [--path FILE] [--ghost FILE] [--record-runs]\n",
               why);
  return 2;
}

bool ParseLong(const char* s, long* out) {
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (!*s || *end || v < 0) return false;
  *out = v;
  return true;
}

// The dump: false with `error` when it could not be written whole.
bool WriteDump(const std::string& target, const json& j, std::string* error) {
  if (target != "-") return SysWriteRegularFile(target, j.dump(1) + '\n', error);
  std::cout << j.dump(1) << std::endl;
  if (!std::cout) *error = "standard output: cannot write";
  return bool(std::cout);
}

// The trace, a line a tick, written in blocks; the first failure is kept for the end.
struct TraceOutput {
  bool on = false;
  bool toStdout = false;
  int fd = -1;
  std::string path;
  std::string block;
  std::string error;
};

void TraceWrite(TraceOutput& t, bool finish) {
  if (t.toStdout) {
    std::cout << t.block;
    t.block.clear();
    if (finish) std::cout.flush();
    if (!std::cout && t.error.empty()) t.error = "standard output: cannot write";
    return;
  }
  if (t.block.size() < (1u << 16) && !finish) return;
  if (t.error.empty() && !SysWriteAll(t.fd, t.block.data(), t.block.size(), nullptr))
    t.error = t.path + ": " + std::strerror(errno);
  t.block.clear();
  if (finish && t.fd >= 0) {
    if (close(t.fd) != 0 && t.error.empty()) t.error = t.path + ": " + std::strerror(errno);
    t.fd = -1;
  }
}

json SoundCalls() {
  json calls = json::array();
  SoundCallEntry entries[kSoundCallLogCapacity];
  int n = SoundDrainCallLog(entries, kSoundCallLogCapacity);
  for (int i = 0; i < n; ++i) {
    const SoundCallEntry& e = entries[i];
    switch (e.kind) {
      case SoundCallPlaySound:
        calls.push_back({{"op", "PlaySound"}, {"channel", e.a}, {"sample", e.b}});
        break;
      case SoundCallSetFrequency:
        calls.push_back({{"op", "SetFrequency"}, {"channel", e.a}, {"hz", e.b}});
        break;
      case SoundCallStopSound: calls.push_back({{"op", "StopSound"}, {"channel", e.a}}); break;
      case SoundCallStreamPlay:
        calls.push_back({{"op", "StreamPlay"}, {"channel", e.a}, {"stream", e.b}});
        break;
      case SoundCallStreamStop: calls.push_back({{"op", "StreamStop"}, {"stream", e.b}}); break;
      case SoundCallStreamSetTime:
        calls.push_back({{"op", "StreamSetTime"}, {"stream", e.b}, {"ms", e.a}});
        break;
      default: break;
    }
  }
  return calls;
}

// A tick of a watched replay: the viewer runs it; the mixer and the trace follow it as they
// follow a plain one.
TraceOutput* gTrace = nullptr;
std::ostream* gPath = nullptr;
bool gMenuStart = false;
void WatchedTick(FrameDrawing drawing) {
  RunFrame(drawing);
  SoundAdvance(20);
  if (gPath) *gPath << GhostPathLine(FramesRun - 1) << '\n';
  if (gTrace) {
    json t = RecordsJson(false, gMenuStart);
    t["tick"] = FramesRun - 1;
    t["sound"] = SoundCalls();
    gTrace->block += t.dump();
    gTrace->block += '\n';
    TraceWrite(*gTrace, false);
  }
}
}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        Usage((std::string(name) + " needs a value").c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--run-dir")
      o.runDir = value("--run-dir");
    else if (a == "--bus") {
      o.bus = value("--bus");
      o.busGiven = true;
      if (o.bus != "S" && o.bus != "V") return Usage("--bus takes S or V");
    } else if (a == "--route")
      o.route = value("--route");
    else if (a == "--menu")
      o.menu = true;
    else if (a == "--no-draw")
      o.noDraw = true;
    else if (a == "--timing")
      o.timing = true;
    else if (a == "--record-runs")
      o.recordRuns = true;
    else if (a == "--path")
      o.path = value("--path");
    else if (a == "--ghost")
      o.ghost = value("--ghost");
    else if (a == "--results")
      o.results = true;
    else if (a == "--watch")
      o.watch = value("--watch");
    else if (a == "--ticks") {
      if (!ParseLong(value("--ticks"), &o.ticks) || o.ticks > kScriptMaxTick)
        return Usage(("--ticks takes a count up to " + std::to_string(kScriptMaxTick)).c_str());
      o.ticksGiven = true;
    } else if (a == "--script")
      o.script = value("--script");
    else if (a == "--clock-start") {
      long v;
      if (!ParseLong(value("--clock-start"), &v) || v > 0xFFFFFFFFl)
        return Usage("--clock-start takes milliseconds");
      o.clockStart = std::uint32_t(v);
    } else if (a == "--dump")
      o.dump = value("--dump");
    else if (a == "--trace")
      o.trace = value("--trace");
    else if (a == "--shot") {
      std::string s = value("--shot");
      size_t colon = s.find(':');
      long tick;
      if (colon == std::string::npos || colon + 1 >= s.size() ||
          !ParseLong(s.substr(0, colon).c_str(), &tick))
        return Usage("--shot takes TICK:FILE.png");
      std::string file = s.substr(colon + 1);
      // Relative shot files are taken from where trevik-sim was started, not the run folder.
      if (file[0] != '/') file = SysCurrentDirectory() + "/" + file;
      o.shots[tick].push_back(file);
    } else
      return Usage(("unknown argument " + a).c_str());
  }
  if (!o.dump.empty() && o.dump != "-" && o.dump[0] != '/')
    o.dump = SysCurrentDirectory() + "/" + o.dump;
  if (!o.path.empty() && o.path[0] != '/') o.path = SysCurrentDirectory() + "/" + o.path;
  if (!o.ghost.empty() && o.ghost[0] != '/') o.ghost = SysCurrentDirectory() + "/" + o.ghost;
  if (!o.trace.empty() && o.trace != "-" && o.trace[0] != '/')
    o.trace = SysCurrentDirectory() + "/" + o.trace;

  std::string error;
  for (const std::string* out : {&o.dump, &o.trace, &o.path}) {
    if (!out->empty() && *out != "-" && !SysWritablePath(*out, &error)) {
      std::fprintf(stderr, "trevik-sim: %s\n", error.c_str());
      return 2;
    }
  }
  ScriptFileRecord script;
  RecordingHeader header;
  if (!o.script.empty()) {
    if (!ReadScriptFile(o.script, &script, &error)) {
      std::fprintf(stderr, "trevik-sim: %s\n", error.c_str());
      return 2;
    }
    for (const std::string& w : script.warnings)
      std::fprintf(stderr, "trevik-sim: %s\n", w.c_str());
    // A recording of a run names its bus (unless --bus says otherwise) and its settings, in
    // its first lines.
    header = ReadRecordingHeaderOf(o.script);
    if (header.found && !o.busGiven && !o.menu) o.bus = std::string(1, header.bus);
  }
  std::vector<SimEvent> watchKeys;
  if (!o.watch.empty()) {
    ScriptFileRecord watch;
    if (!ReadScriptFile(o.watch, &watch, &error)) {
      std::fprintf(stderr, "trevik-sim: %s\n", error.c_str());
      return 2;
    }
    watchKeys = std::move(watch.events);
  }
  // A script's end line, or else its last line, gives the ticks to run when --ticks does not.
  if (!o.ticksGiven) o.ticks = script.runTicks;
  std::vector<SimEvent> events = std::move(script.events);
  if (!o.runDir.empty() && chdir(o.runDir.c_str()) != 0) {
    std::fprintf(stderr, "trevik-sim: cannot enter run folder %s\n", o.runDir.c_str());
    return 2;
  }

  // The program's own start-up, headless and deterministic.
  StartScriptPlayer(std::move(events), o.clockStart);
  SysSetTickSource(ScriptedClock);
  SysSetMessageHook(CaptureMessage);
  SysSetDisplayModesHidden(true);
  SysOverrideJoystick(false, 0, 0);  // no real controller: the script brings the stick
  SoundSetOutput(SoundOutputLoopback);
  ReadCommandLine(o.menu ? "" : o.bus.c_str());
  KeepResults(o.results);
  StartFrameTicker();
  WorkingDirectory = SysCurrentDirectory();
  RouteOnCommandLine = o.route;
  ReadSettings();
  ApplyRecordingHeader(header);
  RecordRuns(o.recordRuns && ExtrasOn() && GameSettings.recordRuns == 1);
  SoundSetCallLog(true);
  if (!SysCreateWindow("Trevik", GameSettings.screenWidth, GameSettings.screenHeight,
                       SimWindowProc)) {
    std::fprintf(stderr, "trevik-sim: %s\n", SysLastError());
    return 1;
  }
  if (QuitRequested) {
    QuitRequested = 0;
    Shutdown();
  }
  if (!o.ghost.empty()) {
    std::string error;
    if (!LoadGhost(o.ghost, SysCurrentDirectory(), o.menu ? GameSettings.menuBus : o.bus[0],
                   &error)) {
      std::fprintf(stderr, "trevik-sim: ghost: %s\n", error.c_str());
      return 2;
    }
  }
  std::ofstream pathFile;
  if (!o.path.empty()) pathFile.open(o.path);
  gPath = pathFile.is_open() ? &pathFile : nullptr;
  SoundCallEntry discard[kSoundCallLogCapacity];
  while (SoundDrainCallLog(discard, kSoundCallLogCapacity) > 0) {}
  SysSetSwapHook(ShootBeforeSwap);
  // The script reaches the ticks as Trevik --replay feeds them; its end line ends nothing here.
  SetTickInputHook([](TickInputRecord& input) { PlayScriptTick(FramesRun, input); });

  TraceOutput trace;
  if (!o.trace.empty()) {
    trace.on = true;
    trace.toStdout = o.trace == "-";
    trace.path = o.trace;
    if (!trace.toStdout) {
      trace.fd = SysOpenRegularFile(o.trace, SysFileWrite, &error);
      if (trace.fd < 0) {
        std::fprintf(stderr, "trevik-sim: %s\n", error.c_str());
        return 2;
      }
    }
  }

  bool quit = false;
  long tick = 0;
  std::vector<std::pair<long, double>> timings;  // drawn game ticks: tick, milliseconds
  std::vector<double> cpuTimes;  // both grow as the ticks run, never reserved up front
  if (!o.watch.empty()) {
    gTrace = trace.on ? &trace : nullptr;
    gMenuStart = o.menu;
    StartReplayViewer(WatchedTick, nullptr);
    ReplayViewer.endTick = o.ticks;
    ReplayViewer.stepMode = o.noDraw ? SkipGameDrawing : StepAsDrawn;
    long lastKeyFrame = 0;
    for (const SimEvent& e : watchKeys) lastKeyFrame = std::max(lastKeyFrame, e.tick);
    // Paused or slow, the frames may outnumber the ticks: four a tick at most, after the keys.
    const long frameLimit = lastKeyFrame + 4 * o.ticks + 4;
    std::size_t next = 0;
    for (long frame = 0; FramesRun < o.ticks && frame < frameLimit && !quit; ++frame) {
      for (; next < watchKeys.size() && watchKeys[next].tick <= frame; ++next) {
        const SimEvent& e = watchKeys[next];
        if (e.kind == SimKeyDown || e.kind == SimKeyUp)
          SimWindowProc(e.kind == SimKeyDown ? SYS_MSG_KEYDOWN : SYS_MSG_KEYUP, e.key & 0xFF, 0);
      }
      auto shot = o.shots.find(frame);
      gShotsThisTick = shot != o.shots.end() ? &shot->second : nullptr;
      ReplayViewer.drawFrames = !o.noDraw || gShotsThisTick;
      ReplayViewerFrame();
      if (gShotsThisTick) {
        std::fprintf(stderr, "trevik-sim: nothing was drawn at frame %ld for --shot\n", frame);
        gShotsThisTick = nullptr;
      }
      SysMessage m;
      while (SysPollMessage(&m)) {
        if (m.kind == SYS_MSG_QUIT)
          quit = true;
        else
          SysDispatchMessage(m);
      }
    }
    tick = FramesRun;
    o.ticks = 0;  // the plain loop below has nothing left to run
  }
  for (; tick < o.ticks && !quit; ++tick) {
    auto shot = o.shots.find(tick);
    gShotsThisTick = shot != o.shots.end() ? &shot->second : nullptr;
    const bool drawn = GameFlow.inGame != 0 && !(o.noDraw && !gShotsThisTick);
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = o.timing ? ProcessCpuMs() : 0.0;
    RunFrame(o.noDraw && !gShotsThisTick ? SkipGameDrawing : DrawEveryTick);
    if (o.timing && drawn) {
      timings.emplace_back(
          tick, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
      cpuTimes.push_back(ProcessCpuMs() - cpuStart);
    }
    if (gShotsThisTick) {
      std::fprintf(stderr, "trevik-sim: nothing was drawn at tick %ld for --shot\n", tick);
      gShotsThisTick = nullptr;
    }
    SoundAdvance(20);
    if (gPath) *gPath << GhostPathLine(tick) << '\n';
    if (trace.on) {
      json t = RecordsJson(false, o.menu);
      t["tick"] = tick;
      // The ghost is no record of the game: only a run with one traces it.
      if (!o.ghost.empty())
        t["Ghost"] = {
            {"shown", GhostView.shown},          {"posX", double(GhostView.posX)},
            {"posZ", double(GhostView.posZ)},    {"heading", double(GhostView.heading)},
            {"doors", GhostView.doors},          {"deltaSeconds", double(GhostView.deltaSeconds)},
            {"deltaTicks", GhostView.deltaTicks}};
      t["sound"] = SoundCalls();
      trace.block += t.dump();
      trace.block += '\n';
      TraceWrite(trace, false);
    }
    SysMessage m;
    while (SysPollMessage(&m)) {
      if (m.kind == SYS_MSG_QUIT)
        quit = true;
      else
        SysDispatchMessage(m);
    }
  }
  int code = 0;
  EndRunRecording();
  if (trace.on) TraceWrite(trace, true);
  if (!o.dump.empty()) {
    json d = RecordsJson(true, o.menu);
    d["ticks"] = tick;
    d["messages"] = gMessages;
    if (!WriteDump(o.dump, d, &error)) {
      std::fprintf(stderr, "trevik-sim: %s\n", error.c_str());
      code = 1;
    }
  }
  if (!trace.error.empty()) {
    std::fprintf(stderr, "trevik-sim: %s\n", trace.error.c_str());
    code = 1;
  }
  if (o.timing) PrintTiming(timings, cpuTimes);
  SysDestroyWindow();
  // A script whose last line was cut played what was whole, but did not end well.
  if (script.info.cutLine > 0 && code == 0) code = 1;
  return code;
}
