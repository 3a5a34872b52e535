// Placeholder until the sound generators land (delete this file when they do).
#include "tools/datagen/media.h"

bool GenerateSounds(const std::string&) { return true; }
bool GenerateMenuMusic(const std::string&) { return true; }
bool GenerateRadioTracks(const std::string&) { return true; }
