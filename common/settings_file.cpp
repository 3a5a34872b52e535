#include "common/settings_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <fstream>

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

bool SettingsLoad(const std::string& path, SettingsFile* out) {
  *out = SettingsFile{};
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string data(SettingsFileMaxBytes, '\0');
  in.read(&data[0], std::streamsize(data.size()));
  data.resize(size_t(in.gcount()));
  std::string line;
  for (size_t i = 0; i < data.size(); ++i) {
    char c = data[i];
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
        out->crlf = true;
      }
      out->lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) {
    if (line.back() == '\r') line.pop_back();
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
  if (at >= 0) {
    file->lines[size_t(at)] = line;
  } else if (sectionEnd >= 0) {
    file->lines.insert(file->lines.begin() + sectionEnd, line);
  } else {
    file->lines.push_back(std::string("[") + section + "]");
    file->lines.push_back(line);
  }
}

void SettingsSetInt(SettingsFile* file, const char* section, const char* key, int value) {
  SettingsSetString(file, section, key, std::to_string(value));
}

bool SettingsSave(const std::string& path, const SettingsFile& file) {
  std::string tmp = path + ".tmp-" + std::to_string(getpid());
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::string data;
  const char* eol = file.crlf ? "\r\n" : "\n";
  for (const std::string& l : file.lines) {
    data += l;
    data += eol;
  }
  size_t done = 0;
  bool ok = true;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n <= 0) {
      ok = false;
      break;
    }
    done += size_t(n);
  }
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) std::remove(tmp.c_str());
  return ok;
}
