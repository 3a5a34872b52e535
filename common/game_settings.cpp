#include "common/game_settings.h"

GameSettingsRecord GameSettings;
std::string RouteOnCommandLine;

void ResetGameSettings() { GameSettings = GameSettingsRecord{}; }
