#pragma once
// The settings file (an initialisation file: [section] lines and key=value lines), shared by
// the game (reads) and the options program (reads and writes).
// Section and key names match without regard to letter case; the first match counts.

#include <string>
#include <vector>

struct SettingsFile {
  std::vector<std::string> lines;  // the file's lines, without line ends
  std::vector<std::string> ends;   // each line's own end as read ("\n", "\r\n", "\r", "")
  bool crlf = false;               // the file used "\r\n" line ends (for lines added)
};

// Reads the file; false (and an empty SettingsFile) when it cannot be used. A missing file
// leaves *error empty; anything else (not a regular file, unreadable) says what, in Polish.
// Never blocks (a FIFO is refused unopened for reading). At most SettingsFileMaxBytes are
// read, so a huge file cannot stall the program.
bool SettingsLoad(const std::string& path, SettingsFile* out, std::string* error = nullptr);
constexpr std::size_t SettingsFileMaxBytes = 1u << 20;

// The value of key in section (spaces around it trimmed); false when absent.
bool SettingsGetString(const SettingsFile& file, const char* section, const char* key,
                       std::string* value);
// An integer read from the value's leading characters (sign, then digits; text that does not
// begin with a number reads 0); `fallback` when the key is absent.
int SettingsGetInt(const SettingsFile& file, const char* section, const char* key, int fallback);
// The leading-characters rule on its own.
int SettingsParseInt(const std::string& text);

// Sets key in section: replaces its value in place (a value already equal keeps its bytes),
// or adds the key at the end of the section, or adds the section at the end of the file.
// Everything else stays as it was, byte for byte.
void SettingsSetString(SettingsFile* file, const char* section, const char* key,
                       const std::string& value);
void SettingsSetInt(SettingsFile* file, const char* section, const char* key, int value);

// Writes the file atomically: a temporary file beside it, flushed, then renamed over it,
// so a crash leaves either the old or the new file, never a truncated one. A symbolic link
// is followed and its target replaced; the file's mode and owner are kept; anything but a
// regular file is refused; temporary files left by writers that died are removed.
// False (with *error saying why, in Polish) when nothing was written.
bool SettingsSave(const std::string& path, const SettingsFile& file, std::string* error = nullptr);
