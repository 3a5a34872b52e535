#include "common/notice_once.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kNoticeFileMaxBytes = 64 * 1024;  // a few lines; more is not ours

bool Headless() {
  const char* headless = std::getenv("TREVIK_HEADLESS");
  return headless && *headless && std::strcmp(headless, "0") != 0;
}

// A field of the notice line: tabs and line ends would break the line apart.
std::string Field(const char* text) {
  std::string s = text ? text : "";
  for (char& c : s)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return s;
}

// The file's lines; false when it exists but cannot be used (not a regular file, unreadable).
// Opened without blocking, so a FIFO in its place cannot stall the program.
bool ReadLines(const std::string& path, std::vector<std::string>* lines) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  std::string text;
  char buffer[4096];
  ssize_t n = 0;
  while (text.size() < kNoticeFileMaxBytes && (n = read(fd, buffer, sizeof buffer)) > 0)
    text.append(buffer, std::size_t(n));
  close(fd);
  if (n < 0) return false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines->push_back(line);
    start = end + 1;
  }
  return true;
}

// Replaces the file whole (a temporary file renamed over it), so a crash never leaves half.
bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = fchmod(fd, 0644) == 0;
  for (std::size_t done = 0; ok && done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) ok = false;
    done += n > 0 ? std::size_t(n) : 0;
  }
  ok = close(fd) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

}  // namespace

bool NoticeDue(const std::string& folder, const char* program, const char* message,
               const char* version) {
  if (Headless()) return true;
  const std::string path = (folder.empty() ? std::string(".") : folder) + "/" + kNoticeFileName;
  std::vector<std::string> lines;
  if (!ReadLines(path, &lines)) return true;

  const std::string who = Field(program) + "\t";
  const std::string what = "\t" + Field(message);
  const std::string noted = who + Field(version) + what;
  bool replaced = false;
  for (std::string& line : lines) {
    if (line == noted) return false;
    // The same message noted by an older version: this version shows it again.
    const bool same = line.size() >= who.size() + what.size() &&
                      line.compare(0, who.size(), who) == 0 &&
                      line.compare(line.size() - what.size(), what.size(), what) == 0 &&
                      line.find('\t', who.size()) == line.size() - what.size();
    if (same && !replaced) {
      line = noted;
      replaced = true;
    }
  }
  if (!replaced) lines.push_back(noted);
  WriteLines(path, lines);  // nothing noted: the box shows again next time, as before
  return true;
}
