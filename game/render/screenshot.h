#pragma once
// Screenshots of the current GL frame (trevik-sim's --shot, tests, docs).

#include <cstdint>
#include <vector>

// Reads the back buffer's pixels (width x height from the bottom-left corner) as tightly
// packed RGB rows, top row first. Needs a current GL context; false if the size is invalid.
bool ReadFramePixels(int width, int height, std::vector<std::uint8_t>* rgb);

// Writes RGB rows (top row first) as an 8-bit PNG; false (with a message on stderr) when the
// file cannot be written.
bool WritePng(const char* path, int width, int height, const std::vector<std::uint8_t>& rgb);

// Reads the back buffer at the configured screen size and writes it as PNG.
// outWidth/outHeight > 0 scale it down (box filter) to that size first (small doc shots).
bool WriteScreenshotPng(const char* path, int outWidth = 0, int outHeight = 0);
