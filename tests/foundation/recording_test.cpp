// The real game's recording survives what players do to it: a second start with the same
// file, and a game killed outright; trevik-sim replays what was written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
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

// Waits up to 60 s until the recording holds a line of tick `tick` or later, or, once it has
// begun, until the game has had the time of that many ticks twice over: a recording writes
// changes only, and a steady clock may give none for a long while.
bool WaitForTick(const std::string& path, long tick) {
  const auto start = std::chrono::steady_clock::now();
  const auto enough = std::chrono::milliseconds(40 * tick + 1000);
  for (int i = 0; i < 600; ++i) {
    const std::string text = ReadAll(path);
    const std::size_t last = text.rfind('\n', text.size() >= 2 ? text.size() - 2 : 0);
    if (!text.empty() && last != std::string::npos && std::atol(text.c_str() + last + 1) >= tick)
      return true;
    if (text.find("\n0 clock ") != std::string::npos &&
        std::chrono::steady_clock::now() - start >= enough)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// A game a test started ends with the test, however the test ends: a game left running would
// hold the test's output open.
struct GameGuard {
  pid_t pid;
  ~GameGuard() {
    if (pid > 0 && kill(pid, 0) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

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
  GameGuard firstGuard{first.pid};
  ASSERT_TRUE(WaitForTick(rec, 60)) << ReadAll(first.errPath);
  // The same file, and the same lock: refused either way, and the file is not touched.
  ChildGame second = StartGame(other, {"V", "--record", rec}, Env(dir));
  GameGuard secondGuard{second.pid};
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

// A disk that fills while the game records (here: ulimit -f at 400 bytes; stderr goes to a
// pipe, which no such limit touches) is said once on stderr, the game plays on and ends
// normally, and the file replays to its last whole line.
TEST(Recording, FullDiskIsReportedAndTheFileReplaysToItsLastWholeLine) {
  const std::string dir = RunFolder();
  const std::string rec = dir + "/rec.txt";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ChildGame game;
  game.pid = fork();
  if (game.pid == 0) {
    dup2(fds[1], 2);
    close(fds[0]);
    if (chdir(dir.c_str()) != 0) _exit(127);
    for (const std::string& e : Env(dir)) putenv(strdup(e.c_str()));
    // Room for the header line (148 bytes) and not for the first tick's lines after it, so the
    // first write of a tick fails whatever the clock does.
    rlimit limit{170, 170};
    setrlimit(RLIMIT_FSIZE, &limit);
    execl(TREVIK_EXE, TREVIK_EXE, "V", "--record", rec.c_str(), nullptr);
    _exit(127);
  }
  GameGuard guard{game.pid};
  close(fds[1]);
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  std::string err;
  auto drain = [&] {
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) err.append(buf, std::size_t(n));
  };
  const std::string said = "Trevik: recording stopped after tick ";
  for (int i = 0; i < 600 && err.find(said) == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    drain();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // later writes would fail too
  kill(game.pid, SIGTERM);
  EXPECT_EQ(WaitGame(game, 60), 0);
  drain();
  close(fds[0]);
  ASSERT_NE(err.find(said), std::string::npos) << err;
  // Once for this file (the run's own recording in replays/ meets the same limit and is said
  // once for itself).
  const std::string full = rec + ": File too large";
  ASSERT_NE(err.find(full), std::string::npos) << err;
  EXPECT_EQ(err.find(full, err.find(full) + 1), std::string::npos) << err;
  const std::string text = ReadAll(rec);
  ASSERT_FALSE(text.empty());
  EXPECT_LE(text.size(), 170u);
  EXPECT_EQ(text.back(), '\n');
  std::string simErr;
  EXPECT_EQ(Replay(rec, dir, &simErr), 0) << simErr;
  EXPECT_NE(simErr.find("no end line"), std::string::npos) << simErr;
  std::system(("rm -rf " + dir).c_str());
}

// kill -9 leaves the whole lines of all but the last second: they replay to the last line's
// tick, with a warning that the recording was cut short. A cut line after them is never read
// and the replay then ends non-zero.
TEST(Recording, KilledGameReplaysToItsLastLineWithAWarning) {
  const std::string dir = RunFolder();
  const std::string rec = dir + "/rec.txt";
  ChildGame game = StartGame(dir, {"V", "--record", rec}, Env(dir));
  GameGuard guard{game.pid};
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

// trevik-sim's outputs: a folder that cannot take them is said at the start, a disk that
// fills (here ulimit -f) at the end; either way the exit code is not 0.
TEST(Recording, SimOutputsThatCannotBeWrittenAreReported) {
  const std::string dir = MakeTempDir();
  struct Case {
    std::string limit, option, file;
    int code;
    std::string message;
  } cases[] = {
      {"", "--dump", dir + "/none/dump.json", 2,
       dir + "/none/dump.json: its folder cannot be written"},
      {"", "--trace", dir + "/none/trace.json", 2,
       dir + "/none/trace.json: its folder cannot be written"},
      {"ulimit -f 2; ", "--trace", dir + "/trace.json", 1, dir + "/trace.json: File too large"},
      {"ulimit -f 2; ", "--dump", dir + "/dump.json", 1, dir + "/dump.json: File too large"},
      {"", "--dump", "/dev/full", 2, "/dev/full: a device, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option + " " + c.file);
    const std::string cmd = "sh -c '" + c.limit + "exec " TREVIK_SIM_EXE " --run-dir " +
                            TREVIK_RUN_DIR " --ticks 300 --no-draw " + c.option + " " + c.file +
                            "' 2>" + dir + "/err.txt";
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.code);
    const std::string err = ReadAll(dir + "/err.txt");
    EXPECT_NE(err.find("trevik-sim: " + c.message), std::string::npos) << err;
  }
  std::system(("rm -rf " + dir).c_str());
}
