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
int gScreenMode = 0;     // the mode in force
int gRequestedMode = 0;  // the mode the next window is made in
int gGameWidth = 0;
int gGameHeight = 0;
bool gScreenModeKeys = false;
// The centred window is fitted again once the window manager has told its frame's size.
bool gFitPending = false;
int gFrameUsed = 0;  // the frame (all four borders summed) the last fit allowed for

int DisplayOfWindow() {
  int index = gWindow ? SDL_GetWindowDisplayIndex(gWindow) : 0;
  return index < 0 ? 0 : index;
}

// The centred window's client rectangle: the game's size, or smaller with its aspect kept
// so that it and its frame fit the desktop's work area (without panels).
SDL_Rect CentredWindowRect() {
  const int display = DisplayOfWindow();
  SDL_Rect area{0, 0, gGameWidth, gGameHeight};
  if (SDL_GetDisplayUsableBounds(display, &area) != 0) SDL_GetDisplayBounds(display, &area);
  int top = 0, left = 0, bottom = 0, right = 0;
  if (gWindow && SDL_GetWindowBordersSize(gWindow, &top, &left, &bottom, &right) != 0)
    top = left = bottom = right = 0;
  gFrameUsed = top + left + bottom + right;
  const int aw = area.w - left - right, ah = area.h - top - bottom;
  int w = gGameWidth, h = gGameHeight;
  if (aw > 0 && ah > 0 && (w > aw || h > ah)) {
    if (long(aw) * gGameHeight <= long(ah) * gGameWidth) {
      w = aw;
      h = int(long(aw) * gGameHeight / gGameWidth);
    } else {
      h = ah;
      w = int(long(ah) * gGameWidth / gGameHeight);
    }
  }
  return SDL_Rect{area.x + left + (aw - w) / 2, area.y + top + (ah - h) / 2, w, h};
}

void PlaceCentredWindow() {
  const SDL_Rect r = CentredWindowRect();
  SDL_SetWindowSize(gWindow, r.w, r.h);
  SDL_SetWindowPosition(gWindow, r.x, r.y);
}

// A frame that became known after the window was placed (the window manager adds it when
// the window is mapped): fit once more so that the title bar is not pushed off the screen.
void RefitWhenFrameKnown() {
  if (!gFitPending || !gWindow || gScreenMode != 2) return;
  if (SDL_GetWindowFlags(gWindow) & SDL_WINDOW_HIDDEN) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(gWindow, &top, &left, &bottom, &right) != 0) return;
  if (top + left + bottom + right == gFrameUsed) return;
  gFitPending = false;
  PlaceCentredWindow();
}

bool IsScreenModeKey(const SDL_KeyboardEvent& key) {
  if (key.keysym.sym == SDLK_F11) return true;
  return (key.keysym.mod & KMOD_ALT) &&
         (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER);
}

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

void SysSetScreenMode(int mode) {
  gRequestedMode = gScreenMode = (mode == 1 || mode == 2) ? mode : 0;
}
int SysScreenMode() { return gScreenMode; }
void SysSetScreenModeKeys(bool on) { gScreenModeKeys = on; }

bool SysSwitchScreenMode(int mode) {
  if (mode != 1 && mode != 2) return false;
  if (!gWindow || !gContext || SysDisplayModesHidden()) return false;
  if (mode == gScreenMode) return true;
  // Both modes draw off screen at the game's size and scale the picture into the window.
  if (!SysScaledStart(gGameWidth, gGameHeight)) return false;
  SysRestoreDisplayMode();
  gScreenMode = mode;
  if (mode == 1) {
    gFitPending = false;
    SDL_SetWindowBordered(gWindow, SDL_FALSE);
    // At the desktop's size too, for a desktop without a window manager to act on the request.
    SDL_Rect desktop;
    if (SDL_GetDisplayBounds(DisplayOfWindow(), &desktop) == 0) {
      SDL_SetWindowPosition(gWindow, desktop.x, desktop.y);
      SDL_SetWindowSize(gWindow, desktop.w, desktop.h);
    }
    SDL_SetWindowResizable(gWindow, SDL_FALSE);
    SDL_SetWindowFullscreen(gWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(gWindow, 0);
    SDL_SetWindowBordered(gWindow, SDL_TRUE);
    SDL_SetWindowResizable(gWindow, SDL_TRUE);
    PlaceCentredWindow();
    gFitPending = true;
  }
  return true;
}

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
  gScreenMode = gRequestedMode;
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
    flags |= SDL_WINDOW_RESIZABLE;
  } else {
    flags |= SDL_WINDOW_BORDERLESS;
  }
  gGameWidth = width;
  gGameHeight = height;
  if (gScreenMode == 2) {
    const SDL_Rect r = CentredWindowRect();
    x = r.x;
    y = r.y;
    w = r.w;
    h = r.h;
    gFitPending = true;
  }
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
  if (gScreenMode != 0 && !SysScaledStart(width, height)) {
    // Without off-screen buffers the picture cannot be scaled: a centred window of the
    // game's own size instead.
    if (gScreenMode == 1)
      std::fprintf(stderr, "Trevik: no off-screen buffer in this OpenGL, Ekran=2 used\n");
    gScreenMode = 2;
    gFitPending = false;
    SDL_SetWindowFullscreen(gWindow, 0);
    SDL_SetWindowBordered(gWindow, SDL_TRUE);
    SDL_SetWindowResizable(gWindow, SDL_FALSE);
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
  if (!gWindow) return;
  SDL_ShowWindow(gWindow);
  RefitWhenFrameKnown();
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
  // A switch made with the keys lasts as long as its window.
  gScreenMode = gRequestedMode;
  gFitPending = false;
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
        // A scaled picture: the game keeps drawing at its own size whatever the window's.
        const bool scaled = SysScaledActive();
        out->kind = SYS_MSG_SIZE;
        out->wParam = 0;
        out->lParam = (std::uint32_t((scaled ? gGameHeight : e.window.data2) & 0xFFFF) << 16) |
                      std::uint32_t((scaled ? gGameWidth : e.window.data1) & 0xFFFF);
        return true;
      }
      return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (gScreenModeKeys && IsScreenModeKey(e.key)) {
        // Full screen (a changed display mode too) goes to the window, the window to full
        // screen; held down, the key switches once.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) SysSwitchScreenMode(gScreenMode == 2 ? 1 : 2);
        return false;
      }
      // Alt+key, Alt itself and F10 are system keys: they never become key messages.
      if (e.key.keysym.mod & KMOD_ALT) return false;
      int vk = SysVirtualKeyOfEvent(e.key.keysym);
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
  RefitWhenFrameKnown();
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
