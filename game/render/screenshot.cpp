// Screenshots: the back buffer read with glReadPixels, written as PNG by libpng.
#include "game/render/screenshot.h"

#include <GL/gl.h>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>

#include "common/game_settings.h"

bool ReadFramePixels(int width, int height, std::vector<std::uint8_t>* rgb) {
  if (width <= 0 || height <= 0 || !rgb) return false;
  const std::size_t row = std::size_t(width) * 3;
  std::vector<std::uint8_t> bottomUp(row * std::size_t(height));
  // Packing alignment 1 keeps each row exactly width * 3 bytes, the stride that the buffer size
  // and the row copy below assume.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL counts rows from the bottom; pictures are stored top row first.
  rgb->resize(bottomUp.size());
  // The rows are mirrored: with height 480, output row 0 takes GL row 479, and row 479 takes GL
  // row 0.
  for (int y = 0; y < height; ++y)
    std::memcpy(rgb->data() + std::size_t(y) * row,
                bottomUp.data() + std::size_t(height - 1 - y) * row, row);
  // The copy is made either way; any GL error raised by the read calls turns the result into
  // false.
  return glGetError() == GL_NO_ERROR;
}

bool WritePng(const char* path, int width, int height, const std::vector<std::uint8_t>& rgb) {
  if (!path || width <= 0 || height <= 0 ||
      rgb.size() < std::size_t(width) * std::size_t(height) * 3) {
    std::fprintf(stderr, "screenshot: invalid picture for %s\n", path ? path : "(null)");
    return false;
  }
  std::FILE* f = std::fopen(path, "wb");
  if (!f) {
    std::fprintf(stderr, "screenshot: cannot write %s: %s\n", path, std::strerror(errno));
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Either creation can fail; png_destroy_write_struct is given a null info here because none was
  // made.
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(f);
    return false;
  }
  // libpng reports write failures by longjmp; nothing with a destructor lives past here.
  if (setjmp(png_jmpbuf(png))) {
    // A longjmp from any libpng call below lands here: the structures are freed and the partly
    // written file is removed, so no cut-off PNG stays behind.
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::remove(path);
    std::fprintf(stderr, "screenshot: writing %s failed\n", path);
    return false;
  }
  png_init_io(png, f);
  // Eight bits per channel, RGB, not interlaced: this matches the tightly packed three-byte pixels
  // that ReadFramePixels produces.
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(rgb.data() + std::size_t(y) * width * 3));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // fclose can still fail while flushing buffered bytes; that counts as a failed write, and the
  // file is removed.
  if (std::fclose(f) != 0) {
    std::remove(path);
    std::fprintf(stderr, "screenshot: cannot write %s: %s\n", path, std::strerror(errno));
    return false;
  }
  return true;
}

namespace {
// Box-filter reduction: every output pixel averages the source pixels it covers.
std::vector<std::uint8_t> Shrink(const std::vector<std::uint8_t>& src, int sw, int sh, int dw,
                                 int dh) {
  std::vector<std::uint8_t> dst(std::size_t(dw) * dh * 3);
  for (int y = 0; y < dh; ++y) {
    // Source rows [y0, y1) map onto output row y; for example, 480 to 240 gives y = 5 the rows 10
    // and 11. The max keeps at least one row, so n never drops to zero when a side is enlarged.
    const int y0 = int(long(y) * sh / dh), y1 = std::max(y0 + 1, int(long(y + 1) * sh / dh));
    for (int x = 0; x < dw; ++x) {
      const int x0 = int(long(x) * sw / dw), x1 = std::max(x0 + 1, int(long(x + 1) * sw / dw));
      unsigned sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 3; ++c) sum[c] += src[(std::size_t(sy) * sw + sx) * 3 + c];
      const unsigned n = unsigned((y1 - y0) * (x1 - x0));
      for (int c = 0; c < 3; ++c)
        dst[(std::size_t(y) * dw + x) * 3 + c] = std::uint8_t((sum[c] + n / 2) / n);
    }
  }
  return dst;
}
}  // namespace

bool WriteScreenshotPng(const char* path, int outWidth, int outHeight) {
  // The size comes from the settings, not from the GL viewport, so it must match the window's back
  // buffer.
  const int w = GameSettings.screenWidth, h = GameSettings.screenHeight;
  std::vector<std::uint8_t> rgb;
  if (!ReadFramePixels(w, h, &rgb)) {
    std::fprintf(stderr, "screenshot: cannot read the frame for %s\n", path ? path : "(null)");
    return false;
  }
  // Shrinking happens only when both sizes are positive and at least one is smaller, e.g. 320 x
  // 240 from 640 x 480 averages 2 x 2 blocks; otherwise the frame is written at full size.
  if (outWidth > 0 && outHeight > 0 && (outWidth < w || outHeight < h))
    return WritePng(path, outWidth, outHeight, Shrink(rgb, w, h, outWidth, outHeight));
  return WritePng(path, w, h, rgb);
}
