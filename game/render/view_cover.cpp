// Covers: finding the largest rectangle of a view that a run of a model's quads covers, what
// lies wholly behind one, and the proof that nothing blends in front of one.
#include "game/render/view_cover.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// Whether all n corners (clip coordinates) lie in front of the eye and beyond every plane.
bool BeyondCover(const float (*c)[4], int n, const CoverPlanesRecord& planes) {
  for (int k = 0; k < n; ++k) {
    if (!(c[k][3] > 1e-3f)) return false;
    for (int t = 0; t < planes.count; ++t) {
      const float* q = planes.plane[t];
      if (!(c[k][2] - q[0] * c[k][0] - q[1] * c[k][1] - q[2] * c[k][3] > 0)) return false;
    }
  }
  return true;
}

// The corners of the space in front of the cover that the part sees (clip coordinates,
// w = 1): the part's corners on the near plane and where its corner rays meet the farther of
// the cover's planes.
void SpaceBeforeCover(const CoverPlanesRecord& planes, float out[8][4]) {
  for (int k = 0; k < 4; ++k) {
    const float x = (k & 1) ? 1.0f : -1.0f, y = (k & 2) ? 1.0f : -1.0f;
    float far = -1e30f;
    for (int t = 0; t < planes.count; ++t) {
      const float* q = planes.plane[t];
      far = std::fmax(far, q[0] * x + q[1] * y + q[2]);
    }
    const float near[4] = {x, y, -1.0f, 1.0f}, cover[4] = {x, y, far, 1.0f};
    std::memcpy(out[k], near, sizeof near);
    std::memcpy(out[4 + k], cover, sizeof cover);
  }
}

// Whether the plane of a triangle (clip coordinates of its corners) leaves all those corners
// clearly on one side: the triangle then never comes into that space.
bool PlaneClearsSpace(const float c[3][4], const float space[8][4]) {
  // The plane through the three corners and the origin of clip space (4-D cross product).
  float n[4];
  for (int i = 0; i < 4; ++i) {
    int col[3], m = 0;
    for (int j = 0; j < 4; ++j)
      if (j != i) col[m++] = j;
    const float det = c[0][col[0]] * (c[1][col[1]] * c[2][col[2]] - c[1][col[2]] * c[2][col[1]]) -
                      c[0][col[1]] * (c[1][col[0]] * c[2][col[2]] - c[1][col[2]] * c[2][col[0]]) +
                      c[0][col[2]] * (c[1][col[0]] * c[2][col[1]] - c[1][col[1]] * c[2][col[0]]);
    n[i] = (i % 2 == 0) ? det : -det;
  }
  const float size = std::fabs(n[0]) + std::fabs(n[1]) + std::fabs(n[2]) + std::fabs(n[3]);
  if (!(size > 0)) return false;
  int above = 0, below = 0;
  for (int k = 0; k < 8; ++k) {
    const float* v = space[k];
    const float d = n[0] * v[0] + n[1] * v[1] + n[2] * v[2] + n[3] * v[3];
    const float tolerance =
        1e-4f * size * (std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2]) + 1);
    above += d > tolerance;
    below += d < -tolerance;
  }
  return above == 8 || below == 8;
}

namespace {

// The horizontal extent [*left, *right] of a convex polygon (window coordinates, n corners in
// order) at height y; false where the line misses it.
bool ExtentAt(const float (*p)[2], int n, float y, float* left, float* right) {
  *left = 1e30f;
  *right = -1e30f;
  for (int k = 0; k < n; ++k) {
    const float* a = p[k];
    const float* b = p[(k + 1) % n];
    if ((a[1] - y) * (b[1] - y) > 0 || a[1] == b[1]) continue;
    const float x = a[0] + (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]);
    *left = std::fmin(*left, x);
    *right = std::fmax(*right, x);
  }
  return *left <= *right;
}

// A convex polygon that a run of quads of a model covers whole: each quad (a pair of opaque
// triangles sharing an edge, facing the eye) shares an edge with the polygon of those before
// it and lies in its plane. Corners in the model's frame, in order (counter-clockwise seen
// from the eye). A single quad may bend along its diagonal (two planes, not planar).
constexpr int kMaxCoverCorners = 16;
struct CoverPolygon {
  int n = 0;
  float model[kMaxCoverCorners][3];
  bool planar = false;
  float normal[3];
  float offset;  // normal . v of the plane's points
};

void Cross(const float a[3], const float b[3], const float c[3], float n[3]) {
  const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  n[0] = u[1] * v[2] - u[2] * v[1];
  n[1] = u[2] * v[0] - u[0] * v[2];
  n[2] = u[0] * v[1] - u[1] * v[0];
}
float Dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

bool InPlane(const CoverPolygon& p, const float v[3]) {
  const float size = std::fabs(p.normal[0]) + std::fabs(p.normal[1]) + std::fabs(p.normal[2]);
  const float reach = std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2]);
  return std::fabs(Dot(p.normal, v) - p.offset) <= 1e-6f * size * (reach + 1);
}

// The quad of triangles j and j + 1 of a model's arrays (eye: the eye in the model's frame):
// false unless both are opaque, share an edge and face the eye clearly.
bool QuadOf(const ModelArraysRecord& a, int j, const float eye[3], CoverPolygon* out) {
  if (a.keyed[j] || a.keyed[j + 1]) return false;
  const float* t[2] = {&a.data[15 * j + 2], &a.data[15 * (j + 1) + 2]};
  for (int i = 0; i < 2; ++i) {
    float n[3];
    Cross(t[i], t[i] + 5, t[i] + 10, n);
    const float toEye[3] = {eye[0] - t[i][0], eye[1] - t[i][1], eye[2] - t[i][2]};
    if (!(Dot(n, toEye) > 1e-3f * std::sqrt(Dot(n, n) * Dot(toEye, toEye)))) return false;
  }
  // The corners of the first not shared with the second, and the other way round.
  int shared = 0, own[2] = {-1, -1};
  for (int k = 0; k < 3; ++k) {
    bool inSecond = false, inFirst = false;
    for (int q = 0; q < 3; ++q) {
      inSecond = inSecond || std::memcmp(t[0] + 5 * k, t[1] + 5 * q, 12) == 0;
      inFirst = inFirst || std::memcmp(t[1] + 5 * k, t[0] + 5 * q, 12) == 0;
    }
    shared += inSecond;
    if (!inSecond) own[0] = k;
    if (!inFirst) own[1] = k;
  }
  if (shared != 2 || own[0] < 0 || own[1] < 0) return false;
  // Own corner of the first, the next shared one, own corner of the second, the other shared:
  // the first triangle is corners 0 1 3, the second 1 2 3.
  const int k0 = own[0];
  const float* corner[4] = {t[0] + 5 * k0, t[0] + 5 * ((k0 + 1) % 3), t[1] + 5 * own[1],
                            t[0] + 5 * ((k0 + 2) % 3)};
  out->n = 4;
  for (int k = 0; k < 4; ++k) std::memcpy(out->model[k], corner[k], 12);
  Cross(t[0], t[0] + 5, t[0] + 10, out->normal);
  out->offset = Dot(out->normal, t[0]);
  out->planar = InPlane(*out, corner[2]);
  return true;
}

// Joins quad q to run p along an edge they share (traversed the other way round in q), when
// both are planar in one plane and the union is convex; false, p unchanged, otherwise.
bool JoinQuad(CoverPolygon* p, const CoverPolygon& q) {
  if (!p->planar || !q.planar) return false;
  for (int k = 0; k < 4; ++k)
    if (!InPlane(*p, q.model[k])) return false;
  for (int i = 0; i < p->n; ++i) {
    const int i1 = (i + 1) % p->n;
    for (int k = 0; k < 4; ++k) {
      const int k1 = (k + 1) % 4;
      if (std::memcmp(q.model[k], p->model[i1], 12) != 0 ||
          std::memcmp(q.model[k1], p->model[i], 12) != 0)
        continue;
      if (p->n + 2 > kMaxCoverCorners) return false;
      CoverPolygon joined = *p;
      joined.n = 0;
      auto add = [&joined](const float v[3]) { std::memcpy(joined.model[joined.n++], v, 12); };
      for (int c = 0; c <= i; ++c) add(p->model[c]);
      add(q.model[(k + 2) % 4]);
      add(q.model[(k + 3) % 4]);
      for (int c = i + 1; c < p->n; ++c) add(p->model[c]);
      // Corners exactly on the line through their neighbours go; every other turn must be
      // to the same side as the plane's normal.
      CoverPolygon convex = joined;
      convex.n = 0;
      for (int c = 0; c < joined.n; ++c) {
        float n[3];
        Cross(joined.model[(c + joined.n - 1) % joined.n], joined.model[c],
              joined.model[(c + 1) % joined.n], n);
        const float turn = Dot(n, p->normal);
        if (turn == 0 && Dot(n, n) == 0) continue;
        if (!(turn > 0)) return false;
        std::memcpy(convex.model[convex.n++], joined.model[c], 12);
      }
      *p = convex;
      return true;
    }
  }
  return false;
}

// Drops corners within a tenth of a pixel of the line through their neighbours (the
// rectangle keeps two pixels inside the edges); whether the rest turn counter-clockwise.
bool StraightenConvex(float (*win)[2], int* n) {
  for (bool dropped = true; dropped && *n > 3;) {
    dropped = false;
    for (int k = 0; k<*n&& * n> 3; ++k) {
      const float* u = win[(k + *n - 1) % *n];
      const float* v = win[k];
      const float* w = win[(k + 1) % *n];
      const float cross = (v[0] - u[0]) * (w[1] - v[1]) - (v[1] - u[1]) * (w[0] - v[0]);
      if (std::fabs(cross) < 0.1f * std::hypot(w[0] - u[0], w[1] - u[1])) {
        for (int q = k; q + 1 < *n; ++q) std::memcpy(win[q], win[q + 1], sizeof win[q]);
        --*n;
        dropped = true;
      }
    }
  }
  for (int k = 0; k < *n; ++k) {
    const float* u = win[k];
    const float* v = win[(k + 1) % *n];
    const float* w = win[(k + 2) % *n];
    if (!((v[0] - u[0]) * (w[1] - v[1]) - (v[1] - u[1]) * (w[0] - v[0]) > 1.0f)) return false;
  }
  return *n >= 3;
}

// Depth = a x + b y + c over the viewport's normalised coordinates through three points
// (normalised x, y, z); false if they are (nearly) in a line.
bool DepthPlane(const float* p0, const float* p1, const float* p2, float out[3]) {
  const float det = (p1[0] - p0[0]) * (p2[1] - p0[1]) - (p2[0] - p0[0]) * (p1[1] - p0[1]);
  if (!(std::fabs(det) > 1e-6f)) return false;
  const float pa = ((p1[2] - p0[2]) * (p2[1] - p0[1]) - (p2[2] - p0[2]) * (p1[1] - p0[1])) / det;
  const float pb = ((p1[0] - p0[0]) * (p2[2] - p0[2]) - (p2[0] - p0[0]) * (p1[2] - p0[2])) / det;
  out[0] = pa;
  out[1] = pb;
  out[2] = p0[2] - pa * p0[0] - pb * p0[1];
  return true;
}

// The run's outline on the window (of a planar one, the part GL draws between the near and
// far planes) and its depth planes; false if it has none usable.
bool RunOnWindow(const CoverPolygon& p, const float m[16], const int viewport[4], float (*win)[2],
                 int* count, CoverPlanesRecord* planes) {
  // What GL draws of it: the part between the near plane (w = 0.1) and the far one (z = w),
  // each kept a little inside.
  auto nearSide = [](const float* c) { return c[3] - 0.11f; };
  auto farSide = [](const float* c) { return c[3] - c[2] - 1e-4f * std::fabs(c[3]); };
  float clip[kMaxCoverCorners + 2][4];
  bool inside = true;
  for (int k = 0; k < p.n; ++k) {
    ToClip(m, p.model[k], clip[k]);
    inside = inside && nearSide(clip[k]) >= 0 && farSide(clip[k]) >= 0;
  }
  if (!inside && !p.planar) return false;
  // Clipped by each plane in turn: a convex polygon gains at most one corner each time.
  int n = p.n;
  auto clipBy = [&clip, &n](auto side) {
    float kept[kMaxCoverCorners + 2][4];
    int out = 0;
    for (int k = 0; k < n; ++k) {
      const float* a = clip[k];
      const float* b = clip[(k + 1) % n];
      const float da = side(a), db = side(b);
      if (da >= 0) std::memcpy(kept[out++], a, 16);
      if ((da >= 0) != (db >= 0)) {
        const float s = da / (da - db);
        for (int c = 0; c < 4; ++c) kept[out][c] = a[c] + s * (b[c] - a[c]);
        ++out;
      }
    }
    std::memcpy(clip, kept, sizeof kept);
    n = out;
  };
  clipBy(nearSide);
  clipBy(farSide);
  if (n < 3 || n > kMaxCoverCorners) return false;
  const float(*kept)[4] = clip;
  float ndc[kMaxCoverCorners][3];
  for (int k = 0; k < n; ++k) {
    for (int c = 0; c < 3; ++c) ndc[k][c] = kept[k][c] / kept[k][3];
    win[k][0] = float(viewport[0]) + (ndc[k][0] + 1) * 0.5f * float(viewport[2]);
    win[k][1] = float(viewport[1]) + (ndc[k][1] + 1) * 0.5f * float(viewport[3]);
  }
  *count = n;
  if (!p.planar) {
    // The quad's two triangles: corners 0 1 3 and 1 2 3.
    planes->count = 2;
    if (!DepthPlane(ndc[0], ndc[1], ndc[3], planes->plane[0]) ||
        !DepthPlane(ndc[1], ndc[2], ndc[3], planes->plane[1]))
      return false;
  } else {
    // One plane, through the three corners that span the largest triangle on the window.
    float most = 0;
    int best[3] = {0, 1, 2};
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j)
        for (int k = j + 1; k < n; ++k) {
          const float area = std::fabs((ndc[j][0] - ndc[i][0]) * (ndc[k][1] - ndc[i][1]) -
                                       (ndc[k][0] - ndc[i][0]) * (ndc[j][1] - ndc[i][1]));
          if (area > most) {
            most = area;
            best[0] = i, best[1] = j, best[2] = k;
          }
        }
    planes->count = 1;
    if (!DepthPlane(ndc[best[0]], ndc[best[1]], ndc[best[2]], planes->plane[0])) return false;
  }
  return StraightenConvex(win, count);
}

// The largest rectangle of bounds that a convex window polygon covers whole, two pixels inside its
// edges, if larger than the cover found so far.
void LargestRectangle(const float (*win)[2], int n, const CoverPlanesRecord& planes,
                      const ViewPart& bounds, Cover* cover, long* bestArea) {
  const float margin = 2.0f;
  // Nothing to look for where even the polygon's box is not larger.
  float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
  for (int k = 0; k < n; ++k)
    for (int c = 0; c < 2; ++c) {
      lo[c] = std::fmin(lo[c], win[k][c]);
      hi[c] = std::fmax(hi[c], win[k][c]);
    }
  const float maxWidth =
      std::fmin(hi[0], float(bounds.x + bounds.width)) - std::fmax(lo[0], float(bounds.x));
  const float maxHeight =
      std::fmin(hi[1], float(bounds.y + bounds.height)) - std::fmax(lo[1], float(bounds.y));
  if (!(maxWidth > 32) || !(maxHeight > 16) || maxWidth * maxHeight <= float(*bestArea)) return;
  // Rectangles from the part's bottom up (the dashboard and a mirror's side reach it, and a
  // rectangle there leaves the fewest pieces around it), their tops on a grid of 8 pixels
  // down from the part's top. The polygon's extent just below the bottom and just above the
  // top; convex: covering both edges of [x0, x1) covers the rectangle between.
  constexpr int kStep = 8;
  const int y0 = bounds.y;
  float bottomL, bottomR;
  if (!ExtentAt(win, n, float(y0) - margin, &bottomL, &bottomR)) return;
  for (int y1 = bounds.y + bounds.height; y1 - y0 >= 16; y1 -= kStep) {
    if (float(y1 - y0) * maxWidth <= float(*bestArea)) break;
    float topL, topR;
    if (!ExtentAt(win, n, float(y1) + margin, &topL, &topR)) continue;
    const int x0 = std::max(bounds.x, int(std::ceil(std::fmax(topL, bottomL) + margin)));
    const int x1 =
        std::min(bounds.x + bounds.width, int(std::floor(std::fmin(topR, bottomR) - margin)));
    if (x1 - x0 < 32 || long(x1 - x0) * (y1 - y0) <= *bestArea) continue;
    *bestArea = long(x1 - x0) * (y1 - y0);
    cover->found = true;
    cover->rect = ViewPart{x0, y0, x1 - x0, y1 - y0};
    cover->planes = planes;
  }
}

}  // namespace

void FindModelCover(const ModelArraysRecord& model, const float m[16], const float eye[3],
                    const int viewport[4], const ViewPart& bounds, Cover* cover) {
  long bestArea = 64L * 16L;  // smaller ones are not worth a part of their own
  CoverPolygon run, quad;
  auto measure = [&] {
    float win[kMaxCoverCorners][2];
    int n = 0;
    CoverPlanesRecord planes;
    if (run.n > 0 && RunOnWindow(run, m, viewport, win, &n, &planes))
      LargestRectangle(win, n, planes, bounds, cover, &bestArea);
    run.n = 0;
  };
  for (int j = 0; j + 1 < model.count;) {
    if (!QuadOf(model, j, eye, &quad)) {
      measure();
      ++j;
      continue;
    }
    if (run.n == 0 || !JoinQuad(&run, quad)) {
      measure();
      run = quad;
    }
    j += 2;
  }
  measure();
}

BehindCover::BehindCover(const Cover& cover, const CullRect& cull) {
  // The cover's planes are those of the whole view; the part's normalised x and y are the
  // view's narrowed to the cull rectangle (see ViewMatrix): x = (x' (x1 - x0) + (x0 + x1) w) / 2.
  const float margin = 3.0f * 2.0f / 65535.0f;
  planes_.count = cover.planes.count;
  for (int t = 0; t < cover.planes.count; ++t) {
    const float* p = cover.planes.plane[t];
    planes_.plane[t][0] = p[0] * (cull.x1 - cull.x0) / 2;
    planes_.plane[t][1] = p[1] * (cull.y1 - cull.y0) / 2;
    planes_.plane[t][2] =
        p[2] + margin + p[0] * (cull.x0 + cull.x1) / 2 + p[1] * (cull.y0 + cull.y1) / 2;
  }
  SpaceBeforeCover(planes_, space_);
}

bool BehindCover::Triangle(const float c[3][4]) const {
  return BeyondCover(c, 3, planes_) || PlaneClearsSpace(c, space_);
}

bool BehindCover::Box(const float m[16], const float lo[3], const float hi[3]) const {
  float c[8][4];
  for (int k = 0; k < 8; ++k) {
    const float v[3] = {(k & 1) ? hi[0] : lo[0], (k & 2) ? hi[1] : lo[1], (k & 4) ? hi[2] : lo[2]};
    ToClip(m, v, c[k]);
  }
  return BeyondCover(c, 8, planes_);
}

void FindCoverOfModel(DisplayListId model, const ViewPart& bounds, Cover* cover) {
  cover->found = false;
  const ModelArraysRecord* a = ModelArrays(model);
  if (!a || a->count < 2) return;
  const CullRect wholeView;
  if (ListOutsideView(wholeView, model)) return;
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  float m[16], mv[16];
  ViewMatrix(wholeView, m);
  glGetFloatv(GL_MODELVIEW_MATRIX, mv);
  // The eye in the model's frame (the modelview is a rigid motion): -R^T t.
  float eye[3];
  for (int r = 0; r < 3; ++r)
    eye[r] = -(mv[4 * r] * mv[12] + mv[4 * r + 1] * mv[13] + mv[4 * r + 2] * mv[14]);
  FindModelCover(*a, m, eye, viewport, bounds, cover);
}

CoverProof::CoverProof(const Cover& cover) : cull_(CullRectOf(cover.rect)), behind_(cover, cull_) {}

// A list without arrays must stay out of the cover's rectangle or lie wholly beyond the cover.
void CoverProof::List(DisplayListId id) {
  if (blocked_) return;
  float lo[3], hi[3];
  if (!ListBox(id, lo, hi)) {
    blocked_ = true;
    return;
  }
  float m[16];
  ViewMatrix(cull_, m);
  if (!BoxOutsideView(m, lo, hi) && !behind_.Box(m, lo, hi)) blocked_ = true;
}

void CoverProof::Model(DisplayListId id) {
  const ModelArraysRecord* a = ModelArrays(id);
  if (a && a->count > 0) {
    if (blocked_) return;
    float m[16], half[2];
    ViewMatrix(cull_, m);
    CullHalfSize(cull_, &half[0], &half[1]);
    Triangles(m, half, *a, 0, a->count);
  } else {
    List(id);
  }
}

void CoverProof::RouteTriangles(int first, int last) {
  if (blocked_) return;
  float m[16], half[2];
  ViewMatrix(cull_, m);
  CullHalfSize(cull_, &half[0], &half[1]);
  SeenRouteCells(m, seen_);
  VisitSeenRouteTriangles(seen_, first, last, [&](int i0, int i1, const std::uint8_t* filter) {
    Triangles(m, half, RouteArrays, i0, i1, filter);
  });
}

// Only what blends (cut-outs) matters: anything opaque in front of the cover hides both what
// the cover would and what is left out.
template <typename Arrays>
void CoverProof::Triangles(const float m[16], const float halfSize[2], const Arrays& a, int first,
                           int last, const std::uint8_t* seen) {
  const float hw = halfSize[0], hh = halfSize[1];
  for (int i = first; i < last && !blocked_; ++i) {
    if (!a.keyed[i] || (seen && !seen[RouteArrays.cell[i]])) continue;
    float c[3][4];
    for (int k = 0; k < 3; ++k) ToClip(m, &a.data[15 * i + 5 * k + 2], c[k]);
    if (TriangleHidden(c, hw, hh) || behind_.Triangle(c)) continue;
    blocked_ = true;
  }
}
