// Starting another program: posix_spawn with an argument array, so no shell ever reads them.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "platform/sys.h"

extern char** environ;

int SysRunProgram(const std::vector<std::string>& argv, std::string* error) {
  if (argv.empty()) {
    *error = "no program to run";
    return -1;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (failed != 0) {
    *error = argv[0] + ": " + std::strerror(failed);
    return -1;
  }
  int status = 0;
  // Ctrl+C reaches the program too (same process group): wait for it to end either way.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno == EINTR) continue;
    *error = argv[0] + ": " + std::strerror(errno);
    return -1;
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
