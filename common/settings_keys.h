#pragma once
// Opcje.ini's names and the values both programs agree on: the options program writes them,
// the game reads them. The names are the file's; never translate or re-case them.

// The file, beside both programs.
constexpr const char* kSettingsFileName = "Opcje.ini";

// [Opcje]: the eight keys, in the order the options program writes them.
constexpr const char* kOptionsSection = "Opcje";
constexpr const char* kKeyResolution = "Rozdzielczosc";      // index into kDisplayModes
constexpr const char* kKeyTextureQuality = "JakoscTekstur";  // kTextureQualityHigh / Low
constexpr const char* kKeyMipmaping = "Mipmaping";           // kMipmapsOn / Off
constexpr const char* kKeySoundDriver = "KartaDzwiekowa";    // the sound library's driver number
constexpr const char* kKeyClouds = "Zachmurzenie";           // kCloudsSmall / Large
constexpr const char* kKeyAlphaFunc = "AlphaFunc";           // kAlphaTest / Blend
constexpr const char* kKeyJoystick = "Joystick";             // kControllerKeyboard / Joystick
constexpr const char* kKeyFolderMp3 = "FolderMp3";           // the radio's folder, as text
constexpr int kOptionsKeyCount = 8;
constexpr const char* kOptionsKeys[kOptionsKeyCount] = {
    kKeyResolution, kKeyTextureQuality, kKeyMipmaping, kKeySoundDriver,
    kKeyClouds,     kKeyAlphaFunc,      kKeyJoystick,  kKeyFolderMp3};

// The radio's folder when none is chosen; it ends in a separator because the game appends
// file names to it directly.
constexpr const char* kDefaultFolderMp3 = "Dane/Radio/";

// Values of the two-way keys: 0 is always the first choice the options program offers.
constexpr int kTextureQualityHigh = 0;  // TeksturyW.tex lists
constexpr int kTextureQualityLow = 1;   // TeksturyN.tex lists
constexpr int kMipmapsOn = 0;
constexpr int kMipmapsOff = 1;
constexpr int kCloudsSmall = 0;  // day
constexpr int kCloudsLarge = 1;  // night
constexpr int kAlphaTest = 0;
constexpr int kAlphaBlend = 1;
constexpr int kControllerKeyboard = 0;
constexpr int kControllerJoystick = 1;

// [Dodatki]: extras of our own, read by the game.
constexpr const char* kExtrasSection = "Dodatki";
constexpr const char* kKeyScreenMode = "Ekran";
constexpr const char* kKeyDeadZone = "MartwaStrefa";
constexpr const char* kKeyClassic = "Klasyczny";    // 1: every extra as the game was designed
constexpr const char* kKeyMenuBus = "Autobus";      // V or S: the bus of a game from the menu
constexpr const char* kKeyHints = "Podpowiedzi";    // 1: hint lines in the first minutes of a run
constexpr const char* kKeyRoute = "Trasa";          // folder under Dane/Trasy; Test by default
constexpr const char* kKeyLanguage = "Jezyk";       // pl, en, ...: the texts' language
constexpr const char* kKeyCollisions = "Kolizje";   // 1: buildings, trees and the car are solid
constexpr const char* kKeyRecordRuns = "Nagrywaj";  // 1: every run recorded into replays/
constexpr const char* kKeyGhost = "Duch";  // 1: the best recorded run drives beside as a ghost

// [Klawisze]: the keys and controller buttons of each action, one line per action
// ("Gaz=Up", "Klakson=K,Pad.B"); an extra, ignored under Klasyczny=1.
constexpr const char* kKeysSection = "Klawisze";

// The display modes "Rozdzielczosc" counts, in the order the options program lists them.
struct DisplayMode {
  int width;
  int height;
  int colorBits;
};
constexpr int kDisplayModeCount = 6;
constexpr DisplayMode kDisplayModes[kDisplayModeCount] = {{640, 480, 16},  {800, 600, 16},
                                                          {1024, 768, 16}, {640, 480, 32},
                                                          {800, 600, 32},  {1024, 768, 32}};
