#pragma once
// The player's language: chosen once at start from Opcje.ini's [Dodatki] Jezyk, else from the
// locale variables, and the same rule for both programs. Polish is the game's own language:
// its texts are the catalogs' message ids, so Polish needs no catalog.

#include <string>
#include <vector>

// The game's own language, the one every text is written in.
constexpr const char* kSourceLanguage = "pl";
// A language without a catalog of its own, asked for by the locale, gets this one.
constexpr const char* kFallbackLanguage = "en";
// Where the game's catalogs lie, relative to the run folder: one CODE.po per language.
constexpr const char* kCatalogFolder = "Dane/Jezyki";

// Reads a locale variable; null or empty when it is not set.
using LocaleVariableReader = const char* (*)(const char* name);

// The language to show, as a code ("pl", "en", ...):
// - classic (Klasyczny=1) gives Polish, whatever else is set;
// - a Jezyk value (null when the key is absent) that names one of `available` is taken;
// - otherwise the first non-empty of LANGUAGE (its first entry when it is a colon list),
//   LC_ALL, LC_MESSAGES and LANG: none, "C", "C.*" or "POSIX" give Polish, a value whose
//   language part names one of `available` gives that language, anything else English.
// `available` holds the codes with a catalog; Polish is always available.
std::string ChooseLanguage(const char* jezyk, bool classic, LocaleVariableReader readVariable,
                           const std::vector<std::string>& available);

// The codes of the catalogs in `folder` (files CODE.po, CODE of 2 or 3 lower-case letters),
// sorted, with Polish among them even without a file.
std::vector<std::string> AvailableLanguages(const std::string& folder);

// A valid language code: 2 or 3 lower-case ASCII letters.
bool IsLanguageCode(const std::string& code);
