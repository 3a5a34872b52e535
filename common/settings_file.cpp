#include "common/settings_file.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
bool EqualNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return i == a.size() && b[i] == '\0';
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// The section name of a "[name]" line, false for any other line.
bool SectionOf(const std::string& line, std::string* name) {
  std::string t = Trim(line);
  if (t.size() < 2 || t[0] != '[') return false;
  size_t close = t.find(']');
  if (close == std::string::npos) return false;
  *name = Trim(t.substr(1, close - 1));
  return true;
}

// Splits a "key=value" line; false for lines without '=' and comments.
bool KeyOf(const std::string& line, std::string* key, std::string* value) {
  std::string t = Trim(line);
  if (t.empty() || t[0] == ';' || t[0] == '#') return false;
  size_t eq = t.find('=');
  if (eq == std::string::npos) return false;
  *key = Trim(t.substr(0, eq));
  if (value) *value = Trim(t.substr(eq + 1));
  return true;
}

// Index of the first line of key in section, or -1; sectionEnd receives the index after the
// section's last key line (-1 when the section is absent).
long FindKey(const SettingsFile& file, const char* section, const char* key, long* sectionEnd) {
  bool inSection = false;
  bool seen = false;
  long end = -1;
  for (size_t i = 0; i < file.lines.size(); ++i) {
    std::string name, k;
    if (SectionOf(file.lines[i], &name)) {
      inSection = !seen && EqualNoCase(name, section);
      if (inSection) {
        seen = true;
        end = long(i) + 1;
      }
      continue;
    }
    if (!inSection) continue;
    if (KeyOf(file.lines[i], &k, nullptr)) {
      end = long(i) + 1;
      if (EqualNoCase(k, key)) {
        if (sectionEnd) *sectionEnd = end;
        return long(i);
      }
    }
  }
  if (sectionEnd) *sectionEnd = end;
  return -1;
}
}  // namespace

bool SettingsLoad(const std::string& path, SettingsFile* out, std::string* error) {
  *out = SettingsFile{};
  if (error) error->clear();
  // Non-blocking open: a FIFO or device in the file's place must not hang the program.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (error && errno != ENOENT)
      *error = "nie można odczytać pliku " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    if (error) *error = "plik " + path + " nie jest zwykłym plikiem";
    return false;
  }
  std::string data(SettingsFileMaxBytes, '\0');
  size_t got = 0;
  while (got < data.size()) {
    ssize_t n = read(fd, &data[got], data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  close(fd);
  data.resize(got);
  std::string line;
  for (size_t i = 0; i < data.size(); ++i) {
    char c = data[i];
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
        out->crlf = true;
        out->ends.push_back("\r\n");
      } else {
        out->ends.push_back("\n");
      }
      out->lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) {
    // A last line without a line end; a CR there ends it (and is written back).
    if (line.back() == '\r') {
      line.pop_back();
      out->ends.push_back("\r");
    } else {
      out->ends.push_back("");
    }
    out->lines.push_back(line);
  }
  return true;
}

bool SettingsGetString(const SettingsFile& file, const char* section, const char* key,
                       std::string* value) {
  long at = FindKey(file, section, key, nullptr);
  if (at < 0) return false;
  std::string k;
  return KeyOf(file.lines[size_t(at)], &k, value);
}

int SettingsParseInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    if (v > INT_MAX) v = INT_MAX;  // an absurdly long number saturates
  }
  return int(negative ? -v : v);
}

int SettingsGetInt(const SettingsFile& file, const char* section, const char* key, int fallback) {
  std::string value;
  if (!SettingsGetString(file, section, key, &value)) return fallback;
  return SettingsParseInt(value);
}

void SettingsSetString(SettingsFile* file, const char* section, const char* key,
                       const std::string& value) {
  long sectionEnd = -1;
  long at = FindKey(*file, section, key, &sectionEnd);
  std::string line = std::string(key) + "=" + value;
  file->ends.resize(file->lines.size(), "\n");
  const std::string eol = file->crlf ? "\r\n" : "\n";
  // A line that ends the file without a line end gets one before anything follows it.
  auto endLast = [&] {
    if (!file->ends.empty() && (file->ends.back().empty() || file->ends.back() == "\r"))
      file->ends.back() += file->ends.back().empty() ? eol : "\n";
  };
  if (at >= 0) {
    std::string current;
    KeyOf(file->lines[size_t(at)], &current, &current);
    if (current == value) return;  // unchanged: its bytes stay as they were
    file->lines[size_t(at)] = line;
  } else if (sectionEnd >= 0) {
    if (size_t(sectionEnd) == file->lines.size()) endLast();
    file->lines.insert(file->lines.begin() + sectionEnd, line);
    file->ends.insert(file->ends.begin() + sectionEnd, eol);
  } else {
    endLast();
    file->lines.push_back(std::string("[") + section + "]");
    file->ends.push_back(eol);
    file->lines.push_back(line);
    file->ends.push_back(eol);
  }
}

void SettingsSetInt(SettingsFile* file, const char* section, const char* key, int value) {
  SettingsSetString(file, section, key, std::to_string(value));
}

namespace {
// The file a path names, with symbolic links followed (also a dangling one); false with
// *error set when the links go round in circles.
bool FollowLinks(const std::string& path, std::string* target, std::string* error) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *target = p;
      return true;
    }
    std::string link(PATH_MAX, '\0');
    ssize_t n = readlink(p.c_str(), &link[0], link.size());
    if (n <= 0) break;
    link.resize(size_t(n));
    size_t slash = p.rfind('/');
    p = (link[0] == '/' || slash == std::string::npos) ? link : p.substr(0, slash + 1) + link;
  }
  *error = "za dużo dowiązań symbolicznych: " + path;
  return false;
}

// Removes "<name>.tmp-PID" files beside `target` whose writer no longer lives.
void RemoveStaleTemporaries(const std::string& target) {
  size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash);
  const std::string prefix =
      (slash == std::string::npos ? target : target.substr(slash + 1)) + ".tmp-";
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size()) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = pid_t(std::atol(digits.c_str()));
    if (pid <= 0 || pid == getpid()) continue;
    if (kill(pid, 0) == 0 || errno != ESRCH) continue;  // still running, or not ours to judge
    unlinkat(dirfd(d), name.c_str(), 0);
  }
  closedir(d);
}
}  // namespace

bool SettingsSave(const std::string& path, const SettingsFile& file, std::string* error) {
  std::string scratch;
  if (!error) error = &scratch;
  error->clear();
  std::string target;
  if (!FollowLinks(path, &target, error)) return false;
  struct stat old {};
  const bool exists = lstat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    *error = "plik " + target + " nie jest zwykłym plikiem";
    return false;
  }
  RemoveStaleTemporaries(target);
  const std::string tmp = target + ".tmp-" + std::to_string(getpid());
  unlink(tmp.c_str());  // a leftover of an earlier process with this pid
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = "nie można utworzyć pliku " + tmp + " (" + std::strerror(errno) + ")";
    return false;
  }
  bool ok = true;
  if (exists) {
    // The replaced file's owner and mode carry over; a foreign owner that cannot be kept
    // leaves the old file in place rather than handing it to us.
    if (fchown(fd, old.st_uid, old.st_gid) != 0 && old.st_uid != geteuid()) {
      *error = "nie można zachować właściciela pliku " + target;
      ok = false;
    }
    if (ok && fchmod(fd, old.st_mode & 07777) != 0) ok = false;
  }
  std::string data;
  for (size_t i = 0; i < file.lines.size(); ++i) {
    data += file.lines[i];
    data += i < file.ends.size() ? file.ends[i] : (file.crlf ? "\r\n" : "\n");
  }
  size_t done = 0;
  while (ok && done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += size_t(n);
  }
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) {
    if (error->empty())
      *error = "nie można zapisać pliku " + target + " (" + std::strerror(errno) + ")";
    unlink(tmp.c_str());
  }
  return ok;
}
