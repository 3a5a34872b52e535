// The bitmap font Dane/czcionka.gfx: 16 x 16 cells of 16 x 16 pixels, white glyphs on
// black (black is transparent in the game). Cell i sits in column i % 16 and row i / 16
// from the top. Rows 0-5 hold the plain set for codes 32-127, rows 8-13 the heading set;
// the other rows stay empty. The text output advances 11 of a cell's 16 units per
// character, so glyphs keep to the left 11 pixels of their cell.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/datagen/media.h"
#include "tools/datagen/media_pictures_canvas.h"
#include "tools/datagen/writers.h"

using namespace pictures;

namespace {

constexpr int kCell = 16;
constexpr int kGlyphWidth = 11;  // the pen's advance
constexpr int kScale = 4;        // painted at 4x, then area-averaged down
constexpr float kBaseline = 12.0f;

// Paints characters 32-127 into the 6 rows starting at `firstRow`.
void PaintSet(Canvas& c, int firstRow, Face face, float size, bool outlined) {
  for (int code = 32; code < 128; ++code) {
    int cell = code - 32;
    int col = cell % 16, row = firstRow + cell / 16;
    if (code == 127) continue;  // DEL has no glyph
    char text[2] = {char(code), 0};
    // Wide glyphs (M, W, @) are narrowed to the advance, the outline included.
    const float ring = outlined ? 1.1f : 0.0f;
    const float room = (float(kGlyphWidth) - 2.0f * ring - 0.5f) * kScale;
    float w = Canvas::TextWidth(face, size * kScale, text);
    float squeeze = w > room ? room / w : 1.0f;
    w *= squeeze;
    float cellX = float(col * kCell * kScale), cellY = float(row * kCell * kScale);
    float x = cellX + (float(kGlyphWidth * kScale) - w) * 0.5f;
    float y = cellY + kBaseline * kScale;
    if (outlined)
      c.OutlinedText(face, size * kScale, x, y, text, Hex(0xFFFFFF), Hex(0x3C3C3C), ring * kScale,
                     squeeze);
    else
      c.Text(face, size * kScale, x, y, text, Hex(0xFFFFFF), 1.0f, squeeze);
  }
}

}  // namespace

bool GenerateFont(const std::string& root) {
  if (!PictureFontsAvailable()) return false;
  Canvas c(kCell * 16 * kScale, kCell * 16 * kScale);
  PaintSet(c, 0, Face::MonoBold, 15.0f, false);
  PaintSet(c, 8, Face::SansCondensedBold, 13.0f, true);
  RgbImage small = c.ToImage(kCell * 16, kCell * 16);
  // Keep each glyph inside its own cell: mipmaps and filtering must not pull in a
  // neighbour, so the last column and row of every cell stay black.
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x)
      if (x % kCell == kCell - 1 || y % kCell == kCell - 1) {
        std::uint8_t* p = small.at(x, y);
        p[0] = p[1] = p[2] = 0;
      }
  std::string path = root + "/Dane/czcionka.gfx";
  if (!WriteBmp24(path, small)) {
    std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}
