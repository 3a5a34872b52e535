#pragma once
// Where routes live: the installed data (the run folder's Dane/) and the player's own folder,
// which the importer of map extracts fills. Both programs list and find routes through here.
//
// The player's routes folder is `${XDG_DATA_HOME:-~/.local/share}/trevik/routes/`, holding
// `Dane/Trasy/NAME/` and `Dane/Rozklady/FOLDER/` as in the installed data. It is not the run
// folder's own Dane/, which for the installed game is a link to the installed data.

#include <string>
#include <vector>

#include "common/route_file.h"

// The player's routes folder below the player's data folder.
constexpr const char* kPlayerRoutesFolder = "routes";

// The player's routes folder by the base-directory rules, from the values of XDG_DATA_HOME
// and HOME (nullptr: unset): XDG_DATA_HOME counts only as an absolute path, else HOME's
// .local/share; "" when neither gives an absolute folder. Ends without '/'.
std::string PlayerRoutesFolderFor(const char* xdgDataHome, const char* home);
// The same from this process's environment, the home taken from the password database when
// HOME is unset or empty (as the launcher does); or the folder SetPlayerRoutesFolder gave.
std::string PlayerRoutesFolder();
// For the rest of the process the player's routes folder is `folder` ("" returns to the
// base-directory rules): the importer drives the route it has just written into a folder of
// its own choosing as the game would find it there.
void SetPlayerRoutesFolder(const std::string& folder);

// Where a route's files are read from.
enum class RouteHome { Installed, Player };
// The folder a route name is found in: the installed data wins whenever it has a folder of
// that name (so the test route and every shipped route can never be replaced); else the
// player's when its folder has one; else the installed data (where its absence is then
// said). `installedRoot` and `playerRoot` are prefixes to "Dane/…": "" (the current folder)
// or a folder ending in '/'; an empty `playerRoot` is no player's folder.
RouteHome FindRouteHome(const std::string& name, const std::string& installedRoot,
                        const std::string& playerRoot);

// `folder` as a prefix to "Dane/…": "" stays "", anything else ends in '/'.
std::string RootPrefix(const std::string& folder);

// The route list: the installed routes (`installedData`, a Dane/ folder), then the player's
// (`playerData`, its Dane/; "" for none) whose names the installed data does not hold, all by
// name, each marked with where it lives.
std::vector<RouteSummary> ListAllRoutes(const std::string& installedData,
                                        const std::string& playerData);
