/*
 * Works out where route files live and which copy of a route is used. The player's routes folder
 * comes from a folder set for the process, or else from XDG_DATA_HOME, HOME or the password
 * database. FindRouteHome picks the installed or the player's data for one route name.
 * ListAllRoutes merges both route lists, and the installed data takes precedence for any name
 * found in both.
 */
#include "common/route_places.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {
bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Absolute(const char* path) { return path && path[0] == '/'; }
}  // namespace

// Example: with xdgDataHome unset and home "/h/", the trailing slash is dropped and the result is
// "/h/.local/share/trevik/routes". A relative XDG_DATA_HOME such as "data" is ignored, and HOME is
// used instead.
std::string PlayerRoutesFolderFor(const char* xdgDataHome, const char* home) {
  std::string data;
  if (Absolute(xdgDataHome)) {
    data = xdgDataHome;
  } else if (Absolute(home)) {
    data = home;
    while (!data.empty() && data.back() == '/') data.pop_back();
    data += "/.local/share";
  } else {
    return "";
  }
  while (!data.empty() && data.back() == '/') data.pop_back();
  return data + "/trevik/" + kPlayerRoutesFolder;
}

namespace {
std::string gChosenPlayerFolder;
}  // namespace

void SetPlayerRoutesFolder(const std::string& folder) { gChosenPlayerFolder = folder; }

std::string PlayerRoutesFolder() {
  if (!gChosenPlayerFolder.empty()) return gChosenPlayerFolder;
  const char* home = std::getenv("HOME");
  std::string fromDatabase;
  if (!home || !home[0]) {
    // getpwuid_r with a buffer of the size the system suggests
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // When the system gives no suggested size (sysconf returns -1), a 16384-byte buffer is used
    // instead.
    std::string buffer(size > 0 ? std::size_t(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, &buffer[0], buffer.size(), &found) == 0 && found &&
        found->pw_dir)
      fromDatabase = found->pw_dir;
    // fromDatabase lives until the return below, so home may point into it. If the lookup failed,
    // fromDatabase is empty, which is not absolute, so the result is "" unless XDG_DATA_HOME is
    // absolute.
    home = fromDatabase.c_str();
  }
  return PlayerRoutesFolderFor(std::getenv("XDG_DATA_HOME"), home);
}

std::string RootPrefix(const std::string& folder) {
  if (folder.empty() || folder.back() == '/') return folder;
  return folder + '/';
}

RouteHome FindRouteHome(const std::string& name, const std::string& installedRoot,
                        const std::string& playerRoot) {
  // The test route and any name that SafeRouteName rejects never reach the player's folder.
  if (name == kTestRouteName || !SafeRouteName(name)) return RouteHome::Installed;
  if (IsFolder(installedRoot + "Dane/Trasy/" + name)) return RouteHome::Installed;
  if (!playerRoot.empty() && IsFolder(playerRoot + "Dane/Trasy/" + name)) return RouteHome::Player;
  return RouteHome::Installed;
}

std::vector<RouteSummary> ListAllRoutes(const std::string& installedData,
                                        const std::string& playerData) {
  std::vector<RouteSummary> all = ListRoutes(installedData);
  if (playerData.empty()) return all;
  // The vector that ListRoutes returns lives as long as the loop does, so each s can be marked and
  // copied.
  for (RouteSummary& s : ListRoutes(playerData)) {
    // an installed folder of the name wins, whether or not its route reads
    if (IsFolder(installedData + "/Trasy/" + s.name)) continue;
    s.player = true;
    all.push_back(s);
  }
  // Sorting by name happens only when a player's folder was given. Otherwise the installed list
  // keeps the order ListRoutes gave it.
  std::sort(all.begin(), all.end(),
            [](const RouteSummary& a, const RouteSummary& b) { return a.name < b.name; });
  return all;
}
