// Screen mode 1: the game draws at its own size into an off-screen framebuffer, which is
// scaled into the full-screen window with its aspect kept, so the desktop's mode never changes.
#include "platform/sys_internal.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace {
// Framebuffer entry points resolved at run time through SDL. All stay null until LoadCalls
// succeeds, and only a partial set may be filled if it fails midway.
struct FramebufferCalls {
  PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
  PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
  PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
};

FramebufferCalls gl;
// A non-zero value means screen mode 1 is running; SysScaledActive reports exactly this.
GLuint gFramebuffer = 0;
GLuint gColour = 0;
GLuint gDepth = 0;
// The off-screen picture's size: the blit source rectangle and the aspect kept when scaling. Set
// only by a successful start.
int gWidth = 0;
int gHeight = 0;

template <typename T>
bool Load(T* call, const char* name, const char* suffix) {
  // 64 bytes hold the longest name used below plus "EXT".
  char full[64];
  SDL_snprintf(full, sizeof full, "%s%s", name, suffix);
  *call = reinterpret_cast<T>(SDL_GL_GetProcAddress(full));
  return *call != nullptr;
}

// Core (GL 3 / ARB) entry points where offered, else the EXT pair of extensions.
bool LoadCalls() {
  const char* suffix = nullptr;
  if (SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object"))
    suffix = "";
  else if (SDL_GL_ExtensionSupported("GL_EXT_framebuffer_object") &&
           SDL_GL_ExtensionSupported("GL_EXT_framebuffer_blit"))
    suffix = "EXT";
  else
    return false;
  // Stops at the first entry point that cannot be found; the pointers loaded before it keep their
  // values.
  return Load(&gl.genFramebuffers, "glGenFramebuffers", suffix) &&
         Load(&gl.deleteFramebuffers, "glDeleteFramebuffers", suffix) &&
         Load(&gl.bindFramebuffer, "glBindFramebuffer", suffix) &&
         Load(&gl.genRenderbuffers, "glGenRenderbuffers", suffix) &&
         Load(&gl.deleteRenderbuffers, "glDeleteRenderbuffers", suffix) &&
         Load(&gl.bindRenderbuffer, "glBindRenderbuffer", suffix) &&
         Load(&gl.renderbufferStorage, "glRenderbufferStorage", suffix) &&
         Load(&gl.framebufferRenderbuffer, "glFramebufferRenderbuffer", suffix) &&
         Load(&gl.checkFramebufferStatus, "glCheckFramebufferStatus", suffix) &&
         Load(&gl.blitFramebuffer, "glBlitFramebuffer", suffix);
}
}  // namespace

bool SysScaledActive() { return gFramebuffer != 0; }

bool SysScaledStart(int width, int height) {
  // A second start returns true and keeps the first size, even when a different size is asked for.
  if (gFramebuffer) return true;
  if (width <= 0 || height <= 0 || !LoadCalls()) return false;
  gl.genRenderbuffers(1, &gColour);
  gl.bindRenderbuffer(GL_RENDERBUFFER, gColour);
  gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGB8, width, height);
  // The same 16-bit depth the window's own buffer is asked for.
  gl.genRenderbuffers(1, &gDepth);
  gl.bindRenderbuffer(GL_RENDERBUFFER, gDepth);
  gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
  // Unbinds the renderbuffer so that later renderbuffer calls by the game cannot change the depth
  // buffer.
  gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
  gl.genFramebuffers(1, &gFramebuffer);
  // Left bound on success, so the game's drawing goes off screen from here on.
  gl.bindFramebuffer(GL_FRAMEBUFFER, gFramebuffer);
  gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gColour);
  gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gDepth);
  if (gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Deletes whatever was made so far, leaving the default framebuffer bound and the mode
    // inactive.
    SysScaledStop();
    return false;
  }
  gWidth = width;
  gHeight = height;
  return true;
}

void SysScaledPresent(SDL_Window* window) {
  if (!gFramebuffer) return;
  int ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(window, &ww, &wh);
  // The largest rectangle of the game's aspect that fits, centred; the rest stays black.
  int dw = ww, dh = int(long(ww) * gHeight / gWidth);
  if (dh > wh) {
    dh = wh;
    dw = int(long(wh) * gWidth / gHeight);
  }
  const int dx = (ww - dw) / 2, dy = (wh - dh) / 2;

  // The game's own state (scissor, write mask, clear colour) must not reach the window.
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  GLboolean mask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // The clear below applies to the window itself, framebuffer 0, which blacks out the bars around
  // the picture.
  gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  gl.bindFramebuffer(GL_READ_FRAMEBUFFER, gFramebuffer);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // GL_LINEAR smooths the picture when the scale is not a whole number.
  gl.blitFramebuffer(0, 0, gWidth, gHeight, dx, dy, dx + dw, dy + dh, GL_COLOR_BUFFER_BIT,
                     GL_LINEAR);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  glColorMask(mask[0], mask[1], mask[2], mask[3]);
  // The draw binding is left on the window for the swap, so SysScaledRebind must run after the
  // swap before the game draws again.
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

void SysScaledRebind() {
  if (gFramebuffer) gl.bindFramebuffer(GL_FRAMEBUFFER, gFramebuffer);
}

void SysScaledStop() {
  // The check on bindFramebuffer lets Stop run even when LoadCalls never succeeded. Each handle is
  // checked separately, so a partial start is also undone.
  if (gl.bindFramebuffer) gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
  if (gFramebuffer) gl.deleteFramebuffers(1, &gFramebuffer);
  if (gColour) gl.deleteRenderbuffers(1, &gColour);
  if (gDepth) gl.deleteRenderbuffers(1, &gDepth);
  gFramebuffer = gColour = gDepth = 0;
}
