// datagen --osm on small towns written here (a grid of streets with blocks of buildings, bus
// stops, a signal and a bus line), read back with the game's own readers: the route file, the
// timetable files, the collision outlines and the autopilot's path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <osmium/io/pbf_output.hpp>
#include <osmium/io/reader.hpp>
#include <osmium/io/writer.hpp>
#include <osmium/io/xml_input.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/route_file.h"
#include "game/assets/collision_data.h"
#include "game/assets/run_files.h"
#include "tools/datagen/osm_import.h"

namespace fs = std::filesystem;

namespace {

struct XZ {
  double x = 0, z = 0;
};

// A town of 5 x 5 street corners 150 m apart, from -300 to 300 m both ways: the outer ring
// secondary roads, the rest residential; a building in each block (every third an L); bus
// stops by the southern street and the eastern one; a signal on the southern street.
struct Grid {
  bool relation = true;  // line 7: the southern street eastward, then the eastern one north
  bool cut = false;      // line 7 instead: the southern street, a member outside, then the
                         // northern street and the western one, which do not meet it
  bool stops = true;
  bool messy = false;        // a building whose outline crosses itself, one on a street
  std::vector<int> members;  // line 7's ways instead (100 + row, 200 + column)
};

constexpr int kN = 5;
constexpr double kSpacing = 150;
const XZ kStopPlaces[] = {{-150, 292}, {100, 292}, {292, 100}, {292, -50}};
const char* kStopNames[] = {"Szkolna", "Rynek", "Dworzec", ""};

std::string GridTown(const Grid& g) {
  const double perLat = 6371008.8 * M_PI / 180, perLon = perLat * std::cos(52.0 * M_PI / 180);
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\">\n";
  char buf[256];
  auto node = [&](int id, double x, double z, const std::string& tags) {
    std::snprintf(buf, sizeof buf, " <node id=\"%d\" lat=\"%.8f\" lon=\"%.8f\">", id,
                  52.0 - z / perLat, 21.0 + x / perLon);
    s += buf + tags + "</node>\n";
  };
  auto corner = [](int i, int j) { return 1 + i * kN + j; };
  for (int i = 0; i < kN; ++i)
    for (int j = 0; j < kN; ++j)
      node(corner(i, j), j * kSpacing - 300, i * kSpacing - 300,
           i == kN - 1 && j == 2 ? "<tag k=\"highway\" v=\"traffic_signals\"/>" : "");
  auto way = [&](int id, const std::vector<int>& nodes, const std::string& tags) {
    s += " <way id=\"" + std::to_string(id) + "\">";
    for (int n : nodes) s += "<nd ref=\"" + std::to_string(n) + "\"/>";
    s += tags + "</way>\n";
  };
  // streets: 100 + i runs west to east along row i, 200 + j north to south along column j
  for (int i = 0; i < kN; ++i) {
    std::vector<int> nodes;
    for (int j = 0; j < kN; ++j) nodes.push_back(corner(i, j));
    way(100 + i, nodes,
        std::string("<tag k=\"highway\" v=\"") +
            (i == 0 || i == kN - 1 ? "secondary" : "residential") + "\"/>");
  }
  for (int j = 0; j < kN; ++j) {
    std::vector<int> nodes;
    for (int i = 0; i < kN; ++i) nodes.push_back(corner(i, j));
    way(200 + j, nodes,
        std::string("<tag k=\"highway\" v=\"") +
            (j == 0 || j == kN - 1 ? "secondary" : "residential") + "\"/>");
  }
  int id = 1000;
  for (int i = 0; i + 1 < kN; ++i)
    for (int j = 0; j + 1 < kN; ++j) {
      const double x0 = j * kSpacing - 280, z0 = i * kSpacing - 280;
      const double x1 = x0 + kSpacing - 40, z1 = z0 + kSpacing - 40;
      const double xm = (x0 + x1) / 2, zm = (z0 + z1) / 2;
      std::vector<XZ> corners = {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
      if ((i + j) % 3 == 0) corners = {{x0, z0}, {x1, z0}, {x1, zm}, {xm, zm}, {xm, z1}, {x0, z1}};
      std::vector<int> nodes;
      for (const XZ& c : corners) {
        node(id, c.x, c.z, "");
        nodes.push_back(id++);
      }
      nodes.push_back(nodes.front());
      way(2000 + i * kN + j, nodes, "<tag k=\"building\" v=\"yes\"/>");
    }
  if (g.messy) {
    const std::vector<XZ> bowtie = {{-120, -120}, {-100, -100}, {-100, -120}, {-120, -100}};
    const std::vector<XZ> onStreet = {{200, -8}, {215, -8}, {215, 8}, {200, 8}};
    int wayId = 3000;
    for (const auto* outline : {&bowtie, &onStreet}) {
      std::vector<int> nodes;
      for (const XZ& c : *outline) {
        node(id, c.x, c.z, "");
        nodes.push_back(id++);
      }
      nodes.push_back(nodes.front());
      way(wayId++, nodes, "<tag k=\"building\" v=\"yes\"/>");
    }
  }
  node(5000, -225, -292, "<tag k=\"natural\" v=\"tree\"/>");
  std::vector<int> stops;
  if (g.stops)
    for (int k = 0; k < 4; ++k) {
      const std::string name = kStopNames[k];
      node(6000 + k, kStopPlaces[k].x, kStopPlaces[k].z,
           "<tag k=\"highway\" v=\"bus_stop\"/>" +
               (name.empty() ? "" : "<tag k=\"name\" v=\"" + name + "\"/>"));
      stops.push_back(6000 + k);
    }
  node(7000, 280, 0, "<tag k=\"amenity\" v=\"fuel\"/>");
  if (g.relation) {
    s += " <relation id=\"9000\">";
    std::vector<int> members = {100 + kN - 1, 200 + kN - 1};
    if (g.cut) members = {100 + kN - 1, 99999, 100, 200};
    if (!g.members.empty()) members = g.members;
    for (int m : members) s += "<member type=\"way\" ref=\"" + std::to_string(m) + "\" role=\"\"/>";
    for (int st : stops)
      s += "<member type=\"node\" ref=\"" + std::to_string(st) + "\" role=\"platform\"/>";
    s += "<tag k=\"type\" v=\"route\"/><tag k=\"route\" v=\"bus\"/>";
    s += g.cut ? "<tag k=\"ref\" v=\"N/7 bis\"/>" : "<tag k=\"ref\" v=\"7\"/>";
    s += "</relation>\n";
  }
  return s + "</osm>\n";
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<XZ> PathPoints(const fs::path& file) {
  std::vector<XZ> points;
  std::istringstream in(Slurp(file));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    XZ p;
    std::istringstream(line) >> p.x >> p.z;
    points.push_back(p);
  }
  return points;
}

struct Outline {
  std::string kind;
  std::vector<XZ> p;
};

std::vector<Outline> Outlines(const fs::path& file) {
  std::vector<Outline> all;
  std::istringstream in(Slurp(file));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    Outline o;
    int n = 0;
    ls >> o.kind >> n;
    o.p.resize(std::size_t(n));
    for (XZ& q : o.p) ls >> q.x >> q.z;
    all.push_back(o);
  }
  return all;
}

bool Convex(const std::vector<XZ>& p) {
  int sign = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const XZ a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    const double cr = (b.x - a.x) * (c.z - b.z) - (b.z - a.z) * (c.x - b.x);
    if (std::fabs(cr) < 1e-3) continue;
    const int s = cr > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

// Convex outlines that overlap by more than `slack` metres.
bool Overlap(const std::vector<XZ>& a, const std::vector<XZ>& b, double slack) {
  for (const std::vector<XZ>* poly : {&a, &b})
    for (std::size_t i = 0; i < poly->size(); ++i) {
      const XZ p = (*poly)[i], q = (*poly)[(i + 1) % poly->size()];
      const double l = std::hypot(q.x - p.x, q.z - p.z);
      if (l < 1e-9) continue;
      const double nx = -(q.z - p.z) / l, nz = (q.x - p.x) / l;
      double lo[2] = {1e18, 1e18}, hi[2] = {-1e18, -1e18};
      int k = 0;
      for (const std::vector<XZ>* s : {&a, &b}) {
        for (const XZ& r : *s) {
          lo[k] = std::min(lo[k], r.x * nx + r.z * nz);
          hi[k] = std::max(hi[k], r.x * nx + r.z * nz);
        }
        ++k;
      }
      if (hi[0] <= lo[1] + slack || hi[1] <= lo[0] + slack) return false;
    }
  return true;
}

bool Inside(const std::vector<XZ>& poly, XZ p) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const XZ a = poly[i], b = poly[j];
    if ((a.z > p.z) != (b.z > p.z) && p.x < (b.x - a.x) * (p.z - a.z) / (b.z - a.z) + a.x) in = !in;
  }
  return in;
}

double Distance(XZ a, XZ b) { return std::hypot(a.x - b.x, a.z - b.z); }

class OsmRoute : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(::testing::TempDir()) / (std::string("osmroute_") + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    run_ = dir_ / "run";
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string Convert(const std::string& from, const std::string& name) {
    const std::string path = (dir_ / name).string();
    osmium::io::Reader reader{from};
    osmium::io::Writer writer{path, reader.header(), osmium::io::overwrite::allow};
    while (osmium::memory::Buffer buffer = reader.read()) writer(std::move(buffer));
    writer.close();
    reader.close();
    return path;
  }
  // datagen --osm FILE --name NAME --data GAME RUN_DIR: its exit code; its output and errors kept
  // apart.
  int Import(const std::string& file, const std::string& name) {
    const fs::path out = dir_ / "out.txt", err = dir_ / "err.txt";
    const std::string command = std::string(DATAGEN_EXE) + " --osm " + file + " --name " + name +
                                " --data " + TREVIK_RUN_DIR + " " + run_.string() + " > " +
                                out.string() + " 2> " + err.string();
    const int status = std::system(command.c_str());
    out_ = Slurp(out);
    err_ = Slurp(err);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path Route(const std::string& name) const { return run_ / "Dane/Trasy" / name; }
  fs::path Table(const std::string& name) const { return run_ / "Dane/Rozklady" / ("OSM_" + name); }

  fs::path dir_, run_;
  std::string out_, err_;
};

TEST_F(OsmRoute, WritesARouteTheGameReads) {
  ASSERT_EQ(Import(Write("siatka.osm", GridTown({})), "Siatka"), 0) << out_ << err_;
  EXPECT_TRUE(err_.empty()) << err_;
  const fs::path dir = Route("Siatka");
  for (const char* f :
       {"Plansza.trevik", "TeksturyW.tex", "TeksturyN.tex", "Niebo.trevik", "CzerwonyA.trevik",
        "ZoltyA.trevik", "ZielonyA.trevik", "CzerwonyB.trevik", "ZoltyB.trevik", "ZielonyB.trevik",
        "Kolizje.txt", "Zrodlo.txt", "Przejazd.txt"})
    EXPECT_TRUE(fs::is_regular_file(dir / f)) << f;
  for (const char* f : {"Tekstury.tex", "Rozklad.trevik", "rozklad.gfx"})
    EXPECT_TRUE(fs::is_regular_file(Table("Siatka") / f)) << f;

  RouteRecord r{};
  std::string error;
  ASSERT_TRUE(ReadRouteFile((dir / "Trasa.txt").string(), &r, &error)) << error;
  EXPECT_STREQ(r.line, "7");
  EXPECT_STREQ(r.timetable, "OSM_Siatka");
  EXPECT_STREQ(r.attribution, osm::kAttribution);
  EXPECT_NE(Slurp(dir / "Zrodlo.txt").find(osm::kAttribution), std::string::npos);
  EXPECT_NEAR(r.length, 1190, 20);  // two streets of 600 m, the corner rounded
  // one signalled junction on the line: a head for the line, one for the crossing street
  ASSERT_EQ(r.lampCount, 2);
  EXPECT_EQ(r.lamps[0].group, 0);
  EXPECT_EQ(r.lamps[1].group, 1);
  EXPECT_NEAR(r.lamps[0].z, 300 + 5, 3);     // beyond the southern street's kerb
  EXPECT_FLOAT_EQ(r.lamps[0].heading, 270);  // toward the bus coming from the west
  EXPECT_FLOAT_EQ(r.lamps[1].heading, 0);    // toward the crossing street, from the north
  // a small town stays within what the game reads of one model
  EXPECT_LT(std::stoi(Slurp(dir / "Plansza.trevik")), 10000);

  // The timetable, as the game reads it.
  MissionParametersRecord mission{};
  StopListRecord stops{};
  StopNamesRecord names{};
  for (const char* f : {"Parametry.misji", "Przystanki.roz", "Nazwy.roz"}) {
    std::FILE* file = std::fopen((Table("Siatka") / f).string().c_str(), "rb");
    ASSERT_NE(file, nullptr) << f;
    if (f[0] == 'P' && f[1] == 'a') ReadMissionParameters(file, &mission);
    if (f[0] == 'P' && f[1] == 'r') { EXPECT_TRUE(ReadStops(file, &stops)); }
    if (f[0] == 'N') ReadStopNames(file, &names);
    std::fclose(file);
  }
  ASSERT_EQ(stops.count, 6);  // four stops of the map, the terminus, the final position
  ASSERT_EQ(names.count, 6);
  const char* expected[] = {"Szkolna", "Rynek", "Dworzec", "Przystanek 4", "Pętla"};
  for (int k = 0; k < 5; ++k) EXPECT_STREQ(names.name[k], expected[k]) << k;
  EXPECT_FLOAT_EQ(names.heading[0], 90);  // eastward along the southern street
  EXPECT_FLOAT_EQ(names.heading[2], 0);   // northward along the eastern one
  // The stops stand in the right-hand lane, by the stops of the map; one at a junction just
  // after it.
  EXPECT_NEAR(stops.x[0], -150 + 22, 1);
  EXPECT_NEAR(stops.z[0], 300 + 1.6, 0.3);
  EXPECT_NEAR(stops.x[2], 300 + 1.6, 0.3);
  EXPECT_NEAR(stops.z[2], 100, 1);
  for (int k = 0; k < 5; ++k)
    for (int i = 0; i < kN; ++i)
      for (int j = 0; j < kN; ++j)
        EXPECT_GT(Distance({stops.x[k], stops.z[k]}, {j * kSpacing - 300, i * kSpacing - 300}), 20)
            << names.name[k];
  EXPECT_NEAR(mission.fuelStationX, 300 + 1.6, 0.3);  // the station of the map, on the lane
  EXPECT_NEAR(mission.fuelStationZ, 0, 1);

  // The autopilot's path: from the start to the final position, points at most 5 m apart,
  // through every stop's standing point.
  const std::vector<XZ> path = PathPoints(dir / "Przejazd.txt");
  ASSERT_GE(path.size(), 200u);
  EXPECT_NEAR(path.front().x, mission.startX, 0.01);
  EXPECT_NEAR(path.front().z, -mission.startZ, 0.01);
  EXPECT_NEAR(path.back().x, stops.x[5], 0.01);
  EXPECT_NEAR(path.back().z, stops.z[5], 0.01);
  for (std::size_t i = 1; i < path.size(); ++i) ASSERT_LE(Distance(path[i - 1], path[i]), 5.0) << i;
  for (int k = 0; k < 5; ++k) {
    double best = 1e9;
    for (const XZ& p : path) best = std::min(best, Distance(p, {stops.x[k], stops.z[k]}));
    EXPECT_LT(best, 1.0) << names.name[k];
  }
  // The corner is rounded: no step turns by more than a few degrees.
  for (std::size_t i = 2; i < path.size(); ++i) {
    const double a = std::atan2(path[i - 1].z - path[i - 2].z, path[i - 1].x - path[i - 2].x);
    const double b = std::atan2(path[i].z - path[i - 1].z, path[i].x - path[i - 1].x);
    ASSERT_LT(std::fabs(std::remainder(b - a, 2 * M_PI)), 0.2) << i;
  }

  // The other car goes round a block away from the line, stepped as the game steps it.
  ASSERT_EQ(r.zoneCount, 4);
  EXPECT_GT(r.carSpeed, 0);
  double cx = r.carX, cz = r.carZ, heading = r.carHeading, nearest = 1e9;
  double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
  for (int t = 0; t < 20000; ++t) {
    cx += std::sin(heading * M_PI / 180) * r.carSpeed;
    cz += std::cos(heading * M_PI / 180) * r.carSpeed;
    for (int k = 0; k < r.zoneCount; ++k) {
      const RouteCarZone& z = r.zones[k];
      if (cx > z.x0 && cx < z.x1 && cz > z.z0 && cz < z.z1) heading = z.heading;
    }
    lo[0] = std::min(lo[0], cx), hi[0] = std::max(hi[0], cx);
    lo[1] = std::min(lo[1], cz), hi[1] = std::max(hi[1], cz);
    if (t % 50 == 0)
      for (const XZ& p : path) nearest = std::min(nearest, Distance(p, {cx, cz}));
  }
  EXPECT_GT(nearest, 20);
  EXPECT_GT(hi[0] - lo[0], 100);  // round a block of 150 m, not off into the fields
  EXPECT_LT(hi[0] - lo[0], 160);
  EXPECT_GT(hi[1] - lo[1], 100);
  EXPECT_LT(hi[1] - lo[1], 160);

  // The collision file reads.
  std::FILE* file = std::fopen((dir / "Kolizje.txt").string().c_str(), "rb");
  ASSERT_NE(file, nullptr);
  CollisionWorldRecord world;
  EXPECT_TRUE(ReadCollisionText(file, "Kolizje.txt", &world, &error)) << error;
  std::fclose(file);
}

TEST_F(OsmRoute, BuildingsAndTreesStandOnTheirOutlinesOffTheRoad) {
  Grid g;
  g.messy = true;
  ASSERT_EQ(Import(Write("siatka.osm", GridTown(g)), "Siatka"), 0) << out_ << err_;
  // the one crossing itself and the one on the street are left out
  EXPECT_NE(out_.find("16 buildings (2 left out), 1 trees"), std::string::npos) << out_;
  const std::vector<Outline> all = Outlines(Route("Siatka") / "Kolizje.txt");
  std::vector<const Outline*> roads, solids;
  int buildings = 0;
  for (const Outline& o : all) {
    EXPECT_GE(o.p.size(), 3u);
    EXPECT_LE(o.p.size(), 16u);
    EXPECT_TRUE(Convex(o.p)) << o.kind;
    (o.kind == "jezdnia" ? roads : solids).push_back(&o);
    buildings += o.kind == "budynek" ? 1 : 0;
  }
  // ten rectangles, six L-shapes of two pieces each
  EXPECT_EQ(buildings, 10 + 6 * 2);
  for (const Outline* s : solids)
    for (const Outline* r : roads)
      ASSERT_FALSE(Overlap(s->p, r->p, 0.01)) << s->kind << " " << s->p[0].x << " " << s->p[0].z;
  // Every street corner is road surface, on the outlines and in the model.
  int asphalt = -1, pavement = -1, grass = -1, k = 0;
  std::istringstream list(Slurp(Route("Siatka") / "TeksturyW.tex"));
  std::string line;
  std::getline(list, line);
  for (; std::getline(list, line); ++k) {
    if (line == "Dane/Trasy/Test/W/asfalt.gfx") asphalt = k;
    if (line == "Dane/Trasy/Test/W/chodnik.gfx") pavement = k;
    if (line == "Dane/Trasy/Test/W/trawa.gfx") grass = k;
  }
  ASSERT_GE(asphalt, 0);
  ASSERT_GE(pavement, 0);
  ASSERT_GE(grass, 0);
  // The flat layers come from the top one down: no pavement or asphalt after the first grass.
  int triangle = 0, firstGrass = -1, lastPaved = -1;
  std::vector<std::vector<XZ>> ground;
  std::vector<XZ> pavementCorners;
  std::istringstream model(Slurp(Route("Siatka") / "Plansza.trevik"));
  std::getline(model, line);
  std::getline(model, line);
  while (std::getline(model, line)) {
    std::istringstream ls(line);
    double v[15];
    int tex = 0;
    for (double& d : v) ls >> d;
    ls >> tex;
    if (tex == grass && firstGrass < 0) firstGrass = triangle;
    if (tex == asphalt || tex == pavement) lastPaved = triangle;
    ++triangle;
    if (tex == asphalt && v[1] == 0 && v[4] == 0 && v[7] == 0)
      ground.push_back({{v[0], v[2]}, {v[3], v[5]}, {v[6], v[8]}});
    if (tex == pavement)
      pavementCorners.insert(pavementCorners.end(), {{v[0], v[2]}, {v[6], v[8]}});
  }
  ASSERT_GE(firstGrass, 0);
  EXPECT_LT(lastPaved, firstGrass);
  // No pavement lies on the asphalt: its corners stay out of the road surface.
  ASSERT_FALSE(pavementCorners.empty());
  for (const XZ& c : pavementCorners)
    for (const Outline* r : roads) {
      // a corner on the outline's edge (the kerb) is outside
      double edge = 1e9;
      for (std::size_t i = 0; i < r->p.size(); ++i) {
        const XZ a = r->p[i], b = r->p[(i + 1) % r->p.size()];
        const double l2 = (b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z);
        const double t =
            std::clamp(((c.x - a.x) * (b.x - a.x) + (c.z - a.z) * (b.z - a.z)) / l2, 0.0, 1.0);
        edge = std::min(edge, Distance(c, {a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t}));
      }
      ASSERT_FALSE(Inside(r->p, c) && edge > 0.05) << c.x << " " << c.z;
    }
  for (int i = 0; i < kN; ++i)
    for (int j = 0; j < kN; ++j) {
      const XZ c{j * kSpacing - 300, i * kSpacing - 300};
      bool onOutline = false, onModel = false;
      for (const Outline* r : roads) onOutline = onOutline || Inside(r->p, c);
      for (const auto& t : ground) onModel = onModel || Inside(t, c);
      EXPECT_TRUE(onOutline && onModel) << c.x << " " << c.z;
    }
}

TEST_F(OsmRoute, ARelationCutByTheEdgeKeepsItsLongestPart) {
  Grid g;
  g.cut = true;
  ASSERT_EQ(Import(Write("siatka.osm", GridTown(g)), "Ciecie"), 0) << out_ << err_;
  RouteRecord r{};
  std::string error;
  ASSERT_TRUE(ReadRouteFile((Route("Ciecie") / "Trasa.txt").string(), &r, &error)) << error;
  EXPECT_STREQ(r.line, "N7bis");  // as a route file names a line
  // the northern street westward and the western one south (1200 m), not the southern one
  // before the gap (600 m)
  EXPECT_NEAR(r.length, 1180, 30);
  const std::vector<XZ> path = PathPoints(Route("Ciecie") / "Przejazd.txt");
  ASSERT_FALSE(path.empty());
  EXPECT_NEAR(path.front().x, 300, 5);
  EXPECT_NEAR(path.front().z, -300, 5);
  EXPECT_NEAR(path.back().x, -300, 5);
  EXPECT_NEAR(path.back().z, 300, 40);
  for (const XZ& p : path) ASSERT_FALSE(p.z > 250 && p.x > -250) << p.x << " " << p.z;
}

TEST_F(OsmRoute, ARelationsWaysJoinWhereTheyMeet) {
  struct Case {
    std::vector<int> members;
    std::vector<XZ> through, never;
  };
  // the western street from the north to its middle, then the middle street east; the middle
  // street, the eastern one from its middle south (toward the next member), the southern one
  for (const Case& c : {Case{{200, 102}, {{-300, -150}, {150, 0}}, {{-300, 150}}},
                        Case{{102, 204, 104}, {{150, 0}, {300, 150}, {0, 300}}, {{300, -150}}}}) {
    SCOPED_TRACE(c.members.size());
    Grid g;
    g.members = c.members;
    ASSERT_EQ(Import(Write("siatka.osm", GridTown(g)), "Siatka"), 0) << out_ << err_;
    const std::vector<XZ> path = PathPoints(Route("Siatka") / "Przejazd.txt");
    for (const XZ& p : c.through) {
      double best = 1e9;
      for (const XZ& q : path) best = std::min(best, Distance(p, q));
      EXPECT_LT(best, 5) << p.x << " " << p.z;
    }
    for (const XZ& p : c.never)
      for (const XZ& q : path) ASSERT_GT(Distance(p, q), 30) << p.x << " " << p.z;
  }
}

TEST_F(OsmRoute, WithoutARelationALoopOfTheMainRoads) {
  struct Case {
    bool stops;
    std::vector<std::string> names;
  };
  for (const Case& c : {Case{true, {"Rynek", "Szkolna"}}, Case{false, {"Przystanek 1"}}}) {
    SCOPED_TRACE(c.stops);
    Grid g;
    g.relation = false;
    g.stops = c.stops;
    ASSERT_EQ(Import(Write("petla.osm", GridTown(g)), "Petla"), 0) << out_ << err_;
    EXPECT_NE(out_.find("loop of the main roads"), std::string::npos) << out_;
    const std::vector<XZ> path = PathPoints(Route("Petla") / "Przejazd.txt");
    ASSERT_GE(path.size(), 2u);
    // round the outer ring of secondary roads, ending just behind where it started
    EXPECT_LT(Distance(path.front(), path.back()), 30);
    double length = 0;
    for (std::size_t i = 1; i < path.size(); ++i) length += Distance(path[i - 1], path[i]);
    EXPECT_GT(length, 2200);
    for (const XZ& p : path)
      ASSERT_TRUE(std::fabs(p.x) > 290 || std::fabs(p.z) > 290) << p.x << " " << p.z;
    const std::string names = Slurp(Table("Petla") / "Nazwy.roz");
    for (const std::string& n : c.names) EXPECT_NE(names.find(n), std::string::npos) << names;
  }
}

TEST_F(OsmRoute, ReplacesItsOwnRoutesOnlyWhole) {
  const std::string town = Write("siatka.osm", GridTown({}));
  ASSERT_EQ(Import(town, "Siatka"), 0) << err_;
  std::ofstream(Route("Siatka") / "stale.txt") << "left from before\n";
  ASSERT_EQ(Import(town, "Siatka"), 0) << err_;
  EXPECT_FALSE(fs::exists(Route("Siatka") / "stale.txt"));
  EXPECT_TRUE(fs::is_regular_file(Route("Siatka") / "Trasa.txt"));
  // a route not made from an extract is never replaced
  fs::create_directories(Route("Ekspres"));
  std::ofstream(Route("Ekspres") / "Trasa.txt") << "Miasto Zielonka\n";
  EXPECT_EQ(Import(town, "Ekspres"), 2);
  EXPECT_NE(err_.find("not made from an extract"), std::string::npos) << err_;
  EXPECT_EQ(Slurp(Route("Ekspres") / "Trasa.txt"), "Miasto Zielonka\n");
  EXPECT_FALSE(fs::exists(Table("Ekspres")));
}

TEST_F(OsmRoute, PbfImportsAsTheXml) {
  const std::string xml = Write("siatka.osm", GridTown({}));
  const std::string pbf = Convert(xml, "siatka.osm.pbf");
  ASSERT_EQ(Import(xml, "Xml"), 0) << err_;
  ASSERT_EQ(Import(pbf, "Pbf"), 0) << err_;
  EXPECT_EQ(Slurp(Route("Xml") / "Przejazd.txt"), Slurp(Route("Pbf") / "Przejazd.txt"));
  EXPECT_EQ(Slurp(Route("Xml") / "Kolizje.txt"), Slurp(Route("Pbf") / "Kolizje.txt"));
}

TEST_F(OsmRoute, FilesItCannotUseSayWhyAndWriteNothing) {
  const std::string whole = Convert(Write("whole.osm", GridTown({})), "whole.osm.pbf");
  const std::string bytes = Slurp(whole);
  const std::string cut = Write("cut.osm.pbf", bytes.substr(0, bytes.size() / 2));
  const char* shortRoad = R"(<osm version="0.6">
 <node id="1" lat="52.0000" lon="21.0000"/><node id="2" lat="52.0005" lon="21.0000"/>
 <way id="10"><nd ref="1"/><nd ref="2"/><tag k="highway" v="residential"/></way>
</osm>)";
  const char* noRoads = R"(<osm version="0.6">
 <node id="1" lat="52.0000" lon="21.0000"/><node id="2" lat="52.0005" lon="21.0000"/>
 <way id="10"><nd ref="1"/><nd ref="2"/><tag k="highway" v="footway"/></way>
</osm>)";
  struct Case {
    std::string file, reason;
  };
  for (const Case& c :
       {Case{Write("garbage.osm", "<osm><way"), "not a readable OSM file"},
        Case{cut, "not a readable OSM file"}, Case{Write("footway.osm", noRoads), "no roads"},
        Case{Write("short.osm", shortRoad), "no area to drive"}}) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(Import(c.file, "Zla"), 1);
    EXPECT_EQ(err_.rfind("datagen: " + c.file + ": " + c.reason, 0), 0u) << err_;
    EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
    EXPECT_FALSE(fs::exists(Route("Zla")));
    EXPECT_FALSE(fs::exists(Table("Zla")));
    if (fs::exists(run_ / "Dane")) {
      for (const auto& e : fs::directory_iterator(run_ / "Dane")) {
        EXPECT_EQ(e.path().filename().string().find(".osm-"), std::string::npos) << e.path();
      }
    }
  }
}

}  // namespace
