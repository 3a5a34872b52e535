#pragma once
// Opcje's language: the game's rule (Opcje.ini's [Dodatki] Jezyk, else the locale variables,
// Polish under Klasyczny=1), with Qt's translation files (.qm) beside the game's catalogs.

#include <QString>

class QTranslator;

// The language Opcje shows for the settings file in `programFolder`, among the languages
// that have a Dane/Jezyki/opcje_CODE.qm there (Polish needs none).
QString OptionsLanguage(const QString& programFolder);

// Loads the language's translation into `translator` and installs it; Polish, or a file
// that cannot be loaded, installs nothing (the texts are written in Polish). Called by main
// before the window is built.
bool InstallOptionsTranslation(const QString& programFolder, const QString& language,
                               QTranslator* translator);
