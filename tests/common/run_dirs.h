#pragma once
// Run folders for trevik-sim or the game, each with the build's Dane/ and an Opcje.ini of its
// own, so that an Opcje.ini left in the build's run folder never reaches a test.

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

// A new run folder with `settings` as its Opcje.ini (none when empty), removed when the test
// process ends.
inline std::string RunDirWith(const std::string& settings) {
  char tmpl[] = "/tmp/trevik-run-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  if (symlink(TREVIK_RUN_DIR "/Dane", (dir + "/Dane").c_str()) != 0) std::abort();
  if (!settings.empty()) std::ofstream(dir + "/Opcje.ini") << settings;
  static std::string* made = new std::string;
  if (made->empty()) std::atexit([] { std::system(("rm -rf " + *made).c_str()); });
  *made += " '" + dir + "'";
  return dir;
}

// The game as designed: [Dodatki] Klasyczny=1. Tests of designed behaviour run here.
inline const std::string& ClassicRunDir() {
  static const std::string dir = RunDirWith("[Dodatki]\r\nKlasyczny=1\r\n");
  return dir;
}

// A first start: no Opcje.ini, every extra at its default.
inline const std::string& DefaultRunDir() {
  static const std::string dir = RunDirWith("");
  return dir;
}
