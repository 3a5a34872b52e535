// Placeholder until the picture generators land (delete this file when they do).
#include "tools/datagen/media.h"

bool GenerateMenuPictures(const std::string&) { return true; }
bool GenerateFont(const std::string&) { return true; }
bool GenerateOptionsPicture(const std::string&) { return true; }
