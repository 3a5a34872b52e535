// Window, GL context, buffer swap and the message pump, on SDL 2.
#include "platform/sys.h"
#include "platform/sys_internal.h"
#include "platform/vkeys.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

namespace {
SDL_Window* gWindow = nullptr;
SDL_GLContext gContext = nullptr;
SysWindowProc gProc = nullptr;
std::deque<SysMessage> gPosted;
std::string gLastError;
int gScreenMode = 0;
int gGameWidth = 0;
int gGameHeight = 0;

// The window icon lies beside the program as Trevik.bmp; pure black is see-through.
void SetIconFromProgramFolder(SDL_Window* window) {
  std::string path = SysProgramDirectory() + "/Trevik.bmp";
  SDL_Surface* icon = SDL_LoadBMP(path.c_str());
  if (!icon) return;
  SDL_SetColorKey(icon, SDL_TRUE, SDL_MapRGB(icon->format, 0, 0, 0));
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}
}  // namespace

SDL_Window* SysSdlWindow() { return gWindow; }

void SysSetScreenMode(int mode) { gScreenMode = (mode == 1 || mode == 2) ? mode : 0; }
int SysScreenMode() { return gScreenMode; }

bool SysEnsureVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  // Ctrl+C, SIGTERM and SIGHUP ask the window to close, so the orderly exit runs.
  SysInstallSignalHandlers();
  SysStartDisplayWatcher();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Desktops match the window to the installed menu entry (and its icon) by this name; SDL
  // reads it from the environment when video starts, and a user's own value wins.
  setenv("SDL_VIDEO_X11_WMCLASS", "org.trevik.Trevik", 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", "org.trevik.Trevik", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    gLastError = std::string("no display available: ") + SDL_GetError();
    return false;
  }
  return true;
}

const char* SysLastError() { return gLastError.c_str(); }

bool SysCreateWindow(const char* title, int width, int height, SysWindowProc proc) {
  if (!SysEnsureVideo()) return false;
  gProc = proc;
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  int x = 0, y = 0, w = width, h = height;
  SDL_Rect desktop;
  if (gScreenMode == 1) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    // Made at the desktop's size too, so it covers the screen even where no window
    // manager acts on the full-screen request.
    if (SDL_GetDisplayBounds(0, &desktop) == 0) {
      x = desktop.x;
      y = desktop.y;
      w = desktop.w;
      h = desktop.h;
    }
  } else if (gScreenMode == 2) {
    x = y = SDL_WINDOWPOS_CENTERED;
  } else {
    flags |= SDL_WINDOW_BORDERLESS;
  }
  gGameWidth = width;
  gGameHeight = height;
  gWindow = SDL_CreateWindow(title, x, y, w, h, flags);
  if (!gWindow) {
    gLastError = std::string("cannot create the window: ") + SDL_GetError();
    return false;
  }
  SetIconFromProgramFolder(gWindow);
  gContext = SDL_GL_CreateContext(gWindow);
  if (!gContext) {
    gLastError = std::string("cannot create the OpenGL context: ") + SDL_GetError();
    SDL_DestroyWindow(gWindow);
    gWindow = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(gWindow, gContext);
  SDL_GL_SetSwapInterval(0);  // the game paces itself on the performance counter
  if (gScreenMode == 1 && !SysScaledStart(width, height)) {
    // Without off-screen buffers the picture cannot be scaled: a centred window instead.
    std::fprintf(stderr, "Trevik: no off-screen buffer in this OpenGL, Ekran=2 used\n");
    gScreenMode = 2;
    SDL_SetWindowFullscreen(gWindow, 0);
    SDL_SetWindowBordered(gWindow, SDL_TRUE);
    SDL_SetWindowSize(gWindow, width, height);
    SDL_SetWindowPosition(gWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  if (gProc) gProc(SYS_MSG_CREATE, 0, 0);
  // The first size message, as the window system sends one after creation.
  if (gProc && gContext) {
    std::uint32_t lParam = (std::uint32_t(height & 0xFFFF) << 16) | std::uint32_t(width & 0xFFFF);
    gProc(SYS_MSG_SIZE, 0, lParam);
  }
  return true;
}

void SysShowWindow() {
  if (gWindow) SDL_ShowWindow(gWindow);
}

bool SysHasGLContext() { return gContext != nullptr; }

void SysDeleteGLContext() {
  if (!gContext) return;
  SysScaledStop();
  SDL_GL_MakeCurrent(gWindow, nullptr);
  SDL_GL_DeleteContext(gContext);
  gContext = nullptr;
}

void SysDestroyWindow() {
  SysDeleteGLContext();
  if (gWindow) {
    SDL_DestroyWindow(gWindow);
    gWindow = nullptr;
  }
}

namespace {
void (*gSwapHook)() = nullptr;
}

void SysSetSwapHook(void (*hook)()) { gSwapHook = hook; }

void SysSwapBuffers() {
  if (!gWindow || !gContext) return;
  if (gSwapHook) gSwapHook();
  if (SysScaledActive()) {
    SysScaledPresent(gWindow);
    SDL_GL_SwapWindow(gWindow);
    SysScaledRebind();
    return;
  }
  SDL_GL_SwapWindow(gWindow);
}

void SysPostQuitMessage(int code) {
  SysMessage m;
  m.kind = SYS_MSG_QUIT;
  m.wParam = std::uint32_t(code);
  gPosted.push_back(m);
}

bool SysTranslateEvent(const SDL_Event& e, SysMessage* out) {
  switch (e.type) {
    case SDL_QUIT: out->kind = SYS_MSG_CLOSE; return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        out->kind = SYS_MSG_CLOSE;
        return true;
      }
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // Scaled full screen: the game keeps drawing at its own size whatever the window's.
        const bool scaled = gScreenMode == 1;
        out->kind = SYS_MSG_SIZE;
        out->wParam = 0;
        out->lParam = (std::uint32_t((scaled ? gGameHeight : e.window.data2) & 0xFFFF) << 16) |
                      std::uint32_t((scaled ? gGameWidth : e.window.data1) & 0xFFFF);
        return true;
      }
      return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Alt+key, Alt itself and F10 are system keys: they never become key messages.
      if (e.key.keysym.mod & KMOD_ALT) return false;
      int vk = SysVirtualKeyFromSdl(e.key.keysym.sym);
      if (vk <= 0 || vk == VK_MENU || vk == VK_F10) return false;
      out->kind = (e.type == SDL_KEYDOWN) ? SYS_MSG_KEYDOWN : SYS_MSG_KEYUP;
      out->wParam = std::uint32_t(vk);
      out->lParam = (e.type == SDL_KEYDOWN && e.key.repeat) ? (1u << 30) : 0u;
      return true;
    }
    default: return false;
  }
}

bool SysPollMessage(SysMessage* out) {
  *out = SysMessage{};
  if (SysTakeQuitSignal()) {
    out->kind = SYS_MSG_CLOSE;
    return true;
  }
  if (!gPosted.empty()) {
    *out = gPosted.front();
    gPosted.pop_front();
    return true;
  }
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (SysTranslateEvent(e, out)) return true;
  }
  return false;
}

bool SysWaitMessage(SysMessage* out, std::uint32_t timeoutMs) {
  if (SysPollMessage(out)) return true;
  if (!SDL_WasInit(SDL_INIT_EVENTS)) {
    SDL_Delay(timeoutMs);
    return false;
  }
  // One event ends the wait; one the game does not handle just ends it early.
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, int(timeoutMs)) == 0) return false;
  return SysTranslateEvent(e, out);
}

long SysDispatchMessage(const SysMessage& msg) {
  if (gProc) return gProc(msg.kind, msg.wParam, msg.lParam);
  return 0;
}
