// Windows BMP reader: file header optional, core (12) and info (40) headers, 1 to 32 bits
// per pixel, palettes, bit fields, RLE4/RLE8, both row orders. No GL here.
#include <cstdio>
#include <cstring>

#include "game/assets/textures.h"
#include "platform/sys.h"

namespace {

// Larger pictures are refused rather than risking the allocation (pixels, not bytes).
constexpr std::uint64_t MaxPixels = std::uint64_t(1) << 24;
// Files beyond this are no picture the game could use.
constexpr std::size_t MaxFileBytes = std::size_t(1) << 29;

// Little-endian reads. p[3] is cast to 32 bits before its shift so that the top byte is not
// shifted as a signed int.
std::uint32_t U16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

// One colour channel given as a bit mask. For example, mask 0x03e0 gives shift 5 and max 31.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;  // mask >> shift
};

Channel MakeChannel(std::uint32_t mask) {
  Channel c;
  c.mask = mask;
  if (!mask) return c;
  while (!((mask >> c.shift) & 1)) ++c.shift;
  c.max = mask >> c.shift;
  return c;
}

std::uint8_t Expand(const Channel& c, std::uint32_t pixel) {
  if (!c.max) return 0;
  std::uint64_t v = (pixel & c.mask) >> c.shift;
  // Rescales the field to 0..255 with rounding. Example: value 16 of max 31 gives (4080 + 15) / 31
  // = 132. The 64-bit product keeps a full 32-bit field times 255 from overflowing.
  return static_cast<std::uint8_t>((v * 255 + c.max / 2) / c.max);
}

struct Palette {
  std::uint8_t rgb[256][3] = {};
  // How many entries were actually read from the file, at most 256.
  int size = 0;
  void Put(std::uint8_t* out, unsigned index) const {
    if (static_cast<int>(index) < size) {
      std::memcpy(out, rgb[index], 3);
    } else {
      out[0] = out[1] = out[2] = 0;  // outside the table: black, as unset pixels
    }
  }
};

// RLE8 (bits 8) or RLE4 (bits 4), always bottom-up; pixels never written stay black.
void DecodeRle(const std::uint8_t* p, std::size_t n, int bits, const Palette& pal, RgbImage* img) {
  // Reads the stream two bytes at a time. A non-zero count repeats one index (RLE4 alternates the
  // high and low nibble). Escape 0 ends a line, 1 ends the picture, 2 moves by a (dx, dy) delta,
  // and 3 or more starts an absolute run of that many indices.
  const std::int64_t w = img->width, h = img->height;
  std::int64_t x = 0, y = 0;
  std::size_t i = 0;
  auto put = [&](unsigned index) {
    // Writes only inside the picture, but x still advances, so an over-long run or delta is
    // silently clipped rather than wrapped to the next row.
    if (x < w && y < h) pal.Put(&img->pixels[3 * (y * w + x)], index);
    ++x;
  };
  while (i + 2 <= n && y < h) {
    unsigned count = p[i], value = p[i + 1];
    i += 2;
    if (count > 0) {
      for (unsigned k = 0; k < count; ++k)
        put(bits == 8 ? value : (k & 1) ? (value & 15) : (value >> 4));
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (i + 2 > n) break;
      x += p[i];
      y += p[i + 1];
      i += 2;
    } else {
      // RLE4 packs two indices per byte, so a run of 5 takes 3 bytes. A run cut short by the end
      // of the data stops at the last byte present.
      std::size_t bytes = bits == 8 ? value : (value + 1) / 2;
      if (i + bytes > n) bytes = n - i;
      for (unsigned k = 0; k < value; ++k) {
        std::size_t at = i + (bits == 8 ? k : k / 2);
        if (at >= i + bytes) break;
        put(bits == 8 ? p[at] : (k & 1) ? (p[at] & 15) : (p[at] >> 4));
      }
      // Example: 3 bytes are followed by one padding byte, so i advances by 4.
      i += bytes + (bytes & 1);  // absolute runs are padded to 16 bits
    }
  }
}

}  // namespace

BmpResult DecodeBmpImage(const std::uint8_t* data, std::size_t size, RgbImage* out) {
  std::size_t at = 0;
  bool fileHeader = false;
  std::uint32_t dataOffset = 0;
  // The 14-byte file header is optional. Its bytes 10 to 13 hold the offset of the pixel data.
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
    if (size < 14) return BmpResult::UnknownFormat;
    dataOffset = U32(data + 10);
    fileHeader = true;
    at = 14;
  }
  if (size < at + 4) return BmpResult::UnknownFormat;
  const std::uint32_t headerSize = U32(data + at);
  // Only the 12-byte core header and the 40-byte info header are accepted. Any other size reads as
  // an unknown format.
  if (headerSize != 40 && headerSize != 12) return BmpResult::UnknownFormat;
  if (size < at + headerSize) return BmpResult::ConversionError;
  const std::uint8_t* h = data + at;

  std::int64_t width, height;
  int bits;
  std::uint32_t compression = 0, colorsUsed = 0;
  bool topDown = false;
  if (headerSize == 12) {
    width = U16(h + 4);
    height = U16(h + 6);
    bits = static_cast<int>(U16(h + 10));
  } else {
    width = static_cast<std::int32_t>(U32(h + 4));
    height = static_cast<std::int32_t>(U32(h + 8));
    bits = static_cast<int>(U16(h + 14));
    compression = U32(h + 16);
    colorsUsed = U32(h + 32);
    // A negative height in the info header means the rows are stored top to bottom.
    if (height < 0) {
      topDown = true;
      height = -height;
    }
  }
  if (width <= 0 || height <= 0) return BmpResult::ConversionError;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return BmpResult::ConversionError;
  // The core header allows only 1, 4, 8 or 24 bits per pixel.
  if (headerSize == 12 && bits > 8 && bits != 24) return BmpResult::ConversionError;
  const bool rle = compression == 1 || compression == 2;
  // In the BMP format, compression 1 is RLE8, 2 is RLE4 and 3 is bit fields. Run-length pictures
  // must be bottom-up.
  if (compression > 3 || (compression == 1 && bits != 8) || (compression == 2 && bits != 4) ||
      (compression == 3 && bits != 16 && bits != 32) || (rle && topDown))
    return BmpResult::ConversionError;

  std::size_t tableAt = at + headerSize;
  Channel red, green, blue;
  // The three masks come right after an info header and take 12 bytes, so the colour table starts
  // after them.
  if (compression == 3) {
    if (size < tableAt + 12) return BmpResult::ConversionError;
    red = MakeChannel(U32(data + tableAt));
    green = MakeChannel(U32(data + tableAt + 4));
    blue = MakeChannel(U32(data + tableAt + 8));
    tableAt += 12;
  } else if (bits == 16) {
    red = MakeChannel(0x7c00);
    green = MakeChannel(0x03e0);
    blue = MakeChannel(0x001f);
  } else if (bits == 32) {
    red = MakeChannel(0x00ff0000);
    green = MakeChannel(0x0000ff00);
    blue = MakeChannel(0x000000ff);
  }

  // The colour table: 4-byte entries after an info header, 3-byte after a core header.
  Palette pal;
  const std::size_t entryBytes = headerSize == 12 ? 3 : 4;
  std::uint64_t stored = 0;
  // A palette picture with colorsUsed 0 has 2^bits entries, for example 256 at 8 bits. A table cut
  // short by the end of the file leaves pal.size smaller, so higher indices draw black.
  if (bits <= 8)
    stored = colorsUsed ? colorsUsed : (1u << bits);
  else
    stored = colorsUsed;  // an optional table the pixels do not use
  if (bits <= 8) {
    std::uint64_t usable = stored < 256 ? stored : 256;
    for (std::uint64_t k = 0; k < usable; ++k) {
      std::size_t e = tableAt + k * entryBytes;
      if (e + 3 > size) break;
      pal.rgb[k][0] = data[e + 2];
      pal.rgb[k][1] = data[e + 1];
      pal.rgb[k][2] = data[e];
      pal.size = static_cast<int>(k + 1);
    }
  }
  // The pixels follow the stored table, unless the file header gives a non-zero offset, which then
  // takes precedence.
  std::uint64_t pixelAt = tableAt + stored * entryBytes;
  if (fileHeader && dataOffset != 0) pixelAt = dataOffset;
  if (pixelAt > size) return BmpResult::ConversionError;

  const std::uint8_t* px = data + pixelAt;
  const std::size_t available = size - pixelAt;
  const std::uint64_t rowBits = static_cast<std::uint64_t>(width) * bits;
  // Rows are padded to 4 bytes. Example: width 3 at 24 bits gives rowBits 72 and a stride of (72 +
  // 31) / 32 * 4 = 12 bytes.
  const std::uint64_t stride = (rowBits + 31) / 32 * 4;
  // 2^24 pixels is at most 48 MiB of RGB output.
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > MaxPixels)
    return BmpResult::OutOfMemory;
  // The last row may come without its padding.
  if (!rle && stride * (height - 1) + (rowBits + 7) / 8 > available)
    return BmpResult::ConversionError;

  out->width = static_cast<std::int32_t>(width);
  out->height = static_cast<std::int32_t>(height);
  // Every pixel starts black. DecodeRle relies on this for pixels that deltas and line ends skip.
  out->pixels.assign(static_cast<std::size_t>(width * height * 3), 0);
  if (rle) {
    DecodeRle(px, available, bits, pal, out);
    return BmpResult::Ok;
  }
  for (std::int64_t row = 0; row < height; ++row) {
    const std::uint8_t* src = px + stride * row;
    // Rows are kept in file order for bottom-up files and reversed for top-down files, so pixel
    // row 0 is the bottom of the picture either way, as it is after DecodeRle.
    const std::int64_t y = topDown ? height - 1 - row : row;
    std::uint8_t* dst = &out->pixels[static_cast<std::size_t>(3 * y * width)];
    for (std::int64_t x = 0; x < width; ++x, dst += 3) {
      switch (bits) {
        // At 1 bit per pixel, the leftmost pixel is the most significant bit of each byte.
        case 1: pal.Put(dst, (src[x >> 3] >> (7 - (x & 7))) & 1); break;
        case 4: pal.Put(dst, (x & 1) ? (src[x >> 1] & 15) : (src[x >> 1] >> 4)); break;
        case 8: pal.Put(dst, src[x]); break;
        case 16: {
          std::uint32_t v = U16(src + 2 * x);
          dst[0] = Expand(red, v);
          dst[1] = Expand(green, v);
          dst[2] = Expand(blue, v);
          break;
        }
        case 24:
          // Stored as blue, green, red. The output is red, green, blue.
          dst[0] = src[3 * x + 2];
          dst[1] = src[3 * x + 1];
          dst[2] = src[3 * x];
          break;
        case 32: {
          std::uint32_t v = U32(src + 4 * x);
          dst[0] = Expand(red, v);
          dst[1] = Expand(green, v);
          dst[2] = Expand(blue, v);
          break;
        }
      }
    }
  }
  return BmpResult::Ok;
}

// Reads the whole file, then decodes it with DecodeBmpImage. Every failure is shown to the user
// through SysShowMessage and returns false.
bool ReadBmpImage(const char* fileName, RgbImage* out) {
  char text[512];
  std::FILE* file = std::fopen(fileName, "rb");
  if (!file) {
    std::snprintf(text, sizeof text, "Failed to open DIB file %s.\n", fileName);
    SysShowMessage(text, "Error");
    return false;
  }
  std::vector<std::uint8_t> bytes;
  bool tooBig = false;
  std::uint8_t chunk[65536];
  for (;;) {
    std::size_t n = std::fread(chunk, 1, sizeof chunk, file);
    // A read error also ends the loop, and the bytes read so far are then decoded like a short
    // file.
    if (n == 0) break;
    if (bytes.size() + n > MaxFileBytes) {
      tooBig = true;
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  std::fclose(file);

  BmpResult result =
      tooBig ? BmpResult::OutOfMemory : DecodeBmpImage(bytes.data(), bytes.size(), out);
  const char* message = nullptr;
  switch (result) {
    case BmpResult::Ok: return true;
    case BmpResult::UnknownFormat: message = "Unknown DIB file format."; break;
    case BmpResult::ConversionError: message = "Image file conversion error."; break;
    case BmpResult::OutOfMemory: message = "Out of memory."; break;
  }
  SysShowMessage(message, "Error");
  return false;
}
