// The game frame: mirror views, what they leave out, wheel spin, door leaves.
#include <cmath>
#include <utility>

#include "gl_fixture.h"

// Triangles first and first + 1 of a mesh: the quad a b c d (corners counter-clockwise as
// seen from the eye) in one texture of its set.
template <typename Mesh>
static void Quad(Mesh& m, int first, Vec3 a, Vec3 b, Vec3 c, Vec3 d, int texture) {
  const Vec3 v[6] = {a, b, c, a, c, d};
  for (int i = 0; i < 6; ++i) {
    float* p = &m.vertices[9 * first + 3 * i];
    p[0] = v[i].x;
    p[1] = v[i].y;
    p[2] = v[i].z;
  }
  for (int i = 0; i < 12; ++i) m.texCoords[6 * first + i] = 0.5f;
  m.textureIndex[first] = m.textureIndex[first + 1] = texture;
}

class FrameTest : public GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    StartState();
    PlaceRunStartCamera();
  }
};

// Blue ahead of the bus, green behind it: the main view sees blue, mirrors see green.
// The brake and high-beam lamps are a magenta wall behind the bus, and the guide dial a
// yellow square in the overlay's top-left corner, both where the left mirror looks.
TEST_F(FrameTest, MirrorViewsAndWhatTheyLeaveOut) {
  const Rgb blue{0, 0, 255}, green{0, 255, 0}, magenta{255, 0, 255}, yellow{255, 255, 0};
  CompileWall(DisplayListId::Route, SolidTexture(0, 0, 255), -100.0f);
  CompileWall(DisplayListId::Sky, SolidTexture(0, 255, 0), 100.0f);
  CompileWall(DisplayListId::BrakeLamps, SolidTexture(255, 0, 255), 60.0f);
  CompileWall(DisplayListId::HighBeamLamps, SolidTexture(255, 0, 255), 60.0f);
  CompileQuad(DisplayListId::GuideDial, SolidTexture(255, 255, 0), {0, 2.5f, 0}, {1.25f, 2.5f, 0},
              {1.25f, 3.75f, 0}, {0, 3.75f, 0});
  Lamps.brake = 1;
  Lamps.highBeam = 1;

  struct Case {
    int passes;
    Rgb leftMirror, beside, lastMain, firstRight, rightMirror, lowerRight;
  };
  // Columns: (80, 400) in the left mirror and under the dial; (170, 400) just right of it;
  // x 480 and 481 at y 300 on either side of the right mirror's edge; (600, 300) inside it;
  // (600, 100) below it.
  const Case cases[] = {
      {1, yellow, blue, blue, blue, blue, blue},
      {2, green, blue, blue, blue, blue, blue},
      {3, green, blue, blue, green, green, blue},
  };
  for (const Case& c : cases) {
    RenderPassCount = c.passes;
    ClearColour();
    DrawGameViews();
    const int p = c.passes;
    EXPECT_EQ(Pixel(80, 400), c.leftMirror) << p << " passes";
    EXPECT_EQ(Pixel(159, 300), p >= 2 ? green : blue) << p << " passes";
    EXPECT_EQ(Pixel(160, 300), blue) << p << " passes";
    EXPECT_EQ(Pixel(170, 400), c.beside) << p << " passes";
    EXPECT_EQ(Pixel(480, 300), c.lastMain) << p << " passes";
    EXPECT_EQ(Pixel(481, 300), c.firstRight) << p << " passes";
    EXPECT_EQ(Pixel(600, 300), c.rightMirror) << p << " passes";
    EXPECT_EQ(Pixel(600, 100), c.lowerRight) << p << " passes";
    EXPECT_EQ(Pixel(80, 239), blue) << p << " passes: the mirrors take the upper half";
    // The lamps never reach the mirrors (the main view looks away from them).
    for (auto [x, y] : {std::pair{80, 300}, std::pair{600, 300}, std::pair{80, 470}})
      EXPECT_NE(Pixel(x, y), magenta) << p << " passes at " << x << "," << y;
  }
}

TEST_F(FrameTest, WheelsTurnByTheSpeedInEveryPassAndTheDrawingOnlyReads) {
  struct Case {
    int passes;
    float speed;
    float expected;  // 180 x speed per pass, negative for either direction
  };
  for (const Case& c :
       {Case{1, 0.1f, -18.0f}, Case{2, 0.1f, -36.0f}, Case{3, 0.1f, -54.0f}, Case{3, 0.0f, 0.0f}}) {
    ResetWheels();
    RenderPassCount = c.passes;
    BusState.speed = c.speed;
    WheelTurnStep(RenderPassCount);
    EXPECT_NEAR(WheelSpinAngle, c.expected, 1e-4) << c.passes << " passes";
    // Each view shows the wheels one turn further: the main view's rear wheels first.
    EXPECT_NEAR(WheelViewAngles[0][RearWheels], -100 * c.speed, 1e-4);
    EXPECT_EQ(WheelViewAngles[c.passes - 1][FrontLeftWheel], WheelSpinAngle);
    const float before = WheelSpinAngle;
    const float points = PenaltyPoints;
    DrawGameViews();
    DrawGameViews();
    EXPECT_EQ(WheelSpinAngle, before) << "drawing turned the wheels";
    EXPECT_EQ(PenaltyPoints, points);
    WheelTurnStep(RenderPassCount);
    EXPECT_NEAR(WheelSpinAngle, 2 * c.expected, 2e-4) << "never wrapped or reset";
  }
}

namespace {
// Window position of a point, from GL's feedback mode.
struct FeedbackPoint {
  float x, y;
};
}  // namespace

class FrameFeedbackTest : public FrameTest {
 protected:
  // Draws the views in feedback mode and returns the window positions of every point
  // the listed display list emitted, in order.
  std::vector<FeedbackPoint> PointsOf(DisplayListId id, const std::vector<Vec3>& points) {
    glNewList(ListNumber(id), GL_COMPILE);
    glPassThrough(float(ListNumber(id)));
    glBegin(GL_POINTS);
    for (const Vec3& p : points) glVertex3f(p.x, p.y, p.z);
    glEnd();
    glEndList();
    std::vector<GLfloat> buffer(4096);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    DrawGameViews();
    const GLint n = glRenderMode(GL_RENDER);
    glDeleteLists(ListNumber(id), 1);
    std::vector<FeedbackPoint> out;
    bool inList = false;
    for (GLint i = 0; i < n;) {
      const GLint token = GLint(buffer[std::size_t(i)]);
      if (token == GL_PASS_THROUGH_TOKEN) {
        inList = buffer[std::size_t(i) + 1] == float(ListNumber(id));
        i += 2;
      } else if (token == GL_POINT_TOKEN) {
        if (inList) out.push_back({buffer[std::size_t(i) + 1], buffer[std::size_t(i) + 2]});
        i += 3;
      } else if (token == GL_POLYGON_TOKEN) {
        i += 2 + 2 * GLint(buffer[std::size_t(i) + 1]);
      } else {
        ADD_FAILURE() << "unexpected feedback token " << token;
        break;
      }
    }
    return out;
  }
  // The window position of a bus-frame point under the main camera: the sky list gets no
  // transform of its own beyond the camera at heading 0.
  FeedbackPoint Project(Vec3 p) {
    auto points = PointsOf(DisplayListId::Sky, {p});
    return points.empty() ? FeedbackPoint{-1, -1} : points[0];
  }
};

// Door leaves: leaf A slides by -slide and swings +swing about x 1.5, z -0.31; leaf B the
// opposite. A point at the leaf model's x 1.5 + 1, z -0.31 ends up 1 unit from the hinge.
TEST_F(FrameFeedbackTest, DoorLeavesSlideAndSwingAboutTheirHinge) {
  Camera.eyeX = 0;
  Camera.eyeY = 20;
  Camera.targetZ = -2;
  Camera.offsetZ = 0;
  BusParameters.door2LeafAZ = -3.0f;
  BusParameters.door2LeafBZ = -1.0f;
  DoorState.swing2 = 90.0f;
  DoorState.slide2 = 0.3f;
  const Vec3 tip{2.5f, 1.0f, -0.31f};
  // Rotating (1, 0, 0) by +90 about y gives (0, 0, -1); by -90, (0, 0, +1).
  const struct {
    DisplayListId id;
    Vec3 expected;
  } cases[] = {
      {DisplayListId::Door2LeafA, {1.5f, 1.0f, -3.0f - 0.3f - 0.31f - 1.0f}},
      {DisplayListId::Door2LeafB, {1.5f, 1.0f, -1.0f + 0.3f - 0.31f + 1.0f}},
  };
  for (const auto& c : cases) {
    const auto got = PointsOf(c.id, {tip});
    ASSERT_EQ(got.size(), 1u);
    const FeedbackPoint want = Project(c.expected);
    EXPECT_NEAR(got[0].x, want.x, 0.01) << "list " << ListNumber(c.id);
    EXPECT_NEAR(got[0].y, want.y, 0.01) << "list " << ListNumber(c.id);
  }
}

// Front wheels steer -130 x steering about their pivots x +-1.3, z -4.55 (plus the wheel
// offset); a point on the pivot line stays put, a point 1 unit outboard swings with it.
TEST_F(FrameFeedbackTest, FrontWheelsSteerAboutTheirPivots) {
  Camera.eyeX = 0;
  Camera.eyeY = 20;
  Camera.targetZ = -5;
  Camera.offsetZ = 0;
  BusParameters.frontRightWheelZ = 0.5f;
  BusState.steering = 0.1f;  // -13 degrees about y
  const double a = -13.0 * 3.14159265358979 / 180.0;
  // Rotating (1, 0, 0) by angle a about y: (cos a, 0, -sin a).
  const Vec3 pivot{1.3f, 0.45f, -4.55f}, outboard{2.3f, 0.45f, -4.55f};
  const auto got = PointsOf(DisplayListId::FrontRightWheel, {pivot, outboard});
  ASSERT_EQ(got.size(), 2u);
  const FeedbackPoint wantPivot = Project({1.3f, 0.45f, -4.05f});
  const FeedbackPoint wantOut =
      Project({float(1.3 + std::cos(a)), 0.45f, float(-4.05 - std::sin(a))});
  EXPECT_NEAR(got[0].x, wantPivot.x, 0.01);
  EXPECT_NEAR(got[0].y, wantPivot.y, 0.01);
  EXPECT_NEAR(got[1].x, wantOut.x, 0.01);
  EXPECT_NEAR(got[1].y, wantOut.y, 0.01);
}

// Everything the frame switches within a view it switches back: after a frame with every
// lamp, block and view on, the state is the start-up's, no matrix is left pushed and GL
// reported no error.
TEST_F(FrameTest, FrameLeavesTheStateOfTheStartUp) {
  TextureSets[TextureSetId::Font].names[0] = SolidTexture(255, 255, 255);
  BuildFont();
  Lamps = {};
  Lamps.highBeam = Lamps.rightIndicatorLit = Lamps.leftIndicatorLit = 1;
  Lamps.reverse = Lamps.brake = Lamps.cabin = 1;
  Camera.beamsOnTop = 1;
  HudFlags.debugInfo = HudFlags.keyHelp = HudFlags.timetable = 1;
  GamePaused = 1;
  RunFinished = 1;
  TrafficLights.yellow = TrafficLights.redA = TrafficLights.greenA = 1;
  DoorState.open1 = DoorState.open2 = DoorState.open3 = 1;
  for (int mode : {0, 1}) {
    GameSettings.alphaBlend = mode;
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    StartState();
    while (glGetError() != GL_NO_ERROR) {}
    for (int passes : {1, 3}) {
      RenderPassCount = passes;
      for (int frame = 0; frame < 2; ++frame) DrawGameViews();
      const char* what = mode ? "blending" : "alpha test";
      EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << what << ", " << passes << " views";
      GLint v = 0;
      for (GLenum depth : {GL_MODELVIEW_STACK_DEPTH, GL_PROJECTION_STACK_DEPTH,
                           GL_TEXTURE_STACK_DEPTH, GL_ATTRIB_STACK_DEPTH}) {
        glGetIntegerv(depth, &v);
        EXPECT_LE(v, 1) << what << ": stack 0x" << std::hex << depth;
      }
      glGetIntegerv(GL_MATRIX_MODE, &v);
      EXPECT_EQ(v, GL_MODELVIEW) << what;
      glGetIntegerv(GL_BLEND_SRC, &v);
      EXPECT_EQ(v, GL_SRC_ALPHA) << what;
      glGetIntegerv(GL_BLEND_DST, &v);
      EXPECT_EQ(v, GL_ONE_MINUS_SRC_ALPHA) << what;
      for (GLenum cap : {GL_LIGHTING, GL_DEPTH_TEST, GL_TEXTURE_2D, GL_CULL_FACE})
        EXPECT_TRUE(glIsEnabled(cap)) << what << ": capability 0x" << std::hex << cap;
      EXPECT_EQ(glIsEnabled(GL_BLEND), mode == 1) << what;
      EXPECT_EQ(glIsEnabled(GL_ALPHA_TEST), mode == 0) << what;
      GLfloat colour[4];
      glGetFloatv(GL_CURRENT_COLOR, colour);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(colour[i], 1.0f) << what << ": colour left white";
    }
  }
}

// Seen from the cab, a grey dashboard across the bottom of the view with a wall far beyond
// and the road under the bus: the dashboard's depth goes first, yet a red block of the world
// between the eye and the dashboard still shows in front of it.
TEST_F(FrameTest, TheDashboardHidesTheWorldBehindItButNothingInFrontOfIt) {
  auto solid = [](TextureSetId set, int slot, GLuint name) {
    TextureSets.sets[static_cast<int>(set)].names[slot] = name;
    TextureSets.sets[static_cast<int>(set)].keyed[slot] = 0;
  };
  solid(TextureSetId::Bus, 0, SolidTexture(128, 128, 128));
  solid(TextureSetId::Route, 0, SolidTexture(0, 0, 255));
  solid(TextureSetId::Route, 1, SolidTexture(255, 0, 0));
  solid(TextureSetId::Route, 2, SolidTexture(0, 96, 0));
  // The cab's first six triangles (wheel, needle, spare) far off; the dashboard 1.5 ahead
  // of the eye (body frame: the eye at z -1, x -0.75, y 1.6).
  for (int i = 0; i < 6; i += 2)
    Quad(ModelWew, i, {0, 50, 50}, {1, 50, 50}, {1, 51, 50}, {0, 51, 50}, 0);
  Quad(ModelWew, 6, {-2.5f, 0.3f, -2.5f}, {2.5f, 0.3f, -2.5f}, {2.5f, 1.2f, -2.5f},
       {-2.5f, 1.2f, -2.5f}, 0);
  ModelWew.triangleCount = 8;
  // The world (the bus frame here: the eye at z -5): the wall, a block 1 ahead of the eye at
  // the dashboard's height, the road from behind the bus to far ahead.
  Quad(Plansza, 0, {-500, -500, -60}, {500, -500, -60}, {500, 500, -60}, {-500, 500, -60}, 0);
  Quad(Plansza, 2, {-0.9f, 1.18f, -6}, {-0.6f, 1.18f, -6}, {-0.6f, 1.3f, -6}, {-0.9f, 1.3f, -6}, 1);
  Quad(Plansza, 4, {-20, 0, 20}, {20, 0, 20}, {20, 0, -55}, {-20, 0, -55}, 2);
  Plansza.triangleCount = 6;
  CompileSceneLists();

  const Rgb grey{128, 128, 128}, road{0, 96, 0}, red{255, 0, 0};
  for (int passes : {1, 3}) {
    SCOPED_TRACE(passes);
    RenderPassCount = passes;
    ClearColour();
    DrawGameViews();
    // The block's middle: x -0.75, y 1.24 at 1 ahead of the eye, over the dashboard.
    const int bx = kWidth / 2;
    EXPECT_EQ(Pixel(bx, 54), red);
    EXPECT_EQ(Pixel(bx - 60, 20), grey);
    EXPECT_EQ(Pixel(bx + 100, 60), grey);
    EXPECT_EQ(Pixel(bx, 150), road);  // above the dashboard
  }
}

// The left mirror looks back along the bus's grey side at a blue wall far behind; a red block
// with translucent texels stands between the mirror and the side. The side covers the
// world there, yet where the block blends, it blends with the wall behind the side as ever.
TEST_F(FrameTest, TheSideCoversTheWorldInAMirrorUnlessSomethingBlendsInFrontOfIt) {
  // The side in three coplanar bays (body frame; the mirror's eye at x -1.8, z -3, looking
  // towards +z), taller than the mirror sees near by.
  const float x = -1.25f;
  for (int bay = 0; bay < 3; ++bay) {
    const float z0 = -2.0f + 6.0f * bay, z1 = z0 + 6.0f;
    Quad(ModelZew, 2 * bay, {x, -5, z0}, {x, -5, z1}, {x, 8, z1}, {x, 8, z0}, 0);
  }
  ModelZew.triangleCount = 6;
  ModelWew.triangleCount = 0;
  // The world (the bus frame: the eye at z -7): the wall, then the block 3 ahead of the eye.
  Quad(Plansza, 0, {500, -500, 60}, {-500, -500, 60}, {-500, 500, 60}, {500, 500, 60}, 0);
  Quad(Plansza, 2, {-1.3f, 1.2f, -4}, {-1.45f, 1.2f, -4}, {-1.45f, 2.0f, -4}, {-1.3f, 2.0f, -4}, 1);
  Plansza.triangleCount = 4;

  const Rgb grey{128, 128, 128}, red{255, 0, 0};
  // (When blending, the cover is given up: the block's texels blend in front of it. With the
  // alpha test it holds: a texel is drawn whole or not at all.)
  struct Case {
    int blending;
    bool cutOut;  // the block's texels translucent, marked as cut-outs
    bool covered;
  };
  for (const Case& c : {Case{1, true, false}, Case{0, true, true}}) {
    SCOPED_TRACE(testing::Message() << "blending " << c.blending << ", cut-out " << c.cutOut);
    auto set = [](TextureSetId id, int slot, GLuint name, bool keyed) {
      TextureSets.sets[static_cast<int>(id)].names[slot] = name;
      TextureSets.sets[static_cast<int>(id)].keyed[slot] = keyed;
    };
    set(TextureSetId::Bus, 0, SolidTexture(128, 128, 128), false);
    set(TextureSetId::Route, 0, SolidTexture(0, 0, 255), false);
    set(TextureSetId::Route, 1, SolidTexture(255, 0, 0, c.cutOut ? 160 : 255), c.cutOut);
    GameSettings.alphaBlend = c.blending;
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    StartState();
    CompileSceneLists();
    RenderPassCount = 2;
    ClearColour();
    DrawGameViews();
    int rect[4];
    ASSERT_EQ(LastCoverRect(1, rect), c.covered);
    if (c.covered) {
      EXPECT_EQ(rect[0], 0);
      EXPECT_EQ(rect[3], kHeight / 2);
      EXPECT_GT(rect[2], 40);
    }
    EXPECT_EQ(Pixel(8, 300), grey);
    // The block.s middle: blended with the wall, or red where it is opaque
    // or passes the alpha test.
    const Rgb block = Pixel(64, 372);
    if (c.blending && c.cutOut) {
      EXPECT_NEAR(block.r, 160, 2);
      EXPECT_EQ(block.g, 0);
      EXPECT_NEAR(block.b, 95, 2);
    } else {
      EXPECT_EQ(block, red);
    }
  }
}
