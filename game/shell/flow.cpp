// Command line, tick schedule, window messages and the orderly exit.
#include "game/shell/flow.h"
#include "common/texts.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/game_state.h"
#include "game/assets/font.h"
#include "game/shell/graphics.h"
#include "game/sound/sound_bank.h"
#include "platform/sys.h"

// Keeps the game's shared start-up and input state. ReadCommandLine picks the bus and whether play
// starts at once. StartFrameTicker must run before FrameTickerPass and FrameTickerIdleMs, which
// share FrameTicker to run one tick fifty times a second on the performance counter.
// MainWindowProc takes the instance lock and starts graphics on creation, resizes the projection,
// records keys, and leads closing into Shutdown.
std::uint8_t KeyState[256];
KeyEdgesRecord KeyEdges;
std::string WorkingDirectory;
FrameTickerRecord FrameTicker;

void ReadCommandLine(const char* argumentText) {
  const char* p = argumentText ? argumentText : "";
  while (*p == ' ' || *p == '\t') ++p;
  // Only a leading S or V (after blanks) starts play at once: "S x" gives Urbino12; empty or null
  // text gives Volvo7000 and the menu.
  if (*p == 'S' || *p == 'V') {
    BusChoice = (*p == 'S') ? Urbino12 : Volvo7000;
    GameFlow.inGame = 1;
    GameFlow.directStart = 1;
  } else {
    BusChoice = Volvo7000;
    GameFlow.inGame = 0;
    GameFlow.directStart = 0;
  }
}

void StartFrameTicker() {
  std::uint64_t frequency = SysPerformanceFrequency();
  if (frequency == 0) return;
  // The period is one fiftieth of a second in counter units; nextTick is now, so the first tick is
  // due once the counter moves on.
  FrameTicker.period = std::uint32_t(frequency / 50);
  FrameTicker.nextTick = std::int64_t(SysPerformanceCounter());
}

bool FrameTickerPass(void (*tick)()) {
  std::int64_t now = std::int64_t(SysPerformanceCounter());
  if (!(now > FrameTicker.nextTick)) return false;
  tick();
  FrameTicker.nextTick += FrameTicker.period;
  // Fallen behind by more than a period: drop the missed ticks, no catch-up burst.
  if (FrameTicker.nextTick < now) FrameTicker.nextTick = now + FrameTicker.period;
  return true;
}

std::uint32_t FrameTickerIdleMs() {
  const std::int64_t perMs = std::int64_t(SysPerformanceFrequency() / 1000);
  const std::int64_t left = FrameTicker.nextTick - std::int64_t(SysPerformanceCounter());
  // With 1000 counts per millisecond and 5500 left, this gives 4 ms and leaves the rest to the
  // caller's fine nap; under 2 ms left it gives 0.
  if (perMs <= 0 || left <= 2 * perMs) return 0;
  return std::uint32_t((left - perMs) / perMs);
}

void ResizeViewport(int width, int height) {
  // A zero height would divide by zero in the aspect ratio.
  if (height == 0) height = 1;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, double(width) / double(height), 0.1, 440.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void Shutdown() {
  SysRestoreDisplayMode();
  DeleteFont();
  ReleaseSound();
  SysDeleteGLContext();
  SysPostQuitMessage(0);
}

long MainWindowProc(int kind, std::uint32_t wParam, std::uint32_t lParam) {
  switch (kind) {
    case SYS_MSG_CREATE:
      switch (SysAcquireInstanceLock("Trevik.exe")) {
        case SysLockHeld:
          SysShowMessage(Tr("Program ten jest już uruchomiony!"), Tr("Błąd"));
          Shutdown();
          return 0;
        case SysLockFailed: {
          // Only a running copy stops the game; a lock that cannot be checked is reported.
          char text[512];
          std::snprintf(text, sizeof text,
                        Tr("Nie można sprawdzić, czy gra już działa: %s. Gra uruchomi się mimo "
                           "to."),
                        SysInstanceLockError());
          SysShowMessage(text, Tr("Błąd"));
          break;
        }
        case SysLockTaken: break;
      }
      StartGraphics();
      return 0;
    case SYS_MSG_SIZE:
      // The new client size comes packed: width in the low 16 bits, height in the high.
      if (SysHasGLContext()) ResizeViewport(int(lParam & 0xFFFF), int((lParam >> 16) & 0xFFFF));
      return 0;
    case SYS_MSG_CLOSE:
      // Closing from the desktop runs the orderly exit too, so the desktop mode comes back.
      Shutdown();
      return 0;
    case SYS_MSG_KEYDOWN:
      // A press is marked only on the change from up to down, so repeated keydowns while held mark
      // nothing new.
      if (!KeyState[wParam & 0xFF]) KeyEdges.pressed[wParam & 0xFF] = 1;
      KeyState[wParam & 0xFF] = 1;
      return 0;
    case SYS_MSG_KEYUP:
      if (KeyState[wParam & 0xFF]) KeyEdges.released[wParam & 0xFF] = 1;
      KeyState[wParam & 0xFF] = 0;
      return 0;
    default: return 0;
  }
}
