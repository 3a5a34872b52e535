// Modal message boxes: stderr always, an SDL box only with a real display.
// SDL shows the box from a forked child (zenity, or its own X11 box); while a box is up, that
// child is tied to the game:
// it dies with the game (parent-death signal), takes the default action on Ctrl+C, and a quit
// signal to the game ends it, so no box and no process outlive the game.
#include "platform/sys_internal.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
void (*gHook)(const char*, const char*) = nullptr;
volatile sig_atomic_t gShowingBox = 0;
pid_t gGamePid = 0;
int gChildPidPipe[2] = {-1, -1};  // the box child tells the game its pid here

bool CanShowBox() {
  const char* headless = std::getenv("TREVIK_HEADLESS");
  if (headless && *headless && std::strcmp(headless, "0") != 0) return false;
  if (gHook) return false;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
    return false;
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

// Runs in the box's child right after fork: only async-signal-safe calls.
void InBoxChild() {
  if (!gShowingBox) return;
  const pid_t me = getpid();
  ssize_t n = write(gChildPidPipe[1], &me, sizeof me);  // first: the game waits for it
  (void)n;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != gGamePid) _exit(1);  // the game is already gone
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) signal(sig, SIG_DFL);
}

// Runs in the game right after SDL forked the box's child.
void AfterBoxFork() {
  if (!gShowingBox) return;
  pid_t child = 0;
  if (read(gChildPidPipe[0], &child, sizeof child) == ssize_t(sizeof child))
    SysSetMessageBoxChild(child);
}

void ShowBox(const char* text, const char* caption) {
  static bool registered = false;
  if (!registered) {
    if (pipe2(gChildPidPipe, O_CLOEXEC) != 0 ||
        pthread_atfork(nullptr, AfterBoxFork, InBoxChild) != 0) {
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
      return;
    }
    registered = true;
  }
  if (SysQuitRequested()) return;  // the player already asked to leave
  gGamePid = getpid();
  gShowingBox = 1;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
  gShowingBox = 0;
  SysSetMessageBoxChild(0);
}
}  // namespace

void SysSetMessageHook(void (*hook)(const char*, const char*)) { gHook = hook; }

void SysShowMessage(const char* text, const char* caption) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  std::fflush(stderr);
  if (gHook) gHook(caption, text);
  if (CanShowBox()) ShowBox(text, caption);
}
