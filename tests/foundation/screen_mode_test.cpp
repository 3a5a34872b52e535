// Screen modes: the designed display-mode change, the scaled full screen, the centred window.
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>

#include "platform/sys_internal.h"
#include "tests/foundation/process_util.h"

namespace {
std::uint32_t gSizeMessage = 0;
long RecordSize(int kind, std::uint32_t, std::uint32_t lParam) {
  if (kind == SYS_MSG_SIZE) gSizeMessage = lParam;
  return 0;
}

bool HaveX() {
  return access("/usr/bin/Xvfb", X_OK) == 0 && access("/usr/bin/xwininfo", X_OK) == 0 &&
         access("/usr/bin/import", X_OK) == 0;
}

// A private X server for the length of a test.
struct PrivateX {
  pid_t pid = -1;
  std::string display;
  explicit PrivateX(const char* size) { pid = StartPrivateX(size, &display); }
  ~PrivateX() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
};

// The whole screen as RGB bytes, top row first.
std::string GrabScreen(const std::string& display, const std::string& dir) {
  std::string path = dir + "/screen.rgb";
  std::system(("DISPLAY=" + display + " import -window root -depth 8 rgb:" + path + " 2>/dev/null")
                  .c_str());
  return ReadAll(path);
}

bool AnyLit(const std::string& rgb, int width, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      std::size_t i = (std::size_t(y) * width + x) * 3;
      if (i + 2 < rgb.size() && (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0) return true;
    }
  return false;
}

// The game's top-level window as xwininfo lists it (its geometry after the class).
std::string TrevikWindow(const std::string& display) {
  return RunText("DISPLAY=" + display + " xwininfo -root -tree 2>/dev/null | grep '\"Trevik\"'");
}

// Asks again every 0.2 s until `done` says yes, for at most 15 s (the intro fades in slowly).
bool Eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 75; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return done();
}

// A real key press as a player makes it: down, held a tenth of a second, up.
void PressKey(const std::string& display, const char* key) {
  std::system(("DISPLAY=" + display + " xdotool keydown " + key + " sleep 0.1 keyup " + key +
               " 2>/dev/null")
                  .c_str());
}
}  // namespace

// The off-screen picture is scaled into the window with its aspect kept and black bars.
TEST(ScreenMode, ScaledPictureFillsTheWindowWithBars) {
  SysSetScreenMode(1);
  // 800 x 480 on the 1024 x 768 offscreen desktop: 1024 x 614 with bars above and below.
  ASSERT_TRUE(SysCreateWindow("screen test", 800, 480, RecordSize)) << SysLastError();
  ASSERT_EQ(SysScreenMode(), 1);
  ASSERT_TRUE(SysScaledActive());
  EXPECT_EQ(gSizeMessage & 0xFFFF, 800u);  // the game is told its own size, not the desktop's
  EXPECT_EQ(gSizeMessage >> 16, 480u);
  SysDisplayMode mode;
  EXPECT_FALSE(SysEnumDisplayMode(0, &mode));  // no display mode is ever offered or changed
  int ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(SysSdlWindow(), &ww, &wh);
  ASSERT_EQ(ww, 1024);
  ASSERT_EQ(wh, 768);

  // Left half red, right half green, drawn with the game's own state (a scissor left on).
  glViewport(0, 0, 800, 480);
  glEnable(GL_SCISSOR_TEST);
  glClearColor(1, 0, 0, 1);
  glScissor(0, 0, 400, 480);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(0, 1, 0, 1);
  glScissor(400, 0, 400, 480);
  glClear(GL_COLOR_BUFFER_BIT);
  SysScaledPresent(SysSdlWindow());
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));  // the game's state comes back
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_EQ(clear[1], 1.0f);

  // What the window will show: its own back buffer.
  auto bindFramebuffer =
      reinterpret_cast<void (*)(GLenum, GLuint)>(SDL_GL_GetProcAddress("glBindFramebuffer"));
  bindFramebuffer(0x8CA8 /* GL_READ_FRAMEBUFFER */, 0);
  std::vector<unsigned char> px(std::size_t(ww) * wh * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, ww, wh, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  auto at = [&](int x, int y) {  // y from the bottom, as GL counts
    std::size_t i = (std::size_t(y) * ww + x) * 3;
    return (int(px[i]) << 16) | (int(px[i + 1]) << 8) | int(px[i + 2]);
  };
  const int bar = (768 - 614) / 2;
  struct Probe {
    int x, y, colour;
  } probes[] = {
      {512, bar / 2, 0x000000}, {512, 768 - bar / 2, 0x000000},  // bars
      {2, bar + 2, 0xFF0000},   {509, 384, 0xFF0000},            // left half, to its edge
      {515, 384, 0x00FF00},     {1021, 768 - bar - 3, 0x00FF00},
  };
  for (const Probe& p : probes) EXPECT_EQ(at(p.x, p.y), p.colour) << p.x << "," << p.y;
  SysSwapBuffers();
  GLint bound = 0;
  glGetIntegerv(0x8CA6 /* GL_FRAMEBUFFER_BINDING */, &bound);
  EXPECT_NE(bound, 0);  // after the swap the game draws off screen again
  SysDestroyWindow();
  EXPECT_FALSE(SysScaledActive());
}

// The real game on an X desktop of 1024 x 768, 640 x 480 at 32 bits configured.
TEST(ScreenMode, WindowOnAnXDesktopForEachMode) {
  if (!HaveX()) GTEST_SKIP() << "Xvfb, xwininfo or import not installed";
  const std::string run = std::string(TREVIK_EXE).substr(0, std::string(TREVIK_EXE).rfind('/'));
  struct Case {
    int mode;
    const char* geometry;
    bool pictureBeyond640x480;
  } cases[] = {
      {0, "1024x768+0+0", true},      // no 640 x 480 mode here: the scaled full screen
      {1, "1024x768+0+0", true},      // covers the desktop, the picture scaled up to it
      {2, "640x480+192+144", false},  // a centred window
  };
  PrivateX x("1024x768x24");
  ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    std::string dir = MakeTempDir();
    symlink((run + "/Dane").c_str(), (dir + "/Dane").c_str());
    std::ofstream(dir + "/Opcje.ini")
        << "[Opcje]\nRozdzielczosc=3\n[Dodatki]\nEkran=" << c.mode << "\n";
    ChildGame g =
        StartGame(dir, {},
                  {"TREVIK_LOCK_DIR=" + dir, "SDL_VIDEODRIVER=x11", "DISPLAY=" + x.display,
                   "TREVIK_HEADLESS=1", "LIBGL_ALWAYS_SOFTWARE=1", "SDL_AUDIODRIVER=dummy"});
    std::string info;
    bool lit = false;
    // The intro fades in from black: look until the picture shows (or 15 s pass).
    for (int i = 0; i < 75 && !(info.find(c.geometry) != std::string::npos && lit); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      info =
          RunText("DISPLAY=" + x.display + " xwininfo -root -tree 2>/dev/null | grep '\"Trevik\"'");
      std::string screen = GrabScreen(x.display, dir);
      lit = AnyLit(screen, 1024, 0, 0, 640, 480);
      if (c.pictureBeyond640x480) lit = lit && AnyLit(screen, 1024, 660, 500, 1024, 768);
    }
    EXPECT_NE(info.find(c.geometry), std::string::npos) << info << ReadAll(g.errPath);
    EXPECT_NE(info.find("org.trevik.Trevik"), std::string::npos) << info;
    EXPECT_TRUE(lit);
    if (!c.pictureBeyond640x480) {
      std::string screen = GrabScreen(x.display, dir);
      int x0 = c.mode == 2 ? 192 : 0, y0 = c.mode == 2 ? 144 : 0;
      EXPECT_FALSE(AnyLit(screen, 1024, x0 + 645, 0, 1024, 768));  // nothing drawn beside it
      EXPECT_FALSE(AnyLit(screen, 1024, 0, y0 + 485, 1024, 768));
    }
    kill(g.pid, SIGTERM);
    EXPECT_EQ(WaitGame(g, 30), 0) << ReadAll(g.errPath);
    std::system(("rm -rf " + dir).c_str());
  }
}

// A player's first start (no Opcje.ini: 640 x 480 at 16 bits) on X desktops of several sizes,
// none of which has a 16-bit or a 640 x 480 mode: the picture fills the screen, and F11
// switches the running game to a centred window and back. Klasyczny=1 fills the screen too
// (the display's stand-in is mended for the game as designed) but keeps F11 a game key.
TEST(ScreenMode, FirstStartFillsTheScreenAndF11Switches) {
  if (!HaveX() || access("/usr/bin/xdotool", X_OK) != 0)
    GTEST_SKIP() << "Xvfb, xwininfo, import or xdotool not installed";
  const std::string run = std::string(TREVIK_EXE).substr(0, std::string(TREVIK_EXE).rfind('/'));
  struct Case {
    int width, height;
    bool classic;
    const char* key;
  } cases[] = {
      {1024, 768, false, "F11"},
      {1280, 800, false, "alt+Return"},
      {1920, 1080, false, "F11"},
      {1280, 800, true, "F11"},
  };
  for (const Case& c : cases) {
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    SCOPED_TRACE(size + (c.classic ? " Klasyczny=1 " : " ") + c.key);
    PrivateX x((size + "x24").c_str());
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
    std::string dir = MakeTempDir();
    symlink((run + "/Dane").c_str(), (dir + "/Dane").c_str());
    if (c.classic) std::ofstream(dir + "/Opcje.ini") << "[Dodatki]\nKlasyczny=1\n";
    ChildGame g =
        StartGame(dir, {},
                  {"TREVIK_LOCK_DIR=" + dir, "SDL_VIDEODRIVER=x11", "DISPLAY=" + x.display,
                   "TREVIK_HEADLESS=1", "LIBGL_ALWAYS_SOFTWARE=1", "SDL_AUDIODRIVER=dummy"});
    const std::string full = size + "+0+0";
    // The whole screen, and the picture scaled beyond 640 x 480 right to its far corner (the
    // full height, with bars beside it on screens wider than 4:3).
    const int pictureRight = (c.width + std::min(c.width, c.height * 4 / 3)) / 2;
    auto fullScreen = [&] {
      if (TrevikWindow(x.display).find(full) == std::string::npos) return false;
      std::string screen = GrabScreen(x.display, dir);
      return AnyLit(screen, c.width, 0, 0, c.width, 480) &&
             AnyLit(screen, c.width, pictureRight - 100, c.height - 100, pictureRight, c.height);
    };
    ASSERT_TRUE(Eventually(fullScreen)) << TrevikWindow(x.display) << ReadAll(g.errPath);
    EXPECT_NE(ReadAll(g.errPath).find("640 x 480 cannot be set as a display mode"),
              std::string::npos)
        << ReadAll(g.errPath);

    PressKey(x.display, c.key);
    const std::string centred = "640x480+" + std::to_string((c.width - 640) / 2) + "+" +
                                std::to_string((c.height - 480) / 2);
    auto window = [&] { return TrevikWindow(x.display).find(centred) != std::string::npos; };
    if (c.classic) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      EXPECT_FALSE(window()) << TrevikWindow(x.display);
      EXPECT_TRUE(fullScreen());
    } else {
      EXPECT_TRUE(Eventually(window)) << TrevikWindow(x.display);
      // Still drawing, and nothing outside the window.
      EXPECT_TRUE(Eventually([&] {
        std::string screen = GrabScreen(x.display, dir);
        return AnyLit(screen, c.width, (c.width - 640) / 2, (c.height - 480) / 2,
                      (c.width + 640) / 2, (c.height + 480) / 2) &&
               !AnyLit(screen, c.width, 0, 0, c.width, (c.height - 480) / 2 - 2);
      }));
      PressKey(x.display, c.key);
      EXPECT_TRUE(Eventually(fullScreen)) << TrevikWindow(x.display);
    }
    kill(g.pid, SIGTERM);
    EXPECT_EQ(WaitGame(g, 30), 0) << ReadAll(g.errPath);
    std::system(("rm -rf " + dir).c_str());
  }
}

// The centred window: decorated, resizable, the picture scaled into it, and never larger
// than the desktop (1024 x 768 here).
TEST(ScreenMode, DecoratedCentredWindow) {
  SysSetScreenMode(2);
  struct Case {
    int w, h;
    int windowW, windowH;
  } cases[] = {
      {640, 480, 640, 480}, {1024, 768, 1024, 768}, {1280, 960, 1024, 768}, {1600, 600, 1024, 384}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ASSERT_TRUE(SysCreateWindow("screen test", c.w, c.h, RecordSize)) << SysLastError();
    const Uint32 flags = SDL_GetWindowFlags(SysSdlWindow());
    EXPECT_EQ(flags & SDL_WINDOW_BORDERLESS, 0u);
    EXPECT_NE(flags & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_TRUE(SysScaledActive());
    EXPECT_EQ(gSizeMessage & 0xFFFF, std::uint32_t(c.w));  // the game draws at its own size
    EXPECT_EQ(gSizeMessage >> 16, std::uint32_t(c.h));
    int w = 0, h = 0;
    SDL_GetWindowSize(SysSdlWindow(), &w, &h);
    EXPECT_EQ(w, c.windowW);
    EXPECT_EQ(h, c.windowH);
    SysDisplayMode mode;
    EXPECT_FALSE(SysEnumDisplayMode(0, &mode));
    SysDestroyWindow();
  }
  SysSetScreenMode(0);
  ASSERT_TRUE(SysCreateWindow("screen test", 640, 480, RecordSize)) << SysLastError();
  EXPECT_NE(SDL_GetWindowFlags(SysSdlWindow()) & SDL_WINDOW_BORDERLESS, 0u);
  SysDestroyWindow();
}

namespace {
// The window's own back buffer after presenting, as 0xRRGGBB at (x, y) from the bottom.
int PresentedPixel(int x, int y) {
  SysScaledPresent(SysSdlWindow());
  auto bindFramebuffer =
      reinterpret_cast<void (*)(GLenum, GLuint)>(SDL_GL_GetProcAddress("glBindFramebuffer"));
  bindFramebuffer(0x8CA8 /* GL_READ_FRAMEBUFFER */, 0);
  unsigned char px[3] = {0, 0, 0};
  glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
  SysScaledRebind();
  return (int(px[0]) << 16) | (int(px[1]) << 8) | int(px[2]);
}
}  // namespace

// Switching the running window between the screen modes keeps its GL context: a texture and
// a display list made before still draw after each switch.
TEST(ScreenMode, SwitchKeepsTexturesAndDisplayLists) {
  SysSetScreenMode(0);
  ASSERT_TRUE(SysCreateWindow("screen test", 640, 480, RecordSize)) << SysLastError();
  ASSERT_FALSE(SysScaledActive());
  const unsigned char texel[4] = {40, 160, 220, 255};
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0), glVertex2f(-1, -1);
  glTexCoord2f(1, 0), glVertex2f(1, -1);
  glTexCoord2f(1, 1), glVertex2f(1, 1);
  glTexCoord2f(0, 1), glVertex2f(-1, 1);
  glEnd();
  glEndList();

  struct Step {
    int mode;
    Uint32 fullscreen;  // the window's full-screen flag
  } steps[] = {{1, SDL_WINDOW_FULLSCREEN_DESKTOP}, {2, 0}, {1, SDL_WINDOW_FULLSCREEN_DESKTOP}};
  for (const Step& st : steps) {
    SCOPED_TRACE(st.mode);
    ASSERT_TRUE(SysSwitchScreenMode(st.mode));
    EXPECT_EQ(SysScreenMode(), st.mode);
    EXPECT_TRUE(SysHasGLContext());
    EXPECT_TRUE(SysScaledActive());
    // (Frame and resizing are the window system's: this driver has neither.)
    EXPECT_EQ(SDL_GetWindowFlags(SysSdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP, st.fullscreen);
    ASSERT_TRUE(glIsList(list));
    glViewport(0, 0, 640, 480);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glCallList(list);
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(SysSdlWindow(), &ww, &wh);
    EXPECT_EQ(PresentedPixel(ww / 2, wh / 2), 0x28A0DC);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
  SysDestroyWindow();
  EXPECT_EQ(SysScreenMode(), 0) << "a switch lasts as long as its window";
}

// Headless runs never touch the screen: no switch while display modes are hidden.
TEST(ScreenMode, NoSwitchWhenModesAreHidden) {
  SysSetScreenMode(0);
  SysSetDisplayModesHidden(true);
  ASSERT_TRUE(SysCreateWindow("screen test", 640, 480, RecordSize)) << SysLastError();
  EXPECT_FALSE(SysSwitchScreenMode(1));
  EXPECT_EQ(SysScreenMode(), 0);
  EXPECT_FALSE(SysScaledActive());
  SysDestroyWindow();
  SysSetDisplayModesHidden(false);
}
