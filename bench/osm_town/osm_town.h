#pragma once
// A synthetic OpenStreetMap extract of a town (OSM XML, as osmium reads it): a street grid
// with a few named main streets, blocks of buildings (rectangles and L shapes, some with a
// height or levels), trees along some streets, a park, a bus line as a route relation round
// the main streets with its stops, traffic signals at some of its junctions and a fuel
// station beside it. The same options always give the same file.

#include <cstdint>
#include <string>

namespace osm_town {

struct TownOptions {
  double size = 2000;    // metres a side
  int buildings = 3000;  // at most what the blocks hold (see TownSummary::buildings)
  std::uint32_t seed = 1;
};

// What the extract holds, as the importer's reader should count it.
struct TownSummary {
  int roads = 0;          // highway ways (street segments between junctions)
  int buildings = 0;      // may be fewer than asked when the blocks are full
  int trees = 0;          // natural=tree nodes
  int stops = 0;          // highway=bus_stop nodes (some also public_transport=platform)
  int signals = 0;        // highway=traffic_signals nodes
  int fuel = 0;           // amenity=fuel nodes
  int lineWays = 0;       // way members of the bus line, in driving order
  int lineStops = 0;      // stop members of the bus line
  double lineLength = 0;  // metres of the line's ways
};

// The extract's text.
std::string MakeTown(const TownOptions& options, TownSummary* summary);

}  // namespace osm_town
