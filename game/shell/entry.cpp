// The program's start-up steps and its main loop.
#include <cstdio>
#include <string>

#include "game/shell/flow.h"
#include "game/shell/frame.h"
#include "game/shell/settings.h"
#include "platform/sys.h"

int TrevikMain(int argc, char** argv) {
  // Ctrl+C, SIGTERM and SIGHUP from the first moment on end the game the orderly way.
  SysInstallSignalHandlers();
  // 1. The command line: the text after the program name.
  std::string args;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) args += ' ';
    args += argv[i];
  }
  ReadCommandLine(args.c_str());
  // 2. The tick schedule, read before creation so the first tick runs at once.
  StartFrameTicker();
  // 4. Working directory and settings (the bus texture list depends on BusChoice).
  WorkingDirectory = SysCurrentDirectory();
  ReadSettings();
  // 5.-7. The window; its creation message runs the whole graphics start-up.
  SysSetScreenMode(GameSettings.screenMode);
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
  // 8. The main loop: messages first, then at most one due frame per pass; until the next
  // tick is due it sleeps, woken by any message, and naps the last millisecond finely.
  SysMessage msg;
  for (;;) {
    if (SysPollMessage(&msg)) {
      if (msg.kind == SYS_MSG_QUIT) break;
      SysDispatchMessage(msg);
      continue;
    }
    if (FrameTickerPass([] { RunFrame(); })) continue;
    const std::uint32_t idleMs = FrameTickerIdleMs();
    if (idleMs == 0) {
      SysSleepMicroseconds(200);
    } else if (SysWaitMessage(&msg, idleMs)) {
      if (msg.kind == SYS_MSG_QUIT) break;
      SysDispatchMessage(msg);
    }
  }
  SysDestroyWindow();
  return int(msg.wParam);
}
