#pragma once
// Starting the real game as a child process and collecting what it printed.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

struct ChildGame {
  pid_t pid = -1;
  std::string errPath;
};

// Starts the game in `dir` with `args` and the given extra environment entries.
inline ChildGame StartGame(const std::string& dir, const std::vector<std::string>& args,
                           const std::vector<std::string>& env) {
  ChildGame g;
  g.errPath = dir + "/stderr.txt";
  g.pid = fork();
  if (g.pid == 0) {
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
