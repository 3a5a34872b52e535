// Single-instance lock: an advisory file lock that the OS drops when the process ends.
#include "platform/sys.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {
int gLockFd = -1;

std::string LockPath(const char* name) {
  const char* dir = std::getenv("TREVIK_LOCK_DIR");
  if (!dir || !*dir) dir = std::getenv("XDG_RUNTIME_DIR");
  std::string path = (dir && *dir) ? std::string(dir) : std::string("/tmp");
  path += "/";
  path += name;
  path += ".lock-";
  path += std::to_string(getuid());
  return path;
}
}  // namespace

bool SysAcquireInstanceLock(const char* name) {
  if (gLockFd >= 0) return true;
  int fd = open(LockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  gLockFd = fd;
  return true;
}

void SysReleaseInstanceLock() {
  if (gLockFd < 0) return;
  flock(gLockFd, LOCK_UN);
  close(gLockFd);
  gLockFd = -1;
}
