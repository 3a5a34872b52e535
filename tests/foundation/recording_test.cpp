// The real game's recording survives what players do to it: a second start with the same
// file, and a game killed outright; trevik-sim replays what was written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "game/shell/script_player.h"
#include "tests/foundation/process_util.h"

namespace {
// A run folder of its own: the generated data linked in, the lock kept inside.
std::string RunFolder() {
  std::string dir = MakeTempDir();
  EXPECT_EQ(symlink(TREVIK_RUN_DIR "/Dane", (dir + "/Dane").c_str()), 0);
  return dir;
}

std::vector<std::string> Env(const std::string& lockDir) {
  return {"TREVIK_LOCK_DIR=" + lockDir, "SDL_VIDEODRIVER=offscreen", "TREVIK_HEADLESS=1",
          "SDL_AUDIODRIVER=dummy"};
}

// Waits up to 60 s until the recording holds a line of tick `tick` or later.
bool WaitForTick(const std::string& path, long tick) {
  for (int i = 0; i < 600; ++i) {
    const std::string text = ReadAll(path);
    const std::size_t last = text.rfind('\n', text.size() >= 2 ? text.size() - 2 : 0);
    if (!text.empty() && last != std::string::npos && std::atol(text.c_str() + last + 1) >= tick)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// trevik-sim replaying `script` headless; its exit code, its stderr in *err.
int Replay(const std::string& script, const std::string& dir, std::string* err) {
  const std::string errPath = dir + "/sim-stderr.txt";
  const std::string cmd = std::string(TREVIK_SIM_EXE) +
                          " --run-dir " TREVIK_RUN_DIR " --bus V --no-draw --script '" + script +
                          "' --dump '" + dir + "/dump.json' 2>'" + errPath + "'";
  const int status = std::system(cmd.c_str());
  *err = ReadAll(errPath);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(Recording, SecondStartLeavesTheFirstRecordingIntact) {
  const std::string dir = RunFolder(), other = RunFolder();
  const std::string rec = dir + "/rec.txt";
  ChildGame first = StartGame(dir, {"V", "--record", rec}, Env(dir));
  ASSERT_TRUE(WaitForTick(rec, 60)) << ReadAll(first.errPath);
  // The same file, and the same lock: refused either way, and the file is not touched.
  ChildGame second = StartGame(other, {"V", "--record", rec}, Env(dir));
  EXPECT_NE(WaitGame(second, 60), -1);
  EXPECT_NE(ReadAll(second.errPath).find(rec + ": another running game records into it"),
            std::string::npos)
      << ReadAll(second.errPath);
  ASSERT_TRUE(WaitForTick(rec, 160)) << ReadAll(first.errPath);
  kill(first.pid, SIGTERM);
  ASSERT_EQ(WaitGame(first, 60), 0) << ReadAll(first.errPath);
  const std::string text = ReadAll(rec);
  EXPECT_EQ(text.find('\0'), std::string::npos);
  ScriptFileRecord script;
  std::string err;
  ASSERT_TRUE(ReadScriptFile(rec, &script, &err)) << err;
  EXPECT_TRUE(script.warnings.empty());
  EXPECT_GE(ScriptEndTick(script.events), 160);
  EXPECT_EQ(Replay(rec, dir, &err), 0) << err;
  std::system(("rm -rf " + dir + " " + other).c_str());
}

// kill -9 leaves the whole lines of all but the last second: they replay to the last line's
// tick, with a warning that the recording was cut short. A cut line after them is never read
// and the replay then ends non-zero.
TEST(Recording, KilledGameReplaysToItsLastLineWithAWarning) {
  const std::string dir = RunFolder();
  const std::string rec = dir + "/rec.txt";
  ChildGame game = StartGame(dir, {"V", "--record", rec}, Env(dir));
  ASSERT_TRUE(WaitForTick(rec, 100)) << ReadAll(game.errPath);
  kill(game.pid, SIGKILL);
  WaitGame(game, 30);
  const std::string text = ReadAll(rec);
  ASSERT_EQ(text.back(), '\n');
  const long lastTick = std::atol(text.c_str() + text.rfind('\n', text.size() - 2) + 1);
  std::string err;
  ASSERT_EQ(Replay(rec, dir, &err), 0) << err;
  EXPECT_NE(err.find(rec + ": no end line, a recording cut short (by a crash?): played " +
                     std::to_string(lastTick + 1) + " ticks"),
            std::string::npos)
      << err;
  EXPECT_NE(ReadAll(dir + "/dump.json").find("\"ticks\": " + std::to_string(lastTick + 1)),
            std::string::npos);
  {
    std::ofstream out(rec, std::ios::app);
    out << lastTick + 5 << " clock 17";  // cut while written
  }
  EXPECT_EQ(Replay(rec, dir, &err), 1) << err;
  EXPECT_NE(err.find("has no newline (cut while written)"), std::string::npos) << err;
  EXPECT_NE(ReadAll(dir + "/dump.json").find("\"ticks\": " + std::to_string(lastTick + 1)),
            std::string::npos);
  std::system(("rm -rf " + dir).c_str());
}
