#pragma once
// Reading Opcje.ini into GameSettings, once, before the window exists.

#include <string>

#include "common/game_settings.h"

// Reads WorkingDirectory + "/Opcje.ini" into GameSettings.
void ReadSettings();
// The same from a given file (the path rule lives in ReadSettings). The language's catalog
// is looked for in the working directory's Dane/Jezyki and loaded for Tr.
void ReadSettingsFrom(const std::string& path);
// Only the language of WorkingDirectory + "/Opcje.ini" (commands that open no window, so
// say nothing of the rest of the file).
void UseSettingsLanguage();
// Makes `language` the one Tr shows, with its catalog from `runFolder`/Dane/Jezyki; a
// catalog that cannot be read leaves Polish (GameSettings.language says "pl" then) and says
// so in one line on stderr.
void UseLanguage(const std::string& runFolder, const std::string& language);
