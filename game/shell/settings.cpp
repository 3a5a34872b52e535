#include "game/shell/settings.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/game_state.h"
#include "common/language.h"
#include "common/route_file.h"
#include "common/settings_file.h"
#include "common/settings_keys.h"
#include "common/texts.h"
#include "game/shell/flow.h"
#include "game/sim/key_bindings.h"
#include "platform/sys.h"

namespace {
// Keeps the first `limit` characters of UTF-8 text; a Polish letter is one character, not two.
void CutToCharacters(std::string* text, size_t limit) {
  size_t characters = 0;
  for (size_t i = 0; i < text->size(); ++i) {
    if ((static_cast<unsigned char>((*text)[i]) & 0xC0) == 0x80) continue;  // inside a letter
    if (characters++ == limit) {
      text->resize(i);
      return;
    }
  }
}

// The language [Dodatki] Jezyk chooses, among the catalogs of the working directory.
std::string LanguageOf(const SettingsFile& file, bool classic) {
  std::string language;
  const bool given = SettingsGetString(file, kExtrasSection, kKeyLanguage, &language);
  return ChooseLanguage(
      given ? language.c_str() : nullptr, classic,
      [](const char* name) -> const char* { return std::getenv(name); },
      AvailableLanguages(WorkingDirectory + "/" + kCatalogFolder));
}
}  // namespace

void ReadSettings() {
  // The working directory has no length limit here: the path is built as a string.
  ReadSettingsFrom(WorkingDirectory + "/" + kSettingsFileName);
}

void ReadSettingsFrom(const std::string& path) {
  SettingsFile file;
  std::string error;
  // A missing file reads as all defaults; one that cannot be used is said so (once the
  // language is known), then the same.
  const bool unusable = !SettingsLoad(path, &file, &error) && !error.empty();
  const char* s = kOptionsSection;
  GameSettingsRecord& g = GameSettings;

  g.resolution = SettingsGetInt(file, s, kKeyResolution, 0);
  g.textureQuality = SettingsGetInt(file, s, kKeyTextureQuality, kTextureQualityLow);
  int mipmaping = SettingsGetInt(file, s, kKeyMipmaping, kMipmapsOn);
  g.soundDriver = SettingsGetInt(file, s, kKeySoundDriver, 0);
  int clouds = SettingsGetInt(file, s, kKeyClouds, kCloudsSmall);
  g.alphaBlend = SettingsGetInt(file, s, kKeyAlphaFunc, kAlphaTest);
  g.joystick = SettingsGetInt(file, s, kKeyJoystick, kControllerKeyboard);
  if (!SettingsGetString(file, s, kKeyFolderMp3, &g.folderMp3)) g.folderMp3 = kDefaultFolderMp3;
  CutToCharacters(&g.folderMp3, 254);

  if (g.resolution >= 0 && g.resolution < kDisplayModeCount) {
    const DisplayMode& mode = kDisplayModes[g.resolution];
    g.screenWidth = mode.width;
    g.screenHeight = mode.height;
    g.colorBits = mode.colorBits;
  }

  // Out-of-range extras fall back to their defaults rather than to something unplanned.
  const char* extras = kExtrasSection;
  g.screenMode = SettingsGetInt(file, extras, kKeyScreenMode, 0);
  if (g.screenMode < 0 || g.screenMode > 2) g.screenMode = 0;
  g.deadZonePercent = SettingsGetInt(file, extras, kKeyDeadZone, 8);
  if (g.deadZonePercent < 0 || g.deadZonePercent > 90) g.deadZonePercent = 8;
  std::string bus;
  g.menuBus = SettingsGetString(file, extras, kKeyMenuBus, &bus) && bus == "S" ? 'S' : 'V';
  g.hints = SettingsGetInt(file, extras, kKeyHints, 1) != 0 ? 1 : 0;
  // The route's name is checked when it loads (a bad one is said there, with the fallback).
  if (!SettingsGetString(file, extras, kKeyRoute, &g.route) || g.route.empty())
    g.route = kTestRouteName;
  if (!RouteOnCommandLine.empty()) g.route = RouteOnCommandLine;
  g.collisions = SettingsGetInt(file, extras, kKeyCollisions, 1) != 0 ? 1 : 0;
  g.recordRuns = SettingsGetInt(file, extras, kKeyRecordRuns, 1) != 0 ? 1 : 0;
  g.ghost = SettingsGetInt(file, extras, kKeyGhost, 0) != 0 ? 1 : 0;
  g.classic = SettingsGetInt(file, extras, kKeyClassic, 0) == 1 ? 1 : 0;
  g.language = LanguageOf(file, g.classic == 1);
  UseLanguage(WorkingDirectory, g.language);
  if (unusable) {
    char text[1024];
    std::snprintf(text, sizeof text,
                  Tr("Nie można odczytać ustawień: %s; przyjęto ustawienia domyślne."),
                  error.c_str());
    SysShowMessage(text, Tr("Błąd"));
  }
  if (g.classic) {
    // The game as designed: a display-mode change, no dead zone, the Volvo from the menu,
    // no hints, nothing solid, no recordings, no ghost.
    g.screenMode = 0;
    g.deadZonePercent = 0;
    g.menuBus = 'V';
    g.hints = 0;
    g.route = kTestRouteName;
    g.collisions = 0;
    g.recordRuns = 0;
    g.ghost = 0;
  }
  // Keys by their position on the keyboard, bound as [Klawisze] says; under Klasyczny=1 by
  // their symbols, as designed.
  if (g.classic) {
    KeyBindings = DefaultKeyBindings();
    SysSetKeyMap({});
  } else {
    std::vector<std::string> problems;
    KeyBindings = ParseKeyBindings(file, kSettingsFileName, &problems);
    for (const std::string& p : problems) std::fprintf(stderr, "Trevik: %s\n", p.c_str());
    SysSetKeyMap(KeyMapOf(KeyBindings));
  }
  // The command-line letter wins over the bus chosen for games from the menu.
  if (GameFlow.directStart == 0) BusChoice = g.menuBus == 'S' ? Urbino12 : Volvo7000;

  if (g.textureQuality == kTextureQualityHigh) {
    g.routeTextureList = "Dane/Trasy/Test/TeksturyW.tex";
    g.busTextureList = BusChoice == Volvo7000 ? "Dane/Autobusy/Volvo7000/TeksturyW.tex"
                                              : "Dane/Autobusy/Urbino12/TeksturyW.tex";
    g.carTextureList = "Dane/Pojazdy/F125/TeksturyW.tex";
  } else if (g.textureQuality == kTextureQualityLow) {
    g.routeTextureList = "Dane/Trasy/Test/TeksturyN.tex";
    g.busTextureList = BusChoice == Volvo7000 ? "Dane/Autobusy/Volvo7000/TeksturyN.tex"
                                              : "Dane/Autobusy/Urbino12/TeksturyN.tex";
    g.carTextureList = "Dane/Pojazdy/F125/TeksturyN.tex";
  }

  if (clouds == kCloudsSmall)
    g.daylight = 1;
  else if (clouds == kCloudsLarge)
    g.daylight = 0;

  if (mipmaping == kMipmapsOn)
    g.textureMinFilter = GL_LINEAR_MIPMAP_NEAREST;
  else if (mipmaping == kMipmapsOff)
    g.textureMinFilter = GL_LINEAR;
}

void UseSettingsLanguage() {
  SettingsFile file;
  std::string error;
  SettingsLoad(WorkingDirectory + "/" + kSettingsFileName, &file, &error);
  UseLanguage(WorkingDirectory,
              LanguageOf(file, SettingsGetInt(file, kExtrasSection, kKeyClassic, 0) == 1));
}

void UseLanguage(const std::string& runFolder, const std::string& language) {
  UnloadTextCatalog();
  GameSettings.language = language;
  if (language == kSourceLanguage) return;
  const std::string path = runFolder + "/" + kCatalogFolder + "/" + language + ".po";
  std::string error, warnings;
  if (!LoadTextCatalog(path, &error, &warnings)) {
    std::fprintf(stderr, "Trevik: %s; the texts stay Polish\n", error.c_str());
    GameSettings.language = kSourceLanguage;
  }
  if (!warnings.empty()) std::fprintf(stderr, "%s", warnings.c_str());
}
