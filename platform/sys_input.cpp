// Cursor hiding.
#include "platform/sys_internal.h"

// Before SDL's video subsystem has started, this does nothing, so early calls are dropped.
void SysShowCursor(bool show) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}
