/*
 * Writes generated data to disk as raw bytes, text, 24-bit BMP pictures and 16-bit PCM WAV sounds.
 * The picture and sound writers build the whole file in a byte vector with little-endian helpers.
 * They then pass it to WriteFileBytes, which first makes the parent folders through MakeFolders.
 * Each writer reports failure as false.
 */
#include "tools/datagen/writers.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

bool MakeFolders(const std::string& path) {
  // Starting at 1 skips the leading slash of an absolute path; each prefix ending at a slash, and
  // then the whole path, is made in turn, so "a/b" makes "a" and then "a/b".
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      std::string part = path.substr(0, i);
      // An existing folder is no failure, so reruns and trailing slashes pass.
      if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

bool WriteFileBytes(const std::string& path, const void* data, std::size_t size) {
  std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && !MakeFolders(path.substr(0, slash))) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  // Close is checked too, since buffered bytes may fail to reach the disk only then.
  return std::fclose(f) == 0 && ok;
}

bool WriteTextFile(const std::string& path, const std::string& text) {
  return WriteFileBytes(path, text.data(), text.size());
}

namespace {
void Put16(std::vector<std::uint8_t>& b, unsigned v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
}  // namespace

bool WriteBmp24(const std::string& path, const RgbImage& image) {
  // Rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, padded to 16.
  const std::uint32_t rowBytes = (std::uint32_t(image.width) * 3 + 3) & ~3u;
  const std::uint32_t pixelBytes = rowBytes * std::uint32_t(image.height);
  std::vector<std::uint8_t> b;
  b.reserve(54 + pixelBytes);
  b.push_back('B');
  b.push_back('M');
  Put32(b, 54 + pixelBytes);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, std::uint32_t(image.width));
  Put32(b, std::uint32_t(image.height));
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);
  Put32(b, pixelBytes);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  // Rows are written bottom-up, and each pixel is stored as blue, green, red.
  for (int y = image.height - 1; y >= 0; --y) {
    std::uint32_t written = 0;
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.at(x, y);
      b.push_back(p[2]);
      b.push_back(p[1]);
      b.push_back(p[0]);
      written += 3;
    }
    for (; written < rowBytes; ++written) b.push_back(0);
  }
  return WriteFileBytes(path, b.data(), b.size());
}

bool WriteWav16(const std::string& path, int sampleRate, int channels,
                const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> b;
  const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size counts everything after its first 8 bytes: the 44-byte header less 8, plus the
  // samples.
  Put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, unsigned(channels));
  Put32(b, std::uint32_t(sampleRate));
  Put32(b, std::uint32_t(sampleRate * channels * 2));
  Put16(b, unsigned(channels * 2));
  Put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, dataBytes);
  for (std::int16_t s : samples) Put16(b, std::uint16_t(s));
  return WriteFileBytes(path, b.data(), b.size());
}
