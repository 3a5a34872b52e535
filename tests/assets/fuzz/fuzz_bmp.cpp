/*
 * Fuzzes the bitmap decoder: whenever it reports Ok, the image must have a positive size and
 * exactly three bytes per pixel, or the run traps.
 */
#include "game/assets/textures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RgbImage image;
  if (DecodeBmpImage(data, size, &image) == BmpResult::Ok) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != std::size_t(image.width) * image.height * 3)
      __builtin_trap();
  }
  return 0;
}
