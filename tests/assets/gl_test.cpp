// Textures, scene lists and the font on a real GL context (SDL's offscreen driver).
#include <GL/gl.h>

#include <array>

#include "asset_fixture.h"
#include "common/game_state.h"
#include "game/assets/display_lists.h"
#include "game/assets/font.h"
#include "game/assets/geometry.h"
#include "game/assets/textures.h"
#include "game/shell/load_sequence.h"
#include "game/shell/settings.h"

namespace {

using Rgb = std::array<int, 3>;

// Fixture for tests that need a live GL context. Each test starts from default settings and empty
// asset tables, then opens a 640 x 480 window. TearDown frees the font's lists and the window
// before clearing the asset tables again, so no texture or list name reaches the next test.
class GlAssetTest : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    // The last argument 0 keeps an SDL_VIDEODRIVER already set in the environment and supplies the
    // offscreen driver only when none is chosen.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ResetGameSettings();
    ResetAssets();
    ASSERT_TRUE(SysCreateWindow("assets test", 640, 480, nullptr)) << SysLastError();
  }
  void TearDown() override {
    // Runs before SysDestroyWindow, so the glyph lists are deleted while the context that holds
    // them still exists.
    DeleteFont();
    SysDestroyWindow();
    ResetAssets();
    AssetTest::TearDown();
  }

  // Pixel-exact 2D drawing: one unit per pixel, nothing but texturing on.
  static void FlatState() {
    glViewport(0, 0, 640, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With this projection and viewport a vertex at (x, y) lands on window pixel (x, y).
    // glReadPixels also counts from the bottom-left corner, so Pixel(20 * i + 6, 14) reads exactly
    // the point a test drew at those coordinates.
    glOrtho(0, 640, 0, 480, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    glClearColor(0, 0, 0, 1);
    // Clearing to opaque black gives every test a known background: any pixel a draw did not touch
    // reads {0, 0, 0}.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  static Rgb Pixel(int x, int y) {
    std::uint8_t p[3] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
  }
  static std::vector<std::uint8_t> Region(int x, int y, int w, int h) {
    std::vector<std::uint8_t> out(std::size_t(w) * h * 3);
    // With the default alignment of 4, a row of an odd width such as 5 pixels (15 bytes) would be
    // padded to 16 and overrun the w * h * 3 buffer; alignment 1 keeps the rows tightly packed.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE, out.data());
    return out;
  }
  // Level-0 RGBA texels of a texture.
  static std::vector<std::uint8_t> Texels(GLuint name, int* w, int* h) {
    glBindTexture(GL_TEXTURE_2D, name);
    // The buffer size comes from level 0's reported width and height at 4 bytes per texel, so a
    // texture of any size is read whole.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, h);
    std::vector<std::uint8_t> out(std::size_t(*w) * *h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
  }
  // Four pixels of three bytes each make the 12 values of a one-colour 2 x 2 bitmap.
  std::string SolidBmp(const std::string& name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return WriteBmp24(name, 2, 2, {r, g, b, r, g, b, r, g, b, r, g, b});
  }
};

// The row holds four pixels: pure black, then colours one unit away from black in blue and in red,
// then an ordinary colour. Only the exact (0, 0, 0) texel gets alpha 0, with its colour bytes left
// at 0. The near-black texels keep alpha 255, so the colour key is an exact match, not a
// threshold. After the load the texture environment must be GL_MODULATE, which multiplies texels
// by the current colour.
TEST_F(GlAssetTest, PureBlackIsCutOutAndNothingElse) {
  const std::string path = WriteBmp24("key.gfx", 4, 1, {0, 0, 0, 0, 0, 1, 1, 0, 0, 200, 100, 50});
  LoadTexture(path.c_str(), 0, TextureSetId::Route);
  ASSERT_NE(TextureName(TextureSetId::Route, 0), 0u);
  int w = 0, h = 0;
  std::vector<std::uint8_t> t = Texels(TextureName(TextureSetId::Route, 0), &w, &h);
  ASSERT_EQ(w, 4);
  ASSERT_EQ(h, 1);
  const std::vector<std::uint8_t> expected = {0, 0, 0, 0,   0,   0,   1,  255,
                                              1, 0, 0, 255, 200, 100, 50, 255};
  EXPECT_EQ(t, expected);
  GLint env = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
  EXPECT_EQ(env, GL_MODULATE);
}

// The Mipmaping setting picks the minification filter: both 0 and an absent key give
// GL_LINEAR_MIPMAP_NEAREST, and 1 gives plain GL_LINEAR. Whatever that filter is, magnification
// stays GL_LINEAR and the mipmap chain is built, so level 2 of a 4 x 4 texture exists with width
// 1.
TEST_F(GlAssetTest, MinificationFilterFollowsMipmapingAndLevelsAlwaysExist) {
  // The 48 bytes are 4 x 4 pixels of three bytes each, every channel 90.
  const std::string bmp = WriteBmp24("f.gfx", 4, 4, std::vector<std::uint8_t>(48, 90));
  struct Case {
    const char* ini;
    GLint filter;
  };
  const Case cases[] = {{"[Opcje]\nMipmaping=0\n", GL_LINEAR_MIPMAP_NEAREST},
                        {"[Opcje]\nMipmaping=1\n", GL_LINEAR},
                        {"[Opcje]\n", GL_LINEAR_MIPMAP_NEAREST}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    // Each pass rereads the settings and reloads the same slot, so the filter it checks comes from
    // that pass's file.
    ReadSettingsFrom(Write("Opcje.ini", c.ini));
    LoadTexture(bmp.c_str(), 0, TextureSetId::Bus);
    glBindTexture(GL_TEXTURE_2D, TextureName(TextureSetId::Bus, 0));
    GLint minFilter = 0, magFilter = 0, level2 = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &level2);
    EXPECT_EQ(minFilter, c.filter);
    EXPECT_EQ(magFilter, GL_LINEAR);
    EXPECT_EQ(level2, 1);  // 4 -> 2 -> 1
  }
}

// A 100 x 60 bitmap is a power of two in neither direction. The loaded texture must have
// power-of-two sides. Drawing it with texture coordinates 0..1 over the whole window must still
// show each quarter in its own corner, which holds only if the picture is scaled to the new size
// rather than padded with unused texels.
TEST_F(GlAssetTest, OddSizedBitmapShowsItsWholePicture) {
  // 100 x 60, one colour per quarter.
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x) {
      // Rows with y >= 30 end up as the top half on screen: the checks below read green at top
      // left and yellow at top right.
      const bool right = x >= 50, top = y >= 30;
      Rgb c = top ? (right ? Rgb{250, 250, 20} : Rgb{20, 250, 20})
                  : (right ? Rgb{20, 20, 250} : Rgb{250, 20, 20});
      rgb.insert(rgb.end(), {std::uint8_t(c[0]), std::uint8_t(c[1]), std::uint8_t(c[2])});
    }
  LoadTexture(WriteBmp24("odd.gfx", 100, 60, rgb).c_str(), 0, TextureSetId::Menu);
  int w = 0, h = 0;
  Texels(TextureName(TextureSetId::Menu, 0), &w, &h);
  // n & (n - 1) clears the lowest set bit, so the result is 0 only for a power of two (or 0). For
  // example 128 & 127 = 0, while 100 & 99 = 96.
  EXPECT_EQ(w & (w - 1), 0) << w;
  EXPECT_EQ(h & (h - 1), 0) << h;

  FlatState();
  glBindTexture(GL_TEXTURE_2D, TextureName(TextureSetId::Menu, 0));
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0), glVertex2f(0, 0);
  glTexCoord2f(1, 0), glVertex2f(640, 0);
  glTexCoord2f(1, 1), glVertex2f(640, 480);
  glTexCoord2f(0, 1), glVertex2f(0, 480);
  glEnd();
  // Linear filtering blends neighbouring texels, so a sampled colour may drift a little from the
  // bitmap's; 12 units per channel is the tolerance allowed.
  auto near = [](Rgb a, Rgb b) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(a[i] - b[i]) > 12) return false;
    return true;
  };
  // Each probe sits 20 pixels in from a window corner, far from the quarter borders at x 320 and y
  // 240 where filtering mixes two colours.
  EXPECT_TRUE(near(Pixel(20, 20), {250, 20, 20}));
  EXPECT_TRUE(near(Pixel(620, 20), {20, 20, 250}));
  EXPECT_TRUE(near(Pixel(20, 460), {20, 250, 20}));
  EXPECT_TRUE(near(Pixel(620, 460), {250, 250, 20}));
}

// Files t0, t1, t2 and t4 exist but t3 does not, and each slot is checked only for a non-zero
// texture name. LoadTextureList returns true even when a listed bitmap fails, a name is too long
// or the list names more textures than its set holds. Each of those cases yields exactly the
// captions listed and leaves the other slots as listed; only a missing list file makes it return
// false (see MissingListShowsItsMessageAndAsksToQuit).
TEST_F(GlAssetTest, TextureListSlotsAndFailures) {
  EnterDir();
  // 230 characters is longer than the loader accepts: in its case slot 0 stays empty while slot 1
  // still loads.
  const std::string longName(230, 'x');
  // The blue channel 30 + i gives each file its own colour, though only whether a slot loads is
  // checked.
  for (int i : {0, 1, 2, 4}) SolidBmp("t" + std::to_string(i) + ".gfx", 10, 20, 30 + i);
  struct Case {
    const char* name;
    std::string list;
    TextureSetId set;
    std::vector<bool> loaded;           // per slot
    std::vector<std::string> messages;  // captions
  };
  const Case cases[] = {
      {"missing bitmap in slot 3",
       "5\nt0.gfx\nt1.gfx\nt2.gfx\nt3.gfx\nt4.gfx\n",
       TextureSetId::Guide,
       {true, true, true, false, true},
       {"Error"}},
      {"empty list", "0\n", TextureSetId::Timetable, {false, false}, {}},
      {"name too long",
       "2\n" + longName + "\nt1.gfx\n",
       TextureSetId::TrafficCar,
       {false, true},
       {"Error"}},
      {"more names than the set holds",
       "3\nt0.gfx\nt1.gfx\nt2.gfx\n",
       TextureSetId::Font,
       {true},
       {"Błąd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing per case makes each case's message count and captions its own.
    Messages().clear();
    EXPECT_TRUE(LoadTextureList(Write("list.tex", c.list).c_str(), c.set));
    for (std::size_t i = 0; i < c.loaded.size(); ++i)
      EXPECT_EQ(TextureName(c.set, static_cast<int>(i)) != 0, c.loaded[i]) << i;
    ASSERT_EQ(Messages().size(), c.messages.size());
    for (std::size_t i = 0; i < c.messages.size(); ++i)
      EXPECT_EQ(Messages()[i].caption, c.messages[i]);
  }
  // After the loop Messages() holds only the last case's single message, the one for the font
  // set's overflow, and its text opens with "Plik '".
  EXPECT_EQ(Messages()[0].text.find("Plik '"), 0u) << Messages()[0].text;
}

// A failed load into an occupied slot keeps both the slot's texture name and the texture itself. A
// successful reload gives the slot a non-zero name. Because GL may hand out a deleted texture's
// number again, the old name is checked as deleted only when the new one differs.
TEST_F(GlAssetTest, ReloadReplacesTheSlotsTextureAndAFailedBitmapKeepsIt) {
  const std::string a = SolidBmp("a.gfx", 1, 2, 3), missing = Path("none.gfx");
  LoadTexture(a.c_str(), 2, TextureSetId::Bus);
  const GLuint first = TextureName(TextureSetId::Bus, 2);
  LoadTexture(missing.c_str(), 2, TextureSetId::Bus);
  EXPECT_EQ(TextureName(TextureSetId::Bus, 2), first);
  EXPECT_TRUE(glIsTexture(first));
  LoadTexture(a.c_str(), 2, TextureSetId::Bus);
  const GLuint second = TextureName(TextureSetId::Bus, 2);
  ASSERT_NE(second, 0u);
  if (second != first) { EXPECT_FALSE(glIsTexture(first)) << "the earlier texture is kept"; }
}

// The path names a list that is never written, so LoadTextureList returns false with one "Błąd"
// message that quotes only the file's base name.
TEST_F(GlAssetTest, MissingListShowsItsMessageAndAsksToQuit) {
  QuitRequested = 0;
  EXPECT_FALSE(LoadTextureList(Path("Dane/Wskazniki/Tekstury.tex").c_str(), TextureSetId::Guide));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].caption, "Błąd");
  EXPECT_EQ(Messages()[0].text,
            "Nie mogę załadować pliku 'Tekstury.tex'.\nUruchamienie programu zostanie teraz "
            "zakończone.");
  // The loader only asks: the context stays until the main loop runs the orderly exit.
  EXPECT_EQ(QuitRequested, 1);
  EXPECT_TRUE(SysHasGLContext());
  // QuitRequested is a global, and clearing it keeps the request from reaching later tests.
  QuitRequested = 0;
}

// Triangle i of a test mesh covers the block around x = 20 i + 6, y = 14.
template <typename Mesh>
void FillBlocks(Mesh& m, int stored, int count, int textureIndex = 0) {
  // Triangle i has x0 = 20 i + 2 and corners (x0, 10), (x0 + 16, 10) and (x0, 40). For i = 1 these
  // are (22, 10), (38, 10) and (22, 40), and the probe (26, 14) lies inside. Each triangle spans
  // 16 of its 20 pixels, so neighbouring blocks never overlap.
  for (int i = 0; i < stored; ++i) {
    const float x0 = 20.0f * i + 2;
    const float v[9] = {x0, 10, 0, x0 + 16, 10, 0, x0, 40, 0};
    std::copy(v, v + 9, &m.vertices[9 * i]);
    // Each triangle has six texture coordinates, all 0.5, so every corner samples the texture's
    // centre and a one-colour texture shows its colour unchanged.
    for (int k = 0; k < 6; ++k) m.texCoords[6 * i + k] = 0.5f;
    m.textureIndex[i] = textureIndex;
  }
  // triangleCount is set apart from stored, so triangles past the count stay in the arrays as
  // stale data that the list ranges checked below must not reach.
  m.triangleCount = count;
}

// No texture is loaded here, so a drawn triangle shows the white current colour and an undrawn
// block stays black. The expected blocks follow each list's slice of its mesh as loaded. With
// ModelWew at 3 triangles, the wheel takes 0-1, the needle takes 2 and the interior, which starts
// at 6, is empty. Standrzwi's 7 triangles give the lamps 0-1, 2-3 and 4-6. Wskazniki's 2 fill only
// the dial, and DrzwiA's 0 draw nothing.
TEST_F(GlAssetTest, ListRangesNeverReachPastTheLoadedTriangles) {
  // 8 triangles stored in each mesh (stale data of an earlier load), fewer loaded.
  FillBlocks(ModelWew, 8, 3);
  FillBlocks(Standrzwi, 8, 7);
  FillBlocks(Wskazniki, 8, 2);
  FillBlocks(DrzwiA, 8, 0);
  CompileSceneLists();
  struct Case {
    DisplayListId list;
    std::vector<int> lit;  // triangle blocks expected on screen
  };
  const Case cases[] = {
      {DisplayListId::SteeringWheel, {0, 1}}, {DisplayListId::SpeedometerNeedle, {2}},
      {DisplayListId::BusInterior, {}},       {DisplayListId::DoorLamp1, {0, 1}},
      {DisplayListId::DoorLamp2, {2, 3}},     {DisplayListId::DoorLamp3, {4, 5, 6}},
      {DisplayListId::GuideDial, {0, 1}},     {DisplayListId::GuideArrow, {}},
      {DisplayListId::Door1LeafA, {}},
  };
  for (const Case& c : cases) {
    // On failure the trace shows the list's GL number.
    SCOPED_TRACE(ListNumber(c.list));
    // Each list is drawn on a freshly cleared screen, so only its own triangles can light a block.
    FlatState();
    glCallList(ListNumber(c.list));
    for (int i = 0; i < 8; ++i) {
      const bool lit = std::find(c.lit.begin(), c.lit.end(), i) != c.lit.end();
      const Rgb expected = lit ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
      EXPECT_EQ(Pixel(20 * i + 6, 14), expected) << i;
    }
  }
  // From 6 to the end, with enough triangles: 6 and 7.
  FillBlocks(ModelWew, 8, 8);
  // Display lists record the vertex data when they are compiled, so the larger count shows only
  // after the lists are compiled again.
  CompileSceneLists();
  FlatState();
  glCallList(ListNumber(DisplayListId::BusInterior));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Pixel(20 * i + 6, 14)[0], i >= 6 ? 255 : 0) << i;
}

// Slot 0 is red and slot 1 green, and triangles 0 to 3 use slots 0, 1, 150 and -1. The two
// out-of-range indices must draw untextured (white), never with a texture.
TEST_F(GlAssetTest, DoorLeafListsDrawTheSameAndBindTheCurrentSlots) {
  const std::string red = SolidBmp("r.gfx", 250, 0, 0), green = SolidBmp("g.gfx", 0, 250, 0);
  LoadTexture(red.c_str(), 0, TextureSetId::Bus);
  LoadTexture(green.c_str(), 1, TextureSetId::Bus);
  FillBlocks(DrzwiA, 4, 4);
  DrzwiA.textureIndex[1] = 1;
  DrzwiA.textureIndex[2] = 150;  // beyond the set: untextured, never a stray name
  DrzwiA.textureIndex[3] = -1;
  // Slot 150's array entry is given red's name, so if an out-of-range index were looked up anyway,
  // block 2 would turn red and fail the white check below.
  TextureSets[TextureSetId::Bus].names[150] = TextureName(TextureSetId::Bus, 0);
  CompileSceneLists();

  FlatState();
  glCallList(ListNumber(DisplayListId::Door1LeafA));
  // The 100 x 50 region covers all four blocks (x 2..78, y 10..40), so comparing regions checks
  // every pixel the lists draw.
  const std::vector<std::uint8_t> first = Region(0, 0, 100, 50);
  EXPECT_EQ(Pixel(6, 14), (Rgb{250, 0, 0}));
  EXPECT_EQ(Pixel(26, 14), (Rgb{0, 250, 0}));
  EXPECT_EQ(Pixel(46, 14), (Rgb{255, 255, 255}));
  EXPECT_EQ(Pixel(66, 14), (Rgb{255, 255, 255}));
  // The leaf lists of doors 2 and 3 must produce pictures byte-identical to door 1's.
  for (DisplayListId id : {DisplayListId::Door2LeafA, DisplayListId::Door3LeafA}) {
    FlatState();
    glCallList(ListNumber(id));
    EXPECT_TRUE(Region(0, 0, 100, 50) == first) << ListNumber(id);
  }

  // A later load with other pictures: the recompiled lists show the new textures.
  LoadTexture(SolidBmp("b.gfx", 0, 0, 250).c_str(), 0, TextureSetId::Bus);
  CompileSceneLists();
  FlatState();
  glCallList(ListNumber(DisplayListId::Door3LeafA));
  EXPECT_EQ(Pixel(6, 14), (Rgb{0, 0, 250}));
  // Slot 1 was not reloaded, so block 1 keeps the earlier green.
  EXPECT_EQ(Pixel(26, 14), (Rgb{0, 250, 0}));
}

// Font picture: cell i in a colour of its own, (16 col + 8, 16 row + 8, 200).
Rgb CellColour(int cell) { return {16 * (cell % 16) + 8, 16 * (cell / 16) + 8, 200}; }

// The font picture is 256 x 256 with 16 x 16 cells, 16 per row, each filled with CellColour. It is
// loaded into font slot 0 before BuildFont, and the flat 2D state follows. Reading one pixel of
// drawn text then names the cell its glyph came from: cell 33 is column 1, row 2, giving (24, 40,
// 200).
class FontTest : public GlAssetTest {
 protected:
  void SetUp() override {
    GlAssetTest::SetUp();
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 256; ++y)  // bottom row first
      for (int x = 0; x < 256; ++x) {
        // Rows are written from the bottom up, so bitmap row y belongs to cell row (255 - y) / 16.
        // Row y = 255 is cell row 0 (cells 0-15) and y = 0 is row 15 (cells 240-255); x = 40 adds
        // cell column 2.
        Rgb c = CellColour((255 - y) / 16 * 16 + x / 16);
        rgb.insert(rgb.end(), {std::uint8_t(c[0]), std::uint8_t(c[1]), std::uint8_t(c[2])});
      }
    // Set before the load, so the font texture uses plain linear minification and the glyph
    // colours below can be compared exactly.
    GameSettings.textureMinFilter = GL_LINEAR;
    LoadTexture(WriteBmp24("czcionka.gfx", 256, 256, rgb).c_str(), 0, TextureSetId::Font);
    BuildFont();
    // A base of 0 would mean no glyph lists were made.
    ASSERT_NE(FontListBase, 0u);
    FlatState();
  }
};

// Set 0 draws 'A' (65) from cell 65 - 32 = 33 and set 1 from cell 128 + 33 = 161. Pixel (108, 108)
// lies 8 pixels into the glyph drawn at (100, 100).
TEST_F(FontTest, CharacterSetsPickTheirCells) {
  PrintText(100, 100, 0, "A");
  PrintText(300, 100, 1, "%c", 'A');
  EXPECT_EQ(Pixel(108, 108), CellColour(33));
  EXPECT_EQ(Pixel(308, 108), CellColour(161));
  // Bytes without a glyph neither draw nor advance.
  PrintText(100, 200, 0,
            "\x01\x80\xff"
            "A");
  EXPECT_EQ(Pixel(108, 208), CellColour(33));
  // (108, 208) shows 'A' only if the three bytes took no space before it, and x 120 lies past the
  // A's 16-pixel glyph, so it stays black.
  EXPECT_EQ(Pixel(120, 208), (Rgb{0, 0, 0}));
  // The Polish letters draw from cell 96 on in either set; other UTF-8 letters are skipped.
  PrintText(100, 300, 0, "\u015b\u20acA");  // ś, €, A
  EXPECT_EQ(Pixel(108, 308), CellColour(FontExtraFirstCell + 6));
  EXPECT_EQ(Pixel(119, 308), CellColour(33));
  PrintText(300, 300, 1, "\u017b");  // Ż
  // In set 1 the extra cells are offset by 128 like the others, so Ż uses cell 128 +
  // FontExtraFirstCell + 17.
  EXPECT_EQ(Pixel(308, 308), CellColour(128 + FontExtraFirstCell + 17));
}

// Each glyph is 16 pixels wide and the pen moves 11 pixels per character. Ten characters from x
// 100 put the last glyph at 100 + 9 * 11 = 199, covering 199..214, so 99 and 215 stay black. Pixel
// 212 lies only in the tenth glyph, since the ninth ends at 203.
TEST_F(FontTest, TenCharactersCoverHundredTo215) {
  PrintText(100, 100, 0, "%s", "0123456789");
  EXPECT_EQ(Pixel(99, 108), (Rgb{0, 0, 0}));
  EXPECT_NE(Pixel(100, 108), (Rgb{0, 0, 0}));
  EXPECT_NE(Pixel(214, 108), (Rgb{0, 0, 0}));
  EXPECT_EQ(Pixel(215, 108), (Rgb{0, 0, 0}));
  EXPECT_EQ(Pixel(108, 108), CellColour('0' - 32));
  EXPECT_EQ(Pixel(100 + 9 * 11 + 13, 108), CellColour('9' - 32));
}

TEST_F(FontTest, LongTextIsCutAt255Characters) {
  const std::string text(300, 'B');
  // Character 255 (index 254) lands at x 0..16; a 256th would reach x 27.
  PrintText(-254 * 11, 300, 0, "%s", text.c_str());
  EXPECT_EQ(Pixel(5, 308), CellColour('B' - 32));
  // x 20 lies past the 255th glyph's right edge at 15, so any colour there could only come from a
  // 256th character.
  EXPECT_EQ(Pixel(20, 308), (Rgb{0, 0, 0}));
}

// Even for an empty string PrintText must leave depth testing on, the projection matrix as it was
// and GL_MODELVIEW as the current matrix mode. The odd projection (-3..3, -2..2) and the depth
// test switched off beforehand make any such change visible.
TEST_F(FontTest, DepthTestOnAndMatricesRestoredAfterEmptyText) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-3, 3, -2, 2, -1, 1);
  GLfloat before[16], after[16];
  glGetFloatv(GL_PROJECTION_MATRIX, before);
  glDisable(GL_DEPTH_TEST);
  PrintText(0, 0, 0, "%s", "");
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  glGetFloatv(GL_PROJECTION_MATRIX, after);
  EXPECT_TRUE(std::equal(before, before + 16, after));
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
}

// The font takes 256 consecutive lists from FontListBase. After DeleteFont neither the first nor
// the last is a list and the base reads 0, so the second call runs with a base of 0.
TEST_F(FontTest, DeleteFontRemovesTheGlyphLists) {
  const unsigned base = FontListBase;
  EXPECT_TRUE(glIsList(base + 255));
  DeleteFont();
  EXPECT_FALSE(glIsList(base));
  EXPECT_FALSE(glIsList(base + 255));
  EXPECT_EQ(FontListBase, 0u);
  DeleteFont();  // harmless twice
}

}  // namespace

// What the frame's cheaper order relies on: which lists hold cut-out texels, the box around
// each list, and the route's arrays split at its first cut-out triangle, in file order.
TEST_F(GlAssetTest, ListsKnowTheirCutOutsBoxesAndTheRouteArrays) {
  // A 4 x 4 bitmap of 48 bytes, all 200 except the first pixel.
  std::vector<std::uint8_t> keyed(4 * 4 * 3, 200);
  keyed[0] = keyed[1] = keyed[2] = 0;  // one black texel: the colour key
  const std::string cut = WriteBmp24("cut.gfx", 4, 4, keyed);
  const std::string solid = SolidBmp("solid.gfx", 200, 100, 50);
  // Both sets get the same two pictures in the same slots: slot 0 has no black texel, and slot 1
  // has one.
  for (TextureSetId set : {TextureSetId::Bus, TextureSetId::Route}) {
    LoadTexture(solid.c_str(), 0, set);
    LoadTexture(cut.c_str(), 1, set);
  }
  EXPECT_FALSE(TextureKeyed(TextureSetId::Bus, 0));
  EXPECT_TRUE(TextureKeyed(TextureSetId::Bus, 1));
  EXPECT_FALSE(TextureKeyed(TextureSetId::Bus, 2));    // never loaded
  EXPECT_FALSE(TextureKeyed(TextureSetId::Bus, 150));  // outside the set

  // DrzwiA uses only slot 0. Kolatylnie's triangles 0 and 2 use the keyed slot 1, and Plansza's
  // only keyed triangle is number 2.
  FillBlocks(DrzwiA, 3, 3, 0);
  FillBlocks(Kolatylnie, 3, 3, 0);
  Kolatylnie.textureIndex[0] = Kolatylnie.textureIndex[2] = 1;
  FillBlocks(Plansza, 5, 5, 0);
  Plansza.textureIndex[2] = 1;    // the first cut-out: triangles 2-4 come after the sky
  FillBlocks(ModelWew, 9, 8, 0);  // the interior: triangles 6-7 (the first 6 are the cab's)
  ModelWew.textureIndex[7] = 1;
  CompileSceneLists();
  // Route reports no cut-outs even though Plansza's triangle 2 is keyed; the split at that
  // triangle is checked through RouteArrays.solidEnd below.
  EXPECT_FALSE(ListHasCutOuts(DisplayListId::Door1LeafA));
  EXPECT_TRUE(ListHasCutOuts(DisplayListId::RearWheels));
  EXPECT_FALSE(ListHasCutOuts(DisplayListId::Route));

  float lo[3], hi[3];
  // The three wheel blocks span x from 2 to 20 * 2 + 2 + 16 = 58 and y from 10 to 40, all at z 0.
  ASSERT_TRUE(ListBox(DisplayListId::RearWheels, lo, hi));
  EXPECT_EQ((std::array<float, 6>{lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]}),
            (std::array<float, 6>{2, 10, 0, 58, 40, 0}));
  EXPECT_FALSE(ListBox(DisplayListId::BusExterior, lo, hi));  // nothing loaded: no box

  // There are five triangles and the first keyed one is at index 2, so solidEnd is 2 and triangles
  // 0-1 come before it.
  EXPECT_EQ(RouteArrays.count, 5);
  EXPECT_EQ(RouteArrays.solidEnd, 2);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(RouteArrays.texture[i], TextureName(TextureSetId::Route, i == 2 ? 1 : 0));
    // Each triangle takes 15 floats, 5 per corner, and the first corner's x sits at offset 2 of
    // its triangle's record.
    EXPECT_EQ(RouteArrays.data[15 * i + 2], Plansza.vertices[9 * i]);  // x of the first corner
    // cell[i] must be a valid cell whose box spans at least from the triangle's first corner x to
    // its second (x0 to x0 + 16).
    const int c = RouteArrays.cell[i];
    ASSERT_LT(c, RouteArrays.cellCount);
    EXPECT_LE(RouteArrays.cellLo[c][0], Plansza.vertices[9 * i]);
    EXPECT_GE(RouteArrays.cellHi[c][0], Plansza.vertices[9 * i + 3]);
    EXPECT_EQ(RouteArrays.keyed[i], i == 2);
  }

  const ModelArraysRecord& interior = *ModelArrays(DisplayListId::BusInterior);
  // Nine triangles are stored but only eight loaded, so the interior holds triangles 6 and 7.
  // Triangle 7 uses the keyed slot, hence keyed {0, 1}.
  ASSERT_EQ(interior.count, 2);  // the stale ninth triangle is not loaded
  EXPECT_EQ(interior.data[2], ModelWew.vertices[9 * 6]);
  EXPECT_EQ(interior.data[15 + 2], ModelWew.vertices[9 * 7]);
  EXPECT_EQ((std::array<int, 2>{interior.keyed[0], interior.keyed[1]}), (std::array<int, 2>{0, 1}));
  // The wheels' arrays run grouped by texture, as their list draws them: 0 and 2, then 1.
  const ModelArraysRecord& wheels = *ModelArrays(DisplayListId::RearWheels);
  ASSERT_EQ(wheels.count, 3);
  // Triangles 0 and 2 (slot 1) come first, then triangle 1 (slot 0). Their first x values are
  // vertices[0], [18] and [9], and keyed reads 1, 1, 0.
  EXPECT_EQ((std::array<float, 3>{wheels.data[2], wheels.data[15 + 2], wheels.data[30 + 2]}),
            (std::array<float, 3>{Kolatylnie.vertices[0], Kolatylnie.vertices[18],
                                  Kolatylnie.vertices[9]}));
  EXPECT_EQ((std::array<int, 3>{wheels.keyed[0], wheels.keyed[1], wheels.keyed[2]}),
            (std::array<int, 3>{1, 1, 0}));
  EXPECT_EQ(ModelArrays(DisplayListId::SignalARed), nullptr);

  // A list with cut-outs draws its other runs without the alpha test and blending, and leaves
  // the caller's state as it found it.
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    (on ? glEnable : glDisable)(GL_ALPHA_TEST);
    (on ? glEnable : glDisable)(GL_BLEND);
    glCallList(ListNumber(DisplayListId::RearWheels));
    glCallList(RouteFromFirstCutOut);
    EXPECT_EQ(glIsEnabled(GL_ALPHA_TEST), on ? GL_TRUE : GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_BLEND), on ? GL_TRUE : GL_FALSE);
  }
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_BLEND);
  // None of the calls above may have raised a GL error.
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
