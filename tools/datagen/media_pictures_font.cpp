// The bitmap font Dane/czcionka.gfx: 16 x 16 cells of 16 x 16 pixels, light glyphs on
// black (black is transparent in the game). Cell i sits in column i % 16 and row i / 16
// from the top. Rows 0-5 hold the plain set for codes 32-127, rows 8-13 the heading set;
// rows 6-7 and 14-15 begin with the Polish letters of each set (FontExtraLetters). The text output
// advances 11 of a cell's 16 units per character, so glyphs keep to the left 11 pixels of their
// cell.
//
// Every glyph carries a one-pixel outline in near-black (8, 8, 8), so text in any colour reads
// over sky, road and buildings; the outline is never pure black, which would be cut away.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/assets/font.h"
#include "tools/datagen/media.h"
#include "tools/datagen/media_pictures_canvas.h"
#include "tools/datagen/writers.h"

using namespace pictures;

namespace {

constexpr int kCell = 16;
constexpr int kSide = kCell * 16;
constexpr int kGlyphWidth = 11;  // the pen's advance
constexpr int kScale = 4;        // painted at 4x, then area-averaged down
constexpr int kOutline = 8;      // the outline's grey level: dark, yet not the transparent key

struct SetStyle {
  int firstRow;
  Face face;
  float size, baseline;
  bool capitals;  // the heading set draws lower-case codes as capitals
  Colour fill;
};

std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += char(c);
  } else {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  }
  return out;
}

// The text of cell `cell` (0-127) of a set: codes 32-126, then the extra letters; the
// heading set in capitals (the extra letters list the small ones first, capitals after).
std::string CellText(int cell, bool capitals) {
  if (cell < 95) {
    const int code = cell + 32;
    return std::string(1, char(capitals ? std::toupper(code) : code));
  }
  const int k = cell - FontExtraFirstCell;
  if (cell < FontExtraFirstCell || k >= FontExtraCount) return "";
  const int small = FontExtraCount / 2;
  return Utf8(FontExtraLetters[capitals && k < small ? k + small : k]);
}

// Paints cells [first, last) of one set as coverage (white on the empty canvas).
void PaintSet(Canvas& c, const SetStyle& s, int first, int last) {
  for (int cell = first; cell < last; ++cell) {  // DEL (cell 95) has no glyph
    const std::string text = CellText(cell, s.capitals);
    if (text.empty()) continue;
    int col = cell % 16, row = s.firstRow + cell / 16;
    // a capital's accent must stay inside the cell: those letters are drawn smaller
    const bool accentedCapital = cell >= FontExtraFirstCell &&
                                 (s.capitals || cell - FontExtraFirstCell >= FontExtraCount / 2);
    const float size = accentedCapital ? s.size * 0.8f : s.size;
    // Wide glyphs (M, W, @) are narrowed to the advance, less the outline on both sides.
    const float room = (float(kGlyphWidth) - 2.0f - 0.5f) * kScale;
    float w = Canvas::TextWidth(s.face, size * kScale, text);
    float squeeze = w > room ? room / w : 1.0f;
    w *= squeeze;
    float cellX = float(col * kCell * kScale), cellY = float(row * kCell * kScale);
    float x = cellX + (1.0f + float(kGlyphWidth) * 0.5f) * kScale - w * 0.5f;
    float y = cellY + s.baseline * kScale;
    c.Text(s.face, size * kScale, x, y, text, Hex(0xFFFFFF), 1.0f, squeeze);
  }
}

// Coverage of every picture pixel: the mean of its kScale x kScale painted pixels.
std::vector<float> Coverage(const Canvas& c) {
  std::vector<float> cov(std::size_t(kSide) * kSide, 0.0f);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      float sum = 0;
      for (int yy = 0; yy < kScale; ++yy)
        for (int xx = 0; xx < kScale; ++xx) {
          Colour unused;
          float a = 0;
          c.Pixel(x * kScale + xx, y * kScale + yy, &unused, &a);
          sum += a;
        }
      cov[std::size_t(y) * kSide + x] = sum / float(kScale * kScale);
    }
  return cov;
}

// Turns the coverage of one set's rows into outlined glyphs: a pixel belongs to the glyph
// when it is touched or lies next to a well-covered pixel; its colour runs from the outline
// grey at the edge to the set's fill colour where the glyph is solid. The first and last
// column and row of every cell stay black: a glyph's quad, filtered at its edges, then
// never pulls in a neighbour's outline.
void Ink(const std::vector<float>& cov, const SetStyle& s, int firstRow, int rows, RgbImage& out) {
  auto at = [&](int x, int y) { return cov[std::size_t(y) * kSide + x]; };
  for (int y = (s.firstRow + firstRow) * kCell; y < (s.firstRow + firstRow + rows) * kCell; ++y)
    for (int x = 0; x < kSide; ++x) {
      const int cx = x % kCell, cy = y % kCell;
      if (cx == 0 || cy == 0 || cx == kCell - 1 || cy == kCell - 1) continue;
      float nearest = 0;  // the best-covered pixel of the 3 x 3 block inside this cell
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = cx + dx, ny = cy + dy;
          if (nx < 1 || ny < 1 || nx >= kCell - 1 || ny >= kCell - 1) continue;
          nearest = std::max(nearest, at(x + dx, y + dy));
        }
      const float own = at(x, y);
      if (nearest < 0.3f && own < 0.03f) continue;
      // the cell's outermost texels can only be outline: the ring must fit inside the cell
      const bool rim = cx == 1 || cy == 1 || cx == kCell - 2 || cy == kCell - 2;
      const float t = rim ? 0.0f : std::clamp((own - 0.42f) / 0.16f, 0.0f, 1.0f);
      const float v[3] = {s.fill.r, s.fill.g, s.fill.b};
      std::uint8_t* p = out.at(x, y);
      for (int k = 0; k < 3; ++k)
        p[k] = std::uint8_t(std::lround(kOutline + (v[k] * 255.0f - kOutline) * t));
    }
}

}  // namespace

bool GenerateFont(const std::string& root) {
  if (!PictureFontsAvailable()) return false;
  // Both sets white, so the texts show in the colours the HUD gives them. Heading set: bold
  // capitals of a narrower face, set apart from the plain lines under them.
  const SetStyle sets[2] = {
      {0, Face::MonoBold, 13.0f, 11.3f, false, Hex(0xFFFFFF)},
      {8, Face::SansCondensedBold, 13.0f, 11.0f, true, Hex(0xFFFFFF)},
  };
  RgbImage font(kSide, kSide);
  for (const SetStyle& s : sets) {
    Canvas c(kSide * kScale, kSide * kScale);
    PaintSet(c, s, 0, 96);
    Ink(Coverage(c), s, 0, 6, font);
    // the extra letters on a canvas of their own: their accents never touch the rows above
    Canvas extra(kSide * kScale, kSide * kScale);
    PaintSet(extra, s, 96, 128);
    Ink(Coverage(extra), s, 6, 2, font);
  }
  std::string path = root + "/Dane/czcionka.gfx";
  if (!WriteBmp24(path, font)) {
    std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}
