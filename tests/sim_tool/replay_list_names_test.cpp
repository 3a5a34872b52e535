// The title menu's list of recordings: what a name says, and which recordings are listed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "game/shell/replay_list.h"

// For a name that ParseRecordingName rejects, only its return value is checked, because the loop
// continues past the field checks; the date, route and bus given for those cases are never
// compared.
TEST(ReplayListNames, ANameGivesDateRouteBusAndTheBestMark) {
  const struct {
    const char* name;
    bool ok;
    const char* date;
    const char* route;
    char bus;
    bool best;
  } cases[] = {
      {"2026-12-17_04-31-00_Test_V.txt", true, "2026-12-17 04:31", "Test", 'V', false},
      {"2026-12-17_04-31-00_Ekspres_S_najlepszy.txt", true, "2026-12-17 04:31", "Ekspres", 'S',
       true},
      {"2026-12-17_04-31-00_My_route_V-2.txt", true, "2026-12-17 04:31", "My_route", 'V', false},
      {"2026-12-17_04-31-00_Test_X.txt", false, "", "", 'V', false},  // no bus
      {"2026-12-17_04-31-00_Test_V.csv", false, "", "", 'V', false},
      {"2026-12-17-04-31-00_Test_V.txt", false, "", "", 'V', false},  // not our date
      {"2026-12-17_04-31-00__V.txt", false, "", "", 'V', false},      // no route
  };
  for (const auto& c : cases) {
    // Each failure message names the case that failed, since the cases share one loop.
    SCOPED_TRACE(c.name);
    ReplayListEntry e;
    ASSERT_EQ(ParseRecordingName(c.name, &e), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(e.file, c.name);
    EXPECT_EQ(e.date, c.date);
    EXPECT_EQ(e.route, c.route);
    EXPECT_EQ(e.bus, c.bus);
    EXPECT_EQ(e.best, c.best);
  }
}

TEST(ReplayListNames, TheNewestTenAreListedNewestFirst) {
  char tmpl[] = "/tmp/trevik-replay-list-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  EXPECT_TRUE(NewestRecordings(dir).empty());  // an empty folder lists nothing
  // Minutes 10 to 21 make twelve recordings. The newest ten run from 04:21 down to 04:12, so
  // minutes 10 and 11 fall off the list. Minute 12 is the best one, with bus S, and it ends up
  // last.
  for (int i = 10; i < 22; ++i)
    std::ofstream(dir + "/2026-12-17_04-" + std::to_string(i) + "-00_Test_" +
                  (i == 12 ? "S_najlepszy" : "V") + ".txt")
        << "0 end\n";
  // This name does not follow the recording pattern, so it must not take one of the list's places.
  std::ofstream(dir + "/notes.txt") << "x\n";  // not a recording
  const auto list = NewestRecordings(dir);
  ASSERT_EQ(list.size(), std::size_t(kReplayListLength));
  EXPECT_EQ(list.front().date, "2026-12-17 04:21");
  EXPECT_EQ(list.back().date, "2026-12-17 04:12");
  EXPECT_TRUE(list.back().best);
  EXPECT_EQ(list.back().bus, 'S');
  // The listed line shows bus S as "Urbino 12".
  EXPECT_NE(ReplayListLine(list.back()).find("Urbino 12"), std::string::npos);
  std::system(("rm -rf " + dir).c_str());
}
