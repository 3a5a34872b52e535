// Single-instance lock: a POSIX record lock on a file in a folder only this user can write.
// The OS drops it when the process ends, and a forked child (a message box) never holds it.
#include "platform/sys.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
int gLockFd = -1;
std::string gError;

SysInstanceLockResult Fail(const std::string& what, const std::string& where, int error = 0) {
  gError = what + " " + where;
  if (error != 0) gError += std::string(" (") + std::strerror(error) + ")";
  return SysLockFailed;
}

// The lock folder; false (with gError set) when no safe one can be had.
bool LockFolder(std::string* folder) {
  for (const char* var : {"TREVIK_LOCK_DIR", "XDG_RUNTIME_DIR"}) {
    const char* dir = std::getenv(var);
    if (dir && *dir) {
      *folder = dir;
      return true;
    }
  }
  // No runtime folder: a private one in the temp folder, which anybody could have made first.
  const uid_t uid = getuid();
  const char* tmp = std::getenv("TMPDIR");
  *folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/trevik-" + std::to_string(uid);
  if (mkdir(folder->c_str(), 0700) != 0 && errno != EEXIST) {
    Fail("nie można utworzyć folderu blokady", *folder, errno);
    return false;
  }
  struct stat st {};
  if (lstat(folder->c_str(), &st) != 0) {
    Fail("nie można sprawdzić folderu blokady", *folder, errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    Fail("folder blokady nie jest folderem:", *folder);
    return false;
  }
  if (st.st_uid != uid) {
    Fail("folder blokady należy do innego użytkownika:", *folder);
    return false;
  }
  if ((st.st_mode & 077) != 0) {
    Fail("folder blokady jest dostępny dla innych użytkowników:", *folder);
    return false;
  }
  return true;
}
}  // namespace

SysInstanceLockResult SysAcquireInstanceLock(const char* name) {
  if (gLockFd >= 0) return SysLockTaken;
  gError.clear();
  std::string folder;
  if (!LockFolder(&folder)) return SysLockFailed;
  const std::string path = folder + "/" + name + ".lock-" + std::to_string(getuid());
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) {
    if (errno == ELOOP) return Fail("plik blokady jest dowiązaniem symbolicznym:", path);
    return Fail("nie można otworzyć pliku blokady", path, errno);
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return Fail("plik blokady nie jest zwykłym plikiem:", path);
  }
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (fcntl(fd, F_SETLK, &lock) != 0) {
    const int error = errno;
    if (error == EACCES || error == EAGAIN) {
      // Only a lock some living process holds means a running copy.
      struct flock holder = lock;
      if (fcntl(fd, F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK) {
        close(fd);
        return SysLockHeld;
      }
    }
    close(fd);
    return Fail("nie można założyć blokady na", path, error);
  }
  gLockFd = fd;
  return SysLockTaken;
}

const char* SysInstanceLockError() { return gError.c_str(); }

void SysReleaseInstanceLock() {
  if (gLockFd < 0) return;
  close(gLockFd);  // closing drops the record lock
  gLockFd = -1;
}
