// The generated menu pictures, font, options picture and icon, read with the game's own
// bitmap decoder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/assets/font.h"
#include "game/assets/textures.h"

namespace {

bool Load(const std::string& rel, RgbImage* out) {
  std::string path = std::string(TREVIK_RUN_DIR) + "/" + rel;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<std::uint8_t> bytes;
  std::uint8_t buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  return DecodeBmpImage(bytes.data(), bytes.size(), out) == BmpResult::Ok;
}

// Pixel (x, y) counted from the top-left corner.
const std::uint8_t* At(const RgbImage& img, int x, int y) {
  return &img.pixels[(std::size_t(img.height - 1 - y) * std::size_t(img.width) + std::size_t(x)) *
                     3];
}
bool Key(const std::uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }

TEST(MenuData, PicturesHaveTheShapesOfTheirQuadsAndSeeThroughWhereMeant) {
  struct Case {
    const char* file;
    double aspect;      // width / height as the quad shows it on a 4:3 screen
    bool cornersClear;  // rounded or cut-out: the corner pixel is the colour key
    bool centreOpaque;
  };
  const Case cases[] = {
      {"Dane/Menu/logo.gfx", 4.0 / 3, true, true},
      {"Dane/Menu/tlo.gfx", 4.0 / 3, false, true},
      {"Dane/Menu/nowagra_gora.gfx", 0.92 / 0.1 * 4 / 3, true, true},
      {"Dane/Menu/nowagra_dol.gfx", 0.92 / 0.1 * 4 / 3, true, true},
      {"Dane/Menu/autobusy_gora.gfx", 0.92 / 0.1 * 4 / 3, true, true},
      {"Dane/Menu/autobusy_dol.gfx", 0.92 / 0.1 * 4 / 3, true, true},
      {"Dane/Menu/ogrze_gora.gfx", 0.68 / 0.1 * 4 / 3, true, true},
      {"Dane/Menu/ogrze_dol.gfx", 0.68 / 0.1 * 4 / 3, true, true},
      {"Dane/Menu/wyjscie_gora.gfx", 0.74 / 0.1 * 4 / 3, true, true},
      {"Dane/Menu/wyjscie_dol.gfx", 0.74 / 0.1 * 4 / 3, true, true},
      {"Dane/Menu/ogrze.gfx", 1.8 / 1.2 * 4 / 3, true, true},
      {"Dane/Menu/autobusy.gfx", 1.8 / 1.2 * 4 / 3, true, true},
      {"Dane/Menu/nowagra.gfx", 1.8 / 1.2 * 4 / 3, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    RgbImage img;
    ASSERT_TRUE(Load(c.file, &img));
    EXPECT_NEAR(double(img.width) / img.height, c.aspect, c.aspect * 0.02);
    EXPECT_EQ(Key(At(img, 0, 0)), c.cornersClear);
    EXPECT_EQ(Key(At(img, img.width - 1, img.height - 1)), c.cornersClear);
    EXPECT_EQ(!Key(At(img, img.width / 2, img.height / 2)), c.centreOpaque);
  }
}

TEST(MenuData, FontHoldsTwoSetsOfGlyphsInSixteenBySixteenCells) {
  RgbImage img;
  ASSERT_TRUE(Load("Dane/czcionka.gfx", &img));
  ASSERT_EQ(img.width % 16, 0);
  ASSERT_EQ(img.width, img.height);
  const int cell = img.width / 16;
  auto inked = [&](int index, int* rightmost) {
    int col = index % 16, row = index / 16, count = 0;
    *rightmost = -1;
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) {
        const std::uint8_t* p = At(img, col * cell + x, row * cell + y);
        if (Key(p)) continue;
        ++count;
        if (x > *rightmost) *rightmost = x;
        // White glyphs: the text colour tints them.
        EXPECT_EQ(p[0], p[1]);
        EXPECT_EQ(p[1], p[2]);
      }
    return count;
  };
  int right = 0;
  for (int set = 0; set < 2; ++set)
    for (int code = 33; code < 127; ++code) {
      int index = code - 32 + 128 * set;
      EXPECT_GT(inked(index, &right), 0) << "set " << set << " code " << code;
      // The pen advances 11 of 16: a glyph keeps to the left of its cell.
      EXPECT_LT(right, cell * 12 / 16) << "set " << set << " code " << code;
    }
  // Space and the unused rows stay empty.
  EXPECT_EQ(inked(0, &right), 0);
  EXPECT_EQ(inked(128, &right), 0);
  // the Polish letters from cell 96 of each set, nothing after them
  for (int k = 0; k < FontExtraCount; ++k)
    for (int set = 0; set < 2; ++set)
      EXPECT_GT(inked(FontExtraFirstCell + k + 128 * set, &right), 0) << k << " set " << set;
  for (int index : {FontExtraFirstCell + FontExtraCount, 127, 224 + FontExtraCount, 250, 255})
    EXPECT_EQ(inked(index, &right), 0) << index;
  // "A" in set 1 is heavier than in set 0 (the heading face).
  int plainA = inked(33, &right), headingA = inked(161, &right);
  EXPECT_GT(headingA, plainA);
}

TEST(MenuData, OptionsPictureAndIconLieBesideThePrograms) {
  RgbImage img;
  ASSERT_TRUE(Load("Opcje.bmp", &img));
  EXPECT_EQ(img.width, 318);
  EXPECT_EQ(img.height, 224);
  ASSERT_TRUE(Load("Trevik.bmp", &img));
  EXPECT_EQ(img.width, 64);
  EXPECT_EQ(img.height, 64);
}

}  // namespace
