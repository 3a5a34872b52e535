// Relative file names of the command line, from where the command was typed.
#include "game/shell/command_paths.h"

#include <cstdlib>

#include "platform/sys.h"

std::string CommandLinePath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  const char* start = std::getenv(kStartDirVariable);
  // Only an absolute folder: anything else in the variable is not the launcher's.
  const std::string base = start && start[0] == '/' ? std::string(start) : SysCurrentDirectory();
  if (base.empty()) return path;
  return base.back() == '/' ? base + path : base + "/" + path;
}
