// Messages shown once per program version: what the notice file in the run folder remembers,
// and that a folder or a run where nothing can be remembered still shows the message.
#include "common/notice_once.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct NoticeFolder {
  std::string path;
  NoticeFolder() {
    char name[] = "/tmp/trevik-notice-XXXXXX";
    path = mkdtemp(name) ? name : "";
  }
  ~NoticeFolder() {
    chmod(path.c_str(), 0700);
    std::system(("rm -rf '" + path + "'").c_str());
  }
  std::string File() const { return path + "/" + kNoticeFileName; }
  std::string Read() const {
    std::ifstream in(File(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
};

// The tests run headless; these cases are about a player's run, where boxes show.
class NoticeOnceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* h = std::getenv("TREVIK_HEADLESS");
    headless = h ? h : "";
    unsetenv("TREVIK_HEADLESS");
  }
  void TearDown() override {
    if (!headless.empty()) setenv("TREVIK_HEADLESS", headless.c_str(), 1);
  }
  std::string headless;
  NoticeFolder folder;
};

const char* const kNoSound = "Inicjalizacja dźwięku zakończyła się niepowodzeniem!";

TEST_F(NoticeOnceTest, FirstTimePerVersionOnly) {
  ASSERT_FALSE(folder.path.empty());
  EXPECT_TRUE(NoticeDue(folder.path, "Trevik", kNoSound, "1.1"));
  EXPECT_FALSE(NoticeDue(folder.path, "Trevik", kNoSound, "1.1"));
  EXPECT_FALSE(NoticeDue(folder.path, "Trevik", kNoSound, "1.1"));
  // Another program and another message are each shown once of their own.
  EXPECT_TRUE(NoticeDue(folder.path, "Opcje", kNoSound, "1.1"));
  EXPECT_TRUE(NoticeDue(folder.path, "Trevik", "Inny komunikat", "1.1"));
  EXPECT_FALSE(NoticeDue(folder.path, "Opcje", kNoSound, "1.1"));
  EXPECT_EQ(folder.Read(), std::string("Trevik\t1.1\t") + kNoSound + "\nOpcje\t1.1\t" + kNoSound +
                               "\nTrevik\t1.1\tInny komunikat\n");
}

TEST_F(NoticeOnceTest, AnUpdateShowsItAgainAndReplacesTheOldLine) {
  folder.Write(std::string("# notatki gracza\r\nTrevik\t1.0\t") + kNoSound +
               "\r\nOpcje\t1.0\tx\r\n");
  EXPECT_TRUE(NoticeDue(folder.path, "Trevik", kNoSound, "1.1"));
  EXPECT_FALSE(NoticeDue(folder.path, "Trevik", kNoSound, "1.1"));
  EXPECT_EQ(folder.Read(),
            std::string("# notatki gracza\nTrevik\t1.1\t") + kNoSound + "\nOpcje\t1.0\tx\n");
}

TEST_F(NoticeOnceTest, MessageWithTabsAndLineBreaksStaysOneLine) {
  EXPECT_TRUE(NoticeDue(folder.path, "Trevik", "a\tb\nc", "1.1"));
  EXPECT_FALSE(NoticeDue(folder.path, "Trevik", "a\tb\nc", "1.1"));
  EXPECT_EQ(folder.Read(), "Trevik\t1.1\ta b c\n");
}

// Where nothing can be remembered, the message shows every time rather than never.
TEST_F(NoticeOnceTest, FolderThatCannotBeWrittenShowsItEveryTime) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  ASSERT_EQ(chmod(folder.path.c_str(), 0500), 0);
  EXPECT_TRUE(NoticeDue(folder.path, "Trevik", kNoSound, "1.1"));
  EXPECT_TRUE(NoticeDue(folder.path, "Trevik", kNoSound, "1.1"));
  EXPECT_TRUE(NoticeDue(folder.path + "/brak", "Trevik", kNoSound, "1.1"));
}

TEST_F(NoticeOnceTest, FifoInTheFilesPlaceIsLeftAloneWithoutBlocking) {
  ASSERT_EQ(mkfifo(folder.File().c_str(), 0600), 0);
  alarm(30);  // a blocking open would hang here
  EXPECT_TRUE(NoticeDue(folder.path, "Trevik", kNoSound, "1.1"));
  EXPECT_TRUE(NoticeDue(folder.path, "Trevik", kNoSound, "1.1"));
  alarm(0);
  struct stat st;
  ASSERT_EQ(stat(folder.File().c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A headless run shows no box: it neither uses up the player's one showing nor notes it.
TEST_F(NoticeOnceTest, HeadlessRunAlwaysShowsAndNotesNothing) {
  setenv("TREVIK_HEADLESS", "1", 1);
  EXPECT_TRUE(NoticeDue(folder.path, "Trevik", kNoSound, "1.1"));
  EXPECT_TRUE(NoticeDue(folder.path, "Trevik", kNoSound, "1.1"));
  EXPECT_NE(access(folder.File().c_str(), F_OK), 0);
  setenv("TREVIK_HEADLESS", "0", 1);  // "0" is a player's run
  EXPECT_TRUE(NoticeDue(folder.path, "Trevik", kNoSound, "1.1"));
  EXPECT_FALSE(NoticeDue(folder.path, "Trevik", kNoSound, "1.1"));
}

}  // namespace
