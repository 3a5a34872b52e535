/*
 * Picks the language to show from a Jezyk value, the locale variables and the catalog codes found
 * on disk. AvailableLanguages scans a folder for CODE.po files and always lists Polish.
 * ChooseLanguage takes that list and returns Polish for classic play. Otherwise it takes the Jezyk
 * code when a catalog backs it, else the language part of the first set locale variable, and falls
 * back to English.
 */
#include "common/language.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>

namespace {

// Polish counts as present in any list, since its texts need no catalog.
bool Has(const std::vector<std::string>& codes, const std::string& code) {
  return code == kSourceLanguage || std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The language a locale value asks for: "pl_PL.UTF-8" -> "pl", "en" -> "en", "de@euro" -> "de".
std::string LanguagePart(const std::string& value) {
  std::string code;
  for (char c : value) {
    // Stops at the territory, codeset or modifier separator and lower-cases on the way: "EN_us"
    // gives "en".
    if (c == '_' || c == '.' || c == '@' || c == '-') break;
    code += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  }
  return code;
}

}  // namespace

bool IsLanguageCode(const std::string& code) {
  if (code.size() < 2 || code.size() > 3) return false;
  for (char c : code)
    if (c < 'a' || c > 'z') return false;
  return true;
}

std::string ChooseLanguage(const char* jezyk, bool classic, LocaleVariableReader readVariable,
                           const std::vector<std::string>& available) {
  if (classic) return kSourceLanguage;
  if (jezyk && IsLanguageCode(jezyk) && Has(available, jezyk)) return jezyk;
  std::string value;
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = readVariable ? readVariable(name) : nullptr;
    if (!v || !*v) continue;
    value = v;
    // LANGUAGE is a priority list ("pl:en"): its first entry is the player's first choice.
    if (std::strcmp(name, "LANGUAGE") == 0) value = value.substr(0, value.find(':'));
    // An empty first LANGUAGE entry (":en") does not end the search; the next variable is tried.
    if (!value.empty()) break;
  }
  if (value.empty() || value == "C" || value.compare(0, 2, "C.") == 0 || value == "POSIX")
    return kSourceLanguage;
  if (value.compare(0, 2, kSourceLanguage) == 0) return kSourceLanguage;
  const std::string code = LanguagePart(value);
  if (IsLanguageCode(code) && Has(available, code)) return code;
  return kFallbackLanguage;
}

std::vector<std::string> AvailableLanguages(const std::string& folder) {
  std::vector<std::string> codes = {kSourceLanguage};
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() < 4 || name.compare(name.size() - 3, 3, ".po") != 0) continue;
      const std::string code = name.substr(0, name.size() - 3);
      // Has skips duplicates and a "pl.po" file, since Polish is already listed.
      if (IsLanguageCode(code) && !Has(codes, code)) codes.push_back(code);
    }
    closedir(dir);
  }
  std::sort(codes.begin(), codes.end());
  return codes;
}
