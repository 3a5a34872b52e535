// Current directory, program folder and the directory search.
#include "platform/sys.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {
// Compares the last strlen(suffix) bytes without regard to case, so "TRACK.TRK" ends with ".trk";
// the cast to unsigned char keeps tolower defined for bytes above 127.
bool EndsWithNoCase(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower((unsigned char)s[s.size() - n + i]) != std::tolower((unsigned char)suffix[i]))
      return false;
  return true;
}

// An empty prefix matches every name, which is how a search of a bare folder such as "maps/" lists
// all its files.
bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower((unsigned char)s[i]) != std::tolower((unsigned char)prefix[i])) return false;
  return true;
}
}  // namespace

// Starts with 256 bytes and doubles the buffer while getcwd reports ERANGE; any other failure
// gives "." instead. Copying through c_str() drops the unused NULs at the buffer's end.
std::string SysCurrentDirectory() {
  std::string buf(256, '\0');
  for (;;) {
    if (getcwd(&buf[0], buf.size())) return std::string(buf.c_str());
    if (errno != ERANGE) return std::string(".");
    buf.resize(buf.size() * 2);
  }
}

// readlink writes no terminating NUL, so the buffer is cut to the n bytes it returned.
// "/opt/trevik/bin/trevik" gives "/opt/trevik/bin"; if the link cannot be read, the current
// directory stands in.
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
  // "maps/tr" splits into dir "maps/" and namePrefix "tr"; "tr" alone searches "." for names
  // beginning "tr".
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
    // dir keeps its trailing slash, so dir + name is already a path; a search without a slash
    // stats the bare name relative to the current directory.
    std::string path = (dir == "." && slash == std::string::npos) ? name : dir + name;
    // stat follows links, so a link to a regular file is listed, while folders, FIFOs and devices
    // are not.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    names.push_back(name);
  }
  closedir(d);
  // The sort is by byte value, so "Zeta" comes before "alpha".
  std::sort(names.begin(), names.end());
  return names;
}

namespace {
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "a special file";
}

// Sets error to "path: why" and returns false, so a caller can return the call directly;
// RefuseOpen does the same for callers that return a descriptor.
bool Refuse(const std::string& path, const std::string& why, std::string* error) {
  *error = path + ": " + why;
  return false;
}
int RefuseOpen(const std::string& path, const std::string& why, std::string* error) {
  Refuse(path, why, error);
  return -1;
}
}  // namespace

int SysOpenRegularFile(const std::string& path, SysFileUse use, std::string* error) {
  if (path.empty()) return RefuseOpen("\"\"", "no file named", error);
  // Without blocking: opening a FIFO would wait for its other end, a device for its line.
  int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  // Writing creates the file with mode 0644 (less the umask) but does not truncate it yet: that
  // waits until fstat shows a regular file. O_NOFOLLOW makes a final symbolic link fail with
  // ELOOP.
  flags |= use == SysFileRead ? O_RDONLY : O_WRONLY | O_CREAT | O_NOFOLLOW;
  const int fd = open(path.c_str(), flags, 0644);
  if (fd < 0) {
    const int err = errno;
    struct stat st;
    // A FIFO without a reader (ENXIO) or a final link (ELOOP) says more by its kind.
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && err == ELOOP)
      return RefuseOpen(path, "a symbolic link, not followed when writing", error);
    if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && (err == ENXIO || err == EISDIR))
      return RefuseOpen(path, std::string(KindOf(st.st_mode)) + ", not a regular file", error);
    return RefuseOpen(path, std::strerror(err), error);
  }
  struct stat st;
  // Checks the file that was actually opened rather than looking at the name again.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const mode_t mode = st.st_mode;
    close(fd);
    return RefuseOpen(path, std::string(KindOf(mode)) + ", not a regular file", error);
  }
  // Clears O_NONBLOCK once the file is known to be regular, so later reads and writes block as
  // usual.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (use == SysFileWrite && ftruncate(fd, 0) != 0) {
    const int err = errno;
    close(fd);
    return RefuseOpen(path, std::strerror(err), error);
  }
  return fd;
}

bool SysReadFileBounded(int fd, const std::string& path, std::size_t maxBytes, std::string* out,
                        std::string* error) {
  out->clear();
  struct stat st {};
  if (fstat(fd, &st) != 0) return Refuse(path, std::strerror(errno), error);
  // A regular file's size is checked before any memory is taken.
  if (S_ISREG(st.st_mode) && std::size_t(st.st_size) > maxBytes)
    return Refuse(path, "larger than " + std::to_string(maxBytes) + " bytes", error);
  // Read straight into the text, its size known or not (a device, a file still growing);
  // when it is full, one byte more says whether there is more, so it never holds more than
  // maxBytes nor grows but by doubling.
  auto readSome = [&](char* into, std::size_t count) {
    for (;;) {
      const ssize_t n = read(fd, into, count);
      if (n >= 0 || errno != EINTR) return n;
    }
  };
  std::size_t size = 0;
  // The first buffer is the file's size, or 64 KiB when the size is not known, and never more than
  // maxBytes.
  out->resize(std::min(maxBytes, S_ISREG(st.st_mode) ? std::size_t(st.st_size) : 65536));
  for (;;) {
    if (SysQuitRequested()) return Refuse(path, "reading stopped by a quit request", error);
    // With maxBytes 100000 and no known size, the buffer starts at 65536; once it is full, a
    // one-byte read finds more, and the buffer grows to min(100000, 131072) = 100000. When it is
    // full at 100000 and another byte arrives, the text is freed and the file is refused.
    if (size == out->size()) {
      char more;
      const ssize_t n = readSome(&more, 1);
      if (n < 0) return Refuse(path, std::strerror(errno), error);
      if (n == 0) return true;
      if (size >= maxBytes) {
        out->clear();
        out->shrink_to_fit();
        return Refuse(path, "larger than " + std::to_string(maxBytes) + " bytes", error);
      }
      out->resize(std::min(maxBytes, std::max<std::size_t>(size * 2, 65536)));
      (*out)[size++] = more;
      continue;
    }
    const ssize_t n = readSome(&(*out)[size], out->size() - size);
    if (n < 0) return Refuse(path, std::strerror(errno), error);
    // At end of file the buffer is trimmed to the bytes actually read.
    if (n == 0) {
      out->resize(size);
      return true;
    }
    size += std::size_t(n);
  }
}

bool SysReadRegularFile(const std::string& path, std::size_t maxBytes, std::string* out,
                        std::string* error) {
  const int fd = SysOpenRegularFile(path, SysFileRead, error);
  if (fd < 0) return false;
  const bool ok = SysReadFileBounded(fd, path, maxBytes, out, error);
  close(fd);
  return ok;
}

// Retries after EINTR and carries on after partial writes. A write that returns 0 is reported as
// ENOSPC, so errno always means something on failure, and written receives the byte count even
// when the write fails.
bool SysWriteAll(int fd, const void* data, std::size_t size, std::size_t* written) {
  const char* p = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, p + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      if (written) *written = done;
      return false;
    }
    done += std::size_t(n);
  }
  if (written) *written = done;
  return true;
}

// Uses lstat so that a link is refused itself rather than judged by its target. For a missing file
// the folder needs write and search permission: "saves/a.sav" checks "saves/", and "a.sav" checks
// ".".
bool SysWritablePath(const std::string& path, std::string* error) {
  struct stat st;
  if (path.empty()) return Refuse("\"\"", "no file named", error);
  if (lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return Refuse(path, std::strerror(errno), error);
    // A new file: its folder must take it.
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    if (access(folder.c_str(), W_OK | X_OK) != 0)
      return Refuse(path, std::string("its folder cannot be written: ") + std::strerror(errno),
                    error);
    return true;
  }
  if (S_ISLNK(st.st_mode)) return Refuse(path, "a symbolic link, not followed when writing", error);
  if (!S_ISREG(st.st_mode))
    return Refuse(path, std::string(KindOf(st.st_mode)) + ", not a regular file", error);
  return true;
}

bool SysWriteRegularFile(const std::string& path, const std::string& text, std::string* error) {
  const int fd = SysOpenRegularFile(path, SysFileWrite, error);
  if (fd < 0) return false;
  bool ok = SysWriteAll(fd, text.data(), text.size(), nullptr);
  // A failed close is reported only when writing succeeded, so error keeps the first failure.
  if (!ok) Refuse(path, std::strerror(errno), error);
  if (close(fd) != 0 && ok) ok = Refuse(path, std::strerror(errno), error);
  return ok;
}
