#pragma once
// Texts a player meets: every one goes through Tr, written as the game states it in Polish.
// The Polish text is the message id of the gettext catalogs (po/), so a language is one more
// CODE.po file: LoadTextCatalog reads it at start, with no system locale needed.

#include <string>

// The text in the player's language: the loaded catalog's translation, or the Polish text
// itself when no catalog is loaded (Polish) or the catalog has no translation of it. A
// format string comes back with the same conversions in the same order (the loader drops
// translations that differ), so it is safe to print with the original's arguments.
const char* Tr(const char* text);

// Marks a text for the catalogs where it is written (a table of texts); Tr shows it later.
#define TrNoop(text) text

// Reads a gettext catalog (.po) and makes it the one Tr uses. Fuzzy entries and empty or
// unsafe translations are left out, so their Polish text shows. A file that cannot be used
// leaves no catalog (Polish) and says why in `error` ("FILE:LINE: what"); warnings about
// single entries are appended to `warnings`, one line each. Called once at start.
bool LoadTextCatalog(const std::string& path, std::string* error, std::string* warnings = nullptr);
// Polish again: no catalog (tests, and the start before the settings are read).
void UnloadTextCatalog();
// How many translations the loaded catalog holds (0 for none).
int TextCatalogSize();

// Whether two printf formats take the same arguments: the same conversions in the same
// order ("%3.0f km" and "%3.0f mi" do, "%d" and "%s" do not).
bool SameFormatArguments(const char* a, const char* b);
