/*
 * OptionsLanguage gathers the languages that have an opcje_*.qm catalog, reads the choice from the
 * settings file and leaves the decision to ChooseLanguage. InstallOptionsTranslation then loads
 * and installs that language's catalog.
 */
#include "options/translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/language.h"
#include "common/settings_file.h"
#include "common/settings_keys.h"

namespace {
QString TranslationFile(const QString& programFolder, const QString& language) {
  return programFolder +
         QStringLiteral("/%1/opcje_%2.qm").arg(QString::fromLatin1(kCatalogFolder), language);
}
}  // namespace

QString OptionsLanguage(const QString& programFolder) {
  // The source language needs no catalog, so it is always offered.
  std::vector<std::string> available = {kSourceLanguage};
  const QDir folder(programFolder + QLatin1Char('/') + QString::fromLatin1(kCatalogFolder));
  for (const QString& name : folder.entryList({QStringLiteral("opcje_*.qm")}, QDir::Files)) {
    // The code lies between "opcje_" (6 characters) and ".qm" (3): "opcje_en.qm" gives "en".
    const std::string code = name.mid(6, name.size() - 9).toStdString();
    if (IsLanguageCode(code)) available.push_back(code);
  }
  SettingsFile file;
  const std::string ini =
      (programFolder + QLatin1Char('/') + QString::fromLatin1(kSettingsFileName)).toStdString();
  SettingsLoad(ini, &file);  // a missing or unusable file reads as no choice
  std::string jezyk;
  const bool given = SettingsGetString(file, kExtrasSection, kKeyLanguage, &jezyk);
  const bool classic = SettingsGetInt(file, kExtrasSection, kKeyClassic, 0) == 1;
  return QString::fromStdString(ChooseLanguage(
      given ? jezyk.c_str() : nullptr, classic,
      [](const char* name) -> const char* { return std::getenv(name); }, available));
}

bool InstallOptionsTranslation(const QString& programFolder, const QString& language,
                               QTranslator* translator) {
  if (language == QLatin1String(kSourceLanguage)) return false;
  const QString path = TranslationFile(programFolder, language);
  // When the catalog cannot be loaded, the texts stay in the source language.
  if (!translator->load(path)) {
    std::fprintf(stderr, "Opcje: cannot load %s; the texts stay Polish\n",
                 path.toLocal8Bit().constData());
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}
