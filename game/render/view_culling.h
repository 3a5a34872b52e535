#pragma once
// Culling: what a view (or the part of it being drawn) cannot show, so it is not sent to GL.
// Everything here reads the current GL matrices and viewport and draws nothing.
#include <algorithm>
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

// Calls visit(i0, i1, filter) for runs [i0, i1) of the route's triangles within [first, last)
// that hold those whose cell is seen, in file order: with filter null every triangle of the
// run is in a seen cell, else the visitor leaves out each triangle i whose filter[cell[i]] is
// 0. Where the seen cells hold few of the route's triangles, their spans are merged, so the
// work grows with what the view sees, not the route's size; where they hold most, the range
// is visited whole with the filter.
template <typename Visit>
void VisitSeenRouteTriangles(const std::uint8_t seen[RouteCellCapacity], int first, int last,
                             Visit&& visit) {
  const RouteArraysRecord& r = RouteArrays;
  // Walking costs a few instructions a triangle left out, merging some tens a span.
  int seenSpans = 0, seenTriangles = 0;
  for (int c = 0; c < r.cellCount; ++c)
    if (seen[c]) {
      seenSpans += r.spanStart[c + 1] - r.spanStart[c];
      seenTriangles += r.cellTriangles[c];
    }
  if (last - first - seenTriangles <= 16 * seenSpans) {
    visit(first, last, seen);
    return;
  }
  struct Head {
    int span, end;  // the cell's next span and its end in r.spans
  };
  Head heads[RouteCellCapacity];
  int n = 0;
  for (int c = 0; c < r.cellCount; ++c) {
    if (!seen[c]) continue;
    const RouteSpan* begin = r.spans + r.spanStart[c];
    const RouteSpan* end = r.spans + r.spanStart[c + 1];
    const RouteSpan* s =
        std::partition_point(begin, end, [first](const RouteSpan& x) { return x.last <= first; });
    if (s != end && s->first < last) heads[n++] = Head{int(s - r.spans), int(end - r.spans)};
  }
  const auto later = [&r](const Head& a, const Head& b) {
    return r.spans[a.span].first > r.spans[b.span].first;
  };
  std::make_heap(heads, heads + n, later);
  while (n > 0) {
    std::pop_heap(heads, heads + n, later);
    Head& h = heads[n - 1];
    const RouteSpan& s = r.spans[h.span];
    visit(std::max(s.first, first), std::min(s.last, last), nullptr);
    if (++h.span < h.end && r.spans[h.span].first < last)
      std::push_heap(heads, heads + n, later);
    else
      --n;
  }
}
