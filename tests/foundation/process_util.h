#pragma once
// Starting the real game as a child process and collecting what it printed.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

// Starts a private X server of the given size ("1024x768x24") on a display number it picks
// itself, so tests running side by side never share one. Returns its pid and sets `display`
// (empty when it did not start).
inline pid_t StartPrivateX(const char* size, std::string* display) {
  display->clear();
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size, "-br",
          "-nolisten", "tcp", nullptr);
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
