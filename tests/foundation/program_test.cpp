// The real game program: starts headless, opens its window, ends cleanly on close.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "platform/sys.h"
#include "tests/foundation/process_util.h"

namespace {
// The game must end within 2 s of a signal on an idle machine; parallel test runs on a shared
// machine stretch that by 2, sanitized builds by $TREVIK_TEST_TIME_SCALE (sanitize.sh: 3).
double TimeScale() {
  const char* scale = std::getenv("TREVIK_TEST_TIME_SCALE");
  double v = scale ? std::atof(scale) : 2.0;
  return v >= 1.0 ? v : 1.0;
}

bool HaveXvfb() {
  return access("/usr/bin/Xvfb", X_OK) == 0 && access("/usr/bin/xwininfo", X_OK) == 0;
}

// A private X server of 1024 x 768 on a display number of its own choosing.
pid_t StartXvfb(std::string* disp) { return StartPrivateX("1024x768x24", disp); }

// The X windows of the display, one per line.
std::string XWindows(const std::string& disp) {
  return RunText("DISPLAY=" + disp + " xwininfo -root -tree 2>/dev/null");
}

// Processes whose parent is this test, other than `except`; zombies among them are reaped.
std::vector<pid_t> OwnChildren(pid_t except) {
  std::vector<pid_t> out;
  while (waitpid(-1, nullptr, WNOHANG) > 0) {}
  if (DIR* d = opendir("/proc")) {
    while (dirent* e = readdir(d)) {
      pid_t pid = std::atoi(e->d_name);
      if (pid <= 0 || pid == except) continue;
      std::string status = ReadAll(std::string("/proc/") + e->d_name + "/status");
      size_t at = status.find("PPid:\t");
      if (at != std::string::npos && std::atoi(status.c_str() + at + 6) == getpid())
        out.push_back(pid);
    }
    closedir(d);
  }
  return out;
}
// Waits until `deadline` for the game to end and returns its exit code (128 + signal when a
// signal ended it), or -1 after killing it, with what it was doing in *state. A game whose
// leader is a zombie runs no more code: it has ended, however long a loaded machine then
// takes to tear its memory down.
int WaitEnded(pid_t pid, std::chrono::steady_clock::time_point deadline, std::string* state) {
  int status = 0;
  const std::string proc = "/proc/" + std::to_string(pid);
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string line = ReadAll(proc + "/stat");
    const size_t paren = line.rfind(')');
    const bool exiting = paren != std::string::npos && line.compare(paren + 2, 1, "Z") == 0;
    if (exiting || waitpid(pid, &status, WNOHANG) == pid) {
      if (exiting) waitpid(pid, &status, 0);
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::string text = ReadAll(proc + "/status");
  for (const char* field : {"State:", "SigPnd:", "ShdPnd:", "SigBlk:", "SigCgt:", "Threads:"}) {
    size_t at = text.find(field);
    if (at != std::string::npos) *state += text.substr(at, text.find('\n', at) - at) + " ";
  }
  *state += "wchan " + ReadAll(proc + "/wchan");
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}
}  // namespace

TEST(Program, OffscreenRunEndsWithZeroOnClose) {
  std::string dir = MakeTempDir();
  ChildGame g = StartGame(
      dir, {}, {"TREVIK_LOCK_DIR=" + dir, "SDL_VIDEODRIVER=offscreen", "TREVIK_HEADLESS=1"});
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_EQ(waitpid(g.pid, nullptr, WNOHANG), 0)
      << "the game ended by itself: " << ReadAll(g.errPath);
  kill(g.pid, SIGTERM);  // the desktop's close request
  EXPECT_EQ(WaitGame(g, 30), 0) << ReadAll(g.errPath);
  std::system(("rm -rf " + dir).c_str());
}

TEST(Program, JoystickControlWithoutControllerSaysSoOnce) {
  std::string dir = MakeTempDir();
  std::ofstream(dir + "/Opcje.ini") << "[Opcje]\nJoystick=1\n";
  ChildGame g = StartGame(dir, {},
                          {"TREVIK_LOCK_DIR=" + dir, "SDL_VIDEODRIVER=offscreen",
                           "TREVIK_HEADLESS=1", "SDL_JOYSTICK_DISABLE_UDEV=1"});
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  kill(g.pid, SIGTERM);
  EXPECT_EQ(WaitGame(g, 30), 0);
  std::string err = ReadAll(g.errPath);
  const std::string line = "Trevik: no game controller found";
  size_t at = err.find(line);
  ASSERT_NE(at, std::string::npos) << err;
  EXPECT_EQ(err.find(line, at + 1), std::string::npos) << err;
  std::system(("rm -rf " + dir).c_str());
}

TEST(Program, NoDisplayIsAFailureWithAReason) {
  std::string dir = MakeTempDir();
  ChildGame g = StartGame(
      dir, {},
      {"TREVIK_LOCK_DIR=" + dir, "SDL_VIDEODRIVER=x11", "DISPLAY=:9999", "TREVIK_HEADLESS=1"});
  EXPECT_EQ(WaitGame(g, 30), 1);
  EXPECT_NE(ReadAll(g.errPath).find("Trevik: "), std::string::npos);
  std::system(("rm -rf " + dir).c_str());
}

TEST(Program, XWindowHasTheConfiguredSize) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb not installed";
  std::string dir = MakeTempDir();
  // A window of the chosen size: the X server here offers no display modes, so a full screen
  // would be the desktop's size (Ekran=0 falls back to the scaled full screen).
  std::ofstream(dir + "/Opcje.ini") << "[Opcje]\nRozdzielczosc=1\n[Dodatki]\nEkran=2\n";
  std::string disp;
  pid_t xvfb = StartXvfb(&disp);
  ASSERT_FALSE(disp.empty()) << "Xvfb did not start";
  ChildGame g = StartGame(dir, {},
                          {"TREVIK_LOCK_DIR=" + dir, "SDL_VIDEODRIVER=x11", "DISPLAY=" + disp,
                           "TREVIK_HEADLESS=1", "LIBGL_ALWAYS_SOFTWARE=1"});
  std::string info;
  // Up to 30 s: beside the other tests on two cores a first window can take a while.
  for (int i = 0; i < int(150 * TimeScale()) && info.find("800x600") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    info.clear();
    std::string all = XWindows(disp);
    size_t at = all.find("\"Trevik\"");
    if (at != std::string::npos) info = all.substr(at, all.find('\n', at) - at);
  }
  EXPECT_NE(info.find("800x600+"), std::string::npos) << info << ReadAll(g.errPath);
  kill(g.pid, SIGTERM);
  EXPECT_EQ(WaitGame(g, 30), 0) << ReadAll(g.errPath);
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  std::system(("rm -rf " + dir).c_str());
}

TEST(Program, SignalsAtRandomMomentsNeverHangTheGame) {
  // Start-up, the menu and a directly started run, each hit at a random moment: SIGHUP,
  // SIGTERM or SIGINT always end the game with code 0 within 2 s; a fatal signal ends it by
  // that signal as fast. Either way nothing of it stays behind (its watcher included) and
  // the lock is free again.
  std::string dir = MakeTempDir();
  std::srand(unsigned(getpid()));
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);  // the fatal signals' games leave no core files
  const int kQuit[3] = {SIGHUP, SIGTERM, SIGINT};
  const int kFatal[5] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
  const int kRounds = 8, kAtOnce = 4;
  double slowest = 0;  // seconds from a signal to the end of its game
  for (int round = 0; round < kRounds; ++round) {
    ChildGame games[kAtOnce];
    std::string dirs[kAtOnce];
    int signals[kAtOnce];
    int delays[kAtOnce];
    for (int i = 0; i < kAtOnce; ++i) {
      dirs[i] = dir + "/" + std::to_string(round * kAtOnce + i);
      ASSERT_EQ(mkdir(dirs[i].c_str(), 0700), 0);
      ASSERT_EQ(symlink(TREVIK_RUN_DIR "/Dane", (dirs[i] + "/Dane").c_str()), 0);
      signals[i] = i < 3 ? kQuit[(round + i) % 3] : kFatal[round % 5];
      delays[i] = 100 + std::rand() % 1400;
      std::vector<std::string> args;
      if ((round + i) % 3 == 2) args.push_back("V");
      games[i] = StartGame(dirs[i], args,
                           {"TREVIK_LOCK_DIR=" + dirs[i], "SDL_VIDEODRIVER=offscreen",
                            "TREVIK_HEADLESS=1", "SDL_AUDIODRIVER=dummy"});
    }
    // The moments count from the game's first own instruction (its handlers are in place), so
    // a slow exec and library load on a busy machine cannot eat into start-up.
    for (int i = 0; i < kAtOnce; ++i) {
      const std::string status = "/proc/" + std::to_string(games[i].pid) + "/status";
      for (int wait = 0; wait < 1000; ++wait) {
        const std::string text = ReadAll(status);
        const size_t at = text.find("SigCgt:");
        if (at != std::string::npos && (std::strtoull(text.c_str() + at + 7, nullptr, 16) & 1))
          break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kAtOnce; ++i) {
      std::this_thread::sleep_until(start + std::chrono::milliseconds(delays[i]));
      kill(games[i].pid, signals[i]);
    }
    for (int i = 0; i < kAtOnce; ++i) {
      SCOPED_TRACE("signal " + std::to_string(signals[i]) + " after " + std::to_string(delays[i]) +
                   " ms");
      // Measured from the signal; start-up already under way finishes first.
      const auto deadline = start + std::chrono::milliseconds(delays[i]) +
                            std::chrono::milliseconds(int(2000 * TimeScale()));
      std::string state;
      const int code = WaitEnded(games[i].pid, deadline, &state);
      const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start -
                                                        std::chrono::milliseconds(delays[i]))
                              .count();
      slowest = std::max(slowest, took);
      EXPECT_EQ(code, i < 3 ? 0 : 128 + signals[i]) << state << "\n" << ReadAll(games[i].errPath);
      setenv("TREVIK_LOCK_DIR", dirs[i].c_str(), 1);
      EXPECT_EQ(SysAcquireInstanceLock("Trevik.exe"), SysLockTaken);
      SysReleaseInstanceLock();
    }
    std::vector<pid_t> left = OwnChildren(0);
    for (int i = 0; i < 20 && !left.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      left = OwnChildren(0);
    }
    EXPECT_TRUE(left.empty()) << left.size() << " processes left";
    for (pid_t p : left) kill(p, SIGKILL);
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  std::printf("slowest end after a signal: %.2f s\n", slowest);
  std::system(("rm -rf " + dir).c_str());
}

// A kill of the game's whole process group (a terminal's Ctrl+\, kill -9 %1) leaves its display
// watcher alive, in a session of its own, to put the desktop's mode back; it then ends by
// itself, the game being gone.
TEST(Program, DisplayWatcherOutlivesAKillOfTheGamesGroup) {
  std::string dir = MakeTempDir();
  ASSERT_EQ(symlink(TREVIK_RUN_DIR "/Dane", (dir + "/Dane").c_str()), 0);
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);  // the orphaned watcher comes to us
  for (int sig : {SIGKILL, SIGQUIT}) {
    SCOPED_TRACE("signal " + std::to_string(sig));
    ChildGame g = StartGame(dir, {"V"},
                            {"TREVIK_LOCK_DIR=" + dir, "SDL_VIDEODRIVER=offscreen",
                             "TREVIK_HEADLESS=1", "SDL_AUDIODRIVER=dummy"},
                            [] {
                              setpgid(0, 0);  // as a terminal's job
                              rlimit noCore{0, 0};
                              setrlimit(RLIMIT_CORE, &noCore);
                            });
    pid_t watcher = -1;
    for (int i = 0; i < 300 && watcher < 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      std::string status;
      if (DIR* d = opendir("/proc")) {
        while (dirent* e = readdir(d)) {
          const pid_t pid = std::atoi(e->d_name);
          if (pid <= 0) continue;
          status = ReadAll(std::string("/proc/") + e->d_name + "/status");
          const size_t at = status.find("PPid:\t");
          if (at != std::string::npos && std::atoi(status.c_str() + at + 6) == g.pid) watcher = pid;
        }
        closedir(d);
      }
    }
    ASSERT_GT(watcher, 0) << ReadAll(g.errPath);
    // Found at once, the child may not yet have left the game's session: look after a while.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_NE(getsid(watcher), getsid(g.pid));
    EXPECT_NE(getpgid(watcher), g.pid);
    ASSERT_EQ(kill(-g.pid, sig), 0);
    EXPECT_EQ(WaitGame(g, 30), 128 + sig);
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 300 && ended != watcher; ++i) {
      ended = waitpid(watcher, &status, WNOHANG);
      if (ended != watcher) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(ended, watcher) << "the watcher did not end after the game";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  std::system(("rm -rf " + dir).c_str());
}

// Under an X server that really changes its mode, the game in its screen mode 0 switches the
// display to its own resolution; a kill of its whole process group (kill -9 %1, Ctrl+\) then
// gives the desktop its mode back, through the watcher. The last round kills the watcher too,
// as such a kill did while the watcher shared the game's group: the mode then stays the
// game's, so the X server does not undo it by itself and the first rounds see the watcher's work.
TEST(Program, DesktopModeComesBackAfterAKillOfTheGamesGroup) {
  if (!HaveModeSwitchingX()) GTEST_SKIP() << "Xorg, its dummy driver or xdpyinfo missing";
  std::string dir = MakeTempDir();
  ASSERT_EQ(symlink(TREVIK_RUN_DIR "/Dane", (dir + "/Dane").c_str()), 0);
  std::ofstream(dir + "/Opcje.ini") << "[Opcje]\nRozdzielczosc=5\n[Dodatki]\nEkran=0\n";
  std::string disp;
  const pid_t xorg = StartModeSwitchingX(dir, &disp);
  ASSERT_FALSE(disp.empty()) << "Xorg did not start:\n" << ReadAll(dir + "/xorg.log");
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);  // the orphaned watcher comes to us
  struct Cleanup {
    pid_t xorg;
    std::string dir;
    ~Cleanup() {
      for (pid_t p : OwnChildren(xorg)) kill(p, SIGKILL);
      kill(xorg, SIGTERM);
      waitpid(xorg, nullptr, 0);
      while (waitpid(-1, nullptr, WNOHANG) > 0) {}
      prctl(PR_SET_CHILD_SUBREAPER, 0);
      std::system(("rm -rf " + dir).c_str());
    }
  } cleanup{xorg, dir};
  const std::string desktop = "1600x1200", game = "1024x768";
  auto screenBecomes = [&](const std::string& size, double seconds) {
    for (int i = 0; i < int(seconds * 5) && ScreenSize(disp) != size; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return ScreenSize(disp) == size;
  };
  struct Round {
    int sig;
    bool watcherToo;
  } rounds[] = {{SIGKILL, false}, {SIGQUIT, false}, {SIGKILL, true}};
  for (const Round& r : rounds) {
    SCOPED_TRACE("signal " + std::to_string(r.sig) + (r.watcherToo ? " and the watcher" : ""));
    ASSERT_EQ(ScreenSize(disp), desktop);
    ChildGame g =
        StartGame(dir, {},
                  {"TREVIK_LOCK_DIR=" + dir, "SDL_VIDEODRIVER=x11", "DISPLAY=" + disp,
                   "TREVIK_HEADLESS=1", "LIBGL_ALWAYS_SOFTWARE=1", "SDL_AUDIODRIVER=dummy"},
                  [] {
                    setpgid(0, 0);  // as a terminal's job
                    rlimit noCore{0, 0};
                    setrlimit(RLIMIT_CORE, &noCore);
                  });
    // Up to 30 s (more beside other tests): the game starts and changes the display's mode.
    ASSERT_TRUE(screenBecomes(game, 30 * TimeScale())) << ScreenSize(disp) << "\n"
                                                       << ReadAll(g.errPath);
    // The watcher, forked before the window opened, is the game's only child.
    std::vector<pid_t> watchers;
    if (DIR* d = opendir("/proc")) {
      while (dirent* e = readdir(d)) {
        const pid_t pid = std::atoi(e->d_name);
        if (pid <= 0) continue;
        const std::string status = ReadAll(std::string("/proc/") + e->d_name + "/status");
        const size_t at = status.find("PPid:\t");
        if (at != std::string::npos && std::atoi(status.c_str() + at + 6) == g.pid)
          watchers.push_back(pid);
      }
      closedir(d);
    }
    ASSERT_EQ(watchers.size(), 1u);
    if (r.watcherToo) {
      ASSERT_EQ(kill(watchers[0], SIGKILL), 0);  // first: no race with its work
    }
    ASSERT_EQ(kill(-g.pid, r.sig), 0);
    EXPECT_EQ(WaitGame(g, 30), 128 + r.sig);
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 300 && ended != watchers[0]; ++i) {
      ended = waitpid(watchers[0], &status, WNOHANG);
      if (ended != watchers[0]) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(ended, watchers[0]) << "the watcher did not end after the game";
    if (!r.watcherToo) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      // The watcher has ended, its work done: the desktop's mode is back at once.
      EXPECT_TRUE(screenBecomes(desktop, 2 * TimeScale())) << ScreenSize(disp);
    } else {
      std::this_thread::sleep_for(std::chrono::seconds(2));
      EXPECT_EQ(ScreenSize(disp), game);
    }
  }
}

TEST(Program, KilledWhileAMessageBoxShowsLeavesNoBoxProcessOrLock) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb not installed";
  std::string dir = MakeTempDir();
  ASSERT_EQ(symlink(TREVIK_RUN_DIR "/Dane", (dir + "/Dane").c_str()), 0);
  std::string disp;
  pid_t xvfb = StartXvfb(&disp);
  ASSERT_FALSE(disp.empty()) << "Xvfb did not start";
  // Orphans of the game come to this process, so none can slip away unseen; whatever is
  // left when the test ends, however it ends, goes with the X server.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  struct Cleanup {
    pid_t xvfb;
    ~Cleanup() {
      for (pid_t p : OwnChildren(xvfb)) kill(p, SIGKILL);
      kill(xvfb, SIGTERM);
      waitpid(xvfb, nullptr, 0);
      while (waitpid(-1, nullptr, WNOHANG) > 0) {}
      prctl(PR_SET_CHILD_SUBREAPER, 0);
    }
  } cleanup{xvfb};
  const std::vector<std::string> env = {"TREVIK_LOCK_DIR=" + dir, "SDL_VIDEODRIVER=x11",
                                        "DISPLAY=" + disp, "LIBGL_ALWAYS_SOFTWARE=1"};
  // SDL shows its boxes through zenity; a stand-in on PATH shows a plain X window the same
  // way (a child process of the game), so the test needs no desktop.
  ASSERT_EQ(mkdir((dir + "/bin").c_str(), 0700), 0);
  std::ofstream(dir + "/bin/zenity")
      << "#!/bin/sh\n[ \"$1\" = --version ] && { echo 3.44.0; exit 0; }\n"
         "title=box\nwhile [ $# -gt 0 ]; do [ \"$1\" = --title ] && title=\"$2\"; shift; done\n"
         "exec xmessage -title \"$title\" box\n";
  ASSERT_EQ(chmod((dir + "/bin/zenity").c_str(), 0700), 0);
  const char* path = std::getenv("PATH");
  const std::string pathEnv = "PATH=" + dir + "/bin:" + (path ? path : "/usr/bin:/bin");
  for (int sig : {SIGKILL, SIGTERM, SIGINT}) {
    SCOPED_TRACE("signal " + std::to_string(sig));
    // No sound device: a box at start-up, while the game holds its lock. The box shows at a
    // version's first start only, so each round starts as the first.
    unlink((dir + "/Komunikaty.txt").c_str());
    std::vector<std::string> boxEnv = env;
    boxEnv.push_back("TREVIK_HEADLESS=0");
    boxEnv.push_back("ALSOFT_DRIVERS=none");
    boxEnv.push_back(pathEnv);
    ChildGame g = StartGame(dir, {}, boxEnv);
    bool shown = false;
    for (int i = 0; i < 100 && !shown; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      shown = XWindows(disp).find("\"xmessage\"") != std::string::npos;
    }
    ASSERT_TRUE(shown) << XWindows(disp) << ReadAll(g.errPath);
    kill(g.pid, sig);
    std::string state;
    const int code = WaitEnded(
        g.pid,
        std::chrono::steady_clock::now() + std::chrono::milliseconds(int(2000 * TimeScale())),
        &state);
    EXPECT_EQ(code, sig == SIGKILL ? 128 + SIGKILL : 0) << state << "\n" << ReadAll(g.errPath);
    std::vector<pid_t> left = OwnChildren(xvfb);
    for (int i = 0; i < 20 && !left.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      left = OwnChildren(xvfb);
    }
    EXPECT_TRUE(left.empty()) << left.size() << " processes left";
    for (pid_t p : left) kill(p, SIGKILL);
    EXPECT_EQ(XWindows(disp).find("\"xmessage\""), std::string::npos) << XWindows(disp);
    // The next start is not locked out.
    std::vector<std::string> quietEnv = env;
    quietEnv.push_back("TREVIK_HEADLESS=1");
    ChildGame again = StartGame(dir, {}, quietEnv);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    kill(again.pid, SIGTERM);
    EXPECT_EQ(WaitGame(again, 30), 0);
    EXPECT_EQ(ReadAll(again.errPath).find("już uruchomiony"), std::string::npos)
        << ReadAll(again.errPath);
  }
  std::system(("rm -rf " + dir).c_str());
}
