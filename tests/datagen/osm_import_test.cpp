// The OpenStreetMap reader on small extracts written here: a town with the messy cases real
// extracts hold, the same town as .osm.pbf and .osm.bz2 (written with libosmium), and files
// it cannot use; and datagen --osm on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <osmium/io/bzip2_compression.hpp>
#include <osmium/io/pbf_output.hpp>
#include <osmium/io/reader.hpp>
#include <osmium/io/writer.hpp>
#include <osmium/io/xml_input.hpp>
#include <osmium/io/xml_output.hpp>
#include <sstream>
#include <string>

#include "tools/datagen/osm_import.h"

namespace fs = std::filesystem;

namespace {

// Nodes 1 and 2 are the corners, so the centre is 52.001 N, 21.001 E.
const char* kTown = R"(<?xml version="1.0" encoding="UTF-8"?>
<osm version="0.6" generator="hand">
 <node id="1" lat="52.000" lon="21.000"/>
 <node id="2" lat="52.002" lon="21.002"/>
 <node id="3" lat="52.001" lon="21.001"><tag k="highway" v="bus_stop"/><tag k="name" v="Rynek"/></node>
 <node id="4" lat="52.001" lon="21.002"><tag k="public_transport" v="platform"/><tag k="bus" v="yes"/></node>
 <node id="5" lat="52.000" lon="21.001"><tag k="public_transport" v="stop_position"/><tag k="name" v="Dworzec"/></node>
 <node id="6" lat="52.002" lon="21.001"><tag k="public_transport" v="platform"/><tag k="railway" v="platform"/></node>
 <node id="7" lat="52.0015" lon="21.0015"><tag k="highway" v="traffic_signals"/></node>
 <node id="8" lat="52.0005" lon="21.0005"><tag k="natural" v="tree"/></node>
 <node id="9" lat="52.0012" lon="21.0012"><tag k="amenity" v="fuel"/></node>
 <node id="20" lat="52.0001" lon="21.0001"/>
 <node id="21" lat="52.0001" lon="21.0002"/>
 <node id="22" lat="52.0002" lon="21.0002"/>
 <node id="23" lat="52.0002" lon="21.0001"/>
 <node id="30" lat="52.0011" lon="21.0001"/>
 <node id="31" lat="52.0011" lon="21.0002"/>
 <node id="32" lat="52.0012" lon="21.0002"/>
 <node id="33" lat="52.0012" lon="21.0001"/>
 <node id="40" lat="52.0016" lon="21.0001"/>
 <node id="41" lat="52.0016" lon="21.0003"/>
 <node id="42" lat="52.0018" lon="21.0003"/>
 <node id="43" lat="52.0018" lon="21.0001"/>
 <way id="100"><nd ref="1"/><nd ref="3"/><nd ref="3"/><nd ref="2"/>
  <tag k="highway" v="residential"/><tag k="lanes" v="2"/><tag k="name" v="Długa"/></way>
 <way id="101"><nd ref="3"/><nd ref="4"/>
  <tag k="highway" v="primary"/><tag k="width" v="9.5 m"/><tag k="oneway" v="yes"/></way>
 <way id="102"><nd ref="3"/><nd ref="5"/><nd ref="7"/><nd ref="3"/>
  <tag k="highway" v="tertiary"/><tag k="junction" v="roundabout"/></way>
 <way id="103"><nd ref="1"/><nd ref="2"/><tag k="highway" v="footway"/></way>
 <way id="104"><nd ref="1"/><tag k="highway" v="residential"/></way>
 <way id="105"><nd ref="999"/><nd ref="5"/><nd ref="1"/><nd ref="998"/><nd ref="4"/><nd ref="2"/>
  <tag k="highway" v="service"/></way>
 <way id="106"><nd ref="990"/><nd ref="991"/><tag k="highway" v="residential"/></way>
 <way id="107"><nd ref="4"/><nd ref="2"/><tag k="highway" v="secondary"/><tag k="oneway" v="-1"/></way>
 <way id="200"><nd ref="20"/><nd ref="21"/><nd ref="22"/><nd ref="23"/><nd ref="20"/>
  <tag k="building" v="yes"/><tag k="height" v="12"/></way>
 <way id="201"><nd ref="30"/><nd ref="31"/><nd ref="32"/><nd ref="33"/><nd ref="30"/>
  <tag k="building" v="apartments"/><tag k="building:levels" v="4"/></way>
 <way id="202"><nd ref="40"/><nd ref="41"/><nd ref="42"/><nd ref="43"/><nd ref="40"/>
  <tag k="building" v="house"/></way>
 <way id="203"><nd ref="20"/><nd ref="21"/><nd ref="22"/><tag k="building" v="yes"/></way>
 <way id="204"><nd ref="20"/><nd ref="21"/><nd ref="997"/><nd ref="20"/><tag k="building" v="yes"/></way>
 <way id="205"><nd ref="20"/><nd ref="21"/><nd ref="21"/><nd ref="20"/><tag k="building" v="yes"/></way>
 <way id="206"><nd ref="30"/><nd ref="31"/><nd ref="32"/><nd ref="30"/><tag k="building" v="no"/></way>
 <way id="207"><nd ref="30"/><nd ref="31"/><nd ref="32"/><nd ref="30"/>
  <tag k="building" v="yes"/><tag k="height" v="tall"/></way>
 <way id="300"><nd ref="1"/><nd ref="5"/><tag k="natural" v="tree_row"/></way>
 <way id="301"><nd ref="40"/><nd ref="41"/><nd ref="42"/><nd ref="43"/><nd ref="40"/>
  <tag k="amenity" v="fuel"/></way>
 <relation id="400">
  <member type="way" ref="100" role=""/><member type="way" ref="101" role="forward"/>
  <member type="way" ref="555" role=""/><member type="way" ref="102" role=""/>
  <member type="way" ref="600" role="platform"/>
  <member type="node" ref="3" role="stop"/><member type="node" ref="4" role="platform"/>
  <member type="node" ref="777" role="stop_entry_only"/>
  <tag k="type" v="route"/><tag k="route" v="bus"/><tag k="ref" v="7"/><tag k="name" v="Linia 7"/>
 </relation>
 <relation id="401"><member type="way" ref="105" role=""/>
  <tag k="type" v="route"/><tag k="route" v="bus"/><tag k="ref" v="8"/></relation>
 <relation id="402"><member type="way" ref="100" role=""/>
  <tag k="type" v="route"/><tag k="route" v="tram"/></relation>
</osm>
)";

// Gives each test its own scratch directory and helpers that write an extract there or copy it
// into another format.
class OsmImport : public ::testing::Test {
 protected:
  // The directory is named after the running test, so tests never share files, and it is emptied
  // first so nothing left by an earlier run can be read.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(::testing::TempDir()) / (std::string("osm_") + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // Deletes the directory with every file the test wrote or converted.
  void TearDown() override { fs::remove_all(dir_); }

  // Writes in binary mode so the reader gets the exact bytes of `text`, including a cut or empty
  // file; the returned path is what ReadExtract and datagen are given.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Copies an extract into another format with libosmium (the format from the name).
  std::string Convert(const std::string& from, const std::string& name) {
    // libosmium picks the output format from the name's suffix, so "x.osm.pbf" and "x.osm.bz2"
    // give PBF and bzip2-compressed XML from the same XML source.
    const std::string path = (dir_ / name).string();
    osmium::io::Reader reader{from};
    // The writer takes the source file's header, and `overwrite::allow` lets a later call replace
    // a file of the same name.
    osmium::io::Writer writer{path, reader.header(), osmium::io::overwrite::allow};
    while (osmium::memory::Buffer buffer = reader.read()) writer(std::move(buffer));
    // The output is complete only once the writer is closed, so this must happen before the path
    // is returned and read.
    writer.close();
    reader.close();
    return path;
  }

  // Set in SetUp; every Write and Convert puts its file here.
  fs::path dir_;
};

// Returns the first road with this id, or nullptr; for a way split into several runs (way 105)
// only its first run is found.
const osm::Road* FindRoad(const osm::Extract& x, std::int64_t id) {
  for (const osm::Road& r : x.roads) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

// Every case reads the same hand-written town, whose ways hold a repeated node, missing nodes, a
// footway, a one-node way and a way wholly outside.
TEST_F(OsmImport, RoadsTheirClassesAndTheMessyWays) {
  osm::Extract x;
  std::string error;
  ASSERT_TRUE(osm::ReadExtract(Write("town.osm", kTown), &x, &error)) << error;

  // 100, 101, 102, 107 and the two runs of 105 inside the extract; the footway, the one-node
  // way and the way wholly outside are left out.
  ASSERT_EQ(x.roads.size(), 6u);
  // Way 105 lists 999, 5, 1, 998, 4, 2; the missing nodes 999 and 998 cut it into the runs 5–1 and
  // 4–2, each kept as its own road.
  EXPECT_EQ(
      std::count_if(x.roads.begin(), x.roads.end(), [](const osm::Road& r) { return r.id == 105; }),
      2);
  EXPECT_FALSE(FindRoad(x, 103));
  EXPECT_FALSE(FindRoad(x, 104));
  EXPECT_FALSE(FindRoad(x, 106));

  const osm::Road* dluga = FindRoad(x, 100);
  ASSERT_TRUE(dluga);
  // The way lists 1, 3, 3, 2; the second 3 would make a zero-length segment.
  EXPECT_EQ(dluga->nodes, (std::vector<std::int64_t>{1, 3, 2}));  // the repeated node once
  EXPECT_EQ(dluga->name, "Długa");
  EXPECT_EQ(dluga->lanes, 2);
  // No width tag: 6.5 m is the importer's own figure for a two-lane residential road.
  EXPECT_DOUBLE_EQ(dluga->width, 6.5);
  EXPECT_FALSE(dluga->oneway);

  const osm::Road* primary = FindRoad(x, 101);
  // The tag text "9.5 m" carries a unit, and the number before it is taken as metres.
  EXPECT_DOUBLE_EQ(primary->width, 9.5);
  EXPECT_TRUE(primary->oneway);
  // oneway=yes means travel in node order, so the road is not flipped.
  EXPECT_FALSE(primary->reversed);

  const osm::Road* ring = FindRoad(x, 102);
  EXPECT_TRUE(ring->roundabout);
  // junction=roundabout makes the way one-way though it has no oneway tag.
  EXPECT_TRUE(ring->oneway);
  // The ring 3, 5, 7, 3 stays closed: its first and last node are the same.
  EXPECT_EQ(ring->nodes.front(), ring->nodes.back());

  const osm::Road* back = FindRoad(x, 107);
  EXPECT_TRUE(back->oneway);
  // oneway=-1 means travel against node order, which the road marks as reversed.
  EXPECT_TRUE(back->reversed);
  EXPECT_DOUBLE_EQ(back->width, 3.5);  // one way: one lane of the class's two, at least 3.5 m
}

// Checks the flat projection: metres east as +x and metres north as −z, measured from the middle
// of the extract.
TEST_F(OsmImport, ProjectsToMetresAroundTheCentre) {
  osm::Extract x;
  std::string error;
  ASSERT_TRUE(osm::ReadExtract(Write("town.osm", kTown), &x, &error)) << error;
  // The centre is the middle of the nodes' extent: (52.000 + 52.002) / 2 = 52.001 and (21.000 +
  // 21.002) / 2 = 21.001.
  EXPECT_NEAR(x.centreLat, 52.001, 1e-9);
  EXPECT_NEAR(x.centreLon, 21.001, 1e-9);

  // Node 3 is the centre; node 2 is 0.001 degrees north and east of it.
  const osm::Road* dluga = FindRoad(x, 100);
  ASSERT_TRUE(dluga);
  // points[1] is node 3, which stands exactly on the centre, so it projects to the origin.
  EXPECT_NEAR(dluga->points[1].x, 0, 1e-6);
  EXPECT_NEAR(dluga->points[1].z, 0, 1e-6);
  // One degree of arc on a sphere of radius 6371008.8 m, about 111195 m.
  const double metresPerDegree = 6371008.8 * M_PI / 180;
  // 0.001 degrees north gives z ≈ −111.2 m.
  EXPECT_NEAR(dluga->points[2].z, -0.001 * metresPerDegree, 0.01);  // north is -z
  // East distances shrink by the cosine of the centre's latitude: 111.2 m × cos 52.001° ≈ 68.5 m.
  EXPECT_NEAR(dluga->points[2].x, 0.001 * metresPerDegree * std::cos(52.001 * M_PI / 180), 0.01);
  // Nodes 1 and 2 lie the same distance on either side of the centre, so the extent's width and
  // depth are twice node 2's offsets.
  EXPECT_NEAR(x.maxX - x.minX, 2 * dluga->points[2].x, 0.01);
  EXPECT_NEAR(x.maxZ - x.minZ, -2 * dluga->points[2].z, 0.01);
}

// Checks which closed building ways are kept, in file order, and the height each gets when it has
// a height tag, a levels tag or neither.
TEST_F(OsmImport, BuildingsWithAndWithoutHeights) {
  osm::Extract x;
  std::string error;
  ASSERT_TRUE(osm::ReadExtract(Write("town.osm", kTown), &x, &error)) << error;
  // Unclosed (203), cut by the edge (204), two corners (205) and building=no (206) are left out.
  struct Case {
    std::int64_t id;
    double height;
    bool given;
  };
  // 201's 4 levels give 12 m, as the 2 levels below give 6 m; 202 and 207 have no usable height,
  // and the defaults expected for them (7 and 9) differ.
  const Case cases[] = {{200, 12, true}, {201, 12, true}, {202, 7, false}, {207, 9, false}};
  // Equal sizes prove 203, 204, 205 and 206 are dropped, and the loop then checks that the kept
  // ones stay in file order.
  ASSERT_EQ(x.buildings.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].id);
    EXPECT_EQ(x.buildings[i].id, cases[i].id);
    EXPECT_DOUBLE_EQ(x.buildings[i].height, cases[i].height);
    EXPECT_EQ(x.buildings[i].heightGiven, cases[i].given);
  }
  // Way 200 lists 20, 21, 22, 23, 20.
  ASSERT_EQ(x.buildings[0].outline.size(), 4u);  // the closing node not repeated
  // A square of 0.0001 degrees: about 6.9 m east-west and 11.1 m north-south.
  EXPECT_NEAR(x.buildings[0].outline[1].x - x.buildings[0].outline[0].x, 6.85, 0.05);
  // Corner 1 to corner 2 goes 0.0001° north, so z falls by about 11.12 m.
  EXPECT_NEAR(x.buildings[0].outline[2].z - x.buildings[0].outline[1].z, -11.12, 0.05);
}

// Checks buildings drawn as multipolygon relations: only outer rings become buildings, rings made
// of two ways are joined, and rings with a missing node are dropped.
TEST_F(OsmImport, MultipolygonBuildingsOneForEachClosedOuterRing) {
  const char* town = R"(<osm version="0.6">
 <node id="1" lat="52.000" lon="21.000"/><node id="2" lat="52.000" lon="21.001"/>
 <node id="3" lat="52.001" lon="21.001"/><node id="4" lat="52.001" lon="21.000"/>
 <node id="5" lat="52.0004" lon="21.0004"/><node id="6" lat="52.0004" lon="21.0006"/>
 <node id="7" lat="52.0006" lon="21.0006"/>
 <way id="10"><nd ref="1"/><nd ref="2"/><tag k="highway" v="residential"/></way>
 <way id="11"><nd ref="1"/><nd ref="2"/><nd ref="3"/><nd ref="4"/><nd ref="1"/></way>
 <way id="12"><nd ref="5"/><nd ref="6"/><nd ref="7"/><nd ref="5"/></way>
 <way id="13"><nd ref="1"/><nd ref="2"/><nd ref="3"/></way>
 <way id="14"><nd ref="1"/><nd ref="4"/><nd ref="3"/></way>
 <way id="15"><nd ref="5"/><nd ref="6"/><nd ref="996"/><nd ref="5"/></way>
 <relation id="20"><member type="way" ref="11" role="outer"/><member type="way" ref="12" role="inner"/>
  <tag k="type" v="multipolygon"/><tag k="building" v="school"/><tag k="building:levels" v="2"/></relation>
 <relation id="21"><member type="way" ref="12" role="outer"/><member type="way" ref="999" role="outer"/>
  <tag k="type" v="multipolygon"/><tag k="building" v="yes"/></relation>
 <relation id="22"><member type="way" ref="13" role="outer"/><member type="way" ref="14" role="outer"/>
  <member type="way" ref="15" role="outer"/><tag k="type" v="multipolygon"/><tag k="building" v="yes"/></relation>
 <relation id="23"><member type="way" ref="11" role="outer"/><tag k="type" v="multipolygon"/>
  <tag k="landuse" v="grass"/></relation>
</osm>
)";
  osm::Extract x;
  std::string error;
  ASSERT_TRUE(osm::ReadExtract(Write("mp.osm", town), &x, &error)) << error;
  // 20: its outer ring (the inner one is no building); 21: the ring it holds, not the one
  // outside; 22: the ring joined from two halves (the second one reversed), not the ring cut
  // by the edge; 23 is no building.
  ASSERT_EQ(x.buildings.size(), 3u);
  // A relation's building takes the relation's id and is marked as coming from a relation, not a
  // way.
  EXPECT_EQ(x.buildings[0].id, 20);
  EXPECT_TRUE(x.buildings[0].relation);
  EXPECT_EQ(x.buildings[0].kind, "school");
  // 2 levels of 3 m each.
  EXPECT_DOUBLE_EQ(x.buildings[0].height, 6);
  EXPECT_EQ(x.buildings[0].outline.size(), 4u);
  EXPECT_EQ(x.buildings[1].id, 21);
  // Ring 12 (5, 6, 7, 5) is a triangle; member 999 is in no way of the file and adds nothing.
  EXPECT_EQ(x.buildings[1].outline.size(), 3u);
  // Relation 21 has only a building tag, so its height is a default.
  EXPECT_FALSE(x.buildings[1].heightGiven);
  EXPECT_EQ(x.buildings[2].id, 22);
  // Way 13 gives 1, 2, 3 and way 14 read backwards gives 3, 4, 1, joining into 1, 2, 3, 4; way 15
  // holds the missing node 996 and is dropped.
  ASSERT_EQ(x.buildings[2].outline.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    // The joined ring has the same corners as way 11, in the same order, as relation 20's outline.
    EXPECT_NEAR(x.buildings[2].outline[i].x, x.buildings[0].outline[i].x, 1e-9);
    EXPECT_NEAR(x.buildings[2].outline[i].z, x.buildings[0].outline[i].z, 1e-9);
  }
}

TEST_F(OsmImport, RepeatedAndPlacelessNodes) {
  // Node 2 stands twice (the later place counts), node 3 has no valid place, node 4 is a stop
  // of no place: the road keeps its placed nodes, the stop is left out.
  const char* town = R"(<osm version="0.6">
 <node id="1" lat="52.000" lon="21.000"/><node id="2" lat="52.000" lon="21.005"/>
 <node id="2" lat="52.000" lon="21.001"/><node id="3" lat="200" lon="21.002"/>
 <node id="4" lat="-95" lon="21"><tag k="highway" v="bus_stop"/></node>
 <way id="10"><nd ref="1"/><nd ref="2"/><nd ref="2"/><nd ref="3"/><tag k="highway" v="road"/></way>
</osm>
)";
  osm::Extract x;
  std::string error;
  ASSERT_TRUE(osm::ReadExtract(Write("repeat.osm", town), &x, &error)) << error;
  ASSERT_EQ(x.roads.size(), 1u);
  EXPECT_EQ(x.roads[0].nodes, (std::vector<std::int64_t>{1, 2}));
  // Node 2's later place (21.001) makes the road 0.001° long, about 68.5 m at 52°; the earlier
  // place would make it five times as long.
  EXPECT_NEAR(osm::PolylineLength(x.roads[0].points),
              0.001 * 6371008.8 * M_PI / 180 * std::cos(52 * M_PI / 180), 0.01);
  // Node 4's latitude −95 is out of range, so the stop has no place.
  EXPECT_TRUE(x.stops.empty());
}

TEST_F(OsmImport, StopsInThreeSchemesTreesSignalsAndFuel) {
  osm::Extract x;
  std::string error;
  ASSERT_TRUE(osm::ReadExtract(Write("town.osm", kTown), &x, &error)) << error;
  // Node 3 is a highway=bus_stop, node 4 a platform tagged bus=yes, node 5 a stop position; node 6
  // is a railway platform.
  ASSERT_EQ(x.stops.size(), 3u);  // the tram platform (6) is not a bus stop
  // The stops come in node order, one for each of the three ways a stop can be tagged.
  EXPECT_EQ(x.stops[0].id, 3);
  EXPECT_EQ(x.stops[0].scheme, osm::StopScheme::BusStop);
  EXPECT_EQ(x.stops[0].name, "Rynek");
  EXPECT_EQ(x.stops[1].scheme, osm::StopScheme::Platform);
  // Node 4 has no name tag, so the name stays empty.
  EXPECT_EQ(x.stops[1].name, "");
  EXPECT_EQ(x.stops[2].scheme, osm::StopScheme::StopPosition);
  EXPECT_EQ(x.stops[2].name, "Dworzec");

  ASSERT_EQ(x.signals.size(), 1u);
  // Only node 7 carries highway=traffic_signals.
  EXPECT_EQ(x.signals[0].id, 7);
  // The tree node, and a row from node 1 to node 5: one at each 8 m from its start.
  const double row = 0.001 * 6371008.8 * M_PI / 180 * std::cos(52.001 * M_PI / 180);
  // Trees at 0, 8, …, 64 m make 1 + floor(68.5 / 8) = 9 along the row, plus the tree node: 10.
  EXPECT_EQ(x.trees.size(), 1u + 1u + std::size_t(row / 8));
  // The fuel node, and the station drawn as an area at the middle of its corners.
  ASSERT_EQ(x.fuel.size(), 2u);
  // fuel[0] is node 9; the area way 301 comes second and keeps the way's id.
  EXPECT_EQ(x.fuel[1].id, 301);
  // buildings[2] is way 202, drawn on nodes 40–43 like the station.
  const osm::Building& house = x.buildings[2];  // the same corners as the station
  // Corners 0 and 1 differ in x and corners 1 and 2 in z, so these averages give the rectangle's
  // middle.
  EXPECT_NEAR(x.fuel[1].at.x, (house.outline[0].x + house.outline[1].x) / 2, 1e-6);
  EXPECT_NEAR(x.fuel[1].at.z, (house.outline[1].z + house.outline[2].z) / 2, 1e-6);
}

TEST_F(OsmImport, BusLinesKeepTheirMembersInsideInOrder) {
  osm::Extract x;
  std::string error;
  ASSERT_TRUE(osm::ReadExtract(Write("town.osm", kTown), &x, &error)) << error;
  // Relations 400 and 401; 402 has route=tram.
  ASSERT_EQ(x.lines.size(), 2u);  // the tram route is not a bus line
  const osm::BusLine& seven = x.lines[0];
  EXPECT_EQ(seven.id, 400);
  EXPECT_EQ(seven.ref, "7");
  // Way 555 is not in the file, and way 600 is neither in the file nor a road.
  ASSERT_EQ(seven.ways.size(), 3u);
  EXPECT_EQ(seven.ways[0].id, 100);
  EXPECT_EQ(seven.ways[1].id, 101);
  EXPECT_EQ(seven.ways[1].role, "forward");
  EXPECT_EQ(seven.ways[2].id, 102);
  // Node 777 is not in the file, so only the stop nodes 3 and 4 remain, in member order.
  EXPECT_EQ(seven.stops, (std::vector<std::int64_t>{3, 4}));
  EXPECT_EQ(seven.missingMembers, 2);  // way 555 and node 777; the platform way is no road
  double length = 0;
  // A line's length is the sum of its member roads' polylines.
  for (std::int64_t id : {100, 101, 102}) length += osm::PolylineLength(FindRoad(x, id)->points);
  EXPECT_NEAR(seven.length, length, 1e-6);
  // Line 8 is both runs of way 105.
  EXPECT_NEAR(x.lines[1].length,
              0.001 * 6371008.8 * M_PI / 180 * std::cos(52.001 * M_PI / 180) +
                  0.001 * 6371008.8 * M_PI / 180,
              0.01);

  // With id 0 the longest line is chosen; otherwise the id must name a bus line, and 402 is a tram
  // route, so nullptr.
  EXPECT_EQ(osm::ChooseLine(x, 0), &x.lines[0]);  // the longest
  EXPECT_EQ(osm::ChooseLine(x, 401), &x.lines[1]);
  EXPECT_EQ(osm::ChooseLine(x, 402), nullptr);
}

// The same town converted to PBF and to bzip2 XML must give the same counts, stops and lines as
// the XML.
TEST_F(OsmImport, PbfAndBzip2ReadAsTheXml) {
  const std::string xml = Write("town.osm", kTown);
  osm::Extract a;
  std::string error;
  ASSERT_TRUE(osm::ReadExtract(xml, &a, &error)) << error;
  for (const char* name : {"town.osm.pbf", "town.osm.bz2"}) {
    SCOPED_TRACE(name);
    osm::Extract b;
    ASSERT_TRUE(osm::ReadExtract(Convert(xml, name), &b, &error)) << error;
    EXPECT_EQ(b.roads.size(), a.roads.size());
    EXPECT_EQ(b.buildings.size(), a.buildings.size());
    EXPECT_EQ(b.stops.size(), a.stops.size());
    EXPECT_EQ(b.trees.size(), a.trees.size());
    ASSERT_EQ(b.lines.size(), a.lines.size());
    EXPECT_EQ(b.lines[0].stops, a.lines[0].stops);
    EXPECT_NEAR(b.lines[0].length, a.lines[0].length, 0.05);  // PBF keeps 100 nanodegrees
    // The stop's name survives both conversions, including its tags.
    EXPECT_EQ(b.stops[0].name, "Rynek");
  }
}

// Each unusable file must fail with one line that starts with its path and says why, and must
// leave no roads in the extract.
TEST_F(OsmImport, FilesItCannotUseSayWhyInOneLine) {
  const std::string town = kTown;
  const std::string pbf = Convert(Write("whole.osm", kTown), "whole.osm.pbf");
  std::string cutPbf;
  {
    std::ifstream in(pbf, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    // Half of a valid PBF file: the reader must fail on the cut, not return a partial town.
    cutPbf = s.str().substr(0, s.str().size() / 2);
  }
  // A readable extract whose only way is a footway, which the reader does not keep as a road.
  const std::string noRoads =
      "<osm version=\"0.6\"><node id=\"1\" lat=\"52\" lon=\"21\"/>"
      "<node id=\"2\" lat=\"52.1\" lon=\"21\"/><way id=\"3\"><nd ref=\"1\"/><nd ref=\"2\"/>"
      "<tag k=\"highway\" v=\"footway\"/></way></osm>";
  struct Case {
    std::string name, text, reason;
  };
  // The last case is a good town under a name without a known suffix, so it is the name that is
  // refused.
  const Case cases[] = {
      {"notes.osm", "Zakupy: chleb, mleko\n", "not a readable OSM file"},
      {"cut.osm", town.substr(0, town.size() / 2), "not a readable OSM file"},
      {"cut.osm.pbf", cutPbf, "not a readable OSM file"},
      {"cut.osm.bz2", "BZh91AY&SY", "not a readable OSM file"},
      {"empty.osm", "", "empty file"},
      {"nothing.osm", "<osm version=\"0.6\"></osm>", "not an OSM extract"},
      {"paths.osm", noRoads, "no roads"},
      {"town.txt", town, "not an .osm, .osm.bz2 or .osm.pbf file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write(c.name, c.text);
    osm::Extract x;
    std::string error;
    EXPECT_FALSE(osm::ReadExtract(path, &x, &error));
    // rfind with position 0 matches only at the start, so this tests that the message begins with
    // the path.
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_TRUE(x.roads.empty());
  }
  osm::Extract x;
  std::string error;
  // A directory path fails before any format is tried.
  EXPECT_FALSE(osm::ReadExtract(dir_.string(), &x, &error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_FALSE(osm::ReadExtract((dir_ / "missing.osm").string(), &x, &error));
  EXPECT_NE(error.find("no such file"), std::string::npos) << error;
}

#ifdef DATAGEN_EXE
// Runs datagen with `args`; returns its exit code, its output and errors in `out`.
// The autopilot that proves an imported route drives the game's bus of the built data set.
int Datagen(const std::string& args, const fs::path& log, std::string* out) {
  // The default game data comes first in the command, and a test can add its own `--data` in
  // `args`; stdout and stderr both go to the log, which is read back into `out`.
  const std::string command = std::string(DATAGEN_EXE) + " --data " + TREVIK_RUN_DIR + " " + args +
                              " > " + log.string() + " 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(log);
  std::stringstream s;
  s << in.rdbuf();
  *out = s.str();
  // A datagen killed by a signal gives −1, which no test expects.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs datagen on the town: a default line, a chosen relation, a relation that is not a bus line,
// an unreadable file and bad arguments.
TEST_F(OsmImport, DatagenSummarisesAnExtractAndWritesItsRoute) {
  const std::string town = Write("town.osm", kTown);
  const fs::path written = dir_ / "written";
  const fs::path run = dir_ / "run";
  const fs::path log = dir_ / "log.txt";
  std::string out;
  // The line doubles back at the ends of its roads: the bus goes round a turning loop there.
  ASSERT_EQ(Datagen("--osm " + town + " --name Miasteczko " + written.string(), log, &out), 0)
      << out;
  // The same six roads the reader keeps; of the four buildings, 200 has a height and 201 levels.
  EXPECT_NE(out.find("roads: 6"), std::string::npos) << out;
  EXPECT_NE(out.find("buildings: 4 (2 with a height or levels)"), std::string::npos) << out;
  EXPECT_NE(out.find("line: relation 400 \"7\""), std::string::npos) << out;
  EXPECT_NE(out.find("route Miasteczko: line 7 (relation 400)"), std::string::npos) << out;
  EXPECT_NE(out.find("autopilot: a clean drive in "), std::string::npos) << out;
  EXPECT_TRUE(fs::is_regular_file(written / "Dane/Trasy/Miasteczko/autopilot.txt"));
  EXPECT_TRUE(fs::is_regular_file(written / "Dane/Rozklady/OSM_Miasteczko/Przystanki.roz"));

  EXPECT_EQ(Datagen("--osm " + town + " --name M --relation 401 " + written.string(), log, &out), 0)
      << out;
  EXPECT_NE(out.find("line: relation 401 \"8\""), std::string::npos) << out;
  EXPECT_TRUE(fs::is_regular_file(written / "Dane/Trasy/M/autopilot.txt"));
  // Relation 402 is a tram route, so datagen fails with exit code 1.
  EXPECT_EQ(Datagen("--osm " + town + " --name M --relation 402 " + run.string(), log, &out), 1);
  EXPECT_NE(out.find("no bus route relation 402"), std::string::npos) << out;

  const std::string bad = Write("bad.osm", "<osm><way");
  EXPECT_EQ(Datagen("--osm " + bad + " --name M " + run.string(), log, &out), 1);
  // The reader's one-line error, behind "datagen: ", is the whole output.
  EXPECT_EQ(out.rfind("datagen: " + bad + ": not a readable OSM file", 0), 0u) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  // A failed import creates no output directory.
  EXPECT_FALSE(fs::exists(run));

  // Arguments it cannot use.
  for (const std::string& args :
       {"--osm " + town + " " + run.string(), "--osm " + town + " --name ../x " + run.string(),
        "--osm " + town + " --name M --relation 7x " + run.string(),
        "--osm " + town + " --name M"}) {
    SCOPED_TRACE(args);
    // Exit code 2 is for arguments: no `--name`, a name that climbs out with "..", a relation that
    // is not a number, or no output directory; none of them creates it.
    EXPECT_EQ(Datagen(args, log, &out), 2);
  }
  EXPECT_FALSE(fs::exists(run));
}

// An import that makes no route leaves an earlier route of that name as it was.
TEST_F(OsmImport, AFailedImportKeepsTheEarlierRoute) {
  // A straight road of two segments, each 0.004° east, about 274 m at 52°.
  const std::string straight = Write("straight.osm", R"(<?xml version="1.0" encoding="UTF-8"?>
<osm version="0.6" generator="hand">
 <node id="1" lat="52.000" lon="21.000"/>
 <node id="2" lat="52.000" lon="21.004"/>
 <node id="3" lat="52.000" lon="21.008"/>
 <way id="10"><nd ref="1"/><nd ref="2"/><nd ref="3"/><tag k="highway" v="residential"/></way>
</osm>
)");
  const fs::path run = dir_ / "run", log = dir_ / "log.txt";
  const fs::path route = run / "Dane/Trasy/Moja", table = run / "Dane/Rozklady/OSM_Moja";
  std::string out;
  ASSERT_EQ(Datagen("--osm " + straight + " --name Moja " + run.string(), log, &out), 0) << out;
  EXPECT_NE(out.find("autopilot: a clean drive in "), std::string::npos) << out;
  EXPECT_NE(out.find("data: \u00a9 OpenStreetMap contributors, ODbL"), std::string::npos) << out;
  ASSERT_TRUE(fs::is_regular_file(route / "autopilot.txt"));
  // The board's write time and the stop table's size are kept to prove that the failed imports
  // below do not touch the first route.
  const auto before = fs::last_write_time(route / "Plansza.trevik");
  const auto stops = fs::file_size(table / "Przystanki.roz");

  // A dead end of 100 m: no line can be made of it.
  const std::string stub = Write("stub.osm", R"(<?xml version="1.0" encoding="UTF-8"?>
<osm version="0.6" generator="hand">
 <node id="1" lat="52.000" lon="21.000"/>
 <node id="2" lat="52.000" lon="21.0015"/>
 <way id="10"><nd ref="1"/><nd ref="2"/><tag k="highway" v="residential"/></way>
</osm>
)");
  EXPECT_EQ(Datagen("--osm " + stub + " --name Moja " + run.string(), log, &out), 1);
  EXPECT_NE(out.find("no area to drive"), std::string::npos) << out;
  // The earlier route stays after a failure of the reader's kind.
  EXPECT_TRUE(fs::is_regular_file(route / "autopilot.txt"));
  EXPECT_EQ(fs::last_write_time(route / "Plansza.trevik"), before);
  EXPECT_EQ(fs::file_size(table / "Przystanki.roz"), stops);

  // A route written whole that the autopilot cannot drive: with a bus that cannot speed up
  // (the game's data, its bus's acceleration 0) the drive gets stuck, the new route is taken
  // out and the earlier one put back.
  const fs::path game = dir_ / "game";
  // A copy of the game's data made of symlinks, with only the Volvo7000 bus's Parametry.busa
  // written anew.
  fs::create_directories(game / "Dane/Autobusy/Volvo7000");
  for (const auto& e : fs::directory_iterator(fs::path(TREVIK_RUN_DIR) / "Dane"))
    if (e.path().filename() != "Autobusy")
      fs::create_directory_symlink(e.path(), game / "Dane" / e.path().filename());
  const fs::path buses = fs::path(TREVIK_RUN_DIR) / "Dane/Autobusy";
  fs::create_directory_symlink(buses / "Urbino12", game / "Dane/Autobusy/Urbino12");
  for (const auto& e : fs::directory_iterator(buses / "Volvo7000"))
    if (e.path().filename() != "Parametry.busa")
      fs::create_symlink(e.path(), game / "Dane/Autobusy/Volvo7000" / e.path().filename());
  {
    std::ifstream in(buses / "Volvo7000/Parametry.busa");
    std::ofstream slow(game / "Dane/Autobusy/Volvo7000/Parametry.busa");
    std::string line;
    // Every line but the second is copied unchanged.
    for (int n = 1; std::getline(in, line); ++n) slow << (n == 2 ? "0.0" : line) << "\n";
  }
  // The command ends with a second `--data` naming the altered game, after the default given by
  // Datagen.
  EXPECT_EQ(
      Datagen("--osm " + straight + " --name Moja --data " + game.string() + " " + run.string(),
              log, &out),
      1);
  EXPECT_NE(out.find("route Moja is not drivable: x="), std::string::npos) << out;
  EXPECT_NE(out.find("stuck"), std::string::npos) << out;
  // The route drove before, so it is put back as it was, with the same board and stop table.
  EXPECT_TRUE(fs::is_regular_file(route / "autopilot.txt"));
  EXPECT_EQ(fs::last_write_time(route / "Plansza.trevik"), before);
  EXPECT_EQ(fs::file_size(table / "Przystanki.roz"), stops);
  // Nothing of the attempt is left beside the routes.
  for (const auto& e : fs::directory_iterator(run / "Dane"))
    EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

// An extract of nodes placed in metres east and north of 52 N, 21 E, and `rest` (ways,
// relations).
struct Node {
  // The node's OSM id and its offset in metres from 52 N, 21 E.
  int id;
  double east, north;
};
// Inverts the reader's projection around 52 N, 21 E; e.g. east 120 m gives 120 / (111195 × cos
// 52°) ≈ 0.00175° of longitude. Eight decimals of a degree are about 1 mm.
std::string MetricExtract(const std::vector<Node>& nodes, const std::string& rest) {
  const double perDegree = 6371008.8 * M_PI / 180;
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\">\n";
  // Large enough for one node line, as printed here.
  char line[160];
  for (const Node& n : nodes) {
    std::snprintf(line, sizeof line, " <node id=\"%d\" lat=\"%.8f\" lon=\"%.8f\"/>\n", n.id,
                  52 + n.north / perDegree, 21 + n.east / (perDegree * std::cos(52 * M_PI / 180)));
    text += line;
  }
  return text + rest + "</osm>\n";
}

// A line of Kolizje.txt: its kind word and its corners as (x, z).
struct Outline {
  std::string kind;
  std::vector<std::pair<double, double>> p;
};

// Reads the drive's path as (x, z) pairs, one to a line; lines starting with '#' or not holding
// two numbers are skipped.
std::vector<std::pair<double, double>> ReadPath(const fs::path& file) {
  std::vector<std::pair<double, double>> path;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    double x = 0, z = 0;
    if (line[0] != '#' && std::sscanf(line.c_str(), "%lf %lf", &x, &z) == 2) path.push_back({x, z});
  }
  return path;
}

// Each line holds the kind, the corner count n, then n pairs; blank lines and '#' lines are
// skipped.
std::vector<Outline> ReadOutlines(const fs::path& file) {
  std::vector<Outline> all;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    Outline o;
    int n = 0;
    s >> o.kind >> n;
    for (int i = 0; i < n; ++i) {
      double x = 0, z = 0;
      s >> x >> z;
      o.p.push_back({x, z});
    }
    all.push_back(o);
  }
  return all;
}

// Distance from p to a convex outline (0 inside).
double ToOutline(const Outline& o, std::pair<double, double> p) {
  bool inside = true;
  double best = 1e18;
  int sign = 0;
  for (std::size_t i = 0; i < o.p.size(); ++i) {
    const auto a = o.p[i], b = o.p[(i + 1) % o.p.size()];
    const double ex = b.first - a.first, ez = b.second - a.second;
    const double cr = ex * (p.second - a.second) - ez * (p.first - a.first);
    // A point exactly on an edge counts as −1; its distance to that edge is 0 either way.
    const int sg = cr > 0 ? 1 : -1;
    if (sign == 0) sign = sg;
    if (sg != sign) inside = false;
    const double l2 = ex * ex + ez * ez;
    // Projects p onto the edge, clamped to its ends; an edge of zero length uses its start.
    const double t =
        l2 > 0 ? std::clamp(((p.first - a.first) * ex + (p.second - a.second) * ez) / l2, 0.0, 1.0)
               : 0;
    best = std::min(best, std::hypot(a.first + ex * t - p.first, a.second + ez * t - p.second));
  }
  return inside ? 0 : best;
}

// Where a line doubles back (at a dead end, between two of its ways, at a sharp junction), the
// bus turns round a loop wide enough for it: the import drives clean, the lane never bends
// tighter than the bus can follow and stays on the road surface, and the building standing
// where the loop goes is left out.
TEST_F(OsmImport, TheBusTurnsRoundALoopWhereTheLineDoublesBack) {
  // Each case drives a bus line that reverses at one place, with a house standing there to be
  // removed.
  const std::string road = "<tag k=\"highway\" v=\"residential\"/>";
  const std::string house =
      " <way id=\"90\"><nd ref=\"91\"/><nd ref=\"92\"/><nd ref=\"93\"/><nd ref=\"94\"/>"
      "<nd ref=\"91\"/><tag k=\"building\" v=\"yes\"/></way>\n";
  auto bus = [](const std::string& members) {
    return " <relation id=\"50\">" + members +
           "<tag k=\"type\" v=\"route\"/><tag k=\"route\" v=\"bus\"/><tag k=\"ref\" v=\"3\"/>"
           "</relation>\n";
  };
  auto member = [](int way) {
    return "<member type=\"way\" ref=\"" + std::to_string(way) + "\" role=\"\"/>";
  };
  // the house just beyond the point where the line turns, at (east, north)
  auto houseAt = [](double east, double north) {
    // A 10 × 10 m square from 6 to 16 m beyond the turn, centred on it north to south.
    return std::vector<Node>{{91, east + 6, north - 5},
                             {92, east + 16, north - 5},
                             {93, east + 16, north + 5},
                             {94, east + 6, north + 5}};
  };
  struct Case {
    const char* name;
    std::vector<Node> nodes;
    std::string ways;
  };
  // Way 11 leaves node 2 at 150° from east, so the bus turns 150° and the two ways meet at 30°.
  const double c150 = std::cos(150 * M_PI / 180), s150 = std::sin(150 * M_PI / 180);
  std::vector<Case> cases = {
      {"a dead end, there and back along one way",
       {{1, 0, 0}, {2, 120, 0}, {3, 240, 0}},
       " <way id=\"10\"><nd ref=\"1\"/><nd ref=\"2\"/><nd ref=\"3\"/>" + road + "</way>\n" +
           bus(member(10) + member(10))},
      {"two ways joined back to back at a junction",
       {{1, 0, 0}, {2, 120, 0}, {3, 240, 0}, {4, 240, 120}, {5, 120, 2}, {6, 0, 2}},
       " <way id=\"10\"><nd ref=\"1\"/><nd ref=\"2\"/><nd ref=\"3\"/>" + road + "</way>\n" +
           " <way id=\"11\"><nd ref=\"3\"/><nd ref=\"4\"/>" + road + "</way>\n" +
           " <way id=\"12\"><nd ref=\"3\"/><nd ref=\"5\"/><nd ref=\"6\"/>" + road + "</way>\n" +
           bus(member(10) + member(12))},
      {"a sharp junction of 150 degrees",
       {{1, 0, 0}, {2, 240, 0}, {3, 240 + 240 * c150, 240 * s150}},
       " <way id=\"10\"><nd ref=\"1\"/><nd ref=\"2\"/>" + road + "</way>\n" +
           " <way id=\"11\"><nd ref=\"2\"/><nd ref=\"3\"/>" + road + "</way>\n" +
           bus(member(10) + member(11))},
  };
  // Every case turns at (240, 0): node 3 in the first two, node 2 in the third, so the house lies
  // on each loop.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Node> h = houseAt(240, 0);
    c.nodes.insert(c.nodes.end(), h.begin(), h.end());
    const fs::path run = dir_ / "run", log = dir_ / "log.txt";
    // Each case writes the route afresh under the same name.
    fs::remove_all(run);
    std::string out;
    ASSERT_EQ(Datagen("--osm " + Write("turn.osm", MetricExtract(c.nodes, c.ways + house)) +
                          " --name Zawrotka " + run.string(),
                      log, &out),
              0)
        << out;
    EXPECT_NE(out.find("line: relation 50"), std::string::npos) << out;
    // The case's only building, the house, stands where the loop goes.
    EXPECT_NE(out.find("town: 0 buildings (1 left out)"), std::string::npos) << out;
    const fs::path route = run / "Dane/Trasy/Zawrotka";
    EXPECT_TRUE(fs::is_regular_file(route / "autopilot.txt"));

    const auto path = ReadPath(route / "Przejazd.txt");
    ASSERT_GT(path.size(), 100u);
    double turned = 0;  // radians to the left
    // no bend tighter than 10 m: the circle through three points 6 m apart along the path
    double tightest = 1e18;
    // For three points the circle's radius is ab·bd·ad / (4 × area), and the area is |cross| / 2,
    // which gives the formula below.
    for (std::size_t i = 3; i + 3 < path.size(); ++i) {
      const auto a = path[i - 3], b = path[i], d = path[i + 3];
      const double ab = std::hypot(b.first - a.first, b.second - a.second),
                   bd = std::hypot(d.first - b.first, d.second - b.second),
                   ad = std::hypot(d.first - a.first, d.second - a.second);
      const double cross =
          (b.first - a.first) * (d.second - a.second) - (b.second - a.second) * (d.first - a.first);
      if (std::fabs(cross) > 1e-9)
        tightest = std::min(tightest, ab * bd * ad / (2 * std::fabs(cross)));
      // The signed angle between the chords a→b and b→d; a window of three steps counts each turn
      // about three times, hence the division by 3.
      turned += std::atan2(cross, (b.first - a.first) * (d.first - b.first) +
                                      (b.second - a.second) * (d.second - b.second)) /
                3;
    }
    EXPECT_GT(tightest, 10.0);
    // 2.5 rad is about 143°; going back the way it came is π.
    EXPECT_GT(std::fabs(turned), 2.5) << "the path turns back";

    // Outlines of kind "jezdnia" are road surface; every other kind counts as solid.
    const std::vector<Outline> outlines = ReadOutlines(route / "Kolizje.txt");
    for (const auto& p : path) {
      double onRoad = 1e18, toSolid = 1e18;
      for (const Outline& o : outlines) {
        if (o.kind == "jezdnia")
          onRoad = std::min(onRoad, ToOutline(o, p));
        else
          toSolid = std::min(toSolid, ToOutline(o, p));
      }
      EXPECT_LT(onRoad, 0.05) << p.first << " " << p.second;  // outlines in centimetres
      // Every point of the path keeps clear of every solid outline, the removed house included.
      EXPECT_GT(toSolid, 2.5) << p.first << " " << p.second;
    }
  }
}
#endif

}  // namespace
