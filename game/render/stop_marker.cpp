#include "game/render/stop_marker.h"

#include <GL/gl.h>

#include <cmath>

#include "game/assets/run_files.h"
#include "game/sim/mission.h"

namespace {

// The bus's reference point stands 1 unit ahead of the body's rear and 11 behind its front
// (the body is drawn 4 units forward of the bus models' frame); half its width is 1.3.
constexpr float kAhead = 11.0f, kBehind = 1.0f, kHalfWidth = 1.6f;
// The stop's reach along the road: a halt anywhere in the bay counts.
constexpr float kReach = 4.5f;

struct Frame {
  float x, z;    // the stop, world
  float fx, fz;  // forward along the bus's heading, world
  float rx, rz;  // to the bus's right, world
};

Frame FrameOf(int k) {
  const float h = k < StopNames.count ? StopNames.heading[k] : 0.0f;
  const float a = h * 0.017453292f;
  // heading h moves the bus along (sin h, cos h) in (posX, posZ), and posZ is negated world z
  return Frame{StopList.x[k], StopList.z[k], std::sin(a), -std::cos(a), std::cos(a), std::sin(a)};
}

// World point at `along` units ahead and `right` units to the right of the stop.
void At(const Frame& f, float along, float right, float y) {
  glVertex3f(f.x + f.fx * along + f.rx * right, y, f.z + f.fz * along + f.rz * right);
}

void Strip(const Frame& f, float a0, float a1, float r0, float r1, float y) {
  At(f, a0, r0, y);
  At(f, a0, r1, y);
  At(f, a1, r1, y);
  At(f, a1, r0, y);
}

}  // namespace

void StopMarkerBay(int k, float corners[4][2]) {
  const Frame f = FrameOf(k);
  const float a[4] = {-kBehind - kReach, -kBehind - kReach, kAhead, kAhead};
  const float r[4] = {-kHalfWidth, kHalfWidth, kHalfWidth, -kHalfWidth};
  for (int i = 0; i < 4; ++i) {
    corners[i][0] = f.x + f.fx * a[i] + f.rx * r[i];
    corners[i][1] = f.z + f.fz * a[i] + f.rz * r[i];
  }
}

void DrawStopMarker() {
  const int k = StopGuide.nextStop;
  if (k < 0 || k >= StopList.count || k >= StopCapacity) return;
  const Frame f = FrameOf(k);
  const bool reached = StopGuide.atStop == 1;
  const float back = -kBehind - kReach, front = kAhead, w = kHalfWidth, line = 0.25f;

  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT |
               GL_POLYGON_BIT);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // painted on the asphalt: pulled toward the eye so it wins over the road's own depth
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-2.0f, -8.0f);
  const float y = 0.02f;
  if (reached)
    glColor4ub(60, 220, 80, 70);
  else
    glColor4ub(255, 210, 0, 60);
  glDepthMask(GL_FALSE);
  glBegin(GL_QUADS);
  Strip(f, back, front, -w, w, y);
  glEnd();
  glDepthMask(GL_TRUE);
  if (reached)
    glColor3ub(60, 220, 80);
  else
    glColor3ub(255, 210, 0);
  glBegin(GL_QUADS);
  Strip(f, back, front, -w - line, -w, y);  // sides
  Strip(f, back, front, w, w + line, y);
  Strip(f, back - line, back, -w - line, w + line, y);    // rear line
  Strip(f, front, front + 0.8f, -w - line, w + line, y);  // the stop line at the front
  // zig-zags of a bus bay along both sides
  for (float a = back + 1.0f; a + 1.0f < front; a += 2.0f) {
    Strip(f, a, a + 1.0f, -w + 0.1f, -w + 0.35f, y);
    Strip(f, a, a + 1.0f, w - 0.35f, w - 0.1f, y);
  }
  glEnd();
  glDisable(GL_POLYGON_OFFSET_FILL);

  // The post at the kerb beside the front door, with its sign facing the bus coming in.
  const float postRight = w + 1.2f, postAlong = front - 0.5f;
  glColor3ub(70, 74, 80);
  glBegin(GL_QUADS);
  for (int side = 0; side < 4; ++side) {
    const float da[4] = {-0.06f, 0.06f, 0.06f, -0.06f};
    const float dr[4] = {-0.06f, -0.06f, 0.06f, 0.06f};
    const int n = (side + 1) % 4;
    At(f, postAlong + da[side], postRight + dr[side], 0.0f);
    At(f, postAlong + da[n], postRight + dr[n], 0.0f);
    At(f, postAlong + da[n], postRight + dr[n], 3.0f);
    At(f, postAlong + da[side], postRight + dr[side], 3.0f);
  }
  glEnd();
  // the sign: yellow (green in reach) with a dark band, seen from both sides
  auto signQuad = [&](float along, float r0, float r1, float y0, float y1) {
    At(f, along, r0, y0);
    At(f, along, r1, y0);
    At(f, along, r1, y1);
    At(f, along, r0, y1);
  };
  glBegin(GL_QUADS);
  if (reached)
    glColor3ub(60, 220, 80);
  else
    glColor3ub(255, 210, 0);
  signQuad(postAlong, postRight - 0.45f, postRight + 0.45f, 2.2f, 3.1f);
  glColor3ub(30, 60, 140);
  signQuad(postAlong - 0.02f, postRight - 0.35f, postRight + 0.35f, 2.55f, 2.75f);
  signQuad(postAlong + 0.02f, postRight - 0.35f, postRight + 0.35f, 2.55f, 2.75f);
  glEnd();
  glPopAttrib();
}
