// What the menu puts on the screen: its lists, the highlight table, the panels, and the
// GL state it leaves behind. Pixels are read back from real frames.
#include "tests/menu/menu_fixture.h"

#include <array>

namespace {

class MenuPicture : public MenuFixture {
 protected:
  void SetUp() override {
    width = 320;
    height = 240;
    MenuFixture::SetUp();
  }
  void TearDown() override {
    MenuFixture::TearDown();
    width = 160;
    height = 120;
  }
};
using Rgb = std::array<int, 3>;

Rgb PixelAt(float ndcX, float ndcY) {
  int x = int((ndcX + 1.0f) * 0.5f * float(MenuFixture::width));
  int y = int((ndcY + 1.0f) * 0.5f * float(MenuFixture::height));
  std::uint8_t p[3] = {0, 0, 0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2]};
}
// The lit buttons are amber, the plain ones dark blue.
bool Amber(const Rgb& c) { return c[0] > 180 && c[1] > 80 && c[2] < 90; }
bool Blue(const Rgb& c) { return c[2] > c[0] + 10 && c[0] < 90; }

void Redraw() { DrawMenuFrame(); }

TEST_F(MenuPicture, AllThirteenPicturesLoad) {
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  for (int slot = 0; slot < 13; ++slot)
    EXPECT_NE(TextureName(TextureSetId::Menu, slot), 0u) << "slot " << slot;
}

TEST_F(MenuPicture, ListsAreScreenRectanglesThatSurviveCulling) {
  // A white texture on every list: each rectangle covers exactly its corners' area.
  GLuint white = 0;
  std::uint8_t texel[4] = {255, 255, 255, 255};
  glGenTextures(1, &white);
  glBindTexture(GL_TEXTURE_2D, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  struct Rect {
    int list;
    float l, r, b, t, dx;
  };
  // Buttons and the panel lie off-screen until shifted; shift them into view.
  const Rect rects[] = {{22, -1, 1, -1, 1, 0},
                        {23, -2.18f, -1.26f, 0.2f, 0.3f, 1.5f},
                        {24, -2.18f, -1.26f, 0.05f, 0.15f, 1.5f},
                        {25, -2.18f, -1.5f, -0.1f, 0, 1.5f},
                        {26, -2.18f, -1.44f, -0.25f, -0.15f, 1.5f},
                        {27, 1.1f, 2.9f, -0.8f, 0.4f, -2.0f}};
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glDisable(GL_LIGHTING);
  glColor3f(1, 1, 1);
  for (const Rect& r : rects) {
    SCOPED_TRACE(r.list);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslatef(r.dx, 0, 0);
    glCallList(r.list);
    float l = r.l + r.dx, rr = r.r + r.dx;
    const float in = 0.02f;
    EXPECT_EQ(PixelAt(l + in, r.b + in)[0], 255);
    EXPECT_EQ(PixelAt(rr - in, r.t - in)[0], 255);
    EXPECT_EQ(PixelAt((l + rr) / 2, (r.b + r.t) / 2)[0], 255);
    if (r.list != 22) {
      EXPECT_EQ(PixelAt(l - in, (r.b + r.t) / 2)[0], 0);
      EXPECT_EQ(PixelAt(rr + in, (r.b + r.t) / 2)[0], 0);
      EXPECT_EQ(PixelAt((l + rr) / 2, r.t + in)[0], 0);
      EXPECT_EQ(PixelAt((l + rr) / 2, r.b - in)[0], 0);
    }
  }
  glDeleteTextures(1, &white);
}

TEST_F(MenuPicture, OnlyTheSelectedButtonIsHighlighted) {
  ToMainMenu();
  // Sample each button at three quarters of its width (past the caption).
  const float offset = MenuState.buttonsOffset;
  const float centres[4][2] = {{-2.18f + 0.75f * 0.92f, 0.25f},
                               {-2.18f + 0.75f * 0.92f, 0.1f},
                               {-2.18f + 0.75f * 0.68f, -0.05f},
                               {-2.18f + 0.75f * 0.74f, -0.2f}};
  for (int selection = 0; selection < 4; ++selection) {
    SCOPED_TRACE(selection);
    MenuState.selection = selection;
    Redraw();
    for (int button = 0; button < 4; ++button) {
      Rgb c = PixelAt(centres[button][0] + offset, centres[button][1]);
      if (button == selection)
        EXPECT_TRUE(Amber(c)) << "button " << button << " " << c[0] << "," << c[1] << "," << c[2];
      else
        EXPECT_TRUE(Blue(c)) << "button " << button << " " << c[0] << "," << c[1] << "," << c[2];
    }
  }
}

TEST_F(MenuPicture, InfoPanelShowsCentredWithTheBackButtonAndLeavesTheStateClean) {
  ToMainMenu();
  Press(VK_DOWN);
  Press(VK_DOWN);
  Press(VK_RETURN);
  TicksUntil([] { return MenuState.busy == 0; }, 300);
  ASSERT_EQ(MenuState.aboutPanelShown, 1);
  Redraw();
  // The back button: list 26 shifted right by 1.25 and down by 0.7, lit (amber).
  Rgb back = PixelAt(-2.18f + 1.25f + 0.75f * 0.74f, -0.2f - 0.7f);
  EXPECT_TRUE(Amber(back)) << back[0] << "," << back[1] << "," << back[2];
  // The panel's dark blue face fills the centre; the buttons are gone off the left edge.
  Rgb centre = PixelAt(0.5f, -0.6f);
  EXPECT_TRUE(Blue(centre)) << centre[0] << "," << centre[1] << "," << centre[2];
  EXPECT_LT(-2.18f + 0.92f + MenuState.buttonsOffset, -1.0f);
  // The texture shift of the about panel does not outlive its draw, and the frame ends
  // with lighting back on and the model-view matrix selected.
  GLfloat m[16];
  glGetFloatv(GL_TEXTURE_MATRIX, m);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

TEST_F(MenuPicture, IntroShowsTheLogoThenTheBackgroundThroughTheFade) {
  // The logo is see-through outside its emblem; at full brightness its centre is lit.
  Tick(200);
  Redraw();
  Rgb logo = PixelAt(0.0f, 0.5f);
  Rgb corner = PixelAt(-0.95f, -0.95f);
  EXPECT_GT(logo[0] + logo[1] + logo[2], 150);
  EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);
  // Half-way through the background's rise the whole screen shows it, dimmed.
  TicksUntil([] { return MenuState.fadePicture == 1 && MenuState.fadeLevel >= 0.5f; }, 1000);
  Redraw();
  Rgb dim = PixelAt(-0.95f, -0.95f);
  TicksUntil([] { return MenuState.introRunning == 0; }, 1000);
  Redraw();
  Rgb full = PixelAt(-0.95f, -0.95f);
  EXPECT_GT(full[0] + full[1] + full[2], 0);
  EXPECT_NEAR(dim[0] + dim[1] + dim[2], (full[0] + full[1] + full[2]) / 2, 12);
}

}  // namespace
