// Current directory, program folder and the directory search.
#include "platform/sys.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {
bool EndsWithNoCase(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower((unsigned char)s[s.size() - n + i]) != std::tolower((unsigned char)suffix[i]))
      return false;
  return true;
}

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower((unsigned char)s[i]) != std::tolower((unsigned char)prefix[i])) return false;
  return true;
}
}  // namespace

std::string SysCurrentDirectory() {
  std::string buf(256, '\0');
  for (;;) {
    if (getcwd(&buf[0], buf.size())) return std::string(buf.c_str());
    if (errno != ERANGE) return std::string(".");
    buf.resize(buf.size() * 2);
  }
}

std::string SysProgramDirectory() {
  std::string buf(PATH_MAX, '\0');
  ssize_t n = readlink("/proc/self/exe", &buf[0], buf.size() - 1);
  if (n <= 0) return SysCurrentDirectory();
  buf.resize(size_t(n));
  size_t slash = buf.rfind('/');
  return slash == std::string::npos ? std::string(".") : buf.substr(0, slash);
}

std::vector<std::string> SysFindFiles(const std::string& folder, const char* extension) {
  // `folder` is a prefix as in a "folder*.ext" search: the directory is everything up to the
  // last '/', and what follows must begin the file name.
  std::string dir, namePrefix;
  size_t slash = folder.rfind('/');
  if (slash == std::string::npos) {
    dir = ".";
    namePrefix = folder;
  } else {
    dir = folder.substr(0, slash + 1);
    namePrefix = folder.substr(slash + 1);
  }
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (!EndsWithNoCase(name, extension) || !StartsWithNoCase(name, namePrefix)) continue;
    struct stat st;
    std::string path = (dir == "." && slash == std::string::npos) ? name : dir + name;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    names.push_back(name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}
