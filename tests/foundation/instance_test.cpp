// Only one copy of the game runs; the lock never outlives its process, and only a running
// copy is reported as one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "platform/sys.h"
#include "tests/foundation/process_util.h"

namespace {
// Builds the lock path from the folder, "/Trevik.exe.lock-" and a user id, the caller's by
// default; uid 1000 in /tmp/a gives /tmp/a/Trevik.exe.lock-1000, so a case can put a link, FIFO or
// locked file exactly where the tests expect the lock to be looked for.
std::string LockFile(const std::string& dir, uid_t uid = getuid()) {
  return dir + "/Trevik.exe.lock-" + std::to_string(uid);
}

// Runs SysAcquireInstanceLock in a fresh child (as `nobody` when asked and running as root);
// returns its result and the failure text.
std::pair<int, std::string> AcquireInChild(bool asOtherUser) {
  // The pipe carries the child's error text back, while the lock result travels as the child's
  // exit status.
  int out[2];
  if (pipe(out) != 0) return {-1, "pipe"};
  pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    // The group is switched before the user, because once setuid has dropped root, setgid is no
    // longer permitted; exit code 99 reports that the switch failed.
    if (asOtherUser && getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
    // Taking the lock in a fresh child keeps any lock this test process holds out of the answer,
    // and the child's lock ends with its _exit.
    int result = SysAcquireInstanceLock("Trevik.exe");
    std::string text = SysInstanceLockError();
    ssize_t n = write(out[1], text.data(), text.size());
    (void)n;
    _exit(result);
  }
  // The parent must close its own write end, or read would never see end-of-file and would block
  // after the child exits.
  close(out[1]);
  std::string text;
  char buf[512];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, size_t(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal gives -1, which no exit status (0 to 255) can equal.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

// Holds the lock in a child until the returned pid is killed.
pid_t HoldLockInChild() {
  // The one-byte reply makes the caller wait until the child has actually tried the lock, so tests
  // never race against it.
  int ready[2];
  if (pipe(ready) != 0) return -1;
  pid_t holder = fork();
  if (holder == 0) {
    char ok = SysAcquireInstanceLock("Trevik.exe") == SysLockTaken ? 'y' : 'n';
    ssize_t n = write(ready[1], &ok, 1);
    (void)n;
    // The child sleeps here, still holding the lock, until the test kills it.
    pause();
    _exit(0);
  }
  char ok = 0;
  ssize_t n = read(ready[0], &ok, 1);
  close(ready[0]);
  close(ready[1]);
  return n == 1 && ok == 'y' ? holder : -1;
}
}  // namespace

TEST(SingleInstance, SecondCopyShowsTheMessageAndEnds) {
  std::string dir = MakeTempDir();
  std::string lockEnv = "TREVIK_LOCK_DIR=" + dir;
  // This process takes its own lock in the same folder that the started copies receive through
  // lockEnv.
  setenv("TREVIK_LOCK_DIR", dir.c_str(), 1);
  // This process plays the running first copy.
  ASSERT_EQ(SysAcquireInstanceLock("Trevik.exe"), SysLockTaken);
  ChildGame second =
      StartGame(dir, {}, {lockEnv, "SDL_VIDEODRIVER=offscreen", "TREVIK_HEADLESS=1"});
  EXPECT_EQ(WaitGame(second, 30), 0);
  EXPECT_NE(ReadAll(second.errPath).find("Błąd: Program ten jest już uruchomiony!"),
            std::string::npos)
      << ReadAll(second.errPath);
  // The first copy still holds its lock.
  ChildGame third = StartGame(dir, {}, {lockEnv, "SDL_VIDEODRIVER=offscreen", "TREVIK_HEADLESS=1"});
  EXPECT_EQ(WaitGame(third, 30), 0);
  EXPECT_NE(ReadAll(third.errPath).find("już uruchomiony"), std::string::npos);
  SysReleaseInstanceLock();
  std::system(("rm -rf " + dir).c_str());
}

TEST(SingleInstance, CrashedHolderLeavesNoStaleLockAndChildrenNeverHoldIt) {
  std::string dir = MakeTempDir();
  setenv("TREVIK_LOCK_DIR", dir.c_str(), 1);
  pid_t holder = fork();
  if (holder == 0) {
    if (SysAcquireInstanceLock("Trevik.exe") != SysLockTaken) _exit(1);
    // abort ends the child by a signal without any release step, which the WIFSIGNALED check below
    // relies on.
    abort();  // dies holding the lock
  }
  int status = 0;
  waitpid(holder, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(SysAcquireInstanceLock("Trevik.exe"), SysLockTaken);
  // A child forked while the lock is held (a message box) does not keep it after we let go.
  pid_t child = fork();
  if (child == 0) {
    pause();
    _exit(0);
  }
  SysReleaseInstanceLock();
  EXPECT_EQ(AcquireInChild(false).first, SysLockTaken);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  std::system(("rm -rf " + dir).c_str());
}

TEST(SingleInstance, OnlyARunningCopyCountsAsRunning) {
  struct Case {
    const char* name;
    std::function<void(const std::string& dir)> setUp;  // dir is TREVIK_LOCK_DIR
    bool otherUser;
    int expected;
    const char* errorText;
  };
  const Case cases[] = {
      {"free lock", [](const std::string&) {}, false, SysLockTaken, ""},
      {"lock file is a symbolic link",
       [](const std::string& dir) {
         // The link points at a path that does not exist, so the lock is refused on the link
         // itself rather than on its target.
         ASSERT_EQ(symlink((dir + "/elsewhere").c_str(), LockFile(dir).c_str()), 0);
       },
       false, SysLockFailed, "dowiązaniem symbolicznym"},
      {"lock file is a FIFO",
       [](const std::string& dir) { ASSERT_EQ(mkfifo(LockFile(dir).c_str(), 0600), 0); }, false,
       SysLockFailed, "nie jest zwykłym plikiem"},
      {"lock folder missing", [](const std::string& dir) { ASSERT_EQ(rmdir(dir.c_str()), 0); },
       false, SysLockFailed, "nie można otworzyć pliku blokady"},
      {"lock file of another user",
       [](const std::string& dir) {
         // Named for the user who will look for it (nobody, when the tests run as root).
         const std::string file = LockFile(dir, getuid() == 0 ? 65534 : getuid());
         std::ofstream(file) << "";
         // A mode-0 file in a folder open to everyone lets the other user reach the file but not
         // open it.
         ASSERT_EQ(chmod(file.c_str(), 0), 0);
         ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
       },
       true, SysLockFailed, "nie można otworzyć pliku blokady"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dir = MakeTempDir();
    setenv("TREVIK_LOCK_DIR", dir.c_str(), 1);
    c.setUp(dir);
    // Each case runs in a child, so this process never holds the lock between cases.
    auto [result, text] = AcquireInChild(c.otherUser);
    EXPECT_EQ(result, c.expected) << text;
    EXPECT_NE(text.find(c.errorText), std::string::npos) << text;
    // Every failure message must name the lock folder.
    if (c.expected == SysLockFailed) { EXPECT_NE(text.find(dir), std::string::npos) << text; }
    std::system(("rm -rf " + dir).c_str());
  }

  // Held by a living copy: the one answer that means "already running".
  std::string dir = MakeTempDir();
  setenv("TREVIK_LOCK_DIR", dir.c_str(), 1);
  pid_t holder = HoldLockInChild();
  ASSERT_GT(holder, 0);
  // Only a living holder yields SysLockHeld; once it is killed, the same call takes the lock.
  EXPECT_EQ(AcquireInChild(false).first, SysLockHeld);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(AcquireInChild(false).first, SysLockTaken);
  std::system(("rm -rf " + dir).c_str());
}

TEST(SingleInstance, WithoutARuntimeFolderAPrivateFolderIsMadeAndChecked) {
  std::string tmp = MakeTempDir();
  // With neither TREVIK_LOCK_DIR nor XDG_RUNTIME_DIR set, the lock falls back to
  // TMPDIR/trevik-<uid>, which must be created with mode 0700 and be owned by the caller.
  unsetenv("TREVIK_LOCK_DIR");
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  std::string savedXdg = xdg ? xdg : "";
  unsetenv("XDG_RUNTIME_DIR");
  setenv("TMPDIR", tmp.c_str(), 1);
  const std::string folder = tmp + "/trevik-" + std::to_string(getuid());

  auto [made, text] = AcquireInChild(false);
  EXPECT_EQ(made, SysLockTaken) << text;
  struct stat st {};
  ASSERT_EQ(lstat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, getuid());

  // Somebody else's folder, or one open to others, is never trusted.
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  auto [open, openText] = AcquireInChild(false);
  EXPECT_EQ(open, SysLockFailed);
  EXPECT_NE(openText.find("dostępny dla innych"), std::string::npos) << openText;
  ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
  // lchown to another user succeeds only for root and returns -1 otherwise, so the foreign-owner
  // case can only run as root.
  ASSERT_EQ(lchown(folder.c_str(), getuid() + 1, getgid()), getuid() == 0 ? 0 : -1);
  if (getuid() == 0) {
    auto [foreign, foreignText] = AcquireInChild(false);
    EXPECT_EQ(foreign, SysLockFailed);
    EXPECT_NE(foreignText.find("innego użytkownika"), std::string::npos) << foreignText;
  }
  // A symbolic link in its place is not followed.
  ASSERT_EQ(std::system(("rm -rf " + folder).c_str()), 0);
  // The link points back at tmp, an existing folder, yet the lock still fails.
  ASSERT_EQ(symlink(tmp.c_str(), folder.c_str()), 0);
  EXPECT_EQ(AcquireInChild(false).first, SysLockFailed);

  unsetenv("TMPDIR");
  // XDG_RUNTIME_DIR is restored only when it was set and non-empty before the test.
  if (!savedXdg.empty()) setenv("XDG_RUNTIME_DIR", savedXdg.c_str(), 1);
  std::system(("rm -rf " + tmp).c_str());
}

TEST(SingleInstance, GameStartsWhenTheLockCannotBeChecked) {
  std::string dir = MakeTempDir();
  // A lock path that cannot be checked must not stop the game from starting.
  ASSERT_EQ(symlink((dir + "/elsewhere").c_str(), LockFile(dir).c_str()), 0);
  ChildGame g = StartGame(
      dir, {}, {"TREVIK_LOCK_DIR=" + dir, "SDL_VIDEODRIVER=offscreen", "TREVIK_HEADLESS=1"});
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  // waitpid with WNOHANG returns 0 while the child is still running, so the game must have
  // outlived the 1.5 s wait.
  ASSERT_EQ(waitpid(g.pid, nullptr, WNOHANG), 0) << "the game ended: " << ReadAll(g.errPath);
  kill(g.pid, SIGTERM);
  // SIGTERM is expected to end the game with exit code 0.
  EXPECT_EQ(WaitGame(g, 30), 0);
  const std::string err = ReadAll(g.errPath);
  EXPECT_EQ(err.find("już uruchomiony"), std::string::npos) << err;
  EXPECT_NE(err.find("Nie można sprawdzić, czy gra już działa: plik blokady jest dowiązaniem "
                     "symbolicznym: " +
                     LockFile(dir)),
            std::string::npos)
      << err;
  std::system(("rm -rf " + dir).c_str());
}
