// Culling: the view's frustum, narrowed to the part being drawn, and the tests of boxes and
// triangles against it.
#include "game/render/view_culling.h"

#include <GL/gl.h>

#include <cmath>

CullRect CullRectOf(const ViewPart& p) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const float sx = 2.0f / float(viewport[2]), sy = 2.0f / float(viewport[3]);
  CullRect r;
  r.x0 = float(p.x - 1 - viewport[0]) * sx - 1.0f;
  r.x1 = float(p.x + p.width + 1 - viewport[0]) * sx - 1.0f;
  r.y0 = float(p.y - 1 - viewport[1]) * sy - 1.0f;
  r.y1 = float(p.y + p.height + 1 - viewport[1]) * sy - 1.0f;
  return r;
}

void ViewMatrix(const CullRect& cull, float m[16]) {
  float modelview[16], projection[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += projection[4 * k + r] * modelview[4 * c + k];
      m[4 * c + r] = sum;
    }
  // x' = (2x - (x0 + x1) w) / (x1 - x0), the same for y: the rectangle becomes [-1, 1].
  const float bounds[2][2] = {{cull.x0, cull.x1}, {cull.y0, cull.y1}};
  for (int axis = 0; axis < 2; ++axis) {
    const float lo = bounds[axis][0], hi = bounds[axis][1];
    if (lo == -1.0f && hi == 1.0f) continue;
    for (int c = 0; c < 4; ++c)
      m[4 * c + axis] = (2 * m[4 * c + axis] - (lo + hi) * m[4 * c + 3]) / (hi - lo);
  }
}

bool BoxOutsideView(const float m[16], const float lo[3], const float hi[3]) {
  for (int plane = 0; plane < 6; ++plane) {
    const int row = plane / 2;
    const float sign = (plane % 2) ? -1.0f : 1.0f;
    float p[4];
    for (int c = 0; c < 4; ++c) p[c] = m[4 * c + 3] + sign * m[4 * c + row];
    // The corner farthest inside this plane.
    float d = p[3];
    for (int a = 0; a < 3; ++a) d += p[a] * (p[a] >= 0 ? hi[a] : lo[a]);
    if (d < 0) return true;
  }
  return false;
}

bool ListOutsideView(const CullRect& cull, DisplayListId id) {
  float lo[3], hi[3];
  if (!ListBox(id, lo, hi)) return false;
  float m[16];
  ViewMatrix(cull, m);
  return BoxOutsideView(m, lo, hi);
}

void CullHalfSize(const CullRect& cull, float* halfWidth, float* halfHeight) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  *halfWidth = 0.25f * float(viewport[2]) * (cull.x1 - cull.x0);
  *halfHeight = 0.25f * float(viewport[3]) * (cull.y1 - cull.y0);
}

// The margins are wider than the rasteriser's snapping of corners to 1/256 of a pixel and the
// rounding of a float product, so no triangle GL would draw is left out.
bool TriangleHidden(const float c[3][4], float halfWidth, float halfHeight) {
  for (int axis = 0; axis < 3; ++axis) {
    bool beyondHigh = true, beyondLow = true;
    for (int k = 0; k < 3; ++k) {
      const float v = c[k][axis], w = c[k][3];
      const float margin = 1e-5f * (std::fabs(v) + std::fabs(w)) + 1e-6f;
      beyondHigh = beyondHigh && v - w > margin;
      beyondLow = beyondLow && -v - w > margin;
    }
    if (beyondHigh || beyondLow) return true;
  }
  float x[3], y[3];
  for (int k = 0; k < 3; ++k) {
    if (!(c[k][3] > 1e-3f)) return false;
    x[k] = c[k][0] / c[k][3] * halfWidth;
    y[k] = c[k][1] / c[k][3] * halfHeight;
  }
  const float area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
  float edges = 0;
  for (int k = 0; k < 3; ++k)
    edges += std::fabs(x[(k + 1) % 3] - x[k]) + std::fabs(y[(k + 1) % 3] - y[k]);
  return area < -(0.05f * edges + 0.01f);
}

void SeenRouteCells(const float m[16], std::uint8_t seen[RouteCellCapacity]) {
  const RouteArraysRecord& r = RouteArrays;
  for (int c = 0; c < r.cellCount; ++c) seen[c] = !BoxOutsideView(m, r.cellLo[c], r.cellHi[c]);
}
