#pragma once
// Sounds, music, radio tracks, menu pictures, the font, the options picture and the icon.
// Each writes its files under `root` (the run folder; files go to root + "/Dane/...").
#include <string>

bool GenerateSounds(const std::string& root);
bool GenerateMenuMusic(const std::string& root);
bool GenerateRadioTracks(const std::string& root);
// With a language code, the pictures with text again in Dane/Menu/CODE, their texts through
// Tr (the loaded catalog).
bool GenerateMenuPictures(const std::string& root, const std::string& language = "");
bool GenerateFont(const std::string& root);
// With a language code, only the picture again, into Dane/Jezyki/CODE/Opcje.bmp.
bool GenerateOptionsPicture(const std::string& root, const std::string& language = "");
