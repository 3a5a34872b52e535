// The game frame's drawing: the main view and up to two mirror views, the bus's lamps and the
// HUD in the main view. It only reads the state the step left.
#include "game/render/game_frame.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <malloc.h>

#include <cstdint>
#include <cstring>
#include <optional>

#include "common/game_settings.h"
#include "game/assets/display_lists.h"
#include "game/assets/run_files.h"
#include "game/render/ghost_bus.h"
#include "game/render/hud.h"
#include "game/render/pause_menu.h"
#include "game/render/stop_marker.h"
#include "game/render/view_cover.h"
#include "game/render/view_culling.h"
#include "game/sim/bus.h"
#include "game/sim/camera.h"
#include "game/sim/controls.h"
#include "game/sim/doors_lamps.h"
#include "game/sim/traffic.h"

namespace {

// One view's drawing while it runs: which view, the part of it being drawn, its cover (see
// FindCover), and while the scene is drawn in the cover's rectangle, that cover: what lies
// wholly beyond it is left out.
struct ViewDrawing {
  int pass = 0;
  CullRect cull;
  Cover cover;
  const Cover* behind = nullptr;
};

// What the views of a frame leave for the views after them and for tests.
struct ViewsDrawnRecord {
  // Whether a mirror's rectangle still holds the cleared depth: the main view drawn in parts
  // writes depth only within its parts (what it draws over the mirrors does not test depth).
  bool mirrorDepthClear[3] = {false, false, false};
  Cover lastCover[3];
  bool mirrorCovers = true;  // looked for at all (the bench measures their worth)
};
ViewsDrawnRecord ViewsDrawn;

// Limits drawing to window rectangles while it lives; the scissor test and box it found are
// put back at its end.
class ScissorScope {
 public:
  ScissorScope() {
    on_ = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_SCISSOR_BOX, box_);
    glEnable(GL_SCISSOR_TEST);
  }
  ~ScissorScope() {
    glScissor(box_[0], box_[1], box_[2], box_[3]);
    if (!on_) glDisable(GL_SCISSOR_TEST);
  }
  void To(const ViewPart& p) { glScissor(p.x, p.y, p.width, p.height); }
  ScissorScope(const ScissorScope&) = delete;
  ScissorScope& operator=(const ScissorScope&) = delete;

 private:
  GLboolean on_;
  GLint box_[4];
};

// A list without cut-out texels looks the same without the alpha test and blending, and
// costs less so on software GL.
void CallSolidList(DisplayListId id) {
  if (ListHasCutOuts(id)) {
    glCallList(ListNumber(id));
    return;
  }
  const GLboolean test = glIsEnabled(GL_ALPHA_TEST), blend = glIsEnabled(GL_BLEND);
  if (test) glDisable(GL_ALPHA_TEST);
  if (blend) glDisable(GL_BLEND);
  glCallList(ListNumber(id));
  if (test) glEnable(GL_ALPHA_TEST);
  if (blend) glEnable(GL_BLEND);
}

// The triangles a view sends, gathered from a mesh's arrays, in runs of one texture.
struct TriangleRun {
  unsigned texture;
  bool keyed;
  int first, count;
};
struct ViewTrianglesRecord {
  float data[RouteMeshCapacity * 15];
  TriangleRun runs[RouteMeshCapacity];
  std::uint8_t cellSeen[RouteCellCapacity];
};
ViewTrianglesRecord ViewTriangles;

enum class Fill { Textured, DepthOnly };

// Gathers the triangles of a view into ViewTriangles, less those that surely draw nothing in
// it (and, in a cover's rectangle, those wholly behind the cover).
class TriangleGathering {
 public:
  TriangleGathering(const ViewDrawing& view, Fill fill) : textured_(fill == Fill::Textured) {
    ViewMatrix(view.cull, m_);
    CullHalfSize(view.cull, &hw_, &hh_);
    if (view.behind) behind_.emplace(*view.behind, view.cull);
  }
  const float* Matrix() const { return m_; }

  // Triangles [first, last) of the arrays a, in order; with cells and seen, only those whose
  // cell is seen.
  template <typename Arrays>
  void Add(const Arrays& a, int first, int last, const std::uint16_t* cells = nullptr,
           const std::uint8_t* seen = nullptr) {
    ViewTrianglesRecord& out = ViewTriangles;
    // Locals the compiler can keep in registers across the calls below.
    const bool textured = textured_;
    const std::optional<BehindCover>& behind = behind_;
    const float hw = hw_, hh = hh_;
    float m[16];
    std::memcpy(m, m_, sizeof m);
    int n = n_, runs = runs_;
    for (int i = first; i < last; ++i) {
      if (seen && !seen[cells[i]]) continue;
      if (!textured && a.keyed[i]) continue;
      float c[3][4];
      for (int k = 0; k < 3; ++k) ToClip(m, &a.data[15 * i + 5 * k + 2], c[k]);
      if (TriangleHidden(c, hw, hh)) continue;
      if (behind && behind->Triangle(c)) continue;
      std::memcpy(&out.data[15 * n], &a.data[15 * i], 15 * sizeof(float));
      if (runs == 0 || (textured && out.runs[runs - 1].texture != a.texture[i]))
        out.runs[runs++] = TriangleRun{a.texture[i], a.keyed[i] != 0, n, 0};
      ++out.runs[runs - 1].count;
      ++n;
    }
    n_ = n;
    runs_ = runs;
  }

  // Textured, each run takes its texture, and a run without cut-out texels is drawn without
  // the alpha test and blending (see CallSolidList): its hidden fragments are then rejected
  // before they are shaded. DepthOnly (textures off), only the triangles without cut-outs, in
  // one call.
  void Send() const {
    const ViewTrianglesRecord& out = ViewTriangles;
    if (n_ == 0) return;
    glInterleavedArrays(GL_T2F_V3F, 0, out.data);
    const GLboolean test = glIsEnabled(GL_ALPHA_TEST), blend = glIsEnabled(GL_BLEND);
    bool solidState = false;
    for (int k = 0; k < runs_; ++k) {
      if (textured_) {
        const bool solid = !out.runs[k].keyed;
        if (solid != solidState) {
          if (test) (solid ? glDisable : glEnable)(GL_ALPHA_TEST);
          if (blend) (solid ? glDisable : glEnable)(GL_BLEND);
        }
        solidState = solid;
        glBindTexture(GL_TEXTURE_2D, out.runs[k].texture);
      }
      glDrawArrays(GL_TRIANGLES, 3 * out.runs[k].first, 3 * out.runs[k].count);
    }
    if (solidState) {
      if (test) glEnable(GL_ALPHA_TEST);
      if (blend) glEnable(GL_BLEND);
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
  }

 private:
  const bool textured_;
  float m_[16];
  float hw_, hh_;
  std::optional<BehindCover> behind_;
  int n_ = 0, runs_ = 0;
};

// Triangles [first, last) of a mesh's arrays in file order, less those that surely draw
// nothing in this view: the frame is the same as from the whole mesh, for less work and
// fewer texture changes.
void DrawTriangles(const ViewDrawing& view, const ModelArraysRecord& a, int first, int last,
                   Fill fill) {
  TriangleGathering gathering(view, fill);
  gathering.Add(a, first, last);
  gathering.Send();
}

// The same for the route's triangles, visiting only those of the cells the view may see.
void DrawRouteTriangles(const ViewDrawing& view, int first, int last, Fill fill) {
  TriangleGathering gathering(view, fill);
  std::uint8_t* seen = ViewTriangles.cellSeen;
  SeenRouteCells(gathering.Matrix(), seen);
  VisitSeenRouteTriangles(seen, first, last, [&](int i0, int i1, const std::uint8_t* filter) {
    gathering.Add(RouteArrays, i0, i1, RouteArrays.cell, filter);
  });
  gathering.Send();
}

// A model: from its arrays, less what this view cannot show, or from its list where it has
// no arrays (not filled by the load, or a list compiled some other way).
void DrawModel(const ViewDrawing& view, DisplayListId id, Fill fill) {
  const ModelArraysRecord* a = ModelArrays(id);
  if (a && a->count > 0)
    DrawTriangles(view, *a, 0, a->count, fill);
  else if (fill == Fill::Textured)
    CallSolidList(id);
}

// The scene's models sent to GL for the part of the view being drawn.
class DrawToGl : public SceneSink {
 public:
  explicit DrawToGl(const ViewDrawing& view) : view_(view) {}
  const CullRect& Cull() const override { return view_.cull; }
  void List(DisplayListId id) override { glCallList(ListNumber(id)); }
  void SolidList(DisplayListId id) override { CallSolidList(id); }
  void Model(DisplayListId id) override { DrawModel(view_, id, Fill::Textured); }
  void RouteTriangles(int first, int last) override {
    DrawRouteTriangles(view_, first, last, Fill::Textured);
  }
  void RouteListFromFirstCutOut() override { glCallList(RouteFromFirstCutOut); }
  // A lamp wholly behind the cover being drawn around is left out.
  void SignalLamp(DisplayListId id) override {
    float lo[3], hi[3], m[16];
    if (view_.behind && ListBox(id, lo, hi)) {
      ViewMatrix(view_.cull, m);
      if (BehindCover(*view_.behind, view_.cull).Box(m, lo, hi)) return;
    }
    glCallList(ListNumber(id));
  }

 private:
  const ViewDrawing& view_;
};

// The right mirror's left edge in a window w pixels wide.
int RightMirrorX(int w) { return int(w * 0.7518796992481203); }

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
void InViewParts(ViewDrawing& view, Draw draw) {
  if (!InParts(view.pass)) {
    draw(ViewPart{0, 0, GameSettings.screenWidth, GameSettings.screenHeight});
    return;
  }
  ViewPart parts[2];
  MainViewParts(parts);
  ScissorScope scissor;
  CullScope cull(view.cull);
  for (const ViewPart& p : parts) {
    scissor.To(p);
    view.cull = CullRectOf(p);
    draw(p);
  }
}

// Bus frame -> sprung body: pitch and roll about a point 2 units ahead, body 4 units forward.
void EnterBodyFrame() {
  glTranslatef(0.0f, 0.0f, -2.0f);
  glRotatef(BusState.pitch, 1.0f, 0.0f, 0.0f);
  glRotatef(17 * BusState.roll, 0.0f, 0.0f, 1.0f);
  glTranslatef(0.0f, 0.0f, -2.0f);
}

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
  bool* depthClear = ViewsDrawn.mirrorDepthClear;
  if (pass == 0) {
    glClear(GL_DEPTH_BUFFER_BIT);
    depthClear[1] = depthClear[2] = InParts(0);
  } else if (!depthClear[pass]) {
    const ViewPart r = MirrorRect(pass);
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.width, r.height);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }
  if (pass != 0) depthClear[pass] = false;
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

void SendSky(SceneSink& out) {
  glPushMatrix();
  glRotatef(BusState.heading, 0.0f, 1.0f, 0.0f);
  out.Model(DisplayListId::Sky);
  glPopMatrix();
}

void SendRouteAndSignals(SceneSink& out) {
  glPushMatrix();
  EnterWorldFrame();
  const bool arrays = RouteArrays.count > 0;
  if (ListHasCutOuts(DisplayListId::Route)) {
    glPopMatrix();
    SendSky(out);
    glPushMatrix();
    EnterWorldFrame();
    out.List(DisplayListId::Route);
  } else {
    // The sky after the route's solid part: GL_LESS leaves it only where it would have stayed
    // uncovered had it come first; the part from the first cut-out on sees it behind.
    // (The arrays' runs without cut-outs go without the alpha test and blending by themselves.)
    if (arrays)
      out.RouteTriangles(0, RouteArrays.solidEnd);
    else
      out.SolidList(DisplayListId::Route);
    glPopMatrix();
    glDepthFunc(GL_LESS);
    SendSky(out);
    glDepthFunc(GL_LEQUAL);
    glPushMatrix();
    EnterWorldFrame();
  }
  if (arrays)
    out.RouteTriangles(RouteArrays.solidEnd, RouteArrays.count);
  else
    out.RouteListFromFirstCutOut();
  // Signal lamps glow: unlit, added onto what is behind them.
  glDisable(GL_LIGHTING);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  if (TrafficLights.yellow == 1) {
    out.SignalLamp(DisplayListId::SignalAYellow);
    out.SignalLamp(DisplayListId::SignalBYellow);
  }
  if (TrafficLights.redA == 1) {
    out.SignalLamp(DisplayListId::SignalARed);
    out.SignalLamp(DisplayListId::SignalBGreen);
  }
  if (TrafficLights.greenA == 1) {
    out.SignalLamp(DisplayListId::SignalAGreen);
    out.SignalLamp(DisplayListId::SignalBRed);
  }
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_LIGHTING);
  glPopMatrix();
}

void SendOtherCar(SceneSink& out) {
  glPushMatrix();
  EnterWorldFrame();
  glTranslatef(OtherCar.x, 0.0f, OtherCar.z);
  glRotatef(OtherCar.heading, 0.0f, 1.0f, 0.0f);
  glTranslatef(0.0f, 0.0f, 14.0f);
  out.VisibleModel(DisplayListId::TrafficCar);
  glPopMatrix();
}

void SendWheels(SceneSink& out, int pass) {
  const float* angle = WheelViewAngles[pass];
  // Rear axle: y 0.45, z 0.7 of the wheel model.
  glPushMatrix();
  glTranslatef(0.0f, 0.0f, BusParameters.rearWheelsZ);
  glTranslatef(0.0f, 0.45f, 0.7f);
  glRotatef(angle[RearWheels], 1.0f, 0.0f, 0.0f);
  glTranslatef(0.0f, -0.45f, -0.7f);
  out.VisibleModel(DisplayListId::RearWheels);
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
  out.VisibleModel(DisplayListId::FrontRightWheel);
  glPopMatrix();

  glPushMatrix();
  glTranslatef(0.0f, 0.0f, BusParameters.frontLeftWheelZ);
  glTranslatef(-1.3f, 0.45f, -4.55f);
  glRotatef(steer, 0.0f, 1.0f, 0.0f);
  glTranslatef(1.3f, -0.45f, 4.55f);
  glTranslatef(0.0f, 0.45f, -4.55f);
  glRotatef(angle[FrontLeftWheel], 1.0f, 0.0f, 0.0f);
  glTranslatef(0.0f, -0.45f, 4.55f);
  out.VisibleModel(DisplayListId::FrontLeftWheel);
  glPopMatrix();
}

void SendInterior(SceneSink& out) {
  glPushMatrix();
  EnterBodyFrame();
  glAlphaFunc(GL_GREATER, 0.5f);
  glEnable(GL_ALPHA_TEST);
  // The cab light shows the interior at full colour, whatever the time of day.
  if (Lamps.cabin == 1) glDisable(GL_LIGHTING);
  out.VisibleModel(DisplayListId::BusInterior);
  if (Lamps.cabin == 1) glEnable(GL_LIGHTING);
  if (DoorState.open1 == 1) out.List(DisplayListId::DoorLamp1);
  if (DoorState.open2 == 1) out.List(DisplayListId::DoorLamp2);
  if (DoorState.open3 == 1) out.List(DisplayListId::DoorLamp3);
  glPopMatrix();
}

void SendDoorLeaf(SceneSink& out, DisplayListId list, float leafZ, float slide, float swing) {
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
  out.VisibleModel(list);
  glPopMatrix();
}

void SendDoorLeaves(SceneSink& out) {
  const BusParametersRecord& p = BusParameters;
  const DoorStateRecord& d = DoorState;
  SendDoorLeaf(out, DisplayListId::Door1LeafA, p.door1LeafAZ, -d.slide1, d.swing1);
  SendDoorLeaf(out, DisplayListId::Door1LeafB, p.door1LeafBZ, d.slide1, -d.swing1);
  SendDoorLeaf(out, DisplayListId::Door2LeafA, p.door2LeafAZ, -d.slide2, d.swing2);
  SendDoorLeaf(out, DisplayListId::Door2LeafB, p.door2LeafBZ, d.slide2, -d.swing2);
  SendDoorLeaf(out, DisplayListId::Door3LeafA, p.door3LeafAZ, -d.slide3, d.swing3);
  SendDoorLeaf(out, DisplayListId::Door3LeafB, p.door3LeafBZ, d.slide3, -d.swing3);
}

void SendExterior(SceneSink& out) {
  // In the alpha-test mode the test stays on for everything, as the start-up set it;
  // in the blending mode it was only on for the interior and the doors.
  if (GameSettings.alphaBlend != 0) glDisable(GL_ALPHA_TEST);
  glPushMatrix();
  EnterBodyFrame();
  out.VisibleModel(DisplayListId::BusExterior);
  glPopMatrix();
}

// What a view draws after the body's depth, in order: the world, then the bus from the inside
// out. Drawing and a cover's proof both take the scene from here, so they see the same.
void SendScene(int pass, SceneSink& out) {
  SendRouteAndSignals(out);
  SendOtherCar(out);
  SendWheels(out, pass);
  SendInterior(out);
  SendDoorLeaves(out);
  SendExterior(out);
}

// The depth of the bus body's solid triangles before anything else: what lies behind them
// (the world under the dashboard, behind the body in a mirror) is then never shaded. Drawn
// again in its place, the same triangles give the same depth and the same pixels. When
// blending, a wheel's soft edge in front of the body mixes with the world behind the body,
// so there only the interior seen from the cab is taken. A mirror sees the body from outside,
// where the interior hides behind it: there the exterior alone.
void DrawBusBodyDepth(ViewDrawing& view) {
  const bool blending = GameSettings.alphaBlend != 0;
  // When blending, a mirror takes the exterior's depth only in its proven cover (see
  // ProveCover).
  const bool coverOnly = blending && view.pass != 0;
  if (coverOnly && !view.cover.found) return;
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
  CullScope cull(view.cull);
  if (coverOnly) {
    const ViewPart& r = view.cover.rect;
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.width, r.height);
    view.cull = CullRectOf(r);
  }
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_BLEND);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glPushMatrix();
  EnterBodyFrame();
  if (view.pass == 0 && !ListOutsideView(view.cull, DisplayListId::BusInterior))
    DrawModel(view, DisplayListId::BusInterior, Fill::DepthOnly);
  if ((!blending || coverOnly) && !ListOutsideView(view.cull, DisplayListId::BusExterior))
    DrawModel(view, DisplayListId::BusExterior, Fill::DepthOnly);
  glPopMatrix();
  glPopAttrib();
}

// The scene in the part of the view being drawn: where that holds the view's cover, once in
// the cover's rectangle, leaving out what lies wholly beyond it (of the world and of the bus
// itself), and once in each piece of the part around it. Each pixel is in one piece, so it
// sees the same drawing in the same order.
void DrawScene(ViewDrawing& view, const ViewPart& part) {
  DrawBusBodyDepth(view);
  DrawToGl gl(view);
  // A mirror draws only in its own rectangle.
  const ViewPart p = view.pass == 0 ? part : MirrorRect(view.pass);
  const ViewPart& d = view.cover.rect;
  if (!view.cover.found || d.x < p.x || d.y < p.y || d.x + d.width > p.x + p.width ||
      d.y + d.height > p.y + p.height) {
    SendScene(view.pass, gl);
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
  ScissorScope scissor;
  CullScope cull(view.cull);
  for (int i = 0; i < n; ++i) {
    scissor.To(pieces[i]);
    view.cull = CullRectOf(pieces[i]);
    view.behind = i == 0 ? &view.cover : nullptr;
    SendScene(view.pass, gl);
  }
  view.behind = nullptr;
}

// A mirror's cover: the largest rectangle of the mirror that a run of the body's outer quads
// covers whole; the exterior's depth goes first there (see DrawBusBodyDepth). When blending it
// must be proven: the scene the view draws before the body is sent to the proof.
void FindCover(ViewDrawing& view) {
  view.cover.found = false;
  if (view.pass == 0 || !ViewsDrawn.mirrorCovers) return;
  glPushMatrix();
  EnterBodyFrame();
  FindCoverOfModel(DisplayListId::BusExterior, MirrorRect(view.pass), &view.cover);
  glPopMatrix();
  if (!view.cover.found || GameSettings.alphaBlend == 0) return;
  CoverProof proof(view.cover);
  SendScene(view.pass, proof);
  if (proof.Blocked()) view.cover.found = false;
}

// The main view's lamps.
void DrawBusLamps(ViewDrawing& view) {
  glPushMatrix();
  EnterBodyFrame();
  glDisable(GL_LIGHTING);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  if (Lamps.highBeam == 1) {
    // From the cab and the bumper the beams would hide behind the body: drawn over it, the
    // mirrors' rectangles included.
    if (Camera.beamsOnTop == 1) {
      glDisable(GL_DEPTH_TEST);
      glCallList(ListNumber(DisplayListId::HighBeamLamps));
      glEnable(GL_DEPTH_TEST);
    } else {
      InViewParts(view,
                  [](const ViewPart&) { glCallList(ListNumber(DisplayListId::HighBeamLamps)); });
    }
  }
  InViewParts(view, [](const ViewPart&) {
    if (Lamps.rightIndicatorLit == 1) glCallList(ListNumber(DisplayListId::RightIndicatorLamp));
    if (Lamps.leftIndicatorLit == 1) glCallList(ListNumber(DisplayListId::LeftIndicatorLamp));
    if (Lamps.reverse == 1) glCallList(ListNumber(DisplayListId::ReversingLamps));
    if (Lamps.brake == 1) glCallList(ListNumber(DisplayListId::BrakeLamps));
  });
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_LIGHTING);
  glPopMatrix();
}

}  // namespace

void DrawGameView(int pass) {
  if (pass < 0 || pass > 2) return;
  ViewDrawing view;
  view.pass = pass;
  SetUpView(pass);
  PlaceCamera(pass);
  // The right mirror's view reaches past the window's edge: only its left part is seen.
  if (pass == 2) view.cull = CullRectOf(MirrorRect(pass));
  FindCover(view);
  ViewsDrawn.lastCover[pass] = view.cover;
  InViewParts(view, [&view](const ViewPart& part) { DrawScene(view, part); });
  view.cull = CullRect{};
  if (ExtrasOn()) {
    InViewParts(view, [](const ViewPart&) {
      glPushMatrix();
      EnterWorldFrame();
      DrawStopMarker();
      DrawGhostBus();
      glPopMatrix();
    });
  }
  if (pass == 0) {
    DrawBusLamps(view);
    InViewParts(view, [](const ViewPart&) { DrawCabInstruments(); });
    // Neither tests depth: they show over the mirrors' rectangles too, as ever. The extras
    // draw them after the mirrors, which then cover none of them.
    if (!ExtrasOn()) {
      DrawOverlay();
      DrawHudTexts();
    }
  }
}

void DrawGameViews() {
  // As many views as the step turned the wheels for.
  const int views = RenderPassCount < 3 ? RenderPassCount : 3;
  for (int pass = 0; pass < views; ++pass) {
    // As designed each view began in the white the HUD left; without it in between, a
    // mirror must not take the colour the main view's drawing left.
    if (ExtrasOn()) glColor3f(1.0f, 1.0f, 1.0f);
    DrawGameView(pass);
  }
  if (ExtrasOn()) {
    glViewport(0, 0, GameSettings.screenWidth, GameSettings.screenHeight);
    DrawOverlay();
    DrawHudTexts();
    DrawGhostDelta();
    DrawPauseMenu();
  }
}

bool LastCoverRect(int pass, int rect[4]) {
  if (pass < 0 || pass > 2) return false;
  const ViewPart& d = ViewsDrawn.lastCover[pass].rect;
  rect[0] = d.x;
  rect[1] = d.y;
  rect[2] = d.width;
  rect[3] = d.height;
  return ViewsDrawn.lastCover[pass].found;
}

void UseMirrorCovers(bool on) { ViewsDrawn.mirrorCovers = on; }

void KeepFrameMemory() {
  // The software rasteriser takes and frees megabytes for its bins every frame. Left to the
  // defaults the heap hands them back to the system and they are faulted in afresh each
  // frame, which costs more than the drawing of a mirror; kept, they are reused.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
}
