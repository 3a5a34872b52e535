// The HUD: texts compared with the same literal texts printed by hand, the needle and the
// steering wheel about their pivots, the guide arrow's colour and angle.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "common/texts.h"
#include "game/render/hud.h"
#include "gl_fixture.h"

namespace {

// A font picture whose glyph for byte code i shows the bits of i as 2 x 4 blocks in the
// cell's left 8 x 8 texels; everything else is transparent, so the overlap of neighbouring
// glyphs hides nothing and every text has its own picture.
GLuint MakeCodeFont() {
  const int size = 256;
  std::vector<std::uint8_t> rgba(std::size_t(size) * size * 4, 0);
  for (int cell = 0; cell < 256; ++cell) {
    const int col = cell % 16, rowFromTop = cell / 16;
    for (int bit = 0; bit < 8; ++bit) {
      if (!((cell >> bit) & 1)) continue;
      for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const int x = col * 16 + (bit % 4) * 2 + dx;
          const int yFromTop = rowFromTop * 16 + 4 + (bit / 4) * 4 + dy;
          const int y = size - 1 - yFromTop;  // rows are stored bottom first
          std::uint8_t* p = &rgba[(std::size_t(y) * size + x) * 4];
          p[0] = p[1] = p[2] = p[3] = 255;
        }
    }
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return name;
}

struct Text {
  int x, y, set;
  std::string text;
  Rgb colour;
};

}  // namespace

class HudTest : public GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    GameSettings.alphaBlend = 0;
    StartState();
    TextureSets[TextureSetId::Font].names[0] = MakeCodeFont();
    BuildFont();
    ASSERT_NE(FontListBase, 0u);
  }

  // The HUD's texts over black.
  void DrawHud() {
    ClearColour();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    DrawHudTexts();
  }

  // The region a text's code patterns cover: 11 per character, 8 of the last, 16 high.
  // Neighbouring texts of the top row never reach into it.
  static std::vector<std::uint8_t> TextRegion(const Text& t) {
    return Region(t.x, t.y, (int(t.text.size()) - 1) * 11 + 8, 16);
  }

  // What `t` looks like printed by hand, in its colour, over black.
  static std::vector<std::uint8_t> Expected(const Text& t) {
    ClearColour();
    glDisable(GL_LIGHTING);
    glColor3ub(std::uint8_t(t.colour[0]), std::uint8_t(t.colour[1]), std::uint8_t(t.colour[2]));
    PrintText(t.x, t.y, t.set, "%s", t.text.c_str());
    glColor3f(1, 1, 1);
    glEnable(GL_LIGHTING);
    return TextRegion(t);
  }

  // Every text of `texts` is on screen exactly as printed by hand.
  void ExpectTexts(const std::vector<Text>& texts) {
    DrawHud();
    std::vector<std::vector<std::uint8_t>> shown;
    for (const Text& t : texts) shown.push_back(TextRegion(t));
    for (std::size_t i = 0; i < texts.size(); ++i)
      EXPECT_TRUE(shown[i] == Expected(texts[i]))
          << "\"" << texts[i].text << "\" at " << texts[i].x << "," << texts[i].y;
  }

  // Whether anything at all is drawn in a rectangle.
  static bool AnythingIn(int x, int y, int w, int h) {
    for (std::uint8_t v : Region(x, y, w, h))
      if (v != 0) return true;
    return false;
  }
};

const Rgb kTopRow{151, 179, 228};
const Rgb kWhite{255, 255, 255};
const Rgb kGreen{0, 255, 0};

TEST_F(HudTest, TopRowAtRestAndWithSpacePaddedClock) {
  MissionClock.hours = 7;
  MissionClock.minutes = 5;
  MissionClock.seconds = 3;
  BusState.fuel = 150.4f;
  Passengers.alighted = 3;
  Passengers.boarded = 12;
  Passengers.onBoard = 0;
  ExpectTexts({
      {445, 462, 0, "  0KM/H", kTopRow},
      {105, 462, 0, " 3", kTopRow},
      {145, 462, 0, "12", kTopRow},
      {185, 462, 0, " 0", kTopRow},
      {390, 462, 0, "150l", kTopRow},
      {255, 462, 0, " 7", kTopRow},
      {277, 462, 0, ":", kTopRow},
      {285, 462, 0, " 5", kTopRow},
      {307, 462, 0, ":", kTopRow},
      {315, 462, 0, " 3", kTopRow},
      {1, 1, 0, "kara:  0", kGreen},
  });
}

// In another language the extras' HUD draws the catalog's texts, formats included; the
// records it shows keep their Polish values. Polish again without the catalog.
TEST_F(HudTest, ExtrasSpeakTheCatalogsLanguage) {
  GameSettings.classic = 0;
  char dir[] = "/tmp/trevik-hud-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string po = std::string(dir) + "/en.po";
  std::ofstream(po) << "msgid \"kara:%3.0f\"\nmsgstr \"points:%3.0f\"\n\n"
                       "msgid \"wysiadło\"\nmsgstr \"got off\"\n\n"
                       "msgid \"w autobusie\"\nmsgstr \"on board\"\n";
  std::string error;
  ASSERT_TRUE(LoadTextCatalog(po, &error)) << error;
  PenaltyPoints = 2.5f;
  ExpectTexts({{1, 1, 0, "points:  2", kGreen},
               {477, 38, 0, "got off", kWhite},
               {477, 4, 0, "on board", kWhite},
               {477, 21, 0, "wsiadło", kWhite}});  // no translation: the Polish text
  UnloadTextCatalog();
  ExpectTexts({{1, 1, 0, "kara:  2", kGreen}, {477, 38, 0, "wysiadło", kWhite}});
  std::remove(po.c_str());
  rmdir(dir);
}

TEST_F(HudTest, SpeedReadsIn222ths) {
  BusState.speed = 90.0f / 222.0f;
  ExpectTexts({{445, 462, 0, " 90KM/H", kTopRow}});
}

TEST_F(HudTest, DebugBlockAndKeyHelpFollowTheirFlags) {
  BusState.posZ = 12.5f;
  BusState.posX = -3.25f;
  BusState.speed = 0.5f;
  BusState.steering = 0.125f;
  FramesPerSecond = 50;
  struct Case {
    int debugInfo, keyHelp;
    bool debugShown, helpShown;
  };
  for (const Case& c :
       {Case{0, 0, false, false}, Case{1, 0, true, false}, Case{0, 1, false, true}}) {
    HudFlags.debugInfo = std::uint8_t(c.debugInfo);
    HudFlags.keyHelp = std::uint8_t(c.keyHelp);
    DrawHud();
    // The left column between the penalty line and the top row belongs to the two blocks.
    EXPECT_EQ(AnythingIn(0, 17, 400, 440), c.debugShown || c.helpShown)
        << "debug " << c.debugInfo << " help " << c.keyHelp;
    if (c.debugShown)
      ExpectTexts({{0, 17, 0, "z=-12.50", kWhite},
                   {0, 34, 0, "x=-3.25", kWhite},
                   {0, 68, 0, "predkosc=111.0km/h", kWhite},
                   {0, 51, 0, "stan biegow:luz", kWhite},
                   {0, 119, 0, "stan drzwi 3:zamkniete", kWhite},
                   {0, 238, 0, "fps=50", kWhite},
                   {0, 255, 0, "kierownica=0.12", kWhite}});
    if (c.helpShown)
      // (The heading at y 459 lies under the passenger counters, the last line at y 0 under
      // the penalty line: both are left out here.)
      ExpectTexts({{0, 425, 1, "***biegi***", kWhite},
                   {0, 289, 0, "scroll lock - sygnal ostrzegawczy przed zamknieciem drzwi", kWhite},
                   {0, 85, 1, "***kamera***", kWhite},
                   {0, 17, 0, "f4 - kamera na dachu", kWhite}});
  }
}

TEST_F(HudTest, PauseText) {
  GameSettings.classic = 1;  // with the extras the pause menu says it
  for (std::uint8_t paused : {0, 1}) {
    GamePaused = paused;
    DrawHud();
    EXPECT_EQ(AnythingIn(280, 255, 60, 16), paused == 1);
    if (paused) ExpectTexts({{280, 255, 0, "pauza", kWhite}});
  }
}

TEST_F(HudTest, StatisticsShowThePointsAndTheRemarkTheStepChose) {
  DrawHud();
  EXPECT_FALSE(AnythingIn(140, 200, 400, 90)) << "no statistics during the run";
  RunFinished = 1;
  PenaltyPoints = 12.7f;
  PenaltyStep(false);
  ASSERT_NE(PenaltyRemark, nullptr);
  const std::string remark = PenaltyRemark;
  EXPECT_EQ(remark, "      kTO CI DAL PRAWO JAZDY!!!");
  DrawHud();
  EXPECT_EQ(PenaltyPoints, 12.7f) << "the HUD only shows the points";
  EXPECT_EQ(PenaltyRemark, remark);
  ExpectTexts({{265, 272, 1, "statystyka:", kWhite},
               {195, 255, 0, "zDOBYTE PUNKTY KARNE: 12", kWhite},
               {275, 221, 1, "uwagi:", kWhite},
               {140, 204, 0, remark, kWhite},
               {1, 1, 0, "kara: 12", kGreen}});
}

// Instruments drawn on their own under a flat view of the cab around each pivot:
// 320 pixels per unit, the pivot at the window's centre.
class InstrumentTest : public GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    StartState();
    glDisable(GL_DEPTH_TEST);
  }
  void ViewAround(float px, float py) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(px - 1.0, px + 1.0, py - 0.75, py + 0.75, -100.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  // A thin white bar from the pivot 0.25 units up, in the cab at z -4.
  static void CompileBar(DisplayListId id, float px, float py) {
    CompileQuad(id, SolidTexture(255, 255, 255), {px - 0.01f, py, -4}, {px + 0.01f, py, -4},
                {px + 0.01f, py + 0.25f, -4}, {px - 0.01f, py + 0.25f, -4});
  }
  // Where the bar's tip half lies: 0 up, 1 right, 2 down, 3 left, -1 nowhere or several.
  static int BarDirection() {
    const int probes[4][2] = {{320, 240 + 60}, {320 + 60, 240}, {320, 240 - 60}, {320 - 60, 240}};
    int found = -1, count = 0;
    for (int i = 0; i < 4; ++i)
      if (Pixel(probes[i][0], probes[i][1])[0] > 128) found = i, ++count;
    return count == 1 ? found : -1;
  }
};

TEST_F(InstrumentTest, NeedleTurnsMinus400TimesSpeedAboutItsPivot) {
  CompileBar(DisplayListId::SpeedometerNeedle, -0.91f, 1.01f);
  ViewAround(-0.91f, 1.01f);
  struct Case {
    float speed;
    int direction;
  };
  // -90 degrees per 0.225: clockwise as the driver sees it.
  for (const Case& c : {Case{0.0f, 0}, Case{0.225f, 1}, Case{0.45f, 2}, Case{0.675f, 3}}) {
    BusState.speed = c.speed;
    ClearColour();
    DrawCabInstruments();
    EXPECT_EQ(BarDirection(), c.direction) << "speed " << c.speed;
  }
}

TEST_F(InstrumentTest, SteeringWheelTurnsMinus1000TimesSteeringAndIgnoresRoll) {
  CompileBar(DisplayListId::SteeringWheel, -0.79f, 0.9f);
  ViewAround(-0.79f, 0.9f);
  struct Case {
    float steering, roll;
    int direction;
  };
  for (const Case& c :
       {Case{0.0f, 0.0f, 0}, Case{0.09f, 0.0f, 1}, Case{-0.09f, 0.0f, 3}, Case{0.0f, 5.0f, 0}}) {
    BusState.steering = c.steering;
    BusState.roll = c.roll;
    ClearColour();
    DrawCabInstruments();
    EXPECT_EQ(BarDirection(), c.direction) << "steering " << c.steering << " roll " << c.roll;
  }
}

TEST_F(InstrumentTest, GuideArrowColourAndAngle) {
  // An arrow pointing right from the dial's centre (0.3, 3.175), 0.5 long: 128 px per unit.
  CompileQuad(DisplayListId::GuideArrow, SolidTexture(255, 255, 255), {0.3f, 3.15f, 0},
              {0.8f, 3.15f, 0}, {0.8f, 3.2f, 0}, {0.3f, 3.2f, 0});
  const int cx = 38, cy = 406;  // the pivot in pixels
  struct Case {
    std::uint8_t atStop;
    float bearing, heading;
    Rgb colour;
    int tipX, tipY;
  };
  const Case cases[] = {
      {0, 0, 0, {255, 0, 0}, cx + 50, cy},
      {1, 0, 0, {0, 255, 0}, cx + 50, cy},
      {0, 60, 30, {255, 0, 0}, cx, cy + 50},  // bearing + heading = 90: points up
  };
  for (const Case& c : cases) {
    StopGuide.atStop = c.atStop;
    StopGuide.bearing = c.bearing;
    BusState.heading = c.heading;
    ClearColour();
    DrawOverlay();
    EXPECT_EQ(Pixel(c.tipX, c.tipY), c.colour)
        << "atStop " << int(c.atStop) << " angle " << c.bearing + c.heading;
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    EXPECT_EQ(current[1], 1.0f) << "white again after the arrow";
    EXPECT_EQ(current[2], 1.0f) << "white again after the arrow";
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  }
}
