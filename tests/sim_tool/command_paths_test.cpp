// Relative file names of the command line are the player's, from where the command was typed.
#include "game/shell/command_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/sys.h"

TEST(CommandLinePath, RelativeNamesComeFromTheFolderTheCommandWasTypedIn) {
  const std::string here = SysCurrentDirectory();
  const struct {
    const char* startDir;  // TREVIK_START_DIR, nullptr: unset
    const char* given;
    std::string expected;
  } cases[] = {
      {nullptr, "drive.txt", here + "/drive.txt"},
      {nullptr, "/tmp/drive.txt", "/tmp/drive.txt"},
      {nullptr, "", ""},
      {"/home/gracz/nagrania", "drive.txt", "/home/gracz/nagrania/drive.txt"},
      {"/home/gracz/", "a/b.txt", "/home/gracz/a/b.txt"},
      {"/home/gracz", "/abs.txt", "/abs.txt"},
      {"relative/dir", "drive.txt", here + "/drive.txt"},  // not the launcher's: ignored
      {"", "drive.txt", here + "/drive.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.startDir ? c.startDir : "(unset)") + " " + c.given);
    if (c.startDir)
      setenv(kStartDirVariable, c.startDir, 1);
    else
      unsetenv(kStartDirVariable);
    EXPECT_EQ(CommandLinePath(c.given), c.expected);
  }
  unsetenv(kStartDirVariable);
}
