// Makes the desktop icons (hicolor PNGs at the usual sizes) from the game's window icon
// bitmap, with its pure black turned see-through as in the window icon.
// Usage: trevik-icons ICON.bmp NAME OUTPUT_DIR  ->  OUTPUT_DIR/SxS/apps/NAME.png
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/assets/textures.h"

namespace {
bool ReadFile(const char* path, std::vector<std::uint8_t>* out) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  std::uint8_t buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
  std::fclose(f);
  return true;
}

bool WriteRgbaPng(const std::string& path, int size, const std::vector<std::uint8_t>& rgba) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < size; ++y) png_write_row(png, rgba.data() + std::size_t(y) * size * 4);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

// Each target pixel averages 4 x 4 samples of the source: smooth when shrinking, crisp when
// growing by whole steps. Colours average over the opaque samples only.
std::vector<std::uint8_t> Resample(const RgbImage& img, int size) {
  std::vector<std::uint8_t> out(std::size_t(size) * size * 4);
  for (int ty = 0; ty < size; ++ty)
    for (int tx = 0; tx < size; ++tx) {
      int sum[3] = {0, 0, 0}, opaque = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          int x = int((tx * 4 + sx + 0.5) * img.width / (size * 4.0));
          int yTop = int((ty * 4 + sy + 0.5) * img.height / (size * 4.0));
          int y = img.height - 1 - yTop;  // the bitmap's rows run from the bottom
          const std::uint8_t* p = &img.pixels[(std::size_t(y) * img.width + x) * 3];
          if ((p[0] | p[1] | p[2]) == 0) continue;
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
          ++opaque;
        }
      std::uint8_t* o = &out[(std::size_t(ty) * size + tx) * 4];
      for (int c = 0; c < 3; ++c) o[c] = std::uint8_t(opaque ? sum[c] / opaque : 0);
      o[3] = std::uint8_t(opaque * 255 / 16);
    }
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: trevik-icons ICON.bmp NAME OUTPUT_DIR\n");
    return 2;
  }
  std::vector<std::uint8_t> bytes;
  RgbImage img;
  if (!ReadFile(argv[1], &bytes) ||
      DecodeBmpImage(bytes.data(), bytes.size(), &img) != BmpResult::Ok || img.width <= 0 ||
      img.height <= 0) {
    std::fprintf(stderr, "trevik-icons: cannot read %s\n", argv[1]);
    return 1;
  }
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    std::string dir =
        std::string(argv[3]) + "/" + std::to_string(size) + "x" + std::to_string(size);
    mkdir(argv[3], 0755);
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "/apps").c_str(), 0755);
    std::string path = dir + "/apps/" + argv[2] + ".png";
    if (!WriteRgbaPng(path, size, Resample(img, size))) {
      std::fprintf(stderr, "trevik-icons: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
