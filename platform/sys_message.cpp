// Modal message boxes: stderr always, an SDL box only with a real display.
#include "platform/sys_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
void (*gHook)(const char*, const char*) = nullptr;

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
}  // namespace

void SysSetMessageHook(void (*hook)(const char*, const char*)) { gHook = hook; }

void SysShowMessage(const char* text, const char* caption) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  std::fflush(stderr);
  if (gHook) gHook(caption, text);
  if (CanShowBox()) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}
