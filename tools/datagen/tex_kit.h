#pragma once
// Procedural pictures for the models: a float canvas with a cut-out mask, tileable noise,
// simple shapes and FreeType text, and the texture lists with their high (W) and low (N)
// resolution variants.

#include <cstdint>
#include <string>
#include <vector>

namespace wg {

struct Col {
  double r = 0, g = 0, b = 0;
};
inline Col operator*(Col c, double s) { return {c.r * s, c.g * s, c.b * s}; }
inline Col operator+(Col a, Col b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Col Mix(Col a, Col b, double t) { return a * (1 - t) + b * t; }
inline Col Rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// A picture in progress: colours 0..1, rows top to bottom; `cut` marks transparent pixels
// (written as pure black, the game's colour key).
struct Canvas {
  int w = 0, h = 0;
  std::vector<Col> px;
  std::vector<std::uint8_t> cut;
  Canvas(int width, int height, Col fill = {}, bool transparent = false);
  Col& At(int x, int y) { return px[std::size_t(y) * w + x]; }
  bool Cut(int x, int y) const { return cut[std::size_t(y) * w + x] != 0; }
  void Set(int x, int y, Col c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    At(x, y) = c;
    cut[std::size_t(y) * w + x] = 0;
  }
  // Blends `c` over the pixel with coverage a (0..1); a transparent pixel becomes opaque.
  void Blend(int x, int y, Col c, double a);
  void Clear(int x, int y) {
    if (x >= 0 && y >= 0 && x < w && y < h) cut[std::size_t(y) * w + x] = 1;
  }
};

// Deterministic hash noise, tileable with the given period (in lattice cells).
double Hash2(int x, int y, int seed);
double ValueNoise(double x, double y, int period, int seed);
// Sum of octaves, about 0..1; the base period doubles per octave so it stays tileable.
double Fbm(double x, double y, int period, int octaves, int seed);

// Shapes in pixel coordinates (x right, y down); coverage is antialiased at the edges.
void FillRect(Canvas& c, double x0, double y0, double x1, double y1, Col col, double alpha = 1);
void FillDisc(Canvas& c, double cx, double cy, double r, Col col, double alpha = 1);
void Ring(Canvas& c, double cx, double cy, double r0, double r1, Col col);
void Line(Canvas& c, double x0, double y0, double x1, double y1, double width, Col col);
void FillPolygon(Canvas& c, const std::vector<double>& xy, Col col);
// Multiplies every opaque pixel by a grain of noise (+-amount) for a worn look.
void Grain(Canvas& c, double amount, int seed, int period = 32);
// Multiplies colours (baked light and shade).
void Shade(Canvas& c, double factor);
// Vertical gradient of light: factor `top` at the top row to `bottom` at the last.
void ShadeRamp(Canvas& c, double top, double bottom);

// UTF-8 text; (x, baseline y) in pixels; `px` is the em size. Returns the advance width.
double Text(Canvas& c, const std::string& utf8, double x, double baseline, double px, Col col,
            bool bold = true);
double TextWidth(const std::string& utf8, double px, bool bold = true);
// Text centred on cx.
void TextCentred(Canvas& c, const std::string& utf8, double cx, double baseline, double px, Col col,
                 bool bold = true);

// Writes a picture as a 24-bit BMP with the colour key applied; `scale` > 1 reduces it
// by that factor first (box filter that keeps cut-outs and never produces pure black).
bool WritePicture(const std::string& path, const Canvas& c, int scale = 1);

// One texture list: slot k names the k-th picture. With `twoSizes` the list is written as
// TeksturyW.tex (full pictures under W/) and TeksturyN.tex (pictures reduced 4 times,
// under N/); otherwise as Tekstury.tex.
struct TexList {
  std::string root;    // run folder
  std::string folder;  // e.g. "Dane/Trasy/Test"
  bool twoSizes = true;
  std::vector<std::string> names;
  std::vector<std::uint8_t> cutOut;  // per slot: the picture has transparent pixels
  bool ok = true;

  // Writes the picture(s) and returns the slot; lowSide > 0 sets the long side of the low
  // variant (for pictures spread over a large area).
  int Add(const std::string& name, const Canvas& c, int lowSide = 0);
  bool Write();
};

}  // namespace wg
