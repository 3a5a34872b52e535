#pragma once
// Culling: what a view (or the part of it being drawn) cannot show, so it is not sent to GL.
// Everything here reads the current GL matrices and viewport and draws nothing.
#include <cstdint>

#include "game/assets/display_lists.h"

// A window rectangle (pixels, from the bottom-left corner).
struct ViewPart {
  int x, y, width, height;
};

// The part of the view being drawn, in normalised device coordinates: the whole view unless
// the view is drawn in parts (around the mirrors, around a cover).
struct CullRect {
  float x0 = -1.0f, x1 = 1.0f, y0 = -1.0f, y1 = 1.0f;
};

// The rectangle that keeps what may reach the window rectangle p of the current viewport; a
// pixel's margin all round keeps it on the safe side of rounding.
CullRect CullRectOf(const ViewPart& p);

// Keeps a cull rectangle as it is at the start of a scope, to put it back at the scope's end
// however it was narrowed in between.
class CullScope {
 public:
  explicit CullScope(CullRect& cull) : cull_(cull), saved_(cull) {}
  CullScope(CullRect& cull, const CullRect& narrowed) : cull_(cull), saved_(cull) {
    cull = narrowed;
  }
  ~CullScope() { cull_ = saved_; }
  CullScope(const CullScope&) = delete;
  CullScope& operator=(const CullScope&) = delete;

 private:
  CullRect& cull_;
  const CullRect saved_;
};

// Projection times modelview of the current matrices (column-major), narrowed to the frustum
// of the cull rectangle.
void ViewMatrix(const CullRect& cull, float m[16]);

// Clip coordinates c of the point v under m (projection times modelview, column-major).
inline void ToClip(const float m[16], const float v[3], float c[4]) {
  for (int row = 0; row < 4; ++row)
    c[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row];
}

// Whether a box lies wholly beyond one plane of the view's frustum (m from ViewMatrix).
bool BoxOutsideView(const float m[16], const float lo[3], const float hi[3]);

// Whether all a list draws lies outside the cull rectangle's view of the current matrices.
bool ListOutsideView(const CullRect& cull, DisplayListId id);

// Half the width and height in pixels of what the cull rectangle's ViewMatrix maps to [-1, 1].
void CullHalfSize(const CullRect& cull, float* halfWidth, float* halfHeight);

// Whether a triangle surely draws nothing (c: clip coordinates of its corners; half the view's
// size in pixels): wholly beyond one plane of the view, or facing away and so culled.
bool TriangleHidden(const float c[3][4], float halfWidth, float halfHeight);

// For each of the route's cells, whether its box may show in the view of m (ViewMatrix).
void SeenRouteCells(const float m[16], std::uint8_t seen[RouteCellCapacity]);
