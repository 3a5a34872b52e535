/*
 * Supplies colour helpers, a repeatable xorshift generator, lazily loaded FreeType faces and a
 * float RGBA canvas that paints premultiplied colour plus coverage. Every shape (rectangle,
 * rounded rectangle, frame, ellipse, thick line) is turned into a point list and handed to
 * FillPolygon, which measures per-pixel coverage on four sub-rows under the non-zero winding rule
 * and blends a shader's colour through Blend. Text goes through RunText, which either only
 * measures or also blends each glyph's grey bitmap. All canvases share one static FontLibrary,
 * which ReleasePictureFonts frees at the end. ToImage area-resamples the floats and keys low
 * coverage to pure black.
 */
#include "tools/datagen/media_pictures_canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pictures {

// Each byte is divided by 255, so 0xFF8000 gives (1, 0.502, 0).
Colour Hex(unsigned rgb) {
  return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
          float(rgb & 0xFF) / 255.0f};
}
// Linear blend: t = 0 gives a and t = 1 gives b; t is not clamped here, so callers clamp it first.
Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Colour Scale(Colour c, float k) { return {c.r * k, c.g * k, c.b * k}; }

// The constructor turns a zero seed into 1, and the three xorshift steps keep a non-zero state
// non-zero, so the sequence never sticks at zero.
unsigned PictureRandom::Next() {
  // xorshift32: the same scenery on every machine.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}
float PictureRandom::Range(float lo, float hi) {
  // Only Next() % 1000000 is used, so results step by (hi - lo) / 1e6 and never reach hi; with a
  // remainder of 500000, Range(2, 4) gives 3.
  return lo + (hi - lo) * float(Next() % 1000000u) / 1000000.0f;
}

// ---- FreeType faces ------------------------------------------------------------------------

namespace {

// Indexed by int(Face), so the order must follow the enum: Sans, SansBold, SansCondensedBold,
// Mono, MonoBold, SerifBold.
const char* const kFaceFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
};
// Must equal both the length of kFaceFiles and the number of Face values.
constexpr int kFaceCount = 6;

// Shared by every canvas; `failed` latches the first start-up or load error.
struct FontLibrary {
  FT_Library library = nullptr;
  FT_Face faces[kFaceCount] = {};
  bool failed = false;
};
FontLibrary& Fonts() {
  static FontLibrary fonts;
  return fonts;
}

// Starts FreeType and opens each face on first request. Once `failed` is set, every later call
// returns null, even for faces that are already open.
FT_Face GetFace(Face face) {
  FontLibrary& f = Fonts();
  if (f.failed) return nullptr;
  if (!f.library && FT_Init_FreeType(&f.library) != 0) {
    std::fprintf(stderr, "datagen: FreeType cannot start\n");
    f.failed = true;
    return nullptr;
  }
  int i = int(face);
  if (!f.faces[i] && FT_New_Face(f.library, kFaceFiles[i], 0, &f.faces[i]) != 0) {
    std::fprintf(stderr, "datagen: cannot load the font %s (package fonts-dejavu-core)\n",
                 kFaceFiles[i]);
    f.faces[i] = nullptr;
    f.failed = true;
    return nullptr;
  }
  return f.faces[i];
}

// Next code point of a UTF-8 text; malformed bytes come out as '?'.
unsigned NextCodePoint(const std::string& s, std::size_t* i) {
  unsigned char c = (unsigned char)s[*i];
  // Sorts the lead byte by its high bits: 0xxxxxxx is ASCII, 110xxxxx has one continuation byte,
  // 1110xxxx two, 11110xxx three. A stray continuation byte or 0xF8 and above gives -1. For C5 82
  // the code point is (0x05 << 6) | 0x02 = 0x142.
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0) {
    ++*i;
    return '?';
  }
  unsigned cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
  ++*i;
  for (int k = 0; k < extra; ++k) {
    // A short or broken sequence returns '?' and leaves *i on the offending byte, so the next call
    // reads that byte as a new lead.
    if (*i >= s.size() || ((unsigned char)s[*i] >> 6) != 2) return '?';
    cp = (cp << 6) | ((unsigned char)s[*i] & 0x3F);
    ++*i;
  }
  return cp;
}

// Lays out and (when canvas is given) draws a text; returns the advance.
float RunText(Canvas* canvas, Face faceId, float sizePx, float x, float y, const std::string& utf8,
              Colour c, float a, float xScale) {
  FT_Face face = GetFace(faceId);
  if (!face) return 0.0f;
  // The size is set in 26.6 units at 72 dpi, so one point equals one pixel: 13 px becomes 832.
  FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(sizePx * 64.0f)), 72, 72);
  FT_Matrix m;
  // xScale in 16.16 fixed point scales only x: 0.8 gives 52429, and the vertical scale stays 1.
  m.xx = FT_Fixed(std::lround(xScale * 65536.0f));
  m.xy = 0;
  m.yx = 0;
  m.yy = 0x10000;
  float pen = 0.0f;
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned cp = NextCodePoint(utf8, &i);
    float penX = x + pen;
    FT_Vector delta;
    // The fractional part of the pen becomes a 26.6 sub-pixel shift for the rendered glyph, while
    // the bitmap is placed at floor(penX). A pen at 10.25 renders with delta 16 and is placed at
    // column 10 plus bitmap_left.
    delta.x = FT_Pos(std::lround((penX - std::floor(penX)) * 64.0f));
    delta.y = 0;
    FT_Set_Transform(face, &m, &delta);
    // A code point that fails to load is skipped and does not move the pen.
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) continue;
    FT_GlyphSlot g = face->glyph;
    if (canvas) {
      const FT_Bitmap& bm = g->bitmap;
      int ox = int(std::floor(penX)) + g->bitmap_left;
      // y is the baseline; bitmap_top is the height from the baseline up to the bitmap's first
      // row.
      int oy = int(std::lround(y)) - g->bitmap_top;
      for (unsigned row = 0; row < bm.rows; ++row)
        for (unsigned col = 0; col < bm.width; ++col) {
          // Rows are stepped by pitch, and each byte is read as one pixel's grey coverage (0-255).
          unsigned char v = bm.buffer[row * unsigned(bm.pitch) + col];
          if (v) canvas->Blend(ox + int(col), oy + int(row), c, a * float(v) / 255.0f);
        }
    }
    // The 26.6 advance is turned into pixels; with a transform set, FreeType scales the advance
    // along with the glyph, so xScale narrows the spacing as well.
    pen += float(g->advance.x) / 64.0f;
  }
  return pen;
}

}  // namespace

// Opens every face in order; the first failure stops the loop and leaves the latch set.
bool PictureFontsAvailable() {
  for (int i = 0; i < kFaceCount; ++i)
    if (!GetFace(Face(i))) return false;
  return true;
}

// Clears the face pointers and the library so that a later GetFace would open them again; the
// `failed` flag is left as it is.
void ReleasePictureFonts() {
  FontLibrary& f = Fonts();
  for (FT_Face& face : f.faces)
    if (face) {
      FT_Done_Face(face);
      face = nullptr;
    }
  if (f.library) FT_Done_FreeType(f.library);
  f.library = nullptr;
}

// ---- canvas --------------------------------------------------------------------------------

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), px_(std::size_t(width) * std::size_t(height) * 4, 0.0f) {}

// Source-over in premultiplied form. Two blends of white at 0.5 over an empty pixel give (0.5,
// 0.5, 0.5, 0.5) and then 0.75 in all four channels. Pixels outside the canvas and a <= 0 are
// ignored, and a above 1 is capped.
void Canvas::Blend(int x, int y, Colour c, float a) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || a <= 0.0f) return;
  if (a > 1.0f) a = 1.0f;
  float* p = &px_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
  float keep = 1.0f - a;
  p[0] = c.r * a + p[0] * keep;
  p[1] = c.g * a + p[1] * keep;
  p[2] = c.b * a + p[2] * keep;
  p[3] = a + p[3] * keep;
}

// Has no bounds check: x and y must lie inside the canvas.
void Canvas::Pixel(int x, int y, Colour* c, float* a) const {
  const float* p = &px_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
  *c = {p[0], p[1], p[2]};
  *a = p[3];
}

namespace {
// `user` must point to a Colour.
Colour SolidShader(float, float, const void* user) { return *static_cast<const Colour*>(user); }
struct GradientSpan {
  float y0, y1;
  Colour top, bottom;
};
Colour GradientShader(float, float y, const void* user) {
  const GradientSpan* g = static_cast<const GradientSpan*>(user);
  // A zero or inverted span gives t = 0, that is the top colour.
  float t = g->y1 > g->y0 ? (y - g->y0) / (g->y1 - g->y0) : 0.0f;
  return Mix(g->top, g->bottom, std::clamp(t, 0.0f, 1.0f));
}
}  // namespace

void Canvas::FillPolygon(const std::vector<Point>& pts, Colour c, float a) {
  // Passing the address of the local c is valid because FillPolygon uses it only during the call.
  FillPolygon(pts, SolidShader, &c, a);
}

void Canvas::FillPolygon(const std::vector<Point>& pts, Shader shader, const void* user, float a) {
  if (pts.size() < 3) return;
  float minY = pts[0].y, maxY = pts[0].y, minX = pts[0].x, maxX = pts[0].x;
  for (const Point& p : pts) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
  }
  // The polygon's bounding box is clipped to the canvas; a box that lies wholly to the left or
  // right returns, and one wholly above or below leaves the row loop empty.
  int y0 = std::max(0, int(std::floor(minY)));
  int y1 = std::min(height_ - 1, int(std::ceil(maxY)));
  int x0 = std::max(0, int(std::floor(minX)));
  int x1 = std::min(width_ - 1, int(std::ceil(maxX)));
  if (x0 > x1) return;
  std::vector<float> coverage(std::size_t(x1 - x0 + 2), 0.0f);
  std::vector<std::pair<float, int>> crossings;
  constexpr int kSubRows = 4;
  for (int y = y0; y <= y1; ++y) {
    std::fill(coverage.begin(), coverage.end(), 0.0f);
    bool any = false;
    for (int s = 0; s < kSubRows; ++s) {
      // Samples at the quarter-row centres y + 0.125, 0.375, 0.625 and 0.875; each one adds at
      // most 1/4 to a pixel.
      float sy = float(y) + (float(s) + 0.5f) / kSubRows;
      crossings.clear();
      for (std::size_t i = 0; i < pts.size(); ++i) {
        Point p = pts[i], q = pts[(i + 1) % pts.size()];
        // The half-open test counts a vertex lying on the sample row exactly once and never counts
        // horizontal edges.
        if ((p.y <= sy) == (q.y <= sy)) continue;
        float t = (sy - p.y) / (q.y - p.y);
        // The direction is +1 for an edge going down and -1 for one going up; these values feed
        // the winding count.
        crossings.push_back({p.x + t * (q.x - p.x), q.y > p.y ? 1 : -1});
      }
      std::sort(crossings.begin(), crossings.end());
      int winding = 0;
      // Non-zero rule: the gap between two neighbouring crossings is filled whenever the running
      // winding is not zero, so the reversed inner loop of RoundRectFrame becomes a hole.
      for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
        winding += crossings[k].second;
        if (winding == 0) continue;
        float xa = std::max(crossings[k].first, float(x0));
        float xb = std::min(crossings[k + 1].first, float(x1 + 1));
        if (xb <= xa) continue;
        any = true;
        // Exact horizontal coverage of the span [xa, xb) on this sub-row.
        int ia = int(std::floor(xa)), ib = int(std::floor(xb));
        // The span [3.25, 5.5) adds 0.75/4 to column 3, 1/4 to column 4 and 0.5/4 to column 5.
        if (ia == ib) {
          coverage[std::size_t(ia - x0)] += (xb - xa) / kSubRows;
        } else {
          coverage[std::size_t(ia - x0)] += (float(ia + 1) - xa) / kSubRows;
          for (int xi = ia + 1; xi < ib; ++xi) coverage[std::size_t(xi - x0)] += 1.0f / kSubRows;
          // When xb was clipped to x1 + 1, ib falls past the box and its zero-width remainder is
          // skipped.
          if (ib <= x1) coverage[std::size_t(ib - x0)] += (xb - float(ib)) / kSubRows;
        }
      }
    }
    if (!any) continue;
    for (int x = x0; x <= x1; ++x) {
      float cov = coverage[std::size_t(x - x0)];
      // The shader is sampled at the pixel centre. Coverage can pass 1 where spans overlap, so it
      // is capped.
      if (cov > 0.0f)
        Blend(x, y, shader(float(x) + 0.5f, float(y) + 0.5f, user), a * std::min(cov, 1.0f));
    }
  }
}

void Canvas::FillRect(float x0, float y0, float x1, float y1, Colour c, float a) {
  // Corners run top-left, top-right, bottom-right, bottom-left, which is clockwise on a y-down
  // canvas.
  FillPolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, c, a);
}

void Canvas::FillRoundRect(float x0, float y0, float x1, float y1, float r, Colour c, float a) {
  FillPolygon(RoundRectPath(x0, y0, x1, y1, r), c, a);
}

void Canvas::FillRoundRectGradient(float x0, float y0, float x1, float y1, float r, Colour top,
                                   Colour bottom, float a) {
  GradientSpan g{y0, y1, top, bottom};
  FillPolygon(RoundRectPath(x0, y0, x1, y1, r), GradientShader, &g, a);
}

void Canvas::RoundRectFrame(float x0, float y0, float x1, float y1, float r, float w, Colour c,
                            float a) {
  // Outer path clockwise, inner path reversed: the non-zero rule leaves the ring.
  std::vector<Point> ring = RoundRectPath(x0, y0, x1, y1, r);
  std::vector<Point> inner = RoundRectPath(x0 + w, y0 + w, x1 - w, y1 - w, std::max(0.0f, r - w));
  // Closes the outer loop and adds a bridge to the inner loop. The bridge is crossed there and
  // back, so its winding cancels.
  ring.push_back(ring.front());
  ring.push_back(inner.front());
  for (auto it = inner.rbegin(); it != inner.rend(); ++it) ring.push_back(*it);
  FillPolygon(ring, c, a);
}

std::vector<Point> Canvas::RoundRectPath(float x0, float y0, float x1, float y1, float r) {
  // The radius is capped at half the shorter side: a 60 x 20 box asked for radius 18 gets 10.
  r = std::min(r, std::min(x1 - x0, y1 - y0) * 0.5f);
  std::vector<Point> pts;
  // Arc centres go top-right, bottom-right, bottom-left, top-left. Each arc starts 90 degrees
  // after the previous one and has 11 points, 44 in all, running clockwise on screen.
  const Point centres[4] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
  constexpr int kSteps = 10;
  for (int corner = 0; corner < 4; ++corner) {
    float start = -1.5707963f + float(corner) * 1.5707963f;
    for (int i = 0; i <= kSteps; ++i) {
      float ang = start + 1.5707963f * float(i) / kSteps;
      pts.push_back({centres[corner].x + r * std::cos(ang), centres[corner].y + r * std::sin(ang)});
    }
  }
  return pts;
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Colour c, float a) {
  std::vector<Point> pts;
  // The vertex count grows with the radius, with at least 16 points: rx = 40 gives 60.
  int steps = std::max(16, int(std::max(rx, ry) * 1.5f));
  for (int i = 0; i < steps; ++i) {
    float ang = 6.2831853f * float(i) / float(steps);
    pts.push_back({cx + rx * std::cos(ang), cy + ry * std::sin(ang)});
  }
  FillPolygon(pts, c, a);
}

// Blends with a = 1, so it overwrites the covered pixels opaquely. t is taken at each row's
// centre.
void Canvas::VerticalGradient(float x0, float y0, float x1, float y1, Colour top, Colour bottom) {
  int ya = std::max(0, int(y0)), yb = std::min(height_, int(std::ceil(y1)));
  int xa = std::max(0, int(x0)), xb = std::min(width_, int(std::ceil(x1)));
  for (int y = ya; y < yb; ++y) {
    float t = (y1 - y0) > 0 ? (float(y) + 0.5f - y0) / (y1 - y0) : 0.0f;
    Colour c = Mix(top, bottom, std::clamp(t, 0.0f, 1.0f));
    for (int x = xa; x < xb; ++x) Blend(x, y, c, 1.0f);
  }
}

void Canvas::Glow(float cx, float cy, float radius, Colour c, float a) {
  int ya = std::max(0, int(cy - radius)), yb = std::min(height_ - 1, int(cy + radius));
  int xa = std::max(0, int(cx - radius)), xb = std::min(width_ - 1, int(cx + radius));
  for (int y = ya; y <= yb; ++y)
    for (int x = xa; x <= xb; ++x) {
      float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
      float d = std::sqrt(dx * dx + dy * dy) / radius;
      // Quadratic falloff: at half the radius the coverage is a * 0.25.
      if (d < 1.0f) Blend(x, y, c, a * (1.0f - d) * (1.0f - d));
    }
}

void Canvas::Line(float x0, float y0, float x1, float y1, float w, Colour c, float a) {
  float dx = x1 - x0, dy = y1 - y0;
  float len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0.0f) return;
  // The unit normal is scaled to half the width; offsetting both ends each way gives a quad of
  // full width w.
  float nx = -dy / len * w * 0.5f, ny = dx / len * w * 0.5f;
  FillPolygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, c,
              a);
}

float Canvas::Text(Face face, float sizePx, float x, float y, const std::string& utf8, Colour c,
                   float a, float xScale) {
  return RunText(this, face, sizePx, x, y, utf8, c, a, xScale);
}

float Canvas::TextWidth(Face face, float sizePx, const std::string& utf8, float xScale) {
  // Measuring needs no canvas, so the function is static and passes null.
  return RunText(nullptr, face, sizePx, 0, 0, utf8, Colour{}, 0.0f, xScale);
}

float Canvas::OutlinedText(Face face, float sizePx, float x, float y, const std::string& utf8,
                           Colour c, Colour outlineColour, float outline, float xScale) {
  // Sixteen copies offset round a circle of radius `outline` build the ring; the fill text goes on
  // top, and its advance is returned.
  constexpr int kRing = 16;
  for (int i = 0; i < kRing; ++i) {
    float ang = 6.2831853f * float(i) / kRing;
    Text(face, sizePx, x + outline * std::cos(ang), y + outline * std::sin(ang), utf8,
         outlineColour, 1.0f, xScale);
  }
  return Text(face, sizePx, x, y, utf8, c, 1.0f, xScale);
}

float Canvas::CentredText(Face face, float sizePx, float cx, float y, const std::string& utf8,
                          Colour c, float a, float xScale) {
  // Measures first and starts the text half its width left of cx.
  float w = TextWidth(face, sizePx, utf8, xScale);
  return Text(face, sizePx, cx - w * 0.5f, y, utf8, c, a, xScale);
}

RgbImage Canvas::ToImage(int width, int height) const {
  RgbImage img(width, height);
  // sx and sy are source pixels per target pixel: going from 1024 to 256 gives 4, so each output
  // pixel averages a 4 x 4 block, with partly covered source pixels weighted by overlap.
  const double sx = double(width_) / width, sy = double(height_) / height;
  for (int y = 0; y < height; ++y) {
    double fy0 = y * sy, fy1 = (y + 1) * sy;
    for (int x = 0; x < width; ++x) {
      double fx0 = x * sx, fx1 = (x + 1) * sx;
      // Area average of the source pixels under this target pixel.
      double acc[4] = {0, 0, 0, 0}, area = 0;
      for (int yy = int(fy0); yy < int(std::ceil(fy1)) && yy < height_; ++yy) {
        double wy = std::min(fy1, double(yy + 1)) - std::max(fy0, double(yy));
        if (wy <= 0) continue;
        for (int xx = int(fx0); xx < int(std::ceil(fx1)) && xx < width_; ++xx) {
          double wx = std::min(fx1, double(xx + 1)) - std::max(fx0, double(xx));
          if (wx <= 0) continue;
          const float* p = &px_[(std::size_t(yy) * std::size_t(width_) + std::size_t(xx)) * 4];
          for (int k = 0; k < 4; ++k) acc[k] += p[k] * wx * wy;
          area += wx * wy;
        }
      }
      std::uint8_t* out = img.at(x, y);
      // Below one half the output is the black key. Otherwise colour is un-premultiplied by the
      // summed coverage and clamped to [1, 255], so a covered pixel is never keyed. A mean
      // premultiplied red of 0.3 at coverage 0.6 gives 0.5, that is 128.
      double cov = area > 0 ? acc[3] / area : 0;
      if (cov < 0.5) {
        out[0] = out[1] = out[2] = 0;
        continue;
      }
      for (int k = 0; k < 3; ++k) {
        double v = acc[k] / acc[3] * 255.0 + 0.5;
        out[k] = std::uint8_t(std::clamp(v, 1.0, 255.0));
      }
    }
  }
  return img;
}

}  // namespace pictures
