// replays/: the header of a run's recording, and which recordings are kept.
#include "game/shell/run_recordings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

TEST(RunRecordings, TheHeaderNamesRouteBusAndSettings) {
  const struct {
    const char* text;
    bool found;
    const char* route;
    char bus;
    int classic, hints;
  } cases[] = {
      {"# x\n# trevik-run: route=Test bus=S Klasyczny=0 Podpowiedzi=0\n0 S down\n", true, "Test",
       'S', 0, 0},
      {"# trevik-run: route=Test bus=V Klasyczny=1 Podpowiedzi=1\n", true, "Test", 'V', 1, 1},
      {"# trevik-run: bus=X Klasyczny=7 junk\n", true, "", 'V', 0, 1},  // unusable: defaults
      {"0 S down\n10 S up\n", false, "", 'V', 0, 1},                    // an older recording
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const RecordingHeader h = ReadRecordingHeader(c.text);
    EXPECT_EQ(h.found, c.found);
    EXPECT_EQ(h.route, c.route);
    EXPECT_EQ(h.bus, c.bus);
    EXPECT_EQ(h.classic, c.classic);
    EXPECT_EQ(h.hints, c.hints);
  }
}

// Best recordings are those whose name ends in _najlepszy; PruneRecordings keeps them at any age
// and keeps only the twenty newest of the rest.
TEST(RunRecordings, TheLastTwentyAndEveryBestAreKept) {
  char tmpl[] = "/tmp/trevik-replays-XXXXXX";
  // mkdtemp rewrites the XXXXXX of tmpl in place, so the template must be a writable char array
  // rather than a string literal.
  const std::string dir = mkdtemp(tmpl);
  std::vector<std::string> made;
  // Days 01 to 26 make name order the order of age. An odd i gives bus S and an even i gives V, so
  // made[1] is the best S run and made[4] the best V run.
  for (int i = 0; i < 26; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "2026-12-%02d_10-00-00_Test_%c%s.txt", i + 1,
                  i % 2 ? 'S' : 'V', i == 1 || i == 4 ? "_najlepszy" : "");
    std::ofstream(dir + "/" + name) << "0 end\n";
    made.push_back(name);
  }
  std::ofstream(dir + "/notes.txt") << "mine\n";  // not a recording: left alone
  PruneRecordings(dir);
  // The result is compared with the sorted list of bare names, so RecordingNames must return file
  // names without the folder, in name order.
  const std::vector<std::string> kept = RecordingNames(dir);
  // 24 plain ones: the oldest four (0, 2, 3, 5) go; both best ones stay whatever their age.
  std::vector<std::string> expected = {made[1], made[4]};
  // Keeps i from 6 to 25: twenty plain recordings, which with made[1] and made[4] makes twenty-two
  // in all.
  for (int i = 0; i < 26; ++i)
    if (i != 1 && i != 4 && i >= 6) expected.push_back(made[std::size_t(i)]);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(kept, expected);
  EXPECT_EQ(access((dir + "/notes.txt").c_str(), F_OK), 0);
  // BestRecording matches both route and bus and returns the full path, or an empty string when no
  // best recording matches.
  EXPECT_EQ(BestRecording(dir, "Test", 'S'), dir + "/" + made[1]);
  EXPECT_EQ(BestRecording(dir, "Test", 'V'), dir + "/" + made[4]);
  EXPECT_EQ(BestRecording(dir, "Other", 'V'), "");
  std::system(("rm -rf " + dir).c_str());
}
