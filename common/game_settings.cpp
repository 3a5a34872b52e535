#include "common/game_settings.h"

GameSettingsRecord GameSettings;

void ResetGameSettings() { GameSettings = GameSettingsRecord{}; }
