#pragma once
// Starting the real game as a child process and collecting what it printed.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

// Starts the X server `argv` (its program first) on a display number it picks itself, so tests
// running side by side never share one. Returns its pid and sets `display` (empty when it did
// not start).
inline pid_t StartXServer(std::vector<std::string> argv, std::string* display) {
  display->clear();
  int fds[2];
  if (pipe(fds) != 0) return -1;
  argv.push_back("-displayfd");
  argv.push_back(std::to_string(fds[1]));
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    close(fds[0]);
    execv(args[0], args.data());
    _exit(127);
  }
  close(fds[1]);
  // The server writes the number and its newline separately: read up to the newline, or a
  // server that is slow between the two writes finds the pipe closed and gives up.
  std::string text;
  char c;
  while (true) {
    ssize_t n = read(fds[0], &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || c == '\n') break;
    text += c;
  }
  close(fds[0]);
  if (text.empty()) return pid;
  // A loaded machine has been seen refusing the very first client; wait until one is served,
  // so a test's first start of the game meets a working server.
  const std::string probe = "DISPLAY=:" + text + " xwininfo -root >/dev/null 2>&1";
  for (int i = 0; i < 100; ++i) {
    if (std::system(probe.c_str()) == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  *display = ":" + text;
  return pid;
}

// A private Xvfb of the given size ("1024x768x24"); it offers no display mode but its own.
inline pid_t StartPrivateX(const char* size, std::string* display) {
  return StartXServer({"/usr/bin/Xvfb", "-screen", "0", size, "-br", "-nolisten", "tcp"}, display);
}

// Whether Xorg, its dummy driver and xdpyinfo are installed.
inline bool HaveModeSwitchingX() {
  return access("/usr/lib/xorg/Xorg", X_OK) == 0 &&
         access("/usr/lib/xorg/modules/drivers/dummy_drv.so", R_OK) == 0 &&
         access("/usr/bin/xdpyinfo", X_OK) == 0;
}

// A private X server that does what a desktop's does and Xvfb does not: change its display
// mode. Xorg with the dummy driver, with the modes 1600 x 1200 (its starting mode), 1024 x 768
// and 800 x 600; `dir` receives its configuration and log.
inline pid_t StartModeSwitchingX(const std::string& dir, std::string* display) {
  if (FILE* f = std::fopen((dir + "/xorg.conf").c_str(), "w")) {
    std::fputs(
        "Section \"Monitor\"\n  Identifier \"Monitor0\"\n  HorizSync 5.0-1000.0\n"
        "  VertRefresh 5.0-200.0\n"
        "  Modeline \"1600x1200\" 162.00 1600 1664 1856 2160 1200 1201 1204 1250 +hsync +vsync\n"
        "  Modeline \"1024x768\" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync\n"
        "  Modeline \"800x600\" 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync\n"
        "EndSection\n"
        "Section \"Device\"\n  Identifier \"Card0\"\n  Driver \"dummy\"\n  VideoRam 32768\n"
        "EndSection\n"
        "Section \"Screen\"\n  Identifier \"Screen0\"\n  Device \"Card0\"\n"
        "  Monitor \"Monitor0\"\n  DefaultDepth 24\n  SubSection \"Display\"\n    Depth 24\n"
        "    Modes \"1600x1200\" \"1024x768\" \"800x600\"\n    Virtual 1600 1200\n"
        "  EndSubSection\nEndSection\n"
        "Section \"ServerFlags\"\n  Option \"AutoAddDevices\" \"false\"\n"
        "  Option \"AutoEnableDevices\" \"false\"\nEndSection\n",
        f);
    std::fclose(f);
  }
  mkdir((dir + "/xorg.conf.d").c_str(), 0700);  // none of the machine's own snippets
  return StartXServer({"/usr/lib/xorg/Xorg", "-config", dir + "/xorg.conf", "-configdir",
                       dir + "/xorg.conf.d", "-logfile", dir + "/xorg.log", "-noreset", "-nolisten",
                       "tcp", "-novtswitch", "-keeptty", "-sharevts"},
                      display);
}

// What a shell command printed on its standard output.
inline std::string RunText(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

// The size of the display's screen as xdpyinfo gives it ("1600x1200"), empty when it cannot.
inline std::string ScreenSize(const std::string& display) {
  std::string info = RunText("DISPLAY=" + display + " xdpyinfo 2>/dev/null");
  size_t at = info.find("dimensions:");
  if (at == std::string::npos) return "";
  at = info.find_first_not_of(' ', at + 11);
  return info.substr(at, info.find(' ', at) - at);
}

struct ChildGame {
  pid_t pid = -1;
  std::string errPath;
};

// Starts the game in `dir` with `args` and the given extra environment entries; `setup`, when
// given, runs in the child just before the game (its own process group, limits).
inline ChildGame StartGame(const std::string& dir, const std::vector<std::string>& args,
                           const std::vector<std::string>& env, void (*setup)() = nullptr) {
  ChildGame g;
  g.errPath = dir + "/stderr.txt";
  g.pid = fork();
  if (g.pid == 0) {
    if (setup) setup();
    if (chdir(dir.c_str()) != 0) _exit(127);
    int fd = open(g.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(TREVIK_EXE));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(TREVIK_EXE, argv.data());
    _exit(127);
  }
  return g;
}

// Waits up to `seconds` for the child; returns its exit status or -1 on timeout (then kills it).
inline int WaitGame(const ChildGame& g, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    pid_t r = waitpid(g.pid, &status, WNOHANG);
    if (r == g.pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(g.pid, SIGKILL);
  waitpid(g.pid, &status, 0);
  return -1;
}

inline std::string ReadAll(const std::string& path) {
  std::string out;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}

inline std::string MakeTempDir() {
  char tmpl[] = "/tmp/trevik-game-XXXXXX";
  return mkdtemp(tmpl);
}
