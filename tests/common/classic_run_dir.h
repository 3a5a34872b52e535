#pragma once
// A run folder for trevik-sim or the game with the game as designed: Opcje.ini holds only
// [Dodatki] Klasyczny=1, and Dane/ is the build's. Tests of designed behaviour run there, so
// the extras (on by default) and any Opcje.ini left in the build's run folder stay out.

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

// Made once per test process, removed when it ends.
inline const std::string& ClassicRunDir() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/trevik-classic-XXXXXX";
    const std::string d = mkdtemp(tmpl);
    if (symlink(TREVIK_RUN_DIR "/Dane", (d + "/Dane").c_str()) != 0) std::abort();
    std::ofstream(d + "/Opcje.ini") << "[Dodatki]\r\nKlasyczny=1\r\n";
    static const std::string removed = d;
    std::atexit([] { std::system(("rm -rf '" + removed + "'").c_str()); });
    return d;
  }();
  return dir;
}
