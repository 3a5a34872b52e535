#pragma once
// The game's process-wide records as JSON, every field under the game's own name.
#include <nlohmann/json.hpp>

// All run records; with `parameters` also BusParameters, MissionParameters and StopList;
// with `menu` also MenuState.
nlohmann::json RecordsJson(bool parameters, bool menu);
