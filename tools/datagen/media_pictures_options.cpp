// The options program's picture (Opcje.bmp, 318 x 224, beside the programs) and the game's
// window icon (Trevik.bmp, 64 x 64, black = transparent).
#include <cstdio>
#include <string>

#include "common/texts.h"
#include "tools/datagen/media.h"
#include "tools/datagen/media_pictures_canvas.h"
#include "tools/datagen/media_pictures_scenery.h"
#include "tools/datagen/writers.h"

using namespace pictures;

namespace {

// Writes the image as a 24-bit BMP; on failure it names the path on stderr, so callers only need
// to pass the bool on.
bool Save(const std::string& path, const RgbImage& image) {
  if (WriteBmp24(path, image)) return true;
  std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
  return false;
}

// Every coordinate is a 318 x 224 layout position times k, so the bus rear at x 90 lands at 270 on
// the 954 x 672 canvas before ToImage reduces it to 318 x 224.
RgbImage PaintOptionsPicture() {
  // Painted at 3x and averaged down for smooth edges at this small size.
  constexpr int k = 3;
  Canvas c(318 * k, 224 * k);
  DrawCityScene(c, 318 * k, 224 * k, 0x0B7E5A11u);
  DrawBusSide(c, 90 * k, 212 * k, 200 * k, BusLivery::Urbino);
  c.FillRoundRect(8 * k, 8 * k, 150 * k, 62 * k, 8 * k, Hex(0x0A1020), 0.6f);
  c.OutlinedText(Face::SansBold, 34 * k, 18 * k, 44 * k, "TREVIK", Hex(0xFFB81C), Hex(0x3A1E00),
                 1.5f * k);
  c.Text(Face::Sans, 11 * k, 19 * k, 57 * k, Tr("opcje gry"), Hex(0xE9EFF6));
  return c.ToImage(318, 224);
}

// Painted at 4x on a 256 x 256 canvas and reduced to 64 x 64; the rounded square is inset 2 output
// pixels on each side.
RgbImage PaintIcon() {
  constexpr int k = 4;
  Canvas c(64 * k, 64 * k);
  c.FillRoundRectGradient(2 * k, 2 * k, 62 * k, 62 * k, 12 * k, Hex(0x24395C), Hex(0x0E1A2E));
  DrawBusFront(c, 32 * k, 30 * k, 34 * k, BusLivery::Volvo);
  return c.ToImage(64, 64);
}

}  // namespace

// Returns false without writing if the picture fonts are missing. With a language, only that
// language's options picture under Dane/Jezyki is written. With an empty language, the root
// picture and then the icon are written, and the icon is skipped if the picture fails because &&
// short-circuits.
bool GenerateOptionsPicture(const std::string& root, const std::string& language) {
  if (!PictureFontsAvailable()) return false;
  if (!language.empty())
    return Save(root + "/Dane/Jezyki/" + language + "/Opcje.bmp", PaintOptionsPicture());
  return Save(root + "/Opcje.bmp", PaintOptionsPicture()) &&
         Save(root + "/Trevik.bmp", PaintIcon());
}
