// Any bytes as a settings file: read every key, then write a value and read the file back.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/trevik-fuzz-settings-" + std::to_string(getpid());
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  SettingsFile file;
  SettingsLoad(path, &file);
  std::string text;
  for (const char* key : {"Rozdzielczosc", "JakoscTekstur", "Mipmaping", "KartaDzwiekowa",
                          "Zachmurzenie", "AlphaFunc", "Joystick"})
    SettingsGetInt(file, "Opcje", key, 0);
  SettingsGetString(file, "Opcje", "FolderMp3", &text);
  SettingsSetString(&file, "Opcje", "FolderMp3", "Dane/Radio/");
  SettingsSetInt(&file, "Opcje", "Joystick", 1);
  if (!SettingsGetString(file, "Opcje", "FolderMp3", &text) || text != "Dane/Radio/")
    __builtin_trap();  // a value just set must read back
  if (SettingsGetInt(file, "Opcje", "Joystick", 7) != 1) __builtin_trap();
  return 0;
}
