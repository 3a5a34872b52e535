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
#include "game/render/view_cover.h"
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

// The cover of each view (see view_cover.h), found for each frame. Its depth goes first (see
// DrawBusBodyDepth), so in its rectangle every fragment beyond it fails the depth test: there
// what lies wholly beyond it is not even sent.
Cover gCovers[3];

// While the scene is drawn in a cover's rectangle, that cover: what lies wholly beyond it is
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

// The main view with mirrors is drawn in parts that leave out the mirrors' rectangles: the
// mirrors paint over them afterwards, so nothing depth-tested of the main view there needs
// drawing. Each part is a scissor rectangle; what lies wholly outside a part's frustum is not
// even sent. A pixel of a part sees the same drawing, in the same order, as with one pass.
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

// The cover being proven and whether something drawn before the body may come in front of it
// (see ProveCover).
const Cover* gProbe = nullptr;
bool gProbeBlocked = false;

// Whether the box [lo, hi] lies wholly beyond the cover in the current part (m: ViewMatrix).
bool BoxBehindCover(const Cover& cover, const float m[16], const float lo[3], const float hi[3]) {
  float c[8][4];
  for (int k = 0; k < 8; ++k) {
    const float v[3] = {(k & 1) ? hi[0] : lo[0], (k & 2) ? hi[1] : lo[1], (k & 4) ? hi[2] : lo[2]};
    ToClip(m, v, c[k]);
  }
  CoverPlanesRecord planes;
  CoverPlanes(cover, &planes);
  return BeyondCover(c, 8, planes);
}

// Whether a list's box lies wholly beyond the cover (while the scene is drawn behind one).
bool ListBehindCover(DisplayListId id) {
  float lo[3], hi[3];
  if (!gBehind || !ListBox(id, lo, hi)) return false;
  float m[16];
  ViewMatrix(m);
  return BoxBehindCover(*gBehind, m, lo, hi);
}

// A list without arrays, seen while proving: it must stay out of the cover's rectangle or
// lie wholly beyond the cover.
void ProbeList(DisplayListId id) {
  float lo[3], hi[3];
  if (!ListBox(id, lo, hi)) {
    gProbeBlocked = true;
    return;
  }
  float m[16];
  ViewMatrix(m);
  if (!BoxOutsideView(m, lo, hi) && !BoxBehindCover(*gProbe, m, lo, hi)) gProbeBlocked = true;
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
// out; through where, which runs it where it is to be drawn.
template <typename Where>
void DrawSceneInOrder(int pass, Where where) {
  where([pass] {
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
  DrawSceneInOrder(pass, [pass, &part](auto scene) { AroundCover(pass, part, scene); });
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
  DrawSceneInOrder(pass, [](auto scene) { scene(); });
  gProbing = false;
  gProbe = nullptr;
  std::memcpy(gCullRect, cull, sizeof cull);
  if (gProbeBlocked) cover.found = false;
}

// Looks for a view's cover (see Cover) in the bus model whose depth goes first there (see
// DrawBusBodyDepth): the interior from the cab, the exterior in a mirror. The largest
// rectangle of the view part in which the scene is drawn that a run of its quads covers whole.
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
  float m[16], mv[16];
  ViewMatrix(m);
  glGetFloatv(GL_MODELVIEW_MATRIX, mv);
  const bool outside = OutsideView(model);
  glPopMatrix();
  std::memcpy(gCullRect, cull, sizeof cull);
  if (outside) return;
  // The eye in the model's frame (the modelview is a rigid motion): -R^T t.
  float eye[3];
  for (int r = 0; r < 3; ++r) eye[r] = -(mv[4 * r] * mv[12] + mv[4 * r + 1] * mv[13] + mv[4 * r + 2] * mv[14]);
  FindModelCover(*a, m, eye, viewport, bounds, &cover);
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
  if (pass < 0 || pass > 2) return;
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
  if (pass < 0 || pass > 2) return false;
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
