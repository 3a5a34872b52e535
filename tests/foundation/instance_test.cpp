// Only one copy of the game runs; the lock never outlives its process.
#include <gtest/gtest.h>

#include "platform/sys.h"
#include "tests/foundation/process_util.h"

TEST(SingleInstance, SecondCopyShowsTheMessageAndEnds) {
  std::string dir = MakeTempDir();
  std::string lockEnv = "TREVIK_LOCK_DIR=" + dir;
  setenv("TREVIK_LOCK_DIR", dir.c_str(), 1);
  // This process plays the running first copy.
  ASSERT_TRUE(SysAcquireInstanceLock("Trevik.exe"));
  ChildGame second = StartGame(dir, {}, {lockEnv, "SDL_VIDEODRIVER=offscreen", "TREVIK_HEADLESS=1"});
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

TEST(SingleInstance, CrashedHolderLeavesNoStaleLock) {
  std::string dir = MakeTempDir();
  setenv("TREVIK_LOCK_DIR", dir.c_str(), 1);
  pid_t holder = fork();
  if (holder == 0) {
    if (!SysAcquireInstanceLock("Trevik.exe")) _exit(1);
    abort();  // dies holding the lock
  }
  int status = 0;
  waitpid(holder, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(SysAcquireInstanceLock("Trevik.exe"));
  SysReleaseInstanceLock();
  std::system(("rm -rf " + dir).c_str());
}
