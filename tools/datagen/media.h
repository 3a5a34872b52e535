#pragma once
// Sounds, music, radio tracks, menu pictures, the font, the options picture and the icon.
// Each writes its files under `root` (the run folder; files go to root + "/Dane/...").
#include <string>

bool GenerateSounds(const std::string& root);
bool GenerateMenuMusic(const std::string& root);
bool GenerateRadioTracks(const std::string& root);
bool GenerateMenuPictures(const std::string& root);
bool GenerateFont(const std::string& root);
bool GenerateOptionsPicture(const std::string& root);
