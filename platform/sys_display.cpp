// Display-mode enumeration, change and restore; the desktop mode comes back on every exit.
#include "platform/sys_internal.h"

#include <cstdlib>
#include <cstring>

namespace {
bool gChanged = false;
bool gGuardsInstalled = false;
bool gHidden = false;

int BitsOf(Uint32 format) {
  int bits = SDL_BITSPERPIXEL(format);
  if (bits == 24) return 32;  // 24-bit modes count as 32
  return bits;
}

// An exit() anywhere still gives the desktop its mode back; a crash or kill is left to the
// display watcher, since nothing in a signal handler may talk to the window system.
void InstallGuards() {
  if (gGuardsInstalled) return;
  gGuardsInstalled = true;
  std::atexit(SysRestoreDisplayMode);
}
}  // namespace

void SysSetDisplayModesHidden(bool hidden) { gHidden = hidden; }
bool SysDisplayModesHidden() { return gHidden; }

bool SysDesktopDisplayMode(SysDisplayMode* out) {
  if (gHidden || !SysEnsureVideo()) return false;
  SDL_DisplayMode m;
  if (SDL_GetDesktopDisplayMode(0, &m) != 0) return false;
  out->width = m.w;
  out->height = m.h;
  out->bitsPerPixel = BitsOf(m.format);
  out->refreshRate = m.refresh_rate;
  return true;
}

bool SysEnumDisplayMode(int index, SysDisplayMode* out) {
  // The scaled and windowed screen modes leave the desktop's mode alone: none is offered.
  if (gHidden || SysScreenMode() != 0 || !SysEnsureVideo()) return false;
  SDL_DisplayMode m;
  if (index < 0 || index >= SDL_GetNumDisplayModes(0)) return false;
  if (SDL_GetDisplayMode(0, index, &m) != 0) return false;
  out->width = m.w;
  out->height = m.h;
  out->bitsPerPixel = BitsOf(m.format);
  out->refreshRate = m.refresh_rate;
  return true;
}

bool SysTestDisplayMode(const SysDisplayMode& mode) {
  if (gHidden || SysScreenMode() != 0 || !SysEnsureVideo()) return false;
  int n = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) == 0 && m.w == mode.width && m.h == mode.height &&
        BitsOf(m.format) == mode.bitsPerPixel)
      return true;
  }
  return false;
}

bool SysChangeDisplayMode(const SysDisplayMode& mode) {
  SDL_Window* w = SysSdlWindow();
  if (!w || !SysTestDisplayMode(mode)) return false;
  SDL_DisplayMode want{};
  want.w = mode.width;
  want.h = mode.height;
  SDL_DisplayMode got;
  if (!SDL_GetClosestDisplayMode(0, &want, &got)) return false;
  InstallGuards();
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) SysWatchDisplayMode(true, desktop);
  if (SDL_SetWindowDisplayMode(w, &got) != 0 ||
      SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN) != 0) {
    SysWatchDisplayMode(false, desktop);
    return false;
  }
  gChanged = true;
  return true;
}

void SysRestoreDisplayMode() {
  if (!gChanged) return;
  gChanged = false;
  if (SDL_Window* w = SysSdlWindow()) SDL_SetWindowFullscreen(w, 0);
  SysWatchDisplayMode(false, SDL_DisplayMode{});
}
