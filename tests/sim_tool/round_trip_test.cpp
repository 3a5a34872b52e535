// A real game recorded and replayed: Trevik's own start-up and main loop under the offscreen
// driver, fed key presses through SDL's event queue while it runs with --record and --dump;
// then trevik-sim replays the recording, and its dump must equal the live one in every record.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/game_state.h"
#include "game/shell/flow.h"
#include "platform/sys_internal.h"

namespace {

void Key(SDL_Keycode key, bool down) {
  SDL_Event e;
  SDL_zero(e);
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::atomic<bool> gProgramEnded{false};

long FileSize(const std::string& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  return in ? long(in.tellg()) : -1;
}

// A short drive, timed by the wall clock once the game runs (the recording is flushed after
// its first second): start, first gear, throttle with some steering, a mirror, a door, the
// radio, then Escape, which ends a direct start.
void Drive(std::string recording) {
  const long header = [&] {
    for (;;) {
      const long size = FileSize(recording);
      if (size > 0) return size;
      Wait(10);
    }
  }();
  for (int i = 0; i < 6000 && FileSize(recording) <= header; ++i) Wait(10);
  Key(SDLK_s, true);
  Wait(1300);
  Key(SDLK_s, false);
  Wait(200);
  Key(SDLK_q, true);
  Wait(60);
  Key(SDLK_q, false);
  Key(SDLK_UP, true);
  Wait(1200);
  Key(SDLK_LEFT, true);
  Wait(500);
  Key(SDLK_LEFT, false);
  Key(SDLK_l, true);
  Wait(60);
  Key(SDLK_l, false);
  Wait(800);
  Key(SDLK_UP, false);
  Key(SDLK_DOWN, true);
  Wait(600);
  Key(SDLK_DOWN, false);
  Key(SDLK_DELETE, true);
  Wait(60);
  Key(SDLK_DELETE, false);
  Key(SDLK_2, true);
  Wait(60);
  Key(SDLK_2, false);
  Wait(500);
  Key(SDLK_ESCAPE, true);
  Wait(100);
  Key(SDLK_ESCAPE, false);
  // Should the program not end, it is closed, and the comparison below fails.
  for (int i = 0; i < 3000 && !gProgramEnded; ++i) Wait(10);
  if (!gProgramEnded) {
    SDL_Event quit;
    SDL_zero(quit);
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}

nlohmann::json Read(const std::string& file) {
  std::ifstream in(file);
  if (!in) return nullptr;
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(RoundTrip, ARecordedGameReplaysToTheSameRecords) {
  char tmpl[] = "/tmp/trevik-roundtrip-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  // A lock folder of its own, so runs beside other tests never meet a held lock.
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  ASSERT_EQ(chdir(TREVIK_RUN_DIR), 0);
  const std::string recording = dir + "/drive.txt", live = dir + "/live.json",
                    replay = dir + "/replay.json";
  std::string args[] = {"Trevik", "--record", recording, "V", "--dump", live};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::thread driver(Drive, recording);
  const int code = TrevikMain(int(argv.size()), argv.data());
  gProgramEnded = true;
  driver.join();
  EXPECT_EQ(code, 0);

  const std::string cmd = "timeout 300 " + std::string(TREVIK_SIM_EXE) +
                          " --run-dir " TREVIK_RUN_DIR " --script " + recording + " --dump " +
                          replay + " 2>/dev/null";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;

  nlohmann::json a = Read(live), b = Read(replay);
  ASSERT_TRUE(a.is_object()) << live;
  ASSERT_TRUE(b.is_object()) << replay;
  // The drive really happened: a few hundred ticks, the bus moved, a mirror came on.
  EXPECT_GT(a["ticks"].get<long>(), 200);
  EXPECT_NE(a["BusState"]["posZ"], a["MissionParameters"]["startZ"]);
  EXPECT_EQ(a["RenderPassCount"], 2);
  EXPECT_EQ(a["GameFlow"]["inGame"], 1);
  // Every record equal; the messages may differ (the live run may have no sound device).
  a.erase("messages");
  b.erase("messages");
  for (auto it = a.begin(); it != a.end(); ++it) EXPECT_EQ(it.value(), b[it.key()]) << it.key();
  EXPECT_EQ(a.size(), b.size());
  std::ifstream script(recording);
  std::string line, last;
  while (std::getline(script, line)) last = line;
  EXPECT_EQ(last, a["ticks"].dump() + " end");

  // Played back in the program's window (the option after the bus letter this time): the
  // same records again, at the recording's last tick.
  const std::string shown = dir + "/shown.json";
  // Its own lock folder: this process still holds the first run's lock.
  const std::string play = "mkdir -p " + dir + "/again && XDG_RUNTIME_DIR=" + dir +
                           "/again timeout 300 " + TREVIK_EXE " V --replay " + recording +
                           " --dump " + shown + " 2>/dev/null";
  const int played = std::system(play.c_str());
  ASSERT_TRUE(WIFEXITED(played) && WEXITSTATUS(played) == 0) << play;
  nlohmann::json c = Read(shown);
  ASSERT_TRUE(c.is_object()) << shown;
  c.erase("messages");
  for (auto it = a.begin(); it != a.end(); ++it)
    EXPECT_EQ(it.value(), c[it.key()]) << "--replay: " << it.key();
  std::system(("rm -rf " + dir).c_str());
}

}  // namespace
