#include "game/render/screenshot.h"

bool ReadFramePixels(int, int, std::vector<std::uint8_t>*) { return false; }
bool WritePng(const char*, int, int, const std::vector<std::uint8_t>&) { return false; }
bool WriteScreenshotPng(const char*, int, int) { return false; }
