#pragma once
// File writers shared by every generator of the data set. Output is byte-for-byte
// deterministic: no time stamps, no uninitialised padding.

#include <cstdint>
#include <string>
#include <vector>

// Creates every folder of `path` (like mkdir -p); false on failure.
bool MakeFolders(const std::string& path);
// Creates the folders of the file's path and writes the bytes; false on failure.
bool WriteFileBytes(const std::string& path, const void* data, std::size_t size);
bool WriteTextFile(const std::string& path, const std::string& text);

// An RGB picture, rows top to bottom, 3 bytes a pixel.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  RgbImage() = default;
  RgbImage(int w, int h) : width(w), height(h), rgb(std::size_t(w) * std::size_t(h) * 3, 0) {}
  std::uint8_t* at(int x, int y) {
    return &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
  }
  const std::uint8_t* at(int x, int y) const {
    return &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
  }
};

// Writes a 24-bit uncompressed BMP (14-byte file header + 40-byte info header, bottom-up rows).
bool WriteBmp24(const std::string& path, const RgbImage& image);

// Writes a 16-bit PCM WAV file; `samples` interleaved when channels is 2.
bool WriteWav16(const std::string& path, int sampleRate, int channels,
                const std::vector<std::int16_t>& samples);
