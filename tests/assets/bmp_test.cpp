// The bitmap reader against files written by ImageMagick and against hand-made headers.
#include <cstring>
#include <fstream>
#include <iterator>

#include "asset_fixture.h"
#include "game/assets/textures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// An ifstream that fails to open yields no characters, so a missing file gives an empty vector.
Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Little-endian, low byte first; bits of `v` above 16 are dropped.
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = v & 255;
  b[at + 1] = (v >> 8) & 255;
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 255;
}
// Bytes promote to int, so the top byte is widened to unsigned first: shifting a byte of 128 or
// more left by 24 would overflow a signed int.
std::uint32_t Get32(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

// An info-header bitmap in memory; `extra` (masks, palette) sits between header and pixels.
Bytes InfoBmp(int width, int height, int bits, int compression, const Bytes& extra,
              const Bytes& pixels, bool fileHeader = true) {
  // A 40-byte info header holding size, width, height (negative for top-down rows), one plane, bit
  // count, compression and pixel data size; the resolution and colour-count fields stay zero.
  Bytes h(40, 0);
  Put32(h, 0, 40);
  Put32(h, 4, static_cast<std::uint32_t>(width));
  Put32(h, 8, static_cast<std::uint32_t>(height));
  Put16(h, 12, 1);
  Put16(h, 14, bits);
  Put32(h, 16, compression);
  Put32(h, 20, static_cast<std::uint32_t>(pixels.size()));
  Bytes out;
  // The pixel offset counts both headers plus `extra`; for example, the 4-bit RLE case with its
  // 16-byte palette gets 14 + 40 + 16 = 70.
  if (fileHeader) {
    out.assign(14, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, 14 + 40 + extra.size() + pixels.size());
    Put32(out, 10, 14 + 40 + extra.size());
  }
  out.insert(out.end(), h.begin(), h.end());
  out.insert(out.end(), extra.begin(), extra.end());
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

struct Ppm {
  int width = 0, height = 0;
  Bytes rgb;  // top row first
};
// Parses a binary P6 header with whitespace-separated reads; get() then consumes the single
// whitespace byte after maxval, so the raw pixels start right after it.
Ppm ReadPpm(const std::string& path) {
  Ppm p;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> p.width >> p.height >> maxval;
  in.get();
  EXPECT_EQ(magic, "P6");
  // With maxval 255 each channel is one byte, which is what the raw read below assumes.
  EXPECT_EQ(maxval, 255);
  p.rgb.resize(std::size_t(p.width) * p.height * 3);
  in.read(reinterpret_cast<char*>(p.rgb.data()), static_cast<std::streamsize>(p.rgb.size()));
  return p;
}

// Our image is bottom row first, the PPM top row first.
void ExpectSamePixels(const RgbImage& img, const Ppm& ppm) {
  ASSERT_EQ(img.width, ppm.width);
  ASSERT_EQ(img.height, ppm.height);
  int mismatches = 0;
  // Stops after five differing rows to keep the failure output short.
  for (int y = 0; y < img.height && mismatches < 5; ++y) {
    // PPM row y from the top is our row height-1-y; for the 60-row picture, y = 0 compares our row
    // 59.
    const std::uint8_t* ours = &img.pixels[std::size_t(img.height - 1 - y) * img.width * 3];
    const std::uint8_t* theirs = &ppm.rgb[std::size_t(y) * img.width * 3];
    if (std::memcmp(ours, theirs, std::size_t(img.width) * 3) != 0) {
      ++mismatches;
      ADD_FAILURE() << "row " << y << " from the top differs";
    }
  }
}

class BmpTest : public AssetTest {
 protected:
  // An ASSERT in a helper returns only from the helper, so a failed command marks the test failed
  // but the caller carries on.
  void Convert(const std::string& args) {
    std::string cmd = std::string(IMAGEMAGICK_CONVERT) + " " + args;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  // The picture every ImageMagick case starts from: a gradient with a solid block.
  std::string Source() {
    const std::string src = Path("src.png");
    if (!std::filesystem::exists(src)) {
      Convert(
          "-size 100x60 gradient:red-blue -fill 'rgb(0,200,40)' -draw 'rectangle 10,10 40,30' "
          "-fill black -draw 'rectangle 60,40 70,50' " +
          src);
    }
    return src;
  }
  // Checks the result code and still returns whatever image the decoder left, even on failure.
  RgbImage Decode(const Bytes& b, BmpResult expected = BmpResult::Ok) {
    RgbImage img;
    EXPECT_EQ(DecodeBmpImage(b.data(), b.size(), &img), expected);
    return img;
  }
};

// Each case writes the source as a bitmap with the given coder and options, then has ImageMagick
// read that bitmap back into a PPM to serve as the reference pixels.
TEST_F(BmpTest, MatchesImageMagickForEveryHeaderDepthAndCompression) {
  struct Case {
    const char* name;
    const char* options;
    const char* coder;  // BMP2: core header, BMP3: info header
    int bits;
    int compression;
  };
  const Case cases[] = {
      {"24-bit info", "-type TrueColor", "BMP3", 24, 0},
      {"24-bit core", "-type TrueColor", "BMP2", 24, 0},
      {"8-bit info", "-colors 200 -type Palette -compress None", "BMP3", 8, 0},
      {"8-bit core", "-colors 200 -type Palette", "BMP2", 8, 0},
      {"8-bit RLE", "-colors 200 -type Palette -compress RLE", "BMP3", 8, 1},
      {"4-bit info", "-colors 16 -type Palette -compress None", "BMP3", 4, 0},
      {"1-bit info", "-monochrome", "BMP3", 1, 0},
      {"1-bit core", "-monochrome", "BMP2", 1, 0},
  };
  const std::string src = Source();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bmp = Path(std::string(c.name) + ".gfx");
    const std::string ppm = Path(std::string(c.name) + ".ppm");
    // Paths are quoted because the case names contain spaces.
    Convert(src + " " + c.options + " " + c.coder + ":'" + bmp + "'");
    Convert(std::string(c.coder) + ":'" + bmp + "' -depth 8 PPM:'" + ppm + "'");
    Bytes file = ReadAll(bmp);
    ASSERT_GT(file.size(), 26u);
    // The file really has the layout this case is meant to cover.
    const bool core = std::string(c.coder) == "BMP2";
    // The header size sits at offset 14, after the file header. The bit count lies 10 bytes into a
    // core header (offset 24) and 14 bytes into an info header (offset 28). The compression field
    // starts 16 bytes into an info header (offset 30).
    EXPECT_EQ(Get32(file, 14), core ? 12u : 40u);
    EXPECT_EQ(file[core ? 24 : 28], c.bits);
    if (!core) { EXPECT_EQ(Get32(file, 30), static_cast<std::uint32_t>(c.compression)); }

    RgbImage img;
    ASSERT_TRUE(ReadBmpImage(bmp.c_str(), &img));
    ExpectSamePixels(img, ReadPpm(ppm));

    // Without the 14-byte file header the bitmap header comes first: same picture.
    Bytes bare(file.begin() + 14, file.end());
    RgbImage bareImg = Decode(bare);
    EXPECT_EQ(bareImg.width, img.width);
    EXPECT_EQ(bareImg.height, img.height);
    EXPECT_TRUE(bareImg.pixels == img.pixels);
  }
  // None of the successful decodes may show a message.
  EXPECT_TRUE(Messages().empty());
}

TEST_F(BmpTest, TopDownRowsComeOutBottomRowFirst) {
  // 2 x 2, 24-bit: bottom row red, green; top row blue, white (stored top row first).
  const Bytes topFirst = {255, 0, 0,   255, 255, 255, 0, 0,   // blue, white, padding
                          0,   0, 255, 0,   255, 0,   0, 0};  // red, green, padding
  // A height of -2 marks the rows as stored top row first.
  RgbImage img = Decode(InfoBmp(2, -2, 24, 0, {}, topFirst));
  // Output is R, G, B with the bottom row first: red, green, blue, white.
  const Bytes expected = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  EXPECT_TRUE(img.pixels == expected);
}

TEST_F(BmpTest, SixteenAndThirtyTwoBitPixels) {
  struct Case {
    const char* name;
    int bits;
    int compression;
    Bytes masks;
    Bytes pixels;  // 2 x 1
    Bytes expected;
  };
  // Three 32-bit masks for red, green and blue that follow the header, used with compression 3
  // (bit fields).
  Bytes masks565(12, 0);
  Put32(masks565, 0, 0xf800);
  Put32(masks565, 4, 0x07e0);
  Put32(masks565, 8, 0x001f);
  const Case cases[] = {
      // 5-5-5: 0x7c00 full red; 0x0010 half blue (16 of 31).
      {"16-bit 555", 16, 0, {}, {0x00, 0x7c, 0x10, 0x00}, {255, 0, 0, 0, 0, 132}},
      // 5-6-5 bit fields: 0x07e0 full green; 0xf81f magenta.
      {"16-bit 565 fields", 16, 3, masks565, {0xe0, 0x07, 0x1f, 0xf8}, {0, 255, 0, 255, 0, 255}},
      // B, G, R, unused.
      {"32-bit", 32, 0, {}, {1, 2, 3, 99, 10, 20, 30, 0}, {3, 2, 1, 30, 20, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RgbImage img = Decode(InfoBmp(2, 1, c.bits, c.compression, c.masks, c.pixels));
    EXPECT_TRUE(img.pixels == c.expected);
  }
}

TEST_F(BmpTest, Rle4RunsAbsoluteRunsDeltaAndEnd) {
  // Palette: 0 black, 1 red, 2 green, 3 blue. 5 x 3 picture.
  const Bytes palette = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
  const Bytes rle = {
      5, 0x12,              // row 0: 1 2 1 2 1
      0, 0,                 // end of line
      0, 3,    0x32, 0x10,  // row 1: absolute 3 2 1, padded to 16 bits
      0, 2,    1,    1,     // delta: right 1, up 1 -> row 2, x 4
      1, 0x30,              // row 2, x 4: 3
      0, 1,                 // end of bitmap
      9, 0x11,              // never read
  };
  // Compression 2 is 4-bit run-length coding; the 16-byte palette sits between the header and the
  // codes.
  RgbImage img = Decode(InfoBmp(5, 3, 4, 2, palette, rle));
  // 5 x 3 pixels x 3 bytes = 45.
  ASSERT_EQ(img.pixels.size(), 45u);
  // `y` counts from the first decoded row, which is the bottom one.
  auto at = [&](int x, int y) {
    const std::uint8_t* p = &img.pixels[3 * (y * 5 + x)];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  using C = std::array<int, 3>;
  const C black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
  // Pixels the codes skip over (the rest of row 1 and the first four of row 2) are expected to
  // come out black.
  const C expected[3][5] = {{red, green, red, green, red},
                            {blue, green, red, black, black},
                            {black, black, black, black, blue}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(at(x, y), expected[y][x]) << x << "," << y;
}

TEST_F(BmpTest, FailuresShowTheirOneMessage) {
  const std::string src = Source();
  const std::string good = Path("good.gfx");
  Convert(src + " -type TrueColor BMP3:'" + good + "'");
  Bytes file = ReadAll(good);

  // Only the size field changes, so the reader must refuse the file on that field alone, even
  // though the rest is a valid 40-byte layout.
  Bytes v4 = file;  // a 108-byte header
  Put32(v4, 14, 108);
  // Half the file keeps both headers but cuts the pixel data short.
  Bytes truncated(file.begin(), file.begin() + file.size() / 2);
  // 40000 x 40000 x 3 is 4.8 billion bytes, more than a 32-bit size can hold.
  Bytes huge = InfoBmp(40000, 40000, 24, 0, {}, Bytes(16, 1));
  // Compression 4 marks JPEG data inside the bitmap.
  Bytes jpegInside = InfoBmp(2, 2, 24, 4, {}, Bytes(16, 1));
  const std::string v5 = Path("v5.gfx");
  Convert(src + " BMP:'" + v5 + "'");  // ImageMagick's default: a 124-byte header

  struct Case {
    const char* name;
    std::string path;
    Bytes bytes;  // written to path unless empty and `write` false
    bool write;
    std::string message;
  };
  const std::string missing = Path("missing.gfx");
  const Case cases[] = {
      {"108-byte header", Path("v4.gfx"), v4, true, "Unknown DIB file format."},
      {"124-byte header", v5, {}, false, "Unknown DIB file format."},
      {"empty file", Path("empty.gfx"), {}, true, "Unknown DIB file format."},
      {"truncated pixels", Path("half.gfx"), truncated, true, "Image file conversion error."},
      {"unsupported compression", Path("jpeg.gfx"), jpegInside, true,
       "Image file conversion error."},
      {"40000 x 40000", Path("huge.gfx"), huge, true, "Out of memory."},
      {"missing file", missing, {}, false, "Failed to open DIB file " + missing + ".\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Messages().clear();
    // The empty-file case writes zero bytes, while the missing and 124-byte cases write nothing:
    // one path is never created, the other was made by ImageMagick.
    if (c.write) {
      std::ofstream out(c.path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(c.bytes.data()),
                static_cast<std::streamsize>(c.bytes.size()));
    }
    RgbImage img;
    EXPECT_FALSE(ReadBmpImage(c.path.c_str(), &img));
    // Messages are cleared before each case, so exactly one message must come from this read.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].caption, "Error");
    // Only the missing-file text names the path and ends with a newline.
    EXPECT_EQ(Messages()[0].text, c.message);
  }
}

}  // namespace
