// The program's start-up steps and its main loop.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "common/game_settings.h"
#include "common/game_state.h"
#include "game/shell/command_paths.h"
#include "game/shell/flow.h"
#include "game/shell/ghost.h"
#include "game/shell/import_command.h"
#include "game/shell/frame.h"
#include "game/shell/records_json.h"
#include "game/shell/recording.h"
#include "game/shell/replay_list.h"
#include "game/shell/replay_viewer.h"
#include "game/shell/results.h"
#include "game/shell/run_recordings.h"
#include "game/shell/settings.h"
#include "platform/sys.h"

namespace {
// Messages shown while the program ran, for the dump.
nlohmann::json gMessages = nlohmann::json::array();
void KeepMessage(const char* caption, const char* text) {
  gMessages.push_back({{"caption", caption}, {"text", text}});
}
}  // namespace

int TrevikMain(int argc, char** argv) {
  // Ctrl+C, SIGTERM and SIGHUP from the first moment on end the game the orderly way.
  SysInstallSignalHandlers();
  // An import of a map extract is all the program does then: no window, no lock.
  if (ImportRequested(argc, argv)) return RunImportCommand(argc, argv);
  // 1. The command line: the text after the program name, once our own options (which may
  // stand anywhere) are taken out.
  std::string args, record, replay, dump, route, ghost;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    std::string* option = a == "--record"   ? &record
                          : a == "--replay" ? &replay
                          : a == "--dump"   ? &dump
                          : a == "--route"  ? &route
                          : a == "--ghost"  ? &ghost
                                            : nullptr;
    if (option) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "Trevik: %s needs a %s\n", a.c_str(),
                     option == &route ? "route name" : "file");
        return 2;
      }
      *option = option == &route ? std::string(argv[++i]) : CommandLinePath(argv[++i]);
      continue;
    }
    if (!args.empty()) args += ' ';
    args += a;
  }
  ReadCommandLine(args.c_str());
  // A recording's header names its bus and the settings it was made with.
  RecordingHeader header;
  if (!replay.empty()) {
    header = ReadRecordingHeaderOf(replay);
    if (header.found) ReadCommandLine(std::string(1, header.bus).c_str());
  }
  const bool menuStart = GameFlow.directStart == 0;
  std::string error;
  if (!replay.empty() && !StartReplay(replay, &error)) {
    std::fprintf(stderr, "Trevik: %s\n", error.c_str());
    return 2;
  }
  if (!record.empty() && !StartRecording(record, &error)) {
    std::fprintf(stderr, "Trevik: %s\n", error.c_str());
    return 2;
  }
  // A replay's run is no new result of the player's.
  KeepResults(replay.empty());
  if (!record.empty() || !replay.empty())
    SetTickInputHook([](TickInputRecord& input) { RecordAndReplayTick(FramesRun, input); });
  if (!dump.empty() && !SysWritablePath(dump, &error)) {
    std::fprintf(stderr, "Trevik: %s\n", error.c_str());
    return 2;
  }
  if (!dump.empty()) SysSetMessageHook(KeepMessage);
  // 2. The tick schedule, read before creation so the first tick runs at once.
  StartFrameTicker();
  // 4. Working directory and settings (the bus texture list depends on BusChoice).
  WorkingDirectory = SysCurrentDirectory();
  RouteOnCommandLine = route;
  ReadSettings();
  ApplyRecordingHeader(header);
  // Every run recorded, and the ghost: extras, never in a replay.
  RecordRuns(ExtrasOn() && GameSettings.recordRuns == 1 && replay.empty());
  // The title menu's list of recordings plays them through the same hook.
  if (ExtrasOn() && record.empty() && replay.empty())
    SetTickInputHook([](TickInputRecord& input) { RecordAndReplayTick(FramesRun, input); });
  if (ExtrasOn() && replay.empty()) {
    const char bus = BusChoice == Urbino12 ? 'S' : 'V';
    if (ghost.empty() && GameSettings.ghost == 1)
      ghost = BestRecording(WorkingDirectory + "/" + kReplaysFolder, CurrentRouteName(), bus);
    if (!ghost.empty()) {
      std::fprintf(stderr, "Trevik: the ghost's run is computed from %s\n", ghost.c_str());
      if (!LoadGhost(ghost, WorkingDirectory, bus, &error))
        std::fprintf(stderr, "Trevik: no ghost: %s\n", error.c_str());
    }
  }
  // 5.-7. The window; its creation message runs the whole graphics start-up.
  SysSetScreenMode(GameSettings.screenMode);
  // F11 and Alt+Enter between full screen and window: ours, so not under Klasyczny=1.
  SysSetScreenModeKeys(ExtrasOn());
  SysSetJoystickDeadZone(GameSettings.deadZonePercent);
  if (GameSettings.joystick == 1 && !SysJoystickConnected())
    std::fputs("Trevik: no game controller found; the arrow keys steer until one is plugged in\n",
               stderr);
  if (!SysCreateWindow("Trevik", GameSettings.screenWidth, GameSettings.screenHeight,
                       MainWindowProc)) {
    // A failure is not reported as success: say why and end with a non-zero code.
    std::fprintf(stderr, "Trevik: %s\n", SysLastError());
    return 1;
  }
  // A load that failed inside the creation asked to end: the orderly exit, before any tick.
  if (QuitRequested) {
    QuitRequested = 0;
    Shutdown();
  }
  SysShowWindow();
  // A replay is watched through the viewer: its keys, speeds and camera around the ticks.
  // A replay chosen in the title menu's list is watched so too, and ends back in the menu.
  void (*frame)() = [] {
    if (!MenuReplayOn()) return RunFrame();
    ReplayViewerFrame();
    if (MenuReplayOver()) EndMenuReplay();
  };
  if (!replay.empty()) {
    StartReplayViewer(nullptr, ReplayPlaying);
    // The live sound layer answers what the script does not say: exact at normal speed only.
    if (ReplayAssumption())
      std::fprintf(stderr,
                   "Trevik: %s has no sound observations; the replay assumes the sound of this "
                   "game's own sound layer, exact at normal speed only\n",
                   replay.c_str());
    frame = ReplayViewerFrame;
  }
  // 8. The main loop: messages first, then at most one due frame per pass; until the next
  // tick is due it sleeps, woken by any message, and naps the last millisecond finely.
  SysMessage msg;
  for (;;) {
    if (SysPollMessage(&msg)) {
      if (msg.kind == SYS_MSG_QUIT) break;
      SysDispatchMessage(msg);
      continue;
    }
    if (FrameTickerPass(frame)) continue;
    const std::uint32_t idleMs = FrameTickerIdleMs();
    if (idleMs == 0) {
      SysSleepMicroseconds(200);
    } else if (SysWaitMessage(&msg, idleMs)) {
      if (msg.kind == SYS_MSG_QUIT) break;
      SysDispatchMessage(msg);
    }
  }
  EndRecording(FramesRun);
  EndRunRecording();
  int code = int(msg.wParam);
  if (!dump.empty()) {
    nlohmann::json d = RecordsJson(true, menuStart);
    d["ticks"] = FramesRun;
    d["messages"] = gMessages;
    if (!SysWriteRegularFile(dump, d.dump(1) + '\n', &error)) {
      std::fprintf(stderr, "Trevik: %s\n", error.c_str());
      if (code == 0) code = 1;
    }
  }
  // A replay whose last line was cut played what was whole, but did not end well.
  if (code == 0 && ReplayWasCut()) code = 1;
  SysDestroyWindow();
  return code;
}
