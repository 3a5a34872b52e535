// Quit signals: SIGINT, SIGTERM and SIGHUP only raise a flag that the message pump turns
// into a close message, so the orderly exit runs on the game's own thread.
#include <signal.h>
#include <unistd.h>

#include "platform/sys_internal.h"

namespace {
volatile sig_atomic_t gQuitSignal = 0;
volatile sig_atomic_t gQuitDelivered = 0;
volatile sig_atomic_t gMessageBoxChild = 0;
bool gInstalled = false;

void OnQuitSignal(int sig) {
  if (gQuitSignal != 0) {
    // Asked twice: the orderly exit is stuck, so end the default way (the display watcher
    // still gives the desktop its mode back).
    signal(sig, SIG_DFL);
    raise(sig);
    return;
  }
  gQuitSignal = sig;
  // A message box in its own process would hold the loop; it goes at once.
  const pid_t box = pid_t(gMessageBoxChild);
  if (box > 0) kill(box, SIGKILL);
}
}  // namespace

void SysInstallSignalHandlers() {
  if (gInstalled) return;
  gInstalled = true;
  struct sigaction sa {};
  sa.sa_handler = OnQuitSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
  // A file grown past the size limit (ulimit -f) fails its write, which the writer reports
  // as it would a full disk, instead of ending the game.
  signal(SIGXFSZ, SIG_IGN);
}

bool SysQuitRequested() { return gQuitSignal != 0; }

bool SysTakeQuitSignal() {
  if (gQuitSignal == 0 || gQuitDelivered != 0) return false;
  gQuitDelivered = 1;
  return true;
}

void SysSetMessageBoxChild(int pid) {
  gMessageBoxChild = pid;
  if (pid > 0 && gQuitSignal != 0) kill(pid_t(pid), SIGKILL);
}
