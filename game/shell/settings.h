#pragma once
// Reading Opcje.ini into GameSettings, once, before the window exists.

#include <string>

#include "common/game_settings.h"

// Reads WorkingDirectory + "/Opcje.ini" into GameSettings.
void ReadSettings();
// The same from a given file (the path rule lives in ReadSettings).
void ReadSettingsFrom(const std::string& path);
