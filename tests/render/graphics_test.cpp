// Graphics start-up: lighting by day and night, alpha test versus blending, the start-up
// order, and the display-mode search.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/game_state.h"
#include "gl_fixture.h"

namespace {

// Keeps every text reported through the message hook, in order; a function-local static, so it
// exists before any SetUp installs the hook and persists across tests until cleared.
std::vector<std::string>& Messages() {
  static std::vector<std::string> messages;
  return messages;
}
// Ignores its first argument and keeps only the text, so tests compare messages by text alone.
void RecordMessage(const char*, const char* text) { Messages().push_back(text); }

// Counts exact matches only; messages {"a", "b", "a"} with text "a" give 2.
int CountOf(const char* text) {
  int n = 0;
  for (const std::string& m : Messages()) n += (m == text);
  return n;
}

// How many times the display-mode search fell back to the scaled full screen; a namespace global,
// so SetUp and each case reset it.
int ScaledFullScreens = 0;
// Installed as the scaled-full-screen service so the fallback shows up as a count and no real
// screen change happens; returning true reports the fallback as succeeding.
bool CountScaledFullScreen() {
  ++ScaledFullScreens;
  return true;
}

}  // namespace

class GraphicsTest : public GlFixture {
 protected:
  // The base SetUp runs first, so the window exists and the records hold their start values before
  // the hook, camera and counting service are set.
  void SetUp() override {
    GlFixture::SetUp();
    Messages().clear();
    SysSetMessageHook(RecordMessage);
    PlaceRunStartCamera();
    ScaledFullScreens = 0;
    DisplayModeServices.scaledFullScreen = CountScaledFullScreen;
  }
  // Restores a default-constructed services record, so fakes installed by any test never reach the
  // next test.
  void TearDown() override {
    SysSetMessageHook(nullptr);
    DisplayModeServices = DisplayModeServicesRecord();
    GlFixture::TearDown();
  }
};

TEST_F(GraphicsTest, DaylightScalesLitSurfaces) {
  struct Case {
    unsigned char daylight;
    int expected;  // a white lit surface: 2 x ambient clamped by day, 0.4 at night
  };
  // At night a white lit surface reads 0.4 x 255 = 102; by day the sum passes 1 and clamps to 255.
  for (const Case& c : {Case{1, 255}, Case{0, 102}}) {
    GameSettings.daylight = c.daylight;
    StartState();
    // The wall at z -100 fills the view ahead, so pixel (320, 200) lies on it; each case compiles
    // the Route list again over the previous one.
    CompileWall(DisplayListId::Route, SolidTexture(255, 255, 255), -100.0f);
    ClearColour();
    DrawGameViews();
    const int expected = c.expected;
    EXPECT_TRUE(Near(Pixel(320, 200), {expected, expected, expected}))
        << "daylight " << int(c.daylight) << ": " << Pixel(320, 200);
  }
}

// A red sky behind a route wall whose left half has alpha 64 and right half alpha 191.
TEST_F(GraphicsTest, AlphaTestCutsAndBlendingMixes) {
  struct Case {
    int alphaBlend;
    Rgb left, right;
  };
  // Mode 0 tests alpha against 0.5: the left half, 64/255 ≈ 0.25, is cut and the red sky shows,
  // while the right half, ≈ 0.75, is drawn opaque. Mode 1 blends: green = 0.25 x 255 + 0.75 x 0 ≈
  // 64 on the left.
  const Case cases[] = {
      {0, {255, 0, 0}, {255, 255, 255}},    // cut below 0.5, opaque above, never mixed
      {1, {255, 64, 64}, {255, 191, 191}},  // mixed by alpha
  };
  for (const Case& c : cases) {
    GameSettings.alphaBlend = c.alphaBlend;
    StartState();
    // Blending is enabled only in mode 1.
    EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.alphaBlend == 1);
    CompileWall(DisplayListId::Sky, SolidTexture(255, 0, 0), -300.0f);
    const GLuint halves = MakeTexture(2, 1, {255, 255, 255, 64, 255, 255, 255, 191});
    CompileWall(DisplayListId::Route, halves, -100.0f);
    // The second frame shows the state the first one left behind.
    for (int frame = 0; frame < 2; ++frame) {
      ClearColour();
      DrawGameViews();
      EXPECT_TRUE(Near(Pixel(100, 200), c.left, 3))
          << "mode " << c.alphaBlend << " frame " << frame << ": " << Pixel(100, 200);
      EXPECT_TRUE(Near(Pixel(540, 200), c.right, 3))
          << "mode " << c.alphaBlend << " frame " << frame << ": " << Pixel(540, 200);
    }
    // Switched off so the next case's checks see only what its own StartState enables.
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
  }
}

namespace {
// A scripted display: the modes the enumerator lists, whether every test of a mode passes, how
// many tests were made, and each mode passed to change.
struct FakeDisplay {
  std::vector<SysDisplayMode> modes;
  bool testPasses = false;
  int tests = 0;
  std::vector<SysDisplayMode> changes;
};
FakeDisplay& Display() {
  static FakeDisplay d;
  return d;
}
// Lists modes by index and returns false past the end or below zero, which ends the listing.
bool FakeEnumerate(int i, SysDisplayMode* out) {
  if (i < 0 || i >= int(Display().modes.size())) return false;
  *out = Display().modes[std::size_t(i)];
  return true;
}
// Counts each test; every test gets the same scripted answer.
bool FakeTest(const SysDisplayMode&) {
  ++Display().tests;
  return Display().testPasses;
}
// Records each requested mode and always reports success.
bool FakeChange(const SysDisplayMode& m) {
  Display().changes.push_back(m);
  return true;
}
SysDisplayMode Mode(int w, int h, int bits, int hz) {
  SysDisplayMode m;
  m.width = w;
  m.height = h;
  m.bitsPerPixel = bits;
  m.refreshRate = hz;
  return m;
}
// The desktop is at 32 bits, the depth a 16-bit request becomes on a display with no 16-bit modes.
bool DesktopAt32(SysDisplayMode* out) {
  *out = Mode(1280, 800, 32, 60);
  return true;
}
}  // namespace

// A size that cannot be set as a display mode ends on the scaled full screen, never in a
// window in the desktop's corner.
TEST_F(GraphicsTest, DisplayModeSearch) {
  // Per case: expected mode tests, error messages and changes; the scaled full screen is expected
  // exactly when no change happened, hence 1 - changes.
  struct Case {
    const char* name;
    int w, h, bits;
    bool testPasses;
    int tests, messages, changes;
  };
  // 640 x 480 x 16 is listed twice (two refresh rates), 800 x 600 at 32 bits only.
  const Case cases[] = {
      {"listed twice, both fail", 640, 480, 16, false, 2, 2, 0},
      {"listed, passes", 640, 480, 16, true, 1, 0, 1},
      {"other depth only", 800, 600, 16, true, 0, 0, 0},
      {"not listed", 1024, 768, 32, true, 0, 0, 0},
  };
  // "listed twice, both fail" tests both 640 x 480 x 16 entries, one message per failure, no
  // change; "listed, passes" stops after the first passing test with one change; the last two have
  // no matching entry, so nothing is tested or reported.
  for (const Case& c : cases) {
    // Display() is shared by all cases and tests, so each case starts from a fresh record.
    Display() = FakeDisplay();
    Display().modes = {Mode(800, 600, 32, 60), Mode(640, 480, 16, 60), Mode(640, 480, 16, 75)};
    Display().testPasses = c.testPasses;
    DisplayModeServices.enumerate = FakeEnumerate;
    DisplayModeServices.test = FakeTest;
    DisplayModeServices.change = FakeChange;
    DisplayModeServices.desktop = DesktopAt32;
    GameSettings.screenWidth = c.w;
    GameSettings.screenHeight = c.h;
    GameSettings.colorBits = c.bits;
    Messages().clear();
    ScaledFullScreens = 0;
    ChangeDisplayMode();
    EXPECT_EQ(Display().tests, c.tests) << c.name;
    EXPECT_EQ(CountOf("Błąd zmiany rozdzielczości!"), c.messages) << c.name;
    // The total equal to the error count shows no other message was reported.
    EXPECT_EQ(int(Messages().size()), c.messages) << c.name;
    // ASSERT, so changes[0] below is read only when the count matches.
    ASSERT_EQ(int(Display().changes.size()), c.changes) << c.name;
    EXPECT_EQ(ScaledFullScreens, 1 - c.changes) << c.name;
    if (c.changes == 1) {
      EXPECT_EQ(Display().changes[0].width, c.w);
      EXPECT_EQ(Display().changes[0].height, c.h);
      EXPECT_EQ(Display().changes[0].bitsPerPixel, c.bits);
      EXPECT_EQ(Display().changes[0].refreshRate, 0) << "the refresh rate is the system's choice";
    }
  }
}

// 16 bits on a display that has no 16-bit mode at all is asked at the desktop's depth; on a
// display that has 16-bit modes it stays 16.
TEST_F(GraphicsTest, SixteenBitsOnADisplayWithoutThemIsTheDesktopDepth) {
  struct Case {
    const char* name;
    std::vector<SysDisplayMode> modes;
    int bits;
    int changedTo;  // bits of the one change, 0: none
  };
  // "32-bit display" has no 16-bit mode, so 16 becomes the desktop's 32 and 640 x 480 x 32 is set;
  // "16-bit modes elsewhere" keeps 16, finds no 640 x 480 x 16 and falls back to the scaled full
  // screen; "32 asked" stays 32.
  const Case cases[] = {
      {"32-bit display", {Mode(1280, 800, 32, 60), Mode(640, 480, 32, 60)}, 16, 32},
      {"16-bit modes elsewhere", {Mode(800, 600, 16, 60), Mode(640, 480, 32, 60)}, 16, 0},
      {"32 asked", {Mode(640, 480, 32, 60)}, 32, 32},
  };
  for (const Case& c : cases) {
    Display() = FakeDisplay();
    Display().modes = c.modes;
    Display().testPasses = true;
    DisplayModeServices.enumerate = FakeEnumerate;
    DisplayModeServices.test = FakeTest;
    DisplayModeServices.change = FakeChange;
    DisplayModeServices.desktop = DesktopAt32;
    GameSettings.screenWidth = 640;
    GameSettings.screenHeight = 480;
    GameSettings.colorBits = c.bits;
    ScaledFullScreens = 0;
    ChangeDisplayMode();
    if (c.changedTo == 0) {
      EXPECT_TRUE(Display().changes.empty()) << c.name;
      EXPECT_EQ(ScaledFullScreens, 1) << c.name;
      continue;
    }
    ASSERT_EQ(Display().changes.size(), 1u) << c.name;
    EXPECT_EQ(Display().changes[0].bitsPerPixel, c.changedTo) << c.name;
    EXPECT_EQ(ScaledFullScreens, 0) << c.name;
  }
  // None of the three cases reports any message.
  EXPECT_TRUE(Messages().empty());
}

namespace {
// A folder of its own as the current directory for the start-up's relative "Dane/" paths.
class TempCurrentDirectory {
 public:
  // mkdtemp fills in the XXXXXX of the array in place; the old directory is remembered before
  // chdir so the destructor can return to it.
  TempCurrentDirectory() {
    char pattern[] = "/tmp/trevik-render-XXXXXX";
    path_ = mkdtemp(pattern);
    old_ = SysCurrentDirectory();
    EXPECT_EQ(chdir(path_.c_str()), 0);
  }
  // Leaves the folder before removing it, so the process never sits in a deleted directory.
  ~TempCurrentDirectory() {
    EXPECT_EQ(chdir(old_.c_str()), 0);
    std::string cmd = "rm -rf '" + path_ + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_, old_;
};

// A 2 x 2 24-bit BMP, enough for a menu picture slot.
void WriteTinyBmp(const std::string& path) {
  // A 14-byte file header and a 40-byte info header: file size 70 = 54 + 16, pixel data at offset
  // 54, width 2, height 2, one plane, 24 bits, uncompressed, 16 bytes of image.
  const unsigned char header[54] = {
      'B', 'M', 70, 0, 0,    0,    0, 0, 0,    0,    54, 0, 0, 0,  // file header
      40,  0,   0,  0, 2,    0,    0, 0, 2,    0,    0,  0, 1, 0, 24, 0, 0, 0, 0, 0,
      16,  0,   0,  0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0};
  // Each row is 2 pixels x 3 bytes = 6 bytes, padded to 8 because BMP rows are aligned to 4 bytes;
  // pixel bytes are in BMP's blue, green, red order.
  const unsigned char rows[16] = {200, 100, 50, 200, 100, 50, 0, 0,
                                  200, 100, 50, 200, 100, 50, 0, 0};
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // In a void helper the ASSERT returns from this function only; the test continues.
  ASSERT_NE(f, nullptr);
  std::fwrite(header, 1, sizeof header, f);
  std::fwrite(rows, 1, sizeof rows, f);
  std::fclose(f);
}

// Counts enumeration calls; returning false lists no modes, so the search finds nothing to set.
int DisplayEnumerations = 0;
bool CountingEnumerate(int, SysDisplayMode*) {
  ++DisplayEnumerations;
  return false;
}
}  // namespace

TEST_F(GraphicsTest, StartGraphicsFromTheMenuLoadsTheMenuPicturesAndFixedState) {
  TempCurrentDirectory dir;
  ASSERT_EQ(std::system(("mkdir -p '" + dir.path() + "/Dane/Menu'").c_str()), 0);
  for (int i = 0; i < MenuPictureCount; ++i) WriteTinyBmp(dir.path() + "/" + MenuPictureFiles[i]);
  // A single enumeration shows the display-mode search ran once and ended at once.
  DisplayEnumerations = 0;
  DisplayModeServices.enumerate = CountingEnumerate;
  // inGame 0 selects the start from the menu, which loads the menu pictures rather than the run's
  // assets.
  GameFlow.inGame = 0;
  GameSettings.alphaBlend = 1;
  StartGraphics();

  for (int i = 0; i < MenuPictureCount; ++i)
    EXPECT_NE(TextureSets[TextureSetId::Menu].names[i], 0u) << "menu picture " << i;
  EXPECT_EQ(TextureSets[TextureSetId::Route].names[0], 0u) << "no run assets from the menu";
  EXPECT_EQ(DisplayEnumerations, 1) << "the display mode is looked for last";
  // (The sound bank may report a missing audio device; that is its own business.)
  EXPECT_EQ(CountOf("Błąd zmiany rozdzielczości!"), 0);
  // Any message naming a .gfx file counts as a failed menu picture.
  for (const std::string& m : Messages())
    EXPECT_EQ(m.find(".gfx"), std::string::npos) << "a menu picture failed: " << m;

  // With alphaBlend 1 the start-up must leave blending on and alpha test off.
  GLint depthFunc = 0, frontFace = 0, cullFace = 0, blendSrc = 0, blendDst = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  glGetIntegerv(GL_FRONT_FACE, &frontFace);
  glGetIntegerv(GL_CULL_FACE_MODE, &cullFace);
  glGetIntegerv(GL_BLEND_SRC, &blendSrc);
  glGetIntegerv(GL_BLEND_DST, &blendDst);
  EXPECT_EQ(depthFunc, GL_LEQUAL);
  EXPECT_EQ(frontFace, GL_CCW);
  EXPECT_EQ(cullFace, GL_BACK);
  EXPECT_EQ(blendSrc, GL_SRC_ALPHA);
  EXPECT_EQ(blendDst, GL_ONE_MINUS_SRC_ALPHA);
  for (GLenum cap : {GL_DEPTH_TEST, GL_BLEND, GL_TEXTURE_2D, GL_CULL_FACE, GL_COLOR_MATERIAL,
                     GL_LIGHTING, GL_LIGHT0})
    EXPECT_TRUE(glIsEnabled(cap)) << "capability 0x" << std::hex << cap;
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
}

TEST_F(GraphicsTest, StartGraphicsStopsWhenTheRunLoadEndedTheGame) {
  // The empty folder makes the run's first texture list missing.
  TempCurrentDirectory dir;  // no Dane/: the first texture list is missing
  DisplayEnumerations = 0;
  DisplayModeServices.enumerate = CountingEnumerate;
  GameFlow.inGame = 1;
  QuitRequested = 0;
  StartGraphics();
  EXPECT_EQ(QuitRequested, 1) << "a missing texture list asks for the orderly exit";
  EXPECT_EQ(DisplayEnumerations, 0) << "no display switch for a program on its way out";
  EXPECT_EQ(TextureSets[TextureSetId::Menu].names[0], 0u) << "no menu pictures in a direct run";
  // GameFlow and QuitRequested are not among the records the fixture resets, so they are restored
  // here.
  GameFlow.inGame = 0;
  QuitRequested = 0;
}

// The rest of the fixed state every frame relies on, queried back from GL for both alpha
// modes and both times of day.
TEST_F(GraphicsTest, FixedStateAndLightingValues) {
  struct Case {
    int alphaBlend;
    unsigned char daylight;
    float ambient;
  };
  // Ambient 1.0 by day and 0.2 at night; twice the night value, 0.4, gives the 102 of the daylight
  // test.
  for (const Case& c : {Case{0, 1, 1.0f}, Case{1, 0, 0.2f}}) {
    GameSettings.alphaBlend = c.alphaBlend;
    GameSettings.daylight = c.daylight;
    // Both switched off first, so the checks below see what SetFixedGLState enables and not
    // leftovers.
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    SetFixedGLState();
    SetupLighting();
    const std::string what = "alphaBlend " + std::to_string(c.alphaBlend);
    GLint v = 0;
    glGetIntegerv(GL_SHADE_MODEL, &v);
    EXPECT_EQ(v, GL_FLAT) << what;
    glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &v);
    EXPECT_EQ(v, GL_NICEST) << what;
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &v);
    EXPECT_EQ(v, GL_FRONT) << what;
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &v);
    EXPECT_EQ(v, GL_AMBIENT_AND_DIFFUSE) << what;
    EXPECT_EQ(glIsEnabled(GL_ALPHA_TEST), c.alphaBlend == 0) << what;
    EXPECT_EQ(glIsEnabled(GL_BLEND), c.alphaBlend == 1) << what;
    if (c.alphaBlend == 0) {
      GLfloat ref = 0;
      glGetIntegerv(GL_ALPHA_TEST_FUNC, &v);
      glGetFloatv(GL_ALPHA_TEST_REF, &ref);
      EXPECT_EQ(v, GL_GREATER);
      EXPECT_FLOAT_EQ(ref, 0.5f);
    }
    // Sentinel -1 values make a query that wrote nothing fail the comparison.
    GLfloat f[4] = {-1, -1, -1, -1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, f);
    EXPECT_EQ((std::vector<float>{f[0], f[1], f[2], f[3]}), (std::vector<float>{0, 0, 0, 1}))
        << what;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, f);
    EXPECT_EQ(f[0], 1.0f) << what;

    // Light 0 and the material, as four-component values.
    const float a = c.ambient;
    struct Query {
      const char* name;
      void (*get)(GLenum, GLfloat*);
      GLenum pname;
      std::vector<float> want;
    };
    // Capture-less lambdas convert to the plain function pointer in Query; a light position with w
    // 0 is a directional light in GL.
    const Query queries[] = {
        {"global ambient",
         [](GLenum p, GLfloat* out) { glGetFloatv(p, out); },
         GL_LIGHT_MODEL_AMBIENT,
         {a, a, a, 1}},
        {"light ambient",
         [](GLenum p, GLfloat* out) { glGetLightfv(GL_LIGHT0, p, out); },
         GL_AMBIENT,
         {a, a, a, 1}},
        {"light diffuse",
         [](GLenum p, GLfloat* out) { glGetLightfv(GL_LIGHT0, p, out); },
         GL_DIFFUSE,
         {1, 1, 1, 1}},
        {"light specular",
         [](GLenum p, GLfloat* out) { glGetLightfv(GL_LIGHT0, p, out); },
         GL_SPECULAR,
         {1, 1, 1, 1}},
        {"light position",
         [](GLenum p, GLfloat* out) { glGetLightfv(GL_LIGHT0, p, out); },
         GL_POSITION,
         {0, 0, 0, 0}},
        {"material specular",
         [](GLenum p, GLfloat* out) { glGetMaterialfv(GL_FRONT, p, out); },
         GL_SPECULAR,
         {1, 1, 1, 1}},
    };
    // Each component is checked separately, with its index in the failure message.
    for (const Query& q : queries) {
      GLfloat got[4] = {-1, -1, -1, -1};
      q.get(q.pname, got);
      for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(got[i], q.want[std::size_t(i)])
            << what << ": " << q.name << " [" << i << "]";
    }
    // Lighting and light 0 stay on in both alpha modes and at both times of day.
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  }
}
