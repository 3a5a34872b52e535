#pragma once
// A small anti-aliased painter for the menu pictures, the font and the options picture:
// premultiplied RGBA in floats, polygons by exact horizontal coverage on 4 sub-rows, text
// through FreeType. Output goes through ToImage, which keys uncovered pixels to pure black
// (the game's one transparent colour) and lifts every covered pixel to at least (1,1,1).

#include <string>
#include <vector>

#include "tools/datagen/writers.h"

namespace pictures {

struct Colour {
  float r = 0, g = 0, b = 0;
};
// 0xRRGGBB to a colour.
Colour Hex(unsigned rgb);
Colour Mix(Colour a, Colour b, float t);
Colour Scale(Colour c, float k);

struct Point {
  float x = 0, y = 0;
};

// DejaVu faces used by the pictures.
enum class Face { Sans, SansBold, SansCondensedBold, Mono, MonoBold, SerifBold };

class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // Paints `c` at coverage `a` over pixel (x, y) (top-left origin).
  void Blend(int x, int y, Colour c, float a);
  // Reads the premultiplied colour and coverage of a pixel.
  void Pixel(int x, int y, Colour* c, float* a) const;

  void FillPolygon(const std::vector<Point>& points, Colour c, float a = 1.0f);
  // The same with the colour chosen per pixel (gradients, textures).
  using Shader = Colour (*)(float x, float y, const void* user);
  void FillPolygon(const std::vector<Point>& points, Shader shader, const void* user,
                   float a = 1.0f);
  // Rounded rectangle with a top-to-bottom gradient.
  void FillRoundRectGradient(float x0, float y0, float x1, float y1, float radius, Colour top,
                             Colour bottom, float a = 1.0f);
  // The outline of a rounded rectangle, `width` pixels inside its edge.
  void RoundRectFrame(float x0, float y0, float x1, float y1, float radius, float width, Colour c,
                      float a = 1.0f);
  void FillRect(float x0, float y0, float x1, float y1, Colour c, float a = 1.0f);
  void FillRoundRect(float x0, float y0, float x1, float y1, float radius, Colour c,
                     float a = 1.0f);
  void FillEllipse(float cx, float cy, float rx, float ry, Colour c, float a = 1.0f);
  // Top-to-bottom gradient over a rectangle (opaque).
  void VerticalGradient(float x0, float y0, float x1, float y1, Colour top, Colour bottom);
  // Soft round light: coverage a at the centre falling to 0 at radius.
  void Glow(float cx, float cy, float radius, Colour c, float a);
  // A thick line segment.
  void Line(float x0, float y0, float x1, float y1, float width, Colour c, float a = 1.0f);

  // Text with its baseline starting at (x, y); `sizePx` the face's pixel size; `xScale`
  // squeezes or widens the glyphs. Returns the advance in pixels.
  float Text(Face face, float sizePx, float x, float y, const std::string& utf8, Colour c,
             float a = 1.0f, float xScale = 1.0f);
  // Advance of a text without drawing it.
  static float TextWidth(Face face, float sizePx, const std::string& utf8, float xScale = 1.0f);
  // Text with a ring of `outline` pixels drawn first in `outlineColour`.
  float OutlinedText(Face face, float sizePx, float x, float y, const std::string& utf8, Colour c,
                     Colour outlineColour, float outline, float xScale = 1.0f);
  // Text centred on x.
  float CentredText(Face face, float sizePx, float cx, float y, const std::string& utf8, Colour c,
                    float a = 1.0f, float xScale = 1.0f);

  // Area-resamples to width x height. Pixels with coverage below one half become (0,0,0);
  // the others get their un-premultiplied colour, at least (1,1,1).
  RgbImage ToImage(int width, int height) const;
  RgbImage ToImage() const { return ToImage(width_, height_); }

 private:
  static std::vector<Point> RoundRectPath(float x0, float y0, float x1, float y1, float r);
  int width_, height_;
  std::vector<float> px_;  // r, g, b premultiplied, then coverage
};

// False when a face cannot be loaded (the message goes to stderr once).
bool PictureFontsAvailable();
// Drops the FreeType faces (end of generation).
void ReleasePictureFonts();

// Deterministic pseudo-random numbers for scenery.
struct PictureRandom {
  unsigned state;
  explicit PictureRandom(unsigned seed) : state(seed ? seed : 1u) {}
  unsigned Next();
  // Uniform in [lo, hi).
  float Range(float lo, float hi);
};

}  // namespace pictures
