/*
 * Renders generated textures in software. A Canvas holds colour pixels plus a cut-out mask, and
 * every drawing primitive feeds anti-aliased coverage through Canvas::Blend, which turns cut
 * pixels opaque only at half coverage or more. Hash-based value noise and its octave sum supply
 * tileable grain. Text is rasterised with FreeType from DejaVu faces opened once per run.
 * WritePicture averages pixel blocks into a 24-bit BMP in which pure black means transparent.
 * TexList writes each picture as it is added and later writes the list files naming them in the
 * same order.
 */
#include "tools/datagen/tex_kit.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "tools/datagen/writers.h"

namespace wg {

// Both buffers hold width * height entries, row-major. With `transparent`, every pixel starts cut.
Canvas::Canvas(int width, int height, Col fill, bool transparent)
    : w(width),
      h(height),
      px(std::size_t(width) * height, fill),
      cut(std::size_t(width) * height, transparent ? 1 : 0) {}

// Out-of-range pixels and non-positive coverage are ignored. Coverage above 1 is clamped. A cut
// pixel has nothing beneath it to mix with, so it is replaced outright.
void Canvas::Blend(int x, int y, Col c, double a) {
  if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
  std::size_t i = std::size_t(y) * w + x;
  if (cut[i]) {
    if (a < 0.5) return;  // mostly outside the shape: stays transparent
    px[i] = c;
    cut[i] = 0;
    return;
  }
  px[i] = Mix(px[i], c, std::min(a, 1.0));
}

// The multiplications wrap modulo 2^32, so negative coordinates hash without trouble. The low 24
// bits are mapped onto [0, 1].
double Hash2(int x, int y, int seed) {
  std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u +
                    std::uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / double(0xFFFFFF);
}

// When `period` > 0 the lattice wraps, so the noise tiles every `period` units. The double modulo
// handles negative values: with v = -1 and period = 4, it gives 3.
double ValueNoise(double x, double y, int period, int seed) {
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  double fx = x - x0, fy = y - y0;
  auto wrap = [&](int v) { return period > 0 ? ((v % period) + period) % period : v; };
  auto h = [&](int a, int b) { return Hash2(wrap(a), wrap(b), seed); };
  // This is the smoothstep curve 3t^2 - 2t^3. For example, t = 0.25 gives 0.15625 and t = 0.5
  // gives 0.5.
  double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  double a = h(x0, y0) + (h(x0 + 1, y0) - h(x0, y0)) * sx;
  double b = h(x0, y0 + 1) + (h(x0 + 1, y0 + 1) - h(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

// Each octave doubles the frequency and the period, so tiling holds at every scale, and halves the
// amplitude. Dividing by the amplitude sum keeps the result in [0, 1]; for 3 octaves that sum is
// 0.875.
double Fbm(double x, double y, int period, int octaves, int seed) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += ValueNoise(x, y, period, seed + o * 101) * amp;
    norm += amp;
    x *= 2;
    y *= 2;
    period *= 2;
    amp *= 0.5;
  }
  return sum / norm;
}

void FillRect(Canvas& c, double x0, double y0, double x1, double y1, Col col, double alpha) {
  int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
  int ix1 = std::min(c.w - 1, int(std::ceil(x1))), iy1 = std::min(c.h - 1, int(std::ceil(y1)));
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) {
      // This is the fraction of the pixel covered by the rectangle's edges. With x0 = 2.3, pixel 2
      // gets 0.7. The ceil column gets 0 when x1 is whole.
      double cx = std::max(0.0, std::min(x + 1.0, x1) - std::max(double(x), x0));
      double cy = std::max(0.0, std::min(y + 1.0, y1) - std::max(double(y), y0));
      c.Blend(x, y, col, cx * cy * alpha);
    }
}

void FillDisc(Canvas& c, double cx, double cy, double r, Col col, double alpha) {
  for (int y = std::max(0, int(cy - r - 1)); y <= std::min(c.h - 1, int(cy + r + 1)); ++y)
    for (int x = std::max(0, int(cx - r - 1)); x <= std::min(c.w - 1, int(cx + r + 1)); ++x) {
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      // Coverage ramps over one pixel at the edge: a pixel centre exactly at distance r gets 0.5.
      double a = std::clamp(r - d + 0.5, 0.0, 1.0);
      c.Blend(x, y, col, a * alpha);
    }
}

void Ring(Canvas& c, double cx, double cy, double r0, double r1, Col col) {
  for (int y = std::max(0, int(cy - r1 - 1)); y <= std::min(c.h - 1, int(cy + r1 + 1)); ++y)
    for (int x = std::max(0, int(cx - r1 - 1)); x <= std::min(c.w - 1, int(cx + r1 + 1)); ++x) {
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      // The smaller of the outer-edge and inner-edge coverages is used, so both edges are soft.
      double a = std::clamp(std::min(r1 - d + 0.5, d - r0 + 0.5), 0.0, 1.0);
      c.Blend(x, y, col, a);
    }
}

void Line(Canvas& c, double x0, double y0, double x1, double y1, double width, Col col) {
  double minx = std::min(x0, x1) - width, maxx = std::max(x0, x1) + width;
  double miny = std::min(y0, y1) - width, maxy = std::max(y0, y1) + width;
  double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  for (int y = std::max(0, int(miny)); y <= std::min(c.h - 1, int(maxy)); ++y)
    for (int x = std::max(0, int(minx)); x <= std::min(c.w - 1, int(maxx)); ++x) {
      double px = x + 0.5 - x0, py = y + 0.5 - y0;
      // Clamping the projection gives round ends. A zero-length line draws a disc at (x0, y0).
      double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0;
      double d = std::hypot(px - t * dx, py - t * dy);
      c.Blend(x, y, col, std::clamp(width / 2 - d + 0.5, 0.0, 1.0));
    }
}

// Every canvas pixel is tested, using the even-odd crossing rule, so self-overlapping parts leave
// holes.
void FillPolygon(Canvas& c, const std::vector<double>& xy, Col col) {
  std::size_t n = xy.size() / 2;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      // 4 sub-samples per pixel for soft edges
      int inside = 0;
      for (int s = 0; s < 4; ++s) {
        // A 2 x 2 grid of samples at quarter offsets inside the pixel.
        double px = x + 0.25 + 0.5 * (s & 1), py = y + 0.25 + 0.5 * (s >> 1);
        bool in = false;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
          double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
          // The first test skips horizontal edges, so yj - yi is never zero in the division.
          if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
        }
        inside += in;
      }
      if (inside) c.Blend(x, y, col, inside / 4.0);
    }
}

void Grain(Canvas& c, double amount, int seed, int period) {
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      // With n in [0, 1], the factor runs from 1 - amount to 1 + amount. The noise period spans
      // the whole canvas, so the grain tiles across texture edges.
      double n = Fbm(x * period / double(c.w), y * period / double(c.h), period, 3, seed);
      c.At(x, y) = c.At(x, y) * (1 + (n - 0.5) * 2 * amount);
    }
}

void Shade(Canvas& c, double factor) {
  for (Col& p : c.px) p = p * factor;
}

void ShadeRamp(Canvas& c, double top, double bottom) {
  for (int y = 0; y < c.h; ++y) {
    // Brightness varies linearly from the top row to the bottom row. max(1, ...) keeps a one-row
    // canvas at `top`.
    double f = top + (bottom - top) * y / std::max(1, c.h - 1);
    for (int x = 0; x < c.w; ++x) c.At(x, y) = c.At(x, y) * f;
  }
}

namespace {
struct Face {
  FT_Library lib = nullptr;
  FT_Face regular = nullptr, bold = nullptr;
  // Any failure leaves a null handle. Text calls then draw nothing and report a width of 0.
  Face() {
    if (FT_Init_FreeType(&lib)) return;
    FT_New_Face(lib, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &regular);
    FT_New_Face(lib, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0, &bold);
  }
  ~Face() {
    if (regular) FT_Done_Face(regular);
    if (bold) FT_Done_Face(bold);
    if (lib) FT_Done_FreeType(lib);
  }
};
Face& Fonts() {
  static Face f;  // one FreeType instance for the whole run of the tool
  return f;
}

// UTF-8 is decoded to code points by lead byte alone; continuation bytes are not checked. For
// example, C3 B3 becomes (3 << 6) | 0x33 = U+00F3.
std::vector<std::uint32_t> Decode(const std::string& s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    std::uint32_t cp = c;
    int extra = 0;
    if (c >= 0xF0) {
      cp = c & 7;
      extra = 3;
    } else if (c >= 0xE0) {
      cp = c & 15;
      extra = 2;
    } else if (c >= 0xC0) {
      cp = c & 31;
      extra = 1;
    }
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (s[i] & 63);
    out.push_back(cp);
  }
  return out;
}

// With a null canvas the text is only measured. The result is the summed advance in pixels,
// without kerning. Glyphs that fail to load add nothing, and the size is cut to a whole pixel, at
// least 1.
double DrawOrMeasure(Canvas* c, const std::string& utf8, double x, double baseline, double px,
                     Col col, bool bold) {
  FT_Face face = bold ? Fonts().bold : Fonts().regular;
  if (!face) return 0;
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::max(1.0, px)));
  double pen = x;
  for (std::uint32_t cp : Decode(utf8)) {
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER)) continue;
    FT_GlyphSlot g = face->glyph;
    if (c) {
      for (unsigned row = 0; row < g->bitmap.rows; ++row)
        for (unsigned col2 = 0; col2 < g->bitmap.width; ++col2) {
          double a = g->bitmap.buffer[row * g->bitmap.pitch + col2] / 255.0;
          // bitmap_top counts rows above the baseline, so glyph row 0 lands at baseline - top. The
          // glyph's grey value becomes Blend's coverage.
          c->Blend(int(pen) + g->bitmap_left + int(col2), int(baseline) - g->bitmap_top + int(row),
                   col, a);
        }
    }
    // The advance is stored in 26.6 fixed point, hence the division by 64.
    pen += g->advance.x / 64.0;
  }
  return pen - x;
}
}  // namespace

double Text(Canvas& c, const std::string& utf8, double x, double baseline, double px, Col col,
            bool bold) {
  return DrawOrMeasure(&c, utf8, x, baseline, px, col, bold);
}

double TextWidth(const std::string& utf8, double px, bool bold) {
  return DrawOrMeasure(nullptr, utf8, 0, 0, px, {}, bold);
}

void TextCentred(Canvas& c, const std::string& utf8, double cx, double baseline, double px, Col col,
                 bool bold) {
  Text(c, utf8, cx - TextWidth(utf8, px, bold) / 2, baseline, px, col, bold);
}

namespace {
// Maps 0..1 onto 0..255, rounded and clamped.
std::uint8_t Byte(double v) { return std::uint8_t(std::clamp(int(std::lround(v * 255)), 0, 255)); }
}  // namespace

// Each scale x scale block becomes one pixel averaged over its opaque pixels. The output size is
// floored, so 100 wide at scale 3 keeps 33 columns. With scale 4, a block of 16 with 7 opaque
// pixels is transparent, while 8 opaque pixels are averaged.
bool WritePicture(const std::string& path, const Canvas& c, int scale) {
  int w = std::max(1, c.w / scale), h = std::max(1, c.h / scale);
  RgbImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Col sum;
      int opaque = 0, total = 0;
      for (int sy = 0; sy < scale; ++sy)
        for (int sx = 0; sx < scale; ++sx) {
          int X = x * scale + sx, Y = y * scale + sy;
          if (X >= c.w || Y >= c.h) continue;
          ++total;
          if (c.Cut(X, Y)) continue;
          ++opaque;
          sum = sum + c.px[std::size_t(Y) * c.w + X];
        }
      std::uint8_t* p = img.at(x, y);
      if (opaque * 2 < total || opaque == 0) {
        p[0] = p[1] = p[2] = 0;  // transparent
        continue;
      }
      Col m = sum * (1.0 / opaque);
      // Every channel is raised to at least 1, so drawn black never reads as the transparent
      // colour.
      p[0] = std::max<std::uint8_t>(1, Byte(m.r));
      p[1] = std::max<std::uint8_t>(1, Byte(m.g));
      p[2] = std::max<std::uint8_t>(1, Byte(m.b));
    }
  return WriteBmp24(path, img);
}

namespace {
// Bilinear enlargement by an integer factor; the cut-out mask follows the nearest pixel.
Canvas Enlarge(const Canvas& c, int f) {
  Canvas out(c.w * f, c.h * f);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      // Output pixel centres are mapped back to source coordinates and clamped at the borders.
      double sx = (x + 0.5) / f - 0.5, sy = (y + 0.5) / f - 0.5;
      int x0 = std::clamp(int(std::floor(sx)), 0, c.w - 1),
          y0 = std::clamp(int(std::floor(sy)), 0, c.h - 1);
      int x1 = std::min(x0 + 1, c.w - 1), y1 = std::min(y0 + 1, c.h - 1);
      double fx = std::clamp(sx - x0, 0.0, 1.0), fy = std::clamp(sy - y0, 0.0, 1.0);
      auto at = [&](int X, int Y) { return c.px[std::size_t(Y) * c.w + X]; };
      out.At(x, y) = Mix(Mix(at(x0, y0), at(x1, y0), fx), Mix(at(x0, y1), at(x1, y1), fx), fy);
      int nx = std::clamp(x / f, 0, c.w - 1), ny = std::clamp(y / f, 0, c.h - 1);
      out.cut[std::size_t(y) * out.w + x] = c.cut[std::size_t(ny) * c.w + nx];
    }
  return out;
}
}  // namespace

int TexList::Add(const std::string& name, const Canvas& c, int lowSide) {
  if (twoSizes) {
    // high variant: at least 256 on the long side; low variant: 64 (or 128 from 512)
    int side = std::max(c.w, c.h);
    // Pictures under 256 are enlarged by ceil(256 / side). For a 100 x 60 picture: up = 3, hiSide
    // = 300, down = 300 / 64 = 4, giving a low variant of 75 x 45. A 512 side gives down = 4, or
    // 128 px.
    int up = side < 256 ? (256 + side - 1) / side : 1;
    Canvas hi = up > 1 ? Enlarge(c, up) : c;
    int hiSide = side * up;
    int down = std::max(1, hiSide >= 512 ? hiSide / 128 : hiSide / 64);
    if (lowSide > 0) down = std::max(1, hiSide / lowSide);
    ok = WritePicture(root + "/" + folder + "/W/" + name + ".gfx", hi, 1) && ok;
    ok = WritePicture(root + "/" + folder + "/N/" + name + ".gfx", hi, down) && ok;
  } else {
    ok = WritePicture(root + "/" + folder + "/" + name + ".gfx", c, 1) && ok;
  }
  // The name is recorded even when writing failed; the failure only clears `ok`. The returned
  // index is the name's line in the list.
  names.push_back(name);
  bool cut = false;
  // Records whether any pixel of the original canvas is cut.
  for (std::uint8_t k : c.cut) cut = cut || k != 0;
  cutOut.push_back(cut ? 1 : 0);
  return int(names.size()) - 1;
}

bool TexList::Write() {
  auto list = [&](const std::string& sub) {
    // The list is the count, then one path per line relative to the root, in the order added,
    // which matches the indices Add returned.
    std::string text = std::to_string(names.size()) + "\n";
    for (const std::string& n : names) text += folder + "/" + sub + n + ".gfx\n";
    return text;
  };
  if (twoSizes) {
    ok = WriteTextFile(root + "/" + folder + "/TeksturyW.tex", list("W/")) && ok;
    ok = WriteTextFile(root + "/" + folder + "/TeksturyN.tex", list("N/")) && ok;
  } else {
    ok = WriteTextFile(root + "/" + folder + "/Tekstury.tex", list("")) && ok;
  }
  return ok;
}

}  // namespace wg
