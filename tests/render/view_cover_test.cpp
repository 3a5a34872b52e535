// Covers: the rectangle a run of a model's quads covers, as GL draws the run.
#include "game/render/view_cover.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

ModelArraysRecord gModel;

// Triangles first and first + 1: the quad a b c d, corners counter-clockwise from the eye.
void Quad(int first, const float (&corner)[4][3]) {
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) {
    float* v = &gModel.data[15 * first + 5 * i];
    v[0] = v[1] = 0.5f;
    for (int a = 0; a < 3; ++a) v[2 + a] = corner[order[i]][a];
  }
  gModel.keyed[first] = gModel.keyed[first + 1] = 0;
}

// The eye at the origin looking down -z, 90 degrees high, 640 x 480, near 0.1, far `far`.
void Projection(float far, float m[16]) {
  const float near = 0.1f;
  for (int i = 0; i < 16; ++i) m[i] = 0;
  m[0] = 480.0f / 640.0f;
  m[5] = 1;
  m[10] = (far + near) / (near - far);
  m[11] = -1;
  m[14] = 2 * far * near / (near - far);
}

}  // namespace

// A floor 1 below the eye from just ahead to far away, in two coplanar quads: it covers the
// view from the bottom up to where GL stops drawing it — at the far plane, short of the horizon.
TEST(ViewCover, ARunCoversOnlyWhatGlDrawsOfItUpToTheFarPlane) {
  Quad(0, {{-50, -1, -0.5f}, {50, -1, -0.5f}, {50, -1, -20}, {-50, -1, -20}});
  Quad(2, {{-50, -1, -20}, {50, -1, -20}, {50, -1, -1000}, {-50, -1, -1000}});
  gModel.count = 4;
  const float eye[3] = {0, 0, 0};
  const int viewport[4] = {0, 0, 640, 480};
  struct Case {
    float far;
    int highestTop;  // the horizon is at 240; the floor's far edge 240 (1 - 1 / far) high
  };
  for (const Case& c : {Case{10, 216}, Case{50, 236}}) {
    SCOPED_TRACE(c.far);
    float m[16];
    Projection(c.far, m);
    Cover cover;
    FindModelCover(gModel, m, eye, viewport, ViewPart{0, 0, 640, 480}, &cover);
    ASSERT_TRUE(cover.found);
    EXPECT_EQ(cover.rect.y, 0);
    EXPECT_LE(cover.rect.y + cover.rect.height, c.highestTop);
    EXPECT_GE(cover.rect.y + cover.rect.height, c.highestTop - 16);
    // Both quads joined: as wide as the floor is at the rectangle's top.
    EXPECT_GT(cover.rect.width, 400);
    ASSERT_EQ(cover.planes.count, 1);
  }
}
