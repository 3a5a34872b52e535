// Placeholder: replaced by the media generators.
#include "tools/datagen/media.h"

// Each function writes nothing and returns true, so it reports success without producing any file.
bool GenerateSounds(const std::string&) { return true; }
bool GenerateMenuMusic(const std::string&) { return true; }
bool GenerateRadioTracks(const std::string&) { return true; }
bool GenerateMenuPictures(const std::string&) { return true; }
bool GenerateFont(const std::string&) { return true; }
bool GenerateOptionsPicture(const std::string&) { return true; }
