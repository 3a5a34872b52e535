// Any bytes as a settings file: read every key, save it untouched and get the same bytes,
// then set values, save, and read back exactly what was set while every other key keeps its
// value.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/settings_file.h"

namespace {
const char* const kKeys[8] = {"Rozdzielczosc", "JakoscTekstur", "Mipmaping", "KartaDzwiekowa",
                              "Zachmurzenie",  "AlphaFunc",     "Joystick",  "FolderMp3"};

std::string ReadBack(const std::string& path) {
  std::string out;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dir = [] {
    // Memory-backed when there is such a folder: every save flushes to disk.
    char shm[] = "/dev/shm/trevik-fuzz-settings-XXXXXX";
    char tmp[] = "/tmp/trevik-fuzz-settings-XXXXXX";
    const char* made = mkdtemp(shm);
    return std::string(made ? made : mkdtemp(tmp));
  }();
  static const bool cleanUp = std::atexit([] {
                                std::remove((dir + "/Opcje.ini").c_str());
                                rmdir(dir.c_str());
                              }) == 0;
  (void)cleanUp;
  const std::string path = dir + "/Opcje.ini";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  SettingsFile file;
  if (!SettingsLoad(path, &file)) __builtin_trap();
  std::string before[8];
  bool present[8];
  for (int i = 0; i < 8; ++i) present[i] = SettingsGetString(file, "Opcje", kKeys[i], &before[i]);

  // Untouched, the file is written back byte for byte.
  if (size <= SettingsFileMaxBytes) {
    if (!SettingsSave(path, file) || ReadBack(path) != bytes) __builtin_trap();
  }
  // Setting a value to what it already is changes nothing either.
  if (present[6] && size <= SettingsFileMaxBytes) {
    SettingsSetString(&file, "Opcje", "Joystick", before[6]);
    if (!SettingsSave(path, file) || ReadBack(path) != bytes) __builtin_trap();
  }

  SettingsSetString(&file, "Opcje", "FolderMp3", "Dane/Radio/");
  SettingsSetInt(&file, "Opcje", "Joystick", 1);
  if (!SettingsSave(path, file)) __builtin_trap();
  SettingsFile back;
  if (!SettingsLoad(path, &back)) __builtin_trap();
  std::string text;
  if (!SettingsGetString(back, "Opcje", "FolderMp3", &text) || text != "Dane/Radio/")
    __builtin_trap();  // a value just saved must read back
  if (SettingsGetInt(back, "Opcje", "Joystick", 7) != 1) __builtin_trap();
  for (int i = 0; i < 6; ++i) {
    std::string after;
    const bool still = SettingsGetString(back, "Opcje", kKeys[i], &after);
    if (still != present[i] || (still && after != before[i])) __builtin_trap();
  }
  return 0;
}
