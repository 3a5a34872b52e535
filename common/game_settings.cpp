#include "common/game_settings.h"

#include "common/texts.h"

GameSettingsRecord GameSettings;
std::string RouteOnCommandLine;

void ResetGameSettings() {
  GameSettings = GameSettingsRecord{};
  UnloadTextCatalog();  // the language read with the settings goes with them
}
