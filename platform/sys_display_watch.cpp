// The display watcher: a small process forked before SDL starts, so it shares no window-system
// connection with the game. It learns the desktop mode before every change; when the game ends
// without having restored it (a crash, a kill), the end of its pipe wakes the watcher, which
// puts the desktop mode back through a connection of its own. Nothing runs in a signal handler.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

#include "platform/sys_internal.h"

namespace {
int gWatchPipe = -1;  // the game's end; the watcher sees end-of-file when the game is gone

struct WatchNote {
  std::int32_t changed;  // 1: desktop mode below must come back; 0: nothing to do
  std::int32_t width, height, refreshRate;
  std::uint32_t format;
};

bool ReadNote(int fd, WatchNote* note) {
  char* p = reinterpret_cast<char*>(note);
  size_t done = 0;
  while (done < sizeof *note) {
    ssize_t n = read(fd, p + done, sizeof *note - done);
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// Sets the display back to `note`'s mode with a full-screen window of that mode, and leaves
// without letting SDL undo it.
void RestoreDesktop(const WatchNote& note) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) _exit(1);
  SDL_DisplayMode mode{};
  mode.w = note.width;
  mode.h = note.height;
  mode.refresh_rate = note.refreshRate;
  mode.format = note.format;
  SDL_DisplayMode now{};
  if (SDL_GetCurrentDisplayMode(0, &now) == 0 && now.w == mode.w && now.h == mode.h) _exit(0);
  SDL_Window* w = SDL_CreateWindow("", 0, 0, mode.w, mode.h, SDL_WINDOW_BORDERLESS);
  if (w) {
    SDL_SetWindowDisplayMode(w, &mode);
    SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN);
  }
  _exit(0);
}

[[noreturn]] void WatchLoop(int fd) {
  // Should a group signal reach it anyway, the watcher must outlive the game.
  signal(SIGINT, SIG_IGN);
  signal(SIGHUP, SIG_IGN);
  WatchNote last{};
  WatchNote note{};
  while (ReadNote(fd, &note)) last = note;
  if (last.changed == 1) RestoreDesktop(last);
  _exit(0);
}
}  // namespace

void SysStartDisplayWatcher() {
  if (gWatchPipe >= 0 || SDL_WasInit(SDL_INIT_VIDEO)) return;
  int fds[2];
  // A socket rather than a pipe: a send to a watcher that died must not raise SIGPIPE.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return;
  }
  if (pid == 0) {
    // A session of its own: a terminal's Ctrl+\ or Ctrl+C, and a kill of the game's whole
    // process group (kill -9 %1), reach the game but not the watcher, which still ends when
    // the game is gone (its socket's end of file).
    setsid();
    // Keep only the standard streams and the read end.
    if (dup2(fds[0], 3) < 0) _exit(1);
    close_range(4, ~0u, 0);
    WatchLoop(3);
  }
  close(fds[0]);
  gWatchPipe = fds[1];
}

void SysWatchDisplayMode(bool changed, const SDL_DisplayMode& desktop) {
  if (gWatchPipe < 0) return;
  WatchNote note{};
  note.changed = changed ? 1 : 0;
  note.width = desktop.w;
  note.height = desktop.h;
  note.refreshRate = desktop.refresh_rate;
  note.format = desktop.format;
  // One small send is never split; a watcher that died is no reason to stop.
  ssize_t n = send(gWatchPipe, &note, sizeof note, MSG_NOSIGNAL);
  (void)n;
}
