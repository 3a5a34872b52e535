// The real game program: starts headless, opens its window, ends cleanly on close.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/foundation/process_util.h"

namespace {
bool HaveXvfb() { return access("/usr/bin/Xvfb", X_OK) == 0 && access("/usr/bin/xwininfo", X_OK) == 0; }
}  // namespace

TEST(Program, OffscreenRunEndsWithZeroOnClose) {
  std::string dir = MakeTempDir();
  ChildGame g = StartGame(dir, {}, {"TREVIK_LOCK_DIR=" + dir, "SDL_VIDEODRIVER=offscreen",
                                    "TREVIK_HEADLESS=1"});
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_EQ(waitpid(g.pid, nullptr, WNOHANG), 0) << "the game ended by itself: "
                                                  << ReadAll(g.errPath);
  kill(g.pid, SIGTERM);  // the desktop's close request
  EXPECT_EQ(WaitGame(g, 30), 0) << ReadAll(g.errPath);
  std::system(("rm -rf " + dir).c_str());
}

TEST(Program, JoystickControlWithoutControllerSaysSoOnce) {
  std::string dir = MakeTempDir();
  std::ofstream(dir + "/Opcje.ini") << "[Opcje]\nJoystick=1\n";
  ChildGame g = StartGame(dir, {}, {"TREVIK_LOCK_DIR=" + dir, "SDL_VIDEODRIVER=offscreen",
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
  ChildGame g = StartGame(dir, {}, {"TREVIK_LOCK_DIR=" + dir, "SDL_VIDEODRIVER=x11",
                                    "DISPLAY=:9999", "TREVIK_HEADLESS=1"});
  EXPECT_EQ(WaitGame(g, 30), 1);
  EXPECT_NE(ReadAll(g.errPath).find("Trevik: "), std::string::npos);
  std::system(("rm -rf " + dir).c_str());
}

TEST(Program, XWindowHasTheConfiguredSize) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb not installed";
  std::string dir = MakeTempDir();
  std::ofstream(dir + "/Opcje.ini") << "[Opcje]\nRozdzielczosc=1\n";
  // A private X server on a display number derived from the pid.
  int display = 100 + getpid() % 400;
  std::string disp = ":" + std::to_string(display);
  pid_t xvfb = fork();
  if (xvfb == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl("/usr/bin/Xvfb", "Xvfb", disp.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
          "tcp", nullptr);
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ChildGame g = StartGame(dir, {}, {"TREVIK_LOCK_DIR=" + dir, "SDL_VIDEODRIVER=x11",
                                    "DISPLAY=" + disp, "TREVIK_HEADLESS=1",
                                    "LIBGL_ALWAYS_SOFTWARE=1"});
  std::string info;
  for (int i = 0; i < 50 && info.find("800x600") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::string cmd = "DISPLAY=" + disp + " xwininfo -root -tree 2>/dev/null | grep '\"Trevik\"'";
    info.clear();
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[512];
      while (fgets(buf, sizeof buf, p)) info += buf;
      pclose(p);
    }
  }
  EXPECT_NE(info.find("800x600+0+0"), std::string::npos) << info << ReadAll(g.errPath);
  kill(g.pid, SIGTERM);
  EXPECT_EQ(WaitGame(g, 30), 0) << ReadAll(g.errPath);
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  std::system(("rm -rf " + dir).c_str());
}
