// The synthetic town extract read back by the importer's reader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/osm_town/osm_town.h"
#include "tools/datagen/osm_import.h"

namespace {

std::string WriteTemp(const std::string& text) {
  char path[] = "/tmp/trevik-town-XXXXXX.osm";
  // The 4 keeps the ".osm" suffix fixed while the six X's are replaced. EXPECT is used rather than
  // ASSERT because ASSERT cannot be used in a function that returns a value. If creation fails,
  // the unchanged template path is returned.
  const int fd = mkstemps(path, 4);
  EXPECT_GE(fd, 0);
  if (fd >= 0) {
    EXPECT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
    close(fd);
  }
  return path;
}

TEST(OsmTown, SmallTownIsReadWithWhatItHolds) {
  osm_town::TownOptions options;
  options.size = 300;
  options.buildings = 50;
  osm_town::TownSummary made;
  const std::string path = WriteTemp(osm_town::MakeTown(options, &made));
  osm::Extract town;
  std::string error;
  const bool read = osm::ReadExtract(path, &town, &error);
  // The file is removed before the ASSERT, so a failed read does not leave it in /tmp.
  std::remove(path.c_str());
  ASSERT_TRUE(read) << error;

  EXPECT_EQ(made.buildings, 50);
  EXPECT_EQ(int(town.roads.size()), made.roads);
  EXPECT_EQ(int(town.buildings.size()), made.buildings);
  EXPECT_EQ(int(town.trees.size()), made.trees);
  EXPECT_EQ(int(town.stops.size()), made.stops);
  EXPECT_EQ(int(town.signals.size()), made.signals);
  EXPECT_EQ(int(town.fuel.size()), made.fuel);
  EXPECT_GT(made.stops, 2);
  EXPECT_GT(made.signals, 0);
  EXPECT_GT(made.trees, 0);

  // heightGiven adds 1 per building that states a height or levels. An outline of six points
  // counts as an L shape.
  int given = 0, lShapes = 0;
  for (const osm::Building& b : town.buildings) {
    given += b.heightGiven;
    lShapes += b.outline.size() == 6;
    EXPECT_GT(b.height, 0);
  }
  EXPECT_GT(given, 0) << "some buildings give a height or levels";
  EXPECT_LT(given, made.buildings) << "and some do not";
  EXPECT_GT(lShapes, 0);
  int named = 0;
  for (const osm::Road& r : town.roads) named += !r.name.empty();
  EXPECT_GT(named, 0);

  // The generated town holds exactly one bus line. Every member of that line resolves, and its
  // length comes within 1.0 of the summary's.
  ASSERT_EQ(town.lines.size(), 1u);
  const osm::BusLine& line = town.lines[0];
  EXPECT_EQ(line.ref, "7");
  EXPECT_EQ(int(line.ways.size()), made.lineWays);
  EXPECT_EQ(int(line.stops.size()), made.lineStops);
  EXPECT_EQ(line.missingMembers, 0);
  EXPECT_NEAR(line.length, made.lineLength, 1.0);
  // The town spans its size, around its centre.
  EXPECT_NEAR(town.maxX - town.minX, 300, 30);
  EXPECT_NEAR(town.maxZ - town.minZ, 300, 30);
}

TEST(OsmTown, SameSeedSameTownOtherSeedOtherBuildings) {
  osm_town::TownOptions a;
  a.size = 300;
  a.buildings = 50;
  osm_town::TownOptions b = a;
  b.seed = 2;
  osm_town::TownSummary s;
  const std::string first = osm_town::MakeTown(a, &s);
  // Identical options give byte-identical text, and only the seed differs between a and b.
  EXPECT_EQ(osm_town::MakeTown(a, &s), first);
  EXPECT_NE(osm_town::MakeTown(b, &s), first);
}

TEST(OsmTown, BuildingsBeyondWhatTheBlocksHoldAreLeftOut) {
  osm_town::TownOptions o;
  o.size = 300;  // 9 blocks, one of them the park
  o.buildings = 100000;
  osm_town::TownSummary s;
  osm_town::MakeTown(o, &s);
  // With size 300 there are 8 blocks besides the park, and at most 12 buildings each. So asking
  // for 100000 yields 96.
  EXPECT_EQ(s.buildings, 8 * 12);
}

}  // namespace
