#pragma once
// Shared set-up of the render tests: a real GL context on SDL's offscreen driver at
// 640 x 480, every record at its program-start value, the fixed GL state of the start-up,
// and helpers for hand-made textures, display lists and pixel read-back.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "game/assets/display_lists.h"
#include "game/assets/font.h"
#include "game/assets/run_files.h"
#include "game/assets/textures.h"
#include "game/render/game_frame.h"
#include "game/shell/graphics.h"
#include "game/shell/load_sequence.h"
#include "game/shell/settings.h"
#include "game/sim/bus.h"
#include "game/sim/camera.h"
#include "game/sim/controls.h"
#include "game/sim/doors_lamps.h"
#include "game/sim/mission.h"
#include "game/sim/traffic.h"
#include "platform/sys.h"

struct Rgb {
  int r = 0, g = 0, b = 0;
  int operator[](int i) const { return i == 0 ? r : i == 1 ? g : b; }
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
  friend std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  }
};

struct Vec3 {
  float x, y, z;
};

class GlFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("TREVIK_HEADLESS", "1", 0);
    ResetGameSettings();
    // The drawing as designed; the extras' own tests switch them back on.
    GameSettings.classic = 1;
    ResetAssets();
    ResetBus();
    ResetControls();
    ResetCamera();
    ResetDoorsAndLamps();
    ResetTraffic();
    ResetMission();
    ResetWheels();
    GameSettings.screenWidth = kWidth;
    GameSettings.screenHeight = kHeight;
    GameSettings.daylight = 1;
    ASSERT_TRUE(SysCreateWindow("render test", kWidth, kHeight, nullptr)) << SysLastError();
  }

  void TearDown() override {
    DeleteFont();
    SysDestroyWindow();
  }

  // The start-up's fixed state with the current settings.
  void StartState() {
    SetFixedGLState();
    SetupLighting();
    glViewport(0, 0, kWidth, kHeight);
  }

  // A texture from RGBA rows, bottom row first, sampled without filtering.
  static GLuint MakeTexture(int w, int h, const std::vector<std::uint8_t>& rgba) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return name;
  }
  static GLuint SolidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return MakeTexture(1, 1, {r, g, b, a});
  }

  // A list holding one textured quad with corners given counter-clockwise as seen by the
  // viewer; texture coordinates run 0..1 over it, like the game's lists: no colour, no
  // transform.
  static void CompileQuad(DisplayListId id, GLuint texture, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    glNewList(ListNumber(id), GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_TRIANGLES);
    const Vec3 v[6] = {a, b, c, a, c, d};
    const float st[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 6; ++i) {
      glTexCoord2f(st[i][0], st[i][1]);
      glVertex3f(v[i].x, v[i].y, v[i].z);
    }
    glEnd();
    glEndList();
  }
  // A wall across the view at world/bus-frame z, facing a viewer on the origin side.
  static void CompileWall(DisplayListId id, GLuint texture, float z, float half = 1000.0f) {
    if (z < 0)
      CompileQuad(id, texture, {-half, -half, z}, {half, -half, z}, {half, half, z},
                  {-half, half, z});
    else
      CompileQuad(id, texture, {half, -half, z}, {-half, -half, z}, {-half, half, z},
                  {half, half, z});
  }

  static void ClearColour() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // Pixel at (x, y) counted from the bottom-left corner, as GL counts.
  static Rgb Pixel(int x, int y) {
    std::uint8_t p[3] = {0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
  }
  // RGB of a rectangle (bottom-left origin), for comparing regions.
  static std::vector<std::uint8_t> Region(int x, int y, int w, int h) {
    std::vector<std::uint8_t> out(std::size_t(w) * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE, out.data());
    return out;
  }
};

inline bool Near(const Rgb& a, const Rgb& b, int tolerance = 2) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  return true;
}
