// Screen modes: the designed display-mode change, the scaled full screen, the centred window.
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <cstdio>
#include <fstream>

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

// The real game on an X desktop of 1024 x 768, 640 x 480 configured.
TEST(ScreenMode, WindowOnAnXDesktopForEachMode) {
  if (!HaveX()) GTEST_SKIP() << "Xvfb, xwininfo or import not installed";
  const std::string run = std::string(TREVIK_EXE).substr(0, std::string(TREVIK_EXE).rfind('/'));
  struct Case {
    int mode;
    const char* geometry;
    bool pictureBeyond640x480;
  } cases[] = {
      {0, "640x480+0+0", false},      // as designed: no 640 x 480 mode here, so a corner window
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

TEST(ScreenMode, DecoratedCentredWindow) {
  SysSetScreenMode(2);
  ASSERT_TRUE(SysCreateWindow("screen test", 640, 480, RecordSize)) << SysLastError();
  EXPECT_EQ(SDL_GetWindowFlags(SysSdlWindow()) & SDL_WINDOW_BORDERLESS, 0u);
  EXPECT_FALSE(SysScaledActive());
  SysDisplayMode mode;
  EXPECT_FALSE(SysEnumDisplayMode(0, &mode));
  SysDestroyWindow();
  SysSetScreenMode(0);
  ASSERT_TRUE(SysCreateWindow("screen test", 640, 480, RecordSize)) << SysLastError();
  EXPECT_NE(SDL_GetWindowFlags(SysSdlWindow()) & SDL_WINDOW_BORDERLESS, 0u);
  SysDestroyWindow();
}
