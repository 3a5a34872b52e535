/*
 * Reads the text scripts of input events that drive a replay tick by tick. Each non-blank line
 * holds a tick followed either by a key with down or up, or by one of the words joy, clock, sound,
 * radio-lengths or end. ParseSimScript splits the text into lines and checks each against size and
 * content limits. It turns the words into SimEvent records, using SimKeyCode for key names, and
 * sorts the result by tick. SimKeyName maps a code back to the name used here. Any bad line
 * empties the list and reports its line number with the reason.
 */
#include "game/shell/input_script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "platform/vkeys.h"

namespace {
struct Named {
  const char* name;
  int code;
};
// Named keys beyond letters and digits. SimKeyCode and SimKeyName both search this table first, so
// a code listed here is always written under this name.
const Named kNames[] = {
    {"LEFT", VK_LEFT},         {"UP", VK_UP},         {"RIGHT", VK_RIGHT},
    {"DOWN", VK_DOWN},         {"ESCAPE", VK_ESCAPE}, {"RETURN", VK_RETURN},
    {"SPACE", VK_SPACE},       {"DELETE", VK_DELETE}, {"INSERT", VK_INSERT},
    {"HOME", VK_HOME},         {"END", VK_END},       {"PRIOR", VK_PRIOR},
    {"NEXT", VK_NEXT},         {"SCROLL", VK_SCROLL}, {"COMMA", VK_OEM_COMMA},
    {"PERIOD", VK_OEM_PERIOD},
};

// Whole-string unsigned number in decimal (leading zeros included: 010 is ten) or 0x hex.
bool ParseNumber(const std::string& s, unsigned long* out) {
  // Signs are refused up front because strtoul accepts them and would turn -1 into a huge unsigned
  // value.
  if (s.empty() || s[0] == '-' || s[0] == '+') return false;
  // Hex needs at least one character after 0x. "0x" alone is read as decimal and fails at the x,
  // while "0x1F" gives 31.
  const bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
  if (hex && (s[2] == '-' || s[2] == '+')) return false;
  errno = 0;
  char* end = nullptr;
  unsigned long v = std::strtoul(s.c_str(), &end, hex ? 16 : 10);
  // errno catches values out of range, and the end check makes "12ab" fail rather than read as 12.
  if (errno != 0 || end == s.c_str() || *end != '\0') return false;
  *out = v;
  return true;
}
// A word of the file as an error message may show it: bytes outside printable ASCII as \xNN,
// cut after 24 characters, so no control byte reaches the terminal and no line grows long.
std::string Shown(const std::string& word) {
  std::string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (i == 24) return out + "...";
    const unsigned char c = static_cast<unsigned char>(word[i]);
    // The backslash itself is escaped as well, so every \x in the output stands for a byte.
    // Example: the byte 0x1B shows as \x1b.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += char(c);
    } else {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// A byte no script holds: a NUL or a control character other than tab and carriage return.
bool HasControlByte(const std::string& line) {
  for (unsigned char c : line)
    if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7F) return true;
  return false;
}
}  // namespace

const char* SimKeyName(int code) {
  for (const Named& n : kNames)
    if (n.code == code) return n.name;
  // Each letter or digit is followed by a NUL, two bytes per entry, so a pointer into the table is
  // a one-character C string: 'C' gives kSingle + 4 and '3' gives kSingle + 58.
  static const char kSingle[] =
      "A\0B\0C\0D\0E\0F\0G\0H\0I\0J\0K\0L\0M\0N\0O\0P\0Q\0R\0S\0T\0U\0V\0W\0X\0Y\0Z\0"
      "0\0001\0002\0003\0004\0005\0006\0007\0008\0009";
  if (code >= 'A' && code <= 'Z') return kSingle + 2 * (code - 'A');
  if (code >= '0' && code <= '9') return kSingle + 2 * (26 + code - '0');
  return nullptr;
}

int SimKeyCode(const std::string& raw) {
  std::string name = raw;
  // Names ignore case: "left", "Left" and "LEFT" are the same key.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  for (const Named& n : kNames)
    if (name == n.name) return n.code;
  if (name.size() == 1 &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
    return name[0];
  // A word that starts with F and a digit is only ever a function key. F1 to F12 map onto VK_F1
  // onward, and F0 or F13 are unknown rather than tried as numbers.
  if (name.size() >= 2 && name[0] == 'F' && std::isdigit((unsigned char)name[1])) {
    unsigned long n;
    if (ParseNumber(name.substr(1), &n) && n >= 1 && n <= 12) return VK_F1 + int(n) - 1;
    return -1;
  }
  if (name.rfind("NUMPAD", 0) == 0 && name.size() == 7 && std::isdigit((unsigned char)name[6]))
    return VK_NUMPAD0 + (name[6] - '0');
  unsigned long n;
  // Last comes a raw code of two or more digits, from 1 to 255. A single digit was already taken
  // above as that digit's own key, so "7" is the 7 key but "65" is code 65, the same as A.
  if (std::isdigit((unsigned char)name[0]) && name.size() > 1 && ParseNumber(raw, &n) && n > 0 &&
      n < 256)
    return int(n);
  return -1;
}

bool ParseSimScript(const std::string& text, std::vector<SimEvent>* events, std::string* error,
                    SimScriptInfo* info) {
  events->clear();
  if (info) *info = SimScriptInfo{};
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    *error = "line " + std::to_string(number) + ": " + why;
    events->clear();
    return false;
  };
  // Room for every line at once: no doubling of a large list while it is read.
  events->reserve(
      std::min<std::size_t>(std::count(text.begin(), text.end(), '\n') + 1, kScriptMaxEvents));
  for (std::size_t at = 0; at < text.size();) {
    ++number;
    const std::size_t newline = text.find('\n', at);
    const std::size_t end = newline == std::string::npos ? text.size() : newline;
    // Checked before the line is copied, so an oversized line is never allocated.
    if (end - at > kScriptMaxLineBytes)
      return fail("longer than " + std::to_string(kScriptMaxLineBytes) + " bytes");
    line.assign(text, at, end - at);
    at = end + 1;
    // Only a non-blank last line without a newline counts as cut. When `info` is given, that line
    // is dropped, its number is noted in cutLine and the events before it are kept.
    if (newline == std::string::npos && line.find_first_not_of(" \t\r") != std::string::npos) {
      // Cut where it was written: "1437 clock 17" may have been "1437 clock 1742008".
      if (!info) return fail("cut short: no newline at its end");
      info->cutLine = number;
      break;
    }
    if (HasControlByte(line)) return fail("a NUL or control byte");
    // The header test runs before comments are stripped, so a first line starting with
    // kRecorderHeader counts even if it also holds a #.
    if (number == 1 && info) info->recorderHeader = line.rfind(kRecorderHeader, 0) == 0;
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    // Splitting on whitespace also drops a carriage return at the end of a line, so files with
    // CRLF endings read the same.
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    unsigned long tick;
    if (!ParseNumber(w[0], &tick)) return fail("bad tick '" + Shown(w[0]) + "'");
    if (tick > static_cast<unsigned long>(kScriptMaxTick))
      return fail("tick " + Shown(w[0]) + " above the limit " + std::to_string(kScriptMaxTick) +
                  " (24 hours)");
    // Only event lines count toward the limit; blank and comment-only lines were skipped above.
    if (events->size() >= kScriptMaxEvents)
      return fail("more than " + std::to_string(kScriptMaxEvents) + " events");
    SimEvent e;
    e.tick = long(tick);
    // "joy none" is tested before the general joy form, which would reject the word none.
    if (w.size() == 3 && w[1] == "joy" && w[2] == "none") {
      e.kind = SimJoystickNone;
    } else if (w.size() >= 2 && w[1] == "end") {
      if (w.size() != 2) return fail("expected: TICK end");
      e.kind = SimEnd;
    } else if (w.size() >= 2 && w[1] == "sound") {
      unsigned long f[3];
      if (w.size() != 5) return fail("expected: TICK sound P L E with each 0 or 1");
      for (int i = 0; i < 3; ++i)
        if (!ParseNumber(w[2 + i], &f[i]) || f[i] > 1)
          return fail("expected: TICK sound P L E with each 0 or 1");
      e.kind = SimSound;
      e.starterPlaying = std::uint8_t(f[0]);
      e.starterLoaded = std::uint8_t(f[1]);
      e.radioTrackEnded = std::uint8_t(f[2]);
    } else if (w.size() >= 2 && w[1] == "radio-lengths") {
      // radio-lengths takes from zero to 100 values, each at most 0x7FFFFFFF so that it fits an
      // int.
      if (w.size() - 2 > 100) return fail("more radio stations than the radio holds");
      for (size_t i = 2; i < w.size(); ++i) {
        unsigned long ms;
        if (!ParseNumber(w[i], &ms) || ms > 0x7FFFFFFFul)
          return fail("expected: TICK radio-lengths MS...");
        e.lengths.push_back(int(ms));
      }
      e.kind = SimRadioLengths;
    } else if (w.size() >= 2 && w[1] == "joy") {
      unsigned long x, y;
      if (w.size() != 4 || !ParseNumber(w[2], &x) || !ParseNumber(w[3], &y) || x > 65535 ||
          y > 65535)
        return fail("expected: TICK joy X Y with X, Y in 0..65535");
      e.kind = SimJoystick;
      e.x = std::uint32_t(x);
      e.y = std::uint32_t(y);
    } else if (w.size() >= 2 && w[1] == "clock") {
      unsigned long ms;
      if (w.size() != 3 || !ParseNumber(w[2], &ms) || ms > 0xFFFFFFFFul)
        return fail("expected: TICK clock MS");
      e.kind = SimClock;
      e.clockMs = std::uint32_t(ms);
    } else {
      // Any other second word is read as a key name, and the line must then have exactly three
      // words.
      if (w.size() != 3) return fail("expected: TICK KEY down|up");
      e.key = SimKeyCode(w[1]);
      if (e.key < 0) return fail("unknown key '" + Shown(w[1]) + "'");
      if (w[2] == "down")
        e.kind = SimKeyDown;
      else if (w[2] == "up")
        e.kind = SimKeyUp;
      else
        return fail("expected down or up, not '" + Shown(w[2]) + "'");
    }
    events->push_back(e);
  }
  // Events of one tick keep their file order.
  std::stable_sort(events->begin(), events->end(),
                   [](const SimEvent& a, const SimEvent& b) { return a.tick < b.tick; });
  return true;
}
