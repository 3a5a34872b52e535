#pragma once
// GameSettings: Opcje.ini as the game reads it, once, before its window exists (the shell
// reads it; every layer of the game reads the record).

#include <string>

struct GameSettingsRecord {
  int resolution = 0;
  int screenWidth = 640;
  int screenHeight = 480;
  int colorBits = 16;
  int textureQuality = 0;
  const char* routeTextureList = nullptr;  // nullptr: no list chosen
  const char* busTextureList = nullptr;
  const char* carTextureList = nullptr;
  unsigned textureMinFilter = 0;  // 0: no filter chosen, GL's default stays
  int soundDriver = 0;
  unsigned char daylight = 0;
  int alphaBlend = 0;
  int joystick = 0;
  std::string folderMp3;
  // Extras of our own in [Dodatki]. A player's defaults; classic (Klasyczny=1) sets every one
  // of them to the game as designed, whatever the single keys say.
  int classic = 0;          // Klasyczny
  int screenMode = 0;       // Ekran: 0 display-mode change, 1 scaled full screen, 2 centred window
  int deadZonePercent = 8;  // MartwaStrefa: stick travel around the centre that reads as rest
  char menuBus = 'V';       // Autobus: the bus of a game started from the title menu (V or S)
  int hints = 1;            // Podpowiedzi: hint lines in the first minutes of a run
  std::string route = "Test";   // Trasa: the folder under Dane/Trasy of the route to drive
  std::string language = "pl";  // Jezyk, else the locale: the code of the texts' language
  int collisions = 1;           // Kolizje: a solid world, off-road resistance, the car waits
  int recordRuns = 1;           // Nagrywaj: every run recorded into replays/ in the run folder
  int ghost = 0;                // Duch: the best recorded run of the route and bus as a ghost
};
extern GameSettingsRecord GameSettings;

// Whether the extras of our own are on: false under Klasyczny=1, where the game behaves
// exactly as designed.
inline bool ExtrasOn() { return GameSettings.classic == 0; }
// Whether the world is solid (Kolizje=1 and the extras on).
inline bool CollisionsOn() { return ExtrasOn() && GameSettings.collisions != 0; }

// `--route NAME` of Trevik and trevik-sim: wins over Trasa (not over Klasyczny=1); "" when
// not given. Set before the settings are read.
extern std::string RouteOnCommandLine;

// Back to the values before reading, Polish texts included (tests).
void ResetGameSettings();
