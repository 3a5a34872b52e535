/*
 * Holds one process-wide translation catalog read from a gettext .po file, and looks texts up in
 * it. LoadTextCatalog empties the catalog first and reads the file line by line through a small
 * state machine. It drops entries whose printf conversions differ, using SameFormatArguments, then
 * sorts the pairs and removes duplicates before installing them. Tr binary-searches that sorted
 * vector and returns a pointer into it, which stays valid until the catalog is next loaded or
 * unloaded.
 */
#include "common/texts.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

namespace {

// Message id and translation, sorted by id: found by binary search, with no allocation on
// the per-tick path that draws the texts.
std::vector<std::pair<std::string, std::string>> Catalog;

// 4 << 20 is 4 MiB, the limit the error text names. The file size is checked through stat before
// reading, and each line's length is checked as it is read.
constexpr long kMaxCatalogBytes = 4 << 20;
constexpr size_t kMaxLineBytes = 8192;

// Orders entries as strcmp does. This agrees with the std::string order the loader sorts by,
// because parsed ids cannot hold NUL bytes (no escape produces one).
bool Less(const std::pair<std::string, std::string>& entry, const char* text) {
  return std::strcmp(entry.first.c_str(), text) < 0;
}

// The conversions of a printf format, as the letters and modifiers that take arguments.
std::string Conversions(const char* format) {
  // Flags and widths are dropped; '*' is kept because it takes an argument. Example: "%-5.2f km
  // %%" gives "f,", and "%*ld" gives "*ld,".
  std::string out;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p && std::strchr("-+ #0", *p)) ++p;  // flags
    while (*p && ((*p >= '0' && *p <= '9') || *p == '.' || *p == '*')) {
      if (*p == '*') out += '*';
      ++p;
    }
    while (*p && std::strchr("hlLqjzt", *p)) out += *p++;
    // A '%' at the very end of the string, or one cut off after its modifiers, stops the scan
    // here, before the loop's ++p could step past the terminator.
    if (!*p) break;
    out += *p;
    out += ',';
  }
  return out;
}

// Appends a quoted .po string ("...") of `line` from `from` to `out`; false when it is not one.
bool ParseQuoted(const std::string& line, size_t from, std::string* out) {
  size_t i = line.find_first_not_of(" \t", from);
  if (i == std::string::npos || line[i] != '"') return false;
  for (++i; i < line.size(); ++i) {
    char c = line[i];
    // The closing quote must be the last non-blank character on the line (a trailing CR is
    // allowed), so a line like "a" x is refused.
    if (c == '"') return line.find_first_not_of(" \t\r", i + 1) == std::string::npos;
    if (c == '\\') {
      if (++i >= line.size()) return false;
      switch (line[i]) {
        case 'n': c = '\n'; break;
        case 't': c = '\t'; break;
        case '"': c = '"'; break;
        case '\\': c = '\\'; break;
        default: return false;
      }
    }
    out->push_back(c);
  }
  // The line ended without a closing quote. Characters already appended stay in out, but the
  // caller then fails the whole load.
  return false;
}

}  // namespace

// Example: "%3.0f km" and "%3.0f mi" both give "f,", so they match; "%d" gives "d," and "%s" gives
// "s,", so they do not.
bool SameFormatArguments(const char* a, const char* b) { return Conversions(a) == Conversions(b); }

const char* Tr(const char* text) {
  // For null, for no catalog and for an id not found, the argument itself comes back, so the
  // result is never null unless text was.
  if (!text || Catalog.empty()) return text;
  auto it = std::lower_bound(Catalog.begin(), Catalog.end(), text, Less);
  // The returned pointer is into the catalog's own string, so it stays valid only until the next
  // load or unload.
  if (it != Catalog.end() && it->first == text) return it->second.c_str();
  return text;
}

void UnloadTextCatalog() { Catalog.clear(); }

int TextCatalogSize() { return int(Catalog.size()); }

bool LoadTextCatalog(const std::string& path, std::string* error, std::string* warnings) {
  // Emptying the catalog first, and installing entries only at the very end, means every failure
  // leaves no catalog at all.
  UnloadTextCatalog();
  auto fail = [&](int line, const std::string& what) {
    if (error) *error = path + (line > 0 ? ":" + std::to_string(line) : "") + ": " + what;
    return false;
  };
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return fail(0, "no such file");
  if (!S_ISREG(st.st_mode)) return fail(0, "not a regular file");
  if (st.st_size > kMaxCatalogBytes) return fail(0, "larger than 4 MiB");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(0, "cannot be read");

  std::vector<std::pair<std::string, std::string>> entries;
  // The entry being read: which string continues, and what it has.
  enum Field { None, Context, Id, Plural, Str } field = None;
  std::string id, str;
  bool fuzzy = false, hasId = false, hasStr = false, skip = false;
  int entryLine = 0;
  // Stores the current entry only when it has both an id and a translation, is not fuzzy, has no
  // context or plural forms, and both strings are non-empty. The header entry, whose msgid is
  // empty, is therefore never stored. Either way, the state is reset for the next entry.
  auto finish = [&]() {
    if (hasId && hasStr && !skip && !fuzzy && !id.empty() && !str.empty()) {
      if (SameFormatArguments(id.c_str(), str.c_str())) {
        entries.emplace_back(id, str);
      } else if (warnings) {
        *warnings += path + ":" + std::to_string(entryLine) +
                     ": the translation's format differs from the text's; the text is shown\n";
      }
    }
    id.clear();
    str.clear();
    fuzzy = hasId = hasStr = skip = false;
    field = None;
  };

  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.size() > kMaxLineBytes) return fail(number, "line longer than 8192 bytes");
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) {
      field = None;
      continue;
    }
    if (line[start] == '#') {
      // A comment starts the next entry; "#," lists its flags.
      if (hasStr) finish();
      // Only a "#," flags line counts, and "fuzzy" anywhere after its start marks the pending
      // entry.
      if (line.compare(start, 2, "#,") == 0 && line.find("fuzzy", start) != std::string::npos)
        fuzzy = true;
      continue;
    }
    if (line[start] == '"') {
      // Continuations of a msgctxt or a plural go into ignored, but their quoting is still
      // checked.
      std::string* target = field == Id ? &id : field == Str ? &str : nullptr;
      std::string ignored;
      if (field == None) return fail(number, "a string outside an entry");
      if (!ParseQuoted(line, start, target ? target : &ignored))
        return fail(number, "a string that is not closed or has an unknown escape");
      continue;
    }
    auto keyword = [&](const char* word) {
      const size_t n = std::strlen(word);
      // The word must be followed by a blank or a quote, so "msgid" does not match "msgid_plural"
      // and "msgstr" does not match "msgstr[0]".
      return line.compare(start, n, word) == 0 && start + n < line.size() &&
             (line[start + n] == ' ' || line[start + n] == '\t' || line[start + n] == '"');
    };
    std::string* target = nullptr;
    std::string ignored;
    if (keyword("msgctxt")) {
      // A msgctxt or msgid that comes after a translation begins a new entry, so the previous
      // entry is committed first.
      if (hasStr) finish();
      skip = true;  // the game's texts have no contexts
      field = Context;
      target = &ignored;
      if (!ParseQuoted(line, start + 7, target)) return fail(number, "msgctxt without a string");
      continue;
    }
    if (keyword("msgid")) {
      if (hasStr) finish();
      if (hasId) return fail(number, "msgid twice in one entry");
      hasId = true;
      entryLine = number;
      field = Id;
      if (!ParseQuoted(line, start + 5, &id)) return fail(number, "msgid without a string");
      continue;
    }
    if (keyword("msgid_plural")) {
      skip = true;  // plural forms are not used by the game
      field = Plural;
      if (!ParseQuoted(line, start + 12, &ignored)) return fail(number, "a broken msgid_plural");
      continue;
    }
    if (keyword("msgstr")) {
      if (!hasId) return fail(number, "msgstr without msgid");
      hasStr = true;
      field = Str;
      if (!ParseQuoted(line, start + 6, &str)) return fail(number, "msgstr without a string");
      continue;
    }
    // Indexed plural translations mark the entry as having a translation, but skip it. Their text
    // is parsed only to check it.
    if (line.compare(start, 7, "msgstr[") == 0) {
      if (!hasId) return fail(number, "msgstr without msgid");
      hasStr = true;
      skip = true;
      field = Plural;
      const size_t close = line.find(']', start);
      if (close == std::string::npos || !ParseQuoted(line, close + 1, &ignored))
        return fail(number, "a broken msgstr[]");
      continue;
    }
    return fail(number, "not a line of a .po file");
  }
  if (in.bad()) return fail(number, "cannot be read");
  // Ending on a msgid with no msgstr is an error. Any other pending entry is committed by finish
  // below.
  if (hasId && !hasStr) return fail(number, "the last msgid has no msgstr");
  finish();
  // Pairs sort by id and then by translation, so for an id that appears twice, unique keeps the
  // lexically smaller translation, not the first one in the file.
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                entries.end());
  Catalog = std::move(entries);
  return true;
}
