#include "game/shell/settings.h"

#include <GL/gl.h>

#include "common/game_state.h"
#include "common/settings_file.h"
#include "game/shell/flow.h"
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
}  // namespace

void ReadSettings() {
  // The working directory has no length limit here: the path is built as a string.
  ReadSettingsFrom(WorkingDirectory + "/Opcje.ini");
}

void ReadSettingsFrom(const std::string& path) {
  SettingsFile file;
  std::string error;
  // A missing file reads as all defaults; one that cannot be used is said so, then the same.
  if (!SettingsLoad(path, &file, &error) && !error.empty()) {
    std::string text = "Nie można odczytać ustawień: " + error + "; przyjęto ustawienia domyślne.";
    SysShowMessage(text.c_str(), "Błąd");
  }
  const char* s = "Opcje";
  GameSettingsRecord& g = GameSettings;

  g.resolution = SettingsGetInt(file, s, "Rozdzielczosc", 0);
  g.textureQuality = SettingsGetInt(file, s, "JakoscTekstur", 1);
  int mipmaping = SettingsGetInt(file, s, "Mipmaping", 0);
  g.soundDriver = SettingsGetInt(file, s, "KartaDzwiekowa", 0);
  int clouds = SettingsGetInt(file, s, "Zachmurzenie", 0);
  g.alphaBlend = SettingsGetInt(file, s, "AlphaFunc", 0);
  g.joystick = SettingsGetInt(file, s, "Joystick", 0);
  if (!SettingsGetString(file, s, "FolderMp3", &g.folderMp3)) g.folderMp3 = "Dane/Radio/";
  CutToCharacters(&g.folderMp3, 254);

  static const int kModes[6][3] = {{640, 480, 16},  {800, 600, 16}, {1024, 768, 16},
                                   {640, 480, 32},  {800, 600, 32}, {1024, 768, 32}};
  if (g.resolution >= 0 && g.resolution <= 5) {
    g.screenWidth = kModes[g.resolution][0];
    g.screenHeight = kModes[g.resolution][1];
    g.colorBits = kModes[g.resolution][2];
  }

  if (g.textureQuality == 0) {
    g.routeTextureList = "Dane/Trasy/Test/TeksturyW.tex";
    g.busTextureList = BusChoice == Volvo7000 ? "Dane/Autobusy/Volvo7000/TeksturyW.tex"
                                              : "Dane/Autobusy/Urbino12/TeksturyW.tex";
    g.carTextureList = "Dane/Pojazdy/F125/TeksturyW.tex";
  } else if (g.textureQuality == 1) {
    g.routeTextureList = "Dane/Trasy/Test/TeksturyN.tex";
    g.busTextureList = BusChoice == Volvo7000 ? "Dane/Autobusy/Volvo7000/TeksturyN.tex"
                                              : "Dane/Autobusy/Urbino12/TeksturyN.tex";
    g.carTextureList = "Dane/Pojazdy/F125/TeksturyN.tex";
  }

  if (clouds == 0) g.daylight = 1;
  else if (clouds == 1) g.daylight = 0;

  // Out-of-range extras fall back to their defaults rather than to something unplanned.
  const char* extras = "Dodatki";
  g.screenMode = SettingsGetInt(file, extras, "Ekran", 0);
  if (g.screenMode < 0 || g.screenMode > 2) g.screenMode = 0;
  g.deadZonePercent = SettingsGetInt(file, extras, "MartwaStrefa", 8);
  if (g.deadZonePercent < 0 || g.deadZonePercent > 90) g.deadZonePercent = 8;

  if (mipmaping == 0) g.textureMinFilter = GL_LINEAR_MIPMAP_NEAREST;
  else if (mipmaping == 1) g.textureMinFilter = GL_LINEAR;
}
