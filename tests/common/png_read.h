#pragma once
// Reading a PNG the game or trevik-sim wrote back as 8-bit RGB, top row first.
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

// The picture's pixels; empty on failure. `w` and `h` are set only on success.
inline std::vector<std::uint8_t> ReadPng(const std::string& path, int* w, int* h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  *w = int(image.width);
  *h = int(image.height);
  return pixels;
}
