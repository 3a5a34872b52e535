// The extras' HUD in real frames: with both mirrors nothing of it is covered and it covers
// nothing of the mirrors; the key help's panel over everything but the penalty line; the
// penalty reason beside that line; the next stop's bay along its heading.
#include <cmath>
#include <cstring>

#include "common/game_settings.h"
#include "game/render/hud.h"
#include "game/render/stop_marker.h"
#include "gl_fixture.h"

namespace {

const Rgb kGreen{0, 255, 0}, kWhite{255, 255, 255}, kYellow{255, 255, 0};
const Rgb kReading{151, 179, 228};

class HudExtrasTest : public GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    GameSettings.classic = 0;
    GameSettings.alphaBlend = 0;
    StartState();
    PlaceRunStartCamera();
    // every glyph a white square: where a text is, its cells are white (the font's lists
    // first: the scene's fixed list numbers then stay the scene's)
    TextureSets[TextureSetId::Font].names[0] = SolidTexture(255, 255, 255);
    BuildFont();
    // blue ahead, green behind: the main view sees blue, the mirrors green
    CompileWall(DisplayListId::Route, SolidTexture(0, 0, 255), -100.0f);
    CompileWall(DisplayListId::Sky, SolidTexture(0, 255, 0), 100.0f);
    // the dial a yellow square where it is modelled, in the overlay's top-left corner
    CompileQuad(DisplayListId::GuideDial, SolidTexture(255, 255, 0), {0.01f, 2.79f, 0},
                {0.59f, 2.79f, 0}, {0.59f, 3.46f, 0}, {0.01f, 3.46f, 0});
    StopList.count = 2;
    std::strcpy(StopNames.name[0], "Dworcowa");
    StopNames.count = 1;
  }
  void TearDown() override {
    ResetGameSettings();
    GlFixture::TearDown();
  }
  // Whether a rectangle (window pixels) holds none of the HUD's colours: the readings, the
  // white texts, the dial; the first such pixel else.
  static bool NoHudIn(int x0, int y0, int x1, int y1, Rgb* found) {
    const Rgb hud[] = {kReading, kWhite, kYellow};
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        for (const Rgb& c : hud)
          if (Pixel(x, y) == c) {
            *found = c;
            return false;
          }
    return true;
  }
  static int CountOf(int x0, int y0, int x1, int y1, Rgb colour) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Pixel(x, y) == colour;
    return n;
  }
};

// With both mirrors: the mirrors show their view whole, and the readings, the stop's name
// and the dial show beside and below them. As designed (Klasyczny=1) the mirrors cover the
// dial and the speed.
TEST_F(HudExtrasTest, BothMirrorsCoverNothingOfTheHud) {
  RenderPassCount = 3;
  Passengers.onBoard = 12;
  StopList.count = 0;
  for (int classic : {1, 0}) {
    SCOPED_TRACE(classic ? "classic" : "extras");
    GameSettings.classic = classic;
    ClearColour();
    DrawGameViews();
    Rgb other;
    const bool leftClear = NoHudIn(0, 240, 160, 480, &other);
    const bool rightClear = NoHudIn(482, 240, 640, 480, &other);
    const int speedCells = CountOf(350, 462, 460, 478, Rgb{151, 179, 228});  // the speed
    const int dialBelow = CountOf(0, 150, 80, 238, kYellow);
    if (classic == 0) {
      EXPECT_TRUE(leftClear) << other;
      EXPECT_TRUE(rightClear) << other;
      EXPECT_GT(speedCells, 200);
      EXPECT_GT(dialBelow, 2000);
      EXPECT_GT(CountOf(200, 426, 440, 442, kWhite), 500) << "the next stop's name";
      EXPECT_GT(CountOf(477, 4, 640, 20, kWhite), 500) << "the passengers' labels";
    } else {
      EXPECT_EQ(dialBelow, 0);
      EXPECT_EQ(CountOf(482, 462, 540, 478, Rgb{151, 179, 228}), 0)
          << "the speed is under the mirror";
    }
  }
}

// The key help: a dark panel from the penalty line up, over the mirrors too; the penalty
// line stays.
TEST_F(HudExtrasTest, KeyHelpPanelLeavesThePenaltyLine) {
  RenderPassCount = 3;
  HudFlags.keyHelp = 1;
  ClearColour();
  DrawGameViews();
  const Rgb panel = Pixel(300, 250);
  EXPECT_LT(panel.r + panel.g + panel.b, 120) << panel;
  EXPECT_EQ(Pixel(80, 470), panel) << "the panel lies over the left mirror";
  EXPECT_GT(CountOf(0, 380, 640, 440, kWhite), 3000) << "help lines in both columns";
  EXPECT_GT(CountOf(322, 380, 640, 440, kWhite), 1000) << "the second column";
  EXPECT_GT(CountOf(1, 1, 90, 17, kGreen), 300) << "the penalty line";
  Rgb found;
  EXPECT_TRUE(NoHudIn(100, 0, 640, 18, &found)) << "nothing else at the bottom: " << found;
}

// The reason shows beside the penalty line while its ticks last.
TEST_F(HudExtrasTest, PenaltyReasonBesideThePenaltyLine) {
  const Rgb orange{255, 150, 60};
  for (int ticks : {0, 50}) {
    PenaltyKinds.lastReason = PenaltyDoorsAway;
    PenaltyKinds.reasonTicks = ticks;
    ClearColour();
    DrawGameViews();
    const int cells = CountOf(100, 1, 450, 17, orange);
    if (ticks)
      EXPECT_GT(cells, 3000);
    else
      EXPECT_EQ(cells, 0);
  }
}

// The bay spans the stop's reach behind the reference point and the bus ahead of it, along
// the heading.
TEST_F(HudExtrasTest, StopBayFollowsTheHeading) {
  StopList.x[0] = 10;
  StopList.z[0] = -20;
  const struct {
    float heading;
    float frontX, frontZ;  // unit direction from the bay's rear to its front, world
  } cases[] = {{0, 0, -1}, {90, 1, 0}, {180, 0, 1}, {270, -1, 0}};
  for (const auto& c : cases) {
    StopNames.heading[0] = c.heading;
    float q[4][2];
    StopMarkerBay(0, q);
    const float dx = q[3][0] - q[0][0], dz = q[3][1] - q[0][1];
    const float length = std::sqrt(dx * dx + dz * dz);
    EXPECT_NEAR(dx / length, c.frontX, 1e-4) << c.heading;
    EXPECT_NEAR(dz / length, c.frontZ, 1e-4) << c.heading;
    // the stop itself lies inside, at least the reach from the rear edge
    const float along =
        (StopList.x[0] - q[0][0]) * dx / length + (StopList.z[0] - q[0][1]) * dz / length;
    EXPECT_GE(along, 4.5f) << c.heading;
  }
}

}  // namespace
