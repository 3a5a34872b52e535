// Cursor hiding and joystick 0.
#include "platform/sys_internal.h"

namespace {
SDL_Joystick* gJoystick = nullptr;
bool gJoystickTried = false;
bool gOverride = false;
bool gOverridePresent = false;
std::uint32_t gOverrideX = 0, gOverrideY = 0;
}  // namespace

void SysOverrideJoystick(bool present, std::uint32_t x, std::uint32_t y) {
  gOverride = true;
  gOverridePresent = present;
  gOverrideX = x;
  gOverrideY = y;
}

void SysClearJoystickOverride() { gOverride = false; }

void SysShowCursor(bool show) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool SysJoystickPosition(std::uint32_t* x, std::uint32_t* y) {
  if (gOverride) {
    if (!gOverridePresent) return false;
    *x = gOverrideX;
    *y = gOverrideY;
    return true;
  }
  if (!gJoystickTried) {
    gJoystickTried = true;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0 && SDL_NumJoysticks() > 0)
      gJoystick = SDL_JoystickOpen(0);
  }
  if (!gJoystick || !SDL_JoystickGetAttached(gJoystick)) return false;
  SDL_JoystickUpdate();
  *x = std::uint32_t(int(SDL_JoystickGetAxis(gJoystick, 0)) + 32768);
  *y = std::uint32_t(int(SDL_JoystickGetAxis(gJoystick, 1)) + 32768);
  return true;
}
