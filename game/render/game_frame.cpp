// The game frame's drawing: the main view and up to two mirror views, the bus's lamps and the
// HUD in the main view. It only reads the state the step left.
#include "game/render/game_frame.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/game_settings.h"
#include "game/assets/display_lists.h"
#include "game/assets/run_files.h"
#include "game/render/hud.h"
#include "game/sim/bus.h"
#include "game/sim/camera.h"
#include "game/sim/controls.h"
#include "game/sim/doors_lamps.h"
#include "game/sim/traffic.h"

namespace {

// While a view's cover is being proven (see ProveCover) nothing is drawn: what would be is
// checked instead.
bool gProbing = false;
void ProbeList(DisplayListId id);

void CallList(DisplayListId id) {
  if (gProbing) ProbeList(id);
  else glCallList(ListNumber(id));
}

// A list without cut-out texels looks the same without the alpha test and blending, and
// costs less so on software GL.
void CallSolidList(DisplayListId id) {
  if (ListHasCutOuts(id)) {
    CallList(id);
    return;
  }
  const GLboolean test = glIsEnabled(GL_ALPHA_TEST), blend = glIsEnabled(GL_BLEND);
  if (test) glDisable(GL_ALPHA_TEST);
  if (blend) glDisable(GL_BLEND);
  CallList(id);
  if (test) glEnable(GL_ALPHA_TEST);
  if (blend) glEnable(GL_BLEND);
}

// The right mirror's left edge in a window w pixels wide.
int RightMirrorX(int w) { return int(w * 0.7518796992481203); }

// The part of the view being drawn, in normalised device coordinates (x0, x1, y0, y1): the
// whole view unless the main view is drawn in parts around the mirrors.
float gCullRect[4] = {-1.0f, 1.0f, -1.0f, 1.0f};

// Projection times modelview of the current matrices (column-major), narrowed to the frustum
// of gCullRect.
void ViewMatrix(float m[16]) {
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
  for (int axis = 0; axis < 2; ++axis) {
    const float lo = gCullRect[2 * axis], hi = gCullRect[2 * axis + 1];
    if (lo == -1.0f && hi == 1.0f) continue;
    for (int c = 0; c < 4; ++c)
      m[4 * c + axis] = (2 * m[4 * c + axis] - (lo + hi) * m[4 * c + 3]) / (hi - lo);
  }
}

// Clip coordinates c of the point v under m (from ViewMatrix).
void ToClip(const float m[16], const float v[3], float c[4]) {
  for (int row = 0; row < 4; ++row)
    c[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row];
}

// Whether a box lies wholly beyond one plane of the view's frustum (m from ViewMatrix).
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

// Whether all a list draws lies outside the view of the current matrices.
bool OutsideView(DisplayListId id) {
  float lo[3], hi[3];
  if (!ListBox(id, lo, hi)) return false;
  float m[16];
  ViewMatrix(m);
  return BoxOutsideView(m, lo, hi);
}

enum class Fill { Textured, DepthOnly };
void DrawTriangles(const ModelArraysRecord& a, int first, int last, const std::uint16_t* cell,
                   Fill fill);

// A model: from its arrays, less what this view cannot show, or from its list where it has
// no arrays (not filled by the load, or a list compiled some other way).
void DrawModel(DisplayListId id, Fill fill = Fill::Textured) {
  const ModelArraysRecord* a = ModelArrays(id);
  if (a && a->count > 0) DrawTriangles(*a, 0, a->count, nullptr, fill);
  else if (fill == Fill::Textured) CallSolidList(id);
}

// The models of the bus and the other car: nothing to do for one wholly out of view.
void CallVisibleList(DisplayListId id) {
  if (!OutsideView(id)) DrawModel(id);
}

// The main view with mirrors is drawn in parts that leave out the mirrors' rectangles: the
// mirrors paint over them afterwards, so nothing depth-tested of the main view there needs
// drawing. Each part is a scissor rectangle; what lies wholly outside a part's frustum is not
// even sent. A pixel of a part sees the same drawing, in the same order, as with one pass.
struct ViewPart {
  int x, y, width, height;
};

// Culling from now on only keeps what may reach the window rectangle p of the current
// viewport; a pixel's margin all round keeps it on the safe side of rounding.
void CullTo(const ViewPart& p) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const float sx = 2.0f / float(viewport[2]), sy = 2.0f / float(viewport[3]);
  gCullRect[0] = float(p.x - 1 - viewport[0]) * sx - 1.0f;
  gCullRect[1] = float(p.x + p.width + 1 - viewport[0]) * sx - 1.0f;
  gCullRect[2] = float(p.y - 1 - viewport[1]) * sy - 1.0f;
  gCullRect[3] = float(p.y + p.height + 1 - viewport[1]) * sy - 1.0f;
}

void CullToWholeView() {
  gCullRect[0] = gCullRect[2] = -1.0f;
  gCullRect[1] = gCullRect[3] = 1.0f;
}

// A rectangle of a view that one quad of the bus's own opaque triangles covers whole: the
// dashboard seen from the cab, the body's side in a mirror. Its depth goes first (see
// DrawBusBodyDepth), so there every fragment of the world beyond the quad's planes fails the
// depth test: in that rectangle the world's triangles wholly beyond them are not even sent.
// Found for each view of each frame.
constexpr int kMaxCoverPlanes = 16;
struct CoverPlanesRecord {
  int count = 0;
  float plane[kMaxCoverPlanes][3];  // depth = a x + b y + c
};
struct Cover {
  bool found = false;
  ViewPart rect{0, 0, 0, 0};
  CoverPlanesRecord planes;  // of its triangles, in the viewport's normalised coordinates
};
Cover gCovers[3];

// While the world is drawn in a cover's rectangle, that cover: what lies wholly beyond it is
// left out.
const Cover* gBehind = nullptr;

// The parts of the main view outside the mirrors (the left one, and the right one with three
// views): the band above the bottom half between them, and the bottom half.
void MainViewParts(ViewPart parts[2]) {
  const int w = GameSettings.screenWidth;
  const int h = GameSettings.screenHeight;
  const int right = RenderPassCount > 2 ? RightMirrorX(w) : w;
  parts[0] = ViewPart{w / 4, h / 2, right - w / 4, h - h / 2};
  parts[1] = ViewPart{0, 0, w, h / 2};
}

// The window rectangle a mirror's view shows in (the right one's view reaches past the edge).
ViewPart MirrorRect(int pass) {
  const int w = GameSettings.screenWidth;
  const int h = GameSettings.screenHeight;
  const int x = pass == 1 ? 0 : RightMirrorX(w);
  return ViewPart{x, h / 2, pass == 1 ? w / 4 : w - x, h - h / 2};
}

// Whether a view is drawn in parts: the main view when a mirror shows.
bool InParts(int pass) { return pass == 0 && RenderPassCount > 1; }

// Runs draw(part) once per part of the view, or once with the whole window if it is drawn
// whole.
template <typename Draw>
void InViewParts(int pass, Draw draw) {
  if (!InParts(pass)) {
    draw(ViewPart{0, 0, GameSettings.screenWidth, GameSettings.screenHeight});
    return;
  }
  ViewPart parts[2];
  MainViewParts(parts);
  glEnable(GL_SCISSOR_TEST);
  for (const ViewPart& p : parts) {
    glScissor(p.x, p.y, p.width, p.height);
    CullTo(p);
    draw(p);
  }
  glDisable(GL_SCISSOR_TEST);
  CullToWholeView();
}

// Runs draw (the scene's drawing) in the part p of the view being drawn: where that holds the
// view's cover, once in the cover's rectangle, leaving out what lies wholly beyond it (of the
// world and of the bus itself), and once in each piece of the part around it. Each pixel is in
// one piece, so it sees the same drawing in the same order.
template <typename Draw>
void AroundCover(int pass, const ViewPart& part, Draw draw) {
  const Cover& cover = gCovers[pass];
  // A mirror draws only in its own rectangle.
  const ViewPart p = pass == 0 ? part : MirrorRect(pass);
  const ViewPart& d = cover.rect;
  if (!cover.found || d.x < p.x || d.y < p.y || d.x + d.width > p.x + p.width ||
      d.y + d.height > p.y + p.height) {
    draw();
    return;
  }
  ViewPart pieces[5];
  int n = 0;
  pieces[n++] = d;
  if (d.x > p.x) pieces[n++] = ViewPart{p.x, d.y, d.x - p.x, d.height};
  if (d.x + d.width < p.x + p.width)
    pieces[n++] = ViewPart{d.x + d.width, d.y, p.x + p.width - d.x - d.width, d.height};
  if (d.y > p.y) pieces[n++] = ViewPart{p.x, p.y, p.width, d.y - p.y};
  if (d.y + d.height < p.y + p.height)
    pieces[n++] = ViewPart{p.x, d.y + d.height, p.width, p.y + p.height - d.y - d.height};
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  GLint box[4];
  glGetIntegerv(GL_SCISSOR_BOX, box);
  float cull[4];
  std::memcpy(cull, gCullRect, sizeof cull);
  glEnable(GL_SCISSOR_TEST);
  for (int i = 0; i < n; ++i) {
    glScissor(pieces[i].x, pieces[i].y, pieces[i].width, pieces[i].height);
    CullTo(pieces[i]);
    gBehind = i == 0 ? &cover : nullptr;
    draw();
  }
  gBehind = nullptr;
  std::memcpy(gCullRect, cull, sizeof cull);
  glScissor(box[0], box[1], box[2], box[3]);
  if (!scissor) glDisable(GL_SCISSOR_TEST);
}

// Bus frame -> sprung body: pitch and roll about a point 2 units ahead, body 4 units forward.
void EnterBodyFrame() {
  glTranslatef(0.0f, 0.0f, -2.0f);
  glRotatef(BusState.pitch, 1.0f, 0.0f, 0.0f);
  glRotatef(17 * BusState.roll, 0.0f, 0.0f, 1.0f);
  glTranslatef(0.0f, 0.0f, -2.0f);
}

// Whether a mirror's rectangle still holds the cleared depth: the main view drawn in parts
// writes depth only within its parts (what it draws over the mirrors does not test depth).
bool gMirrorDepthClear[3] = {false, false, false};

// Viewport, projection and depth clear of one view.
void SetUpView(int pass) {
  const int w = GameSettings.screenWidth;
  const int h = GameSettings.screenHeight;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (pass == 0) {
    glViewport(0, 0, w, h);
    gluPerspective(45.0, double(w) / double(h), 0.1, 440.0);
  } else if (pass == 1) {
    glViewport(0, h / 2, w / 4, h / 2);
    gluPerspective(45.0, (double(w) * 2 / 3) / double(h), double(0.1f), 500.0);
  } else {
    // As wide as its left edge is far from the window's edge: only its left part shows.
    const int x = RightMirrorX(w);
    glViewport(x, h / 2, x, h / 2);
    gluPerspective(45.0, double(w) / (double(h) * 0.625), double(0.1f), 500.0);
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // The colour buffer stays: where nothing is drawn the last frame's pixels remain. A mirror
  // clears only the depth of its rectangle (nothing else reads depth until the next frame),
  // and not even that when the main view has just been cleared and drawn around it.
  if (pass == 0) {
    glClear(GL_DEPTH_BUFFER_BIT);
    gMirrorDepthClear[1] = gMirrorDepthClear[2] = InParts(0);
  } else if (!gMirrorDepthClear[pass]) {
    const ViewPart r = MirrorRect(pass);
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.width, r.height);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }
  if (pass != 0) gMirrorDepthClear[pass] = false;
}

void PlaceCamera(int pass) {
  // Keeps the eye within a hair of the bus frame's z = 0.
  const float eyeZ = BusState.posZ * -0.0000001f;
  if (pass == 0) {
    gluLookAt(Camera.eyeX, Camera.eyeY, eyeZ, Camera.targetX, 2 * BusState.pitch, Camera.targetZ,
              0.0, 1.0, 0.0);
    glTranslatef(0.0f, 0.0f, Camera.offsetZ);
  } else if (pass == 1) {
    gluLookAt(-1.8, 1.6, eyeZ, 5.0, -2.0, 100.0, 0.0, 1.0, 0.0);
    glTranslatef(0.0f, 0.0f, 7.0f);
  } else {
    gluLookAt(1.8, 2.0, eyeZ, -50.0, -20.0, 100.0, 0.0, 1.0, 0.0);
    glTranslatef(0.0f, 0.0f, 7.0f);
  }
}

void EnterWorldFrame() {
  glRotatef(BusState.heading, 0.0f, 1.0f, 0.0f);
  glTranslatef(-BusState.posX, 0.0f, BusState.posZ);
}

void DrawSky() {
  glPushMatrix();
  glRotatef(BusState.heading, 0.0f, 1.0f, 0.0f);
  DrawModel(DisplayListId::Sky);
  glPopMatrix();
}

// Whether a triangle surely draws nothing (c: clip coordinates of its corners; half the view's
// size in pixels): wholly beyond one plane of the view, or facing away and so culled. The
// margins are wider than the rasteriser's snapping of corners to 1/256 of a pixel and the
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

// A cover's depth planes in the clip coordinates of the current part: its normalised x and y
// are those of the whole view narrowed to gCullRect (see ViewMatrix).
void CoverPlanes(const Cover& cover, CoverPlanesRecord* out) {
  const float margin = 3.0f * 2.0f / 65535.0f;
  out->count = cover.planes.count;
  for (int t = 0; t < cover.planes.count; ++t) {
    const float* p = cover.planes.plane[t];
    // x = (x' (hi - lo) + (lo + hi) w) / 2, the same for y.
    out->plane[t][0] = p[0] * (gCullRect[1] - gCullRect[0]) / 2;
    out->plane[t][1] = p[1] * (gCullRect[3] - gCullRect[2]) / 2;
    out->plane[t][2] = p[2] + margin + p[0] * (gCullRect[0] + gCullRect[1]) / 2 +
                       p[1] * (gCullRect[2] + gCullRect[3]) / 2;
  }
}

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
    const float tolerance = 1e-4f * size * (std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2]) + 1);
    above += d > tolerance;
    below += d < -tolerance;
  }
  return above == 8 || below == 8;
}

// The cover being proven and whether something drawn before the body may come in front of it
// (see ProveCover).
const Cover* gProbe = nullptr;
bool gProbeBlocked = false;

// Whether a box (corners in clip coordinates) lies wholly beyond the cover of the current part.
bool BoxBehindCover(const Cover& cover, const float c[8][4]) {
  CoverPlanesRecord planes;
  CoverPlanes(cover, &planes);
  return BeyondCover(c, 8, planes);
}

// Whether a list's box lies wholly beyond the cover (while the world is drawn behind one).
bool ListBehindCover(DisplayListId id) {
  float lo[3], hi[3];
  if (!gBehind || !ListBox(id, lo, hi)) return false;
  float m[16], c[8][4];
  CoverPlanesRecord planes;
  ViewMatrix(m);
  CoverPlanes(*gBehind, &planes);
  for (int k = 0; k < 8; ++k) {
    const float v[3] = {(k & 1) ? hi[0] : lo[0], (k & 2) ? hi[1] : lo[1], (k & 4) ? hi[2] : lo[2]};
    ToClip(m, v, c[k]);
  }
  return BeyondCover(c, 8, planes);
}

// A list without arrays, seen while proving: it must stay out of the cover's rectangle or
// lie wholly beyond the cover.
void ProbeList(DisplayListId id) {
  float lo[3], hi[3];
  if (!ListBox(id, lo, hi)) {
    gProbeBlocked = true;
    return;
  }
  float m[16], c[8][4];
  ViewMatrix(m);
  if (BoxOutsideView(m, lo, hi)) return;
  for (int k = 0; k < 8; ++k) {
    const float v[3] = {(k & 1) ? hi[0] : lo[0], (k & 2) ? hi[1] : lo[1], (k & 4) ? hi[2] : lo[2]};
    ToClip(m, v, c[k]);
  }
  if (!BoxBehindCover(*gProbe, c)) gProbeBlocked = true;
}

// The triangles a view sends, gathered from a mesh's arrays, in runs of one texture.
float gViewTriangles[MeshCapacity * 15];
struct TriangleRun {
  unsigned texture;
  bool keyed;
  int first, count;
} gViewRuns[MeshCapacity];
std::uint8_t gCellSeen[RouteCellCapacity];

// Triangles [first, last) of a mesh's arrays in file order, less those that surely draw
// nothing in this view (and, for the route, those of cells it cannot see): the frame is the
// same as from the whole mesh, for less work and fewer texture changes. Textured, each run
// takes its texture, and a run without cut-out texels is drawn without the alpha test and
// blending (see CallSolidList): its hidden fragments are then rejected before they are
// shaded. DepthOnly (textures off), only the triangles without cut-outs, in one call.
void DrawTriangles(const ModelArraysRecord& a, int first, int last, const std::uint16_t* cell,
                   Fill fill) {
  float m[16];
  ViewMatrix(m);
  if (cell) {
    const RouteArraysRecord& r = RouteArrays;
    for (int c = 0; c < r.cellCount; ++c)
      gCellSeen[c] = !BoxOutsideView(m, r.cellLo[c], r.cellHi[c]);
  }
  // Half the width and height in pixels of what m maps to [-1, 1].
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const float hw = 0.25f * float(viewport[2]) * (gCullRect[1] - gCullRect[0]);
  const float hh = 0.25f * float(viewport[3]) * (gCullRect[3] - gCullRect[2]);
  const bool textured = fill == Fill::Textured;
  // Behind a cover: its triangles' depth planes in this part's clip coordinates, so a
  // corner c lies beyond both (by a margin of three steps of the depth buffer) when
  // c.z - a c.x - b c.y - d c.w > 0 for each, with c.w > 0.
  CoverPlanesRecord beyond;
  float space[8][4];
  if (gBehind || gProbing) {
    CoverPlanes(gProbing ? *gProbe : *gBehind, &beyond);
    SpaceBeforeCover(beyond, space);
  }
  if (gProbing) {
    // Only what blends (cut-outs) matters: anything opaque in front of the cover hides both
    // what the cover would and what is left out.
    for (int i = first; i < last && !gProbeBlocked; ++i) {
      if ((cell && !gCellSeen[cell[i]]) || !a.keyed[i]) continue;
      float c[3][4];
      for (int k = 0; k < 3; ++k) ToClip(m, &a.data[15 * i + 5 * k + 2], c[k]);
      if (TriangleHidden(c, hw, hh) || BeyondCover(c, 3, beyond) || PlaneClearsSpace(c, space)) continue;
      gProbeBlocked = true;
    }
    return;
  }
  int n = 0, runs = 0;
  for (int i = first; i < last; ++i) {
    if (cell && !gCellSeen[cell[i]]) continue;
    if (!textured && a.keyed[i]) continue;
    float c[3][4];
    for (int k = 0; k < 3; ++k) ToClip(m, &a.data[15 * i + 5 * k + 2], c[k]);
    if (TriangleHidden(c, hw, hh)) continue;
    if (gBehind && (BeyondCover(c, 3, beyond) || PlaneClearsSpace(c, space))) continue;
    std::memcpy(&gViewTriangles[15 * n], &a.data[15 * i], 15 * sizeof(float));
    if (runs == 0 || (textured && gViewRuns[runs - 1].texture != a.texture[i]))
      gViewRuns[runs++] = TriangleRun{a.texture[i], a.keyed[i] != 0, n, 0};
    ++gViewRuns[runs - 1].count;
    ++n;
  }
  if (n == 0) return;
  glInterleavedArrays(GL_T2F_V3F, 0, gViewTriangles);
  const GLboolean test = glIsEnabled(GL_ALPHA_TEST), blend = glIsEnabled(GL_BLEND);
  bool solidState = false;
  for (int k = 0; k < runs; ++k) {
    if (textured) {
      const bool solid = !gViewRuns[k].keyed;
      if (solid != solidState) {
        if (test) (solid ? glDisable : glEnable)(GL_ALPHA_TEST);
        if (blend) (solid ? glDisable : glEnable)(GL_BLEND);
      }
      solidState = solid;
      glBindTexture(GL_TEXTURE_2D, gViewRuns[k].texture);
    }
    glDrawArrays(GL_TRIANGLES, 3 * gViewRuns[k].first, 3 * gViewRuns[k].count);
  }
  if (solidState) {
    if (test) glEnable(GL_ALPHA_TEST);
    if (blend) glEnable(GL_BLEND);
  }
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

void DrawRouteTriangles(int first, int last) {
  DrawTriangles(RouteArrays, first, last, RouteArrays.cell, Fill::Textured);
}

void CallSignalLamp(DisplayListId id) {
  if (!ListBehindCover(id)) CallList(id);
}

void DrawRouteAndSignals() {
  glPushMatrix();
  EnterWorldFrame();
  const bool arrays = RouteArrays.count > 0;
  if (ListHasCutOuts(DisplayListId::Route)) {
    glPopMatrix();
    DrawSky();
    glPushMatrix();
    EnterWorldFrame();
    CallList(DisplayListId::Route);
  } else {
    // The sky after the route's solid part: GL_LESS leaves it only where it would have stayed
    // uncovered had it come first; the part from the first cut-out on sees it behind.
    // (The arrays' runs without cut-outs go without the alpha test and blending by themselves.)
    if (arrays) DrawRouteTriangles(0, RouteArrays.solidEnd);
    else CallSolidList(DisplayListId::Route);
    glPopMatrix();
    glDepthFunc(GL_LESS);
    DrawSky();
    glDepthFunc(GL_LEQUAL);
    glPushMatrix();
    EnterWorldFrame();
  }
  if (arrays) DrawRouteTriangles(RouteArrays.solidEnd, RouteArrays.count);
  else if (gProbing) gProbeBlocked = true;
  else glCallList(RouteFromFirstCutOut);
  // Signal lamps glow: unlit, added onto what is behind them.
  glDisable(GL_LIGHTING);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  if (TrafficLights.yellow == 1) {
    CallSignalLamp(DisplayListId::SignalAYellow);
    CallSignalLamp(DisplayListId::SignalBYellow);
  }
  if (TrafficLights.redA == 1) {
    CallSignalLamp(DisplayListId::SignalARed);
    CallSignalLamp(DisplayListId::SignalBGreen);
  }
  if (TrafficLights.greenA == 1) {
    CallSignalLamp(DisplayListId::SignalAGreen);
    CallSignalLamp(DisplayListId::SignalBRed);
  }
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_LIGHTING);
  glPopMatrix();
}

void DrawOtherCar() {
  glPushMatrix();
  EnterWorldFrame();
  glTranslatef(OtherCar.x, 0.0f, OtherCar.z);
  glRotatef(OtherCar.heading, 0.0f, 1.0f, 0.0f);
  glTranslatef(0.0f, 0.0f, 14.0f);
  CallVisibleList(DisplayListId::TrafficCar);
  glPopMatrix();
}

void DrawWheels(int pass) {
  const float* angle = WheelViewAngles[pass];
  // Rear axle: y 0.45, z 0.7 of the wheel model.
  glPushMatrix();
  glTranslatef(0.0f, 0.0f, BusParameters.rearWheelsZ);
  glTranslatef(0.0f, 0.45f, 0.7f);
  glRotatef(angle[RearWheels], 1.0f, 0.0f, 0.0f);
  glTranslatef(0.0f, -0.45f, -0.7f);
  CallVisibleList(DisplayListId::RearWheels);
  glPopMatrix();

  // Front wheels steer about x = +-1.3, z = -4.55 and roll about the axle y 0.45, z -4.55.
  const float steer = -130 * BusState.steering;
  glPushMatrix();
  glTranslatef(0.0f, 0.0f, BusParameters.frontRightWheelZ);
  glTranslatef(1.3f, 0.45f, -4.55f);
  glRotatef(steer, 0.0f, 1.0f, 0.0f);
  glTranslatef(-1.3f, -0.45f, 4.55f);
  glTranslatef(0.0f, 0.45f, -4.55f);
  glRotatef(angle[FrontRightWheel], 1.0f, 0.0f, 0.0f);
  glTranslatef(0.0f, -0.45f, 4.55f);
  CallVisibleList(DisplayListId::FrontRightWheel);
  glPopMatrix();

  glPushMatrix();
  glTranslatef(0.0f, 0.0f, BusParameters.frontLeftWheelZ);
  glTranslatef(-1.3f, 0.45f, -4.55f);
  glRotatef(steer, 0.0f, 1.0f, 0.0f);
  glTranslatef(1.3f, -0.45f, 4.55f);
  glTranslatef(0.0f, 0.45f, -4.55f);
  glRotatef(angle[FrontLeftWheel], 1.0f, 0.0f, 0.0f);
  glTranslatef(0.0f, -0.45f, 4.55f);
  CallVisibleList(DisplayListId::FrontLeftWheel);
  glPopMatrix();
}

void DrawInterior() {
  glPushMatrix();
  EnterBodyFrame();
  glAlphaFunc(GL_GREATER, 0.5f);
  glEnable(GL_ALPHA_TEST);
  // The cab light shows the interior at full colour, whatever the time of day.
  if (Lamps.cabin == 1) glDisable(GL_LIGHTING);
  CallVisibleList(DisplayListId::BusInterior);
  if (Lamps.cabin == 1) glEnable(GL_LIGHTING);
  if (DoorState.open1 == 1) CallList(DisplayListId::DoorLamp1);
  if (DoorState.open2 == 1) CallList(DisplayListId::DoorLamp2);
  if (DoorState.open3 == 1) CallList(DisplayListId::DoorLamp3);
  glPopMatrix();
}

void DrawDoorLeaf(DisplayListId list, float leafZ, float slide, float swing) {
  glPushMatrix();
  glTranslatef(0.0f, 0.0f, -2.0f);
  glRotatef(BusState.pitch, 1.0f, 0.0f, 0.0f);
  glRotatef(17 * BusState.roll, 0.0f, 0.0f, 1.0f);
  glTranslatef(0.0f, 0.0f, 2.0f);
  glTranslatef(0.0f, 0.0f, leafZ);
  glTranslatef(0.0f, 0.0f, slide);
  // Hinge: the vertical line x 1.5, z -0.31 of the leaf model.
  glTranslatef(1.5f, 0.0f, -0.31f);
  glRotatef(swing, 0.0f, 1.0f, 0.0f);
  glTranslatef(-1.5f, 0.0f, 0.31f);
  CallVisibleList(list);
  glPopMatrix();
}

void DrawDoorLeaves() {
  const BusParametersRecord& p = BusParameters;
  const DoorStateRecord& d = DoorState;
  DrawDoorLeaf(DisplayListId::Door1LeafA, p.door1LeafAZ, -d.slide1, d.swing1);
  DrawDoorLeaf(DisplayListId::Door1LeafB, p.door1LeafBZ, d.slide1, -d.swing1);
  DrawDoorLeaf(DisplayListId::Door2LeafA, p.door2LeafAZ, -d.slide2, d.swing2);
  DrawDoorLeaf(DisplayListId::Door2LeafB, p.door2LeafBZ, d.slide2, -d.swing2);
  DrawDoorLeaf(DisplayListId::Door3LeafA, p.door3LeafAZ, -d.slide3, d.swing3);
  DrawDoorLeaf(DisplayListId::Door3LeafB, p.door3LeafBZ, d.slide3, -d.swing3);
}

void DrawExterior() {
  // In the alpha-test mode the test stays on for everything, as the start-up set it;
  // in the blending mode it was only on for the interior and the doors.
  if (GameSettings.alphaBlend != 0) glDisable(GL_ALPHA_TEST);
  glPushMatrix();
  EnterBodyFrame();
  CallVisibleList(DisplayListId::BusExterior);
  glPopMatrix();
}

// The depth of the bus body's solid triangles before anything else: what lies behind them
// (the world under the dashboard, behind the body in a mirror) is then never shaded. Drawn
// again in its place, the same triangles give the same depth and the same pixels. When
// blending, a wheel's soft edge in front of the body mixes with the world behind the body,
// so there only the interior seen from the cab is taken. A mirror sees the body from outside,
// where the interior hides behind it: there the exterior alone.
void DrawBusBodyDepth(int pass) {
  const bool blending = GameSettings.alphaBlend != 0;
  // When blending, a mirror takes the exterior's depth only in its proven cover (see
  // ProveCover).
  const bool coverOnly = blending && pass != 0;
  if (coverOnly && !gCovers[pass].found) return;
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
  float cull[4];
  std::memcpy(cull, gCullRect, sizeof cull);
  if (coverOnly) {
    const ViewPart& r = gCovers[pass].rect;
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.width, r.height);
    CullTo(r);
  }
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_BLEND);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glPushMatrix();
  EnterBodyFrame();
  if (pass == 0 && !OutsideView(DisplayListId::BusInterior))
    DrawModel(DisplayListId::BusInterior, Fill::DepthOnly);
  if ((!blending || coverOnly) && !OutsideView(DisplayListId::BusExterior))
    DrawModel(DisplayListId::BusExterior, Fill::DepthOnly);
  glPopMatrix();
  std::memcpy(gCullRect, cull, sizeof cull);
  glPopAttrib();
}

// What a view draws after the body's depth, in order: the world, then the bus from the inside
// out; through inWorld, which runs it where it is to be drawn.
template <typename InWorld>
void DrawSceneInOrder(int pass, InWorld inWorld) {
  inWorld([pass] {
    DrawRouteAndSignals();
    DrawOtherCar();
    DrawWheels(pass);
    DrawInterior();
    DrawDoorLeaves();
    DrawExterior();
  });
}

void DrawScene(int pass, const ViewPart& part) {
  DrawBusBodyDepth(pass);
  DrawSceneInOrder(pass, [pass, &part](auto world) { AroundCover(pass, part, world); });
}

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
      if (std::memcmp(q.model[k], p->model[i1], 12) != 0 || std::memcmp(q.model[k1], p->model[i], 12) != 0)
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
    for (int k = 0; k < *n && *n > 3; ++k) {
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

// The run's outline on the window (the part of a planar one in front of the near plane) and
// its depth planes; false if it has none usable.
bool RunOnWindow(const CoverPolygon& p, const float m[16], const GLint viewport[4],
                 float (*win)[2], int* count, CoverPlanesRecord* planes) {
  float clip[kMaxCoverCorners][4];
  bool allInFront = true;
  for (int k = 0; k < p.n; ++k) {
    ToClip(m, p.model[k], clip[k]);
    allInFront = allInFront && clip[k][3] > 0.11f;  // the near plane is at 0.1
  }
  if (!allInFront && !p.planar) return false;
  // Clipped to w >= 0.11: a convex polygon gains at most one corner.
  float kept[kMaxCoverCorners + 1][4];
  int n = 0;
  for (int k = 0; k < p.n; ++k) {
    const float* a = clip[k];
    const float* b = clip[(k + 1) % p.n];
    const float da = a[3] - 0.11f, db = b[3] - 0.11f;
    if (da >= 0) std::memcpy(kept[n++], a, 16);
    if ((da >= 0) != (db >= 0) && n <= kMaxCoverCorners) {
      const float s = da / (da - db);
      for (int c = 0; c < 4; ++c) kept[n][c] = a[c] + s * (b[c] - a[c]);
      ++n;
    }
  }
  if (n < 3 || n > kMaxCoverCorners) return false;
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

// The largest rectangle of bounds that a convex window polygon covers whole, two pixels inside its edges,
// if larger than the cover found so far.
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
  const float maxWidth = std::fmin(hi[0], float(bounds.x + bounds.width)) - std::fmax(lo[0], float(bounds.x));
  const float maxHeight = std::fmin(hi[1], float(bounds.y + bounds.height)) - std::fmax(lo[1], float(bounds.y));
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
    const int x1 = std::min(bounds.x + bounds.width, int(std::floor(std::fmin(topR, bottomR) - margin)));
    if (x1 - x0 < 32 || long(x1 - x0) * (y1 - y0) <= *bestArea) continue;
    *bestArea = long(x1 - x0) * (y1 - y0);
    cover->found = true;
    cover->rect = ViewPart{x0, y0, x1 - x0, y1 - y0};
    cover->planes = planes;
  }
}

// When blending, a mirror's cover holds only where nothing drawn before the body's colour
// blends in front of it: what lies behind the cover then never shows, drawn or not. What the
// view would draw before the body is checked in the cover's rectangle; the cover is given up
// if a cut-out or a lamp may come between the eye and it there.
void ProveCover(int pass) {
  Cover& cover = gCovers[pass];
  float cull[4];
  std::memcpy(cull, gCullRect, sizeof cull);
  CullTo(cover.rect);
  gProbe = &cover;
  gProbing = true;
  gProbeBlocked = false;
  DrawSceneInOrder(pass, [](auto world) { world(); });
  gProbing = false;
  gProbe = nullptr;
  std::memcpy(gCullRect, cull, sizeof cull);
  if (gProbeBlocked) cover.found = false;
}

// Looks for a view's cover (see Cover) in the bus model whose depth goes first there (see
// DrawBusBodyDepth): the interior from the cab, the exterior in a mirror. The largest
// rectangle of the view part in which the world is drawn that a run of its quads covers whole.
void FindCover(int pass) {
  Cover& cover = gCovers[pass];
  cover.found = false;
  const bool blending = GameSettings.alphaBlend != 0;
  const DisplayListId model = pass == 0 ? DisplayListId::BusInterior : DisplayListId::BusExterior;
  const ModelArraysRecord* a = ModelArrays(model);
  if (!a || a->count < 2) return;
  // The rectangle lies in one part: with mirrors, the main view's bottom half.
  ViewPart bounds;
  if (pass != 0) {
    bounds = MirrorRect(pass);
  } else if (InParts(pass)) {
    ViewPart parts[2];
    MainViewParts(parts);
    bounds = parts[1];
  } else {
    bounds = ViewPart{0, 0, GameSettings.screenWidth, GameSettings.screenHeight};
  }
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  float cull[4];
  std::memcpy(cull, gCullRect, sizeof cull);
  CullToWholeView();
  glPushMatrix();
  EnterBodyFrame();
  float m[16];
  ViewMatrix(m);
  const bool outside = OutsideView(model);
  glPopMatrix();
  std::memcpy(gCullRect, cull, sizeof cull);
  if (outside) return;
  // The eye in the model's frame (the modelview is a rigid motion): -R^T t.
  float mv[16];
  glPushMatrix();
  EnterBodyFrame();
  glGetFloatv(GL_MODELVIEW_MATRIX, mv);
  glPopMatrix();
  float eye[3];
  for (int r = 0; r < 3; ++r) eye[r] = -(mv[4 * r] * mv[12] + mv[4 * r + 1] * mv[13] + mv[4 * r + 2] * mv[14]);
  long bestArea = 64L * 16L;  // smaller ones are not worth a part of their own
  CoverPolygon run, quad;
  auto measure = [&] {
    float win[kMaxCoverCorners][2];
    int n = 0;
    CoverPlanesRecord planes;
    if (run.n > 0 && RunOnWindow(run, m, viewport, win, &n, &planes))
      LargestRectangle(win, n, planes, bounds, &cover, &bestArea);
    run.n = 0;
  };
  for (int j = 0; j + 1 < a->count;) {
    if (!QuadOf(*a, j, eye, &quad)) {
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
  if (cover.found && pass != 0 && blending) ProveCover(pass);
}

// The main view's lamps.
void DrawBusLamps() {
  glPushMatrix();
  EnterBodyFrame();
  glDisable(GL_LIGHTING);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  if (Lamps.highBeam == 1) {
    // From the cab and the bumper the beams would hide behind the body: drawn over it, the
    // mirrors' rectangles included.
    if (Camera.beamsOnTop == 1) {
      glDisable(GL_DEPTH_TEST);
      CallList(DisplayListId::HighBeamLamps);
      glEnable(GL_DEPTH_TEST);
    } else {
      InViewParts(0, [](const ViewPart&) { CallList(DisplayListId::HighBeamLamps); });
    }
  }
  InViewParts(0, [](const ViewPart&) {
    if (Lamps.rightIndicatorLit == 1) CallList(DisplayListId::RightIndicatorLamp);
    if (Lamps.leftIndicatorLit == 1) CallList(DisplayListId::LeftIndicatorLamp);
    if (Lamps.reverse == 1) CallList(DisplayListId::ReversingLamps);
    if (Lamps.brake == 1) CallList(DisplayListId::BrakeLamps);
  });
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_LIGHTING);
  glPopMatrix();
}

}  // namespace

void DrawGameView(int pass) {
  SetUpView(pass);
  PlaceCamera(pass);
  // The right mirror's view reaches past the window's edge: only its left part is seen.
  if (pass == 2) CullTo(MirrorRect(pass));
  FindCover(pass);
  InViewParts(pass, [pass](const ViewPart& part) { DrawScene(pass, part); });
  CullToWholeView();
  if (pass == 0) {
    DrawBusLamps();
    InViewParts(pass, [](const ViewPart&) { DrawCabInstruments(); });
    // Neither tests depth: they show over the mirrors' rectangles too, as ever.
    DrawOverlay();
    DrawHudTexts();
  }
}

void DrawGameViews() {
  // As many views as the step turned the wheels for.
  const int views = RenderPassCount < 3 ? RenderPassCount : 3;
  for (int pass = 0; pass < views; ++pass) DrawGameView(pass);
}

bool LastCoverRect(int pass, int rect[4]) {
  const ViewPart& d = gCovers[pass].rect;
  rect[0] = d.x;
  rect[1] = d.y;
  rect[2] = d.width;
  rect[3] = d.height;
  return gCovers[pass].found;
}

void KeepFrameMemory() {
  // The software rasteriser takes and frees megabytes for its bins every frame. Left to the
  // defaults the heap hands them back to the system and they are faulted in afresh each
  // frame, which costs more than the drawing of a mirror; kept, they are reused.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
}
