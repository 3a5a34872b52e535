// Runs the data generator into private folders and checks what it wrote with the game's
// own readers: every file parses, stays within its capacities and refers to existing
// pictures; the town carries the other car's loop, the stops and the fuel station; the
// overlays fit their space; two runs give identical bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/assets/collision_data.h"
#include "game/assets/font.h"
#include "game/assets/geometry.h"
#include "game/assets/run_files.h"
#include "game/assets/textures.h"
#include "common/route_file.h"
#include "game/assets/route.h"
#include "game/sim/traffic.h"
#include "tools/datagen/world_textures.h"

namespace fs = std::filesystem;

namespace {

std::string MakeTempDir() {
  char tmpl[] = "/tmp/trevik_datagen_XXXXXX";
  const char* d = mkdtemp(tmpl);
  return d ? d : "";
}

bool RunGenerator(const std::string& dir) {
  std::string cmd =
      std::string("'") + DATAGEN_EXE + "' '" + dir + "' '" + TREVIK_CATALOG_DIR + "' 2>/dev/null";
  return std::system(cmd.c_str()) == 0;
}

std::string Slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

struct Mesh {
  std::unique_ptr<ModelMesh> m = std::make_unique<ModelMesh>();
  int count() const { return m->triangleCount; }
  const float* v(int i) const { return &m->vertices[9 * i]; }
};

const char* const kBusFolders[] = {"Dane/Autobusy/Volvo7000", "Dane/Autobusy/Urbino12"};
const char* const kBusMeshes[] = {
    "ModelZew",     "ModelWew",       "Swiatlostop",   "Swiatlowsteczne", "SwiatlokierL",
    "SwiatlokierP", "Swiatlodrogowe", "KoloprzednieL", "KoloprzednieP",   "Kolatylnie",
    "Standrzwi",    "DrzwiA",         "DrzwiB"};
const char* const kRouteMeshes[] = {"Plansza",   "Niebo",     "ZoltyA",   "ZoltyB",
                                    "CzerwonyA", "CzerwonyB", "ZielonyA", "ZielonyB"};

// The data set the build generated into the run folder.
class DataSet : public ::testing::Test {
 protected:
  static std::string root;

  static std::string P(const std::string& rel) { return root + "/" + rel; }
  // The other car of the current Route, on the asphalt of the route folder's town.
  void CarOnTheRoad(const std::string& folder);

  // Reads a geometry file with the game's reader, and checks each record line strictly:
  // 16 numbers, nothing the game would silently skip.
  static Mesh Load(const std::string& rel) {
    Mesh mesh;
    std::FILE* f = std::fopen(P(rel).c_str(), "r");
    EXPECT_NE(f, nullptr) << rel;
    if (!f) return mesh;
    EXPECT_TRUE(ReadGeometryStream(*mesh.m, f)) << rel;
    std::fclose(f);
    std::ifstream in(P(rel));
    std::string line;
    std::getline(in, line);
    int declared = std::atoi(line.c_str());
    std::getline(in, line);  // free line
    EXPECT_LT(line.size(), 254u) << rel;
    int records = 0;
    while (std::getline(in, line)) {
      std::istringstream ls(line);
      double x;
      int n = 0;
      while (ls >> x) ++n;
      EXPECT_EQ(n, 16) << rel << " record " << records;
      ++records;
    }
    EXPECT_EQ(records, declared) << rel;
    EXPECT_EQ(mesh.count(), declared) << rel;
    return mesh;
  }

  static std::vector<std::string> List(const std::string& rel, int capacity) {
    std::vector<std::string> names;
    std::FILE* f = std::fopen(P(rel).c_str(), "r");
    EXPECT_NE(f, nullptr) << rel;
    if (!f) return names;
    auto contents = std::make_unique<TextureListContents>();
    ParseTextureList(f, capacity, contents.get());
    std::fclose(f);
    EXPECT_FALSE(contents->clamped) << rel;
    for (int i = 0; i < contents->count; ++i) {
      EXPECT_FALSE(contents->entries[i].tooLong) << rel;
      names.push_back(contents->entries[i].name);
    }
    return names;
  }

  static bool Picture(const std::string& rel, RgbImage* img) {
    std::string bytes = Slurp(P(rel));
    if (bytes.empty()) return false;
    return DecodeBmpImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), img) ==
           BmpResult::Ok;
  }
};
std::string DataSet::root = TREVIK_RUN_DIR;

// Route surface lookup: the top-most upward-facing triangle under a point, by picture name.
struct Surface {
  struct Tri {
    double x[3], z[3], y, minx, maxx, minz, maxz;
    std::string tex;
  };
  std::vector<Tri> tris;
  Surface(const Mesh& m, const std::vector<std::string>& names) {
    for (int i = 0; i < m.count(); ++i) {
      const float* v = m.v(i);
      double ux = v[3] - v[0], uy = v[4] - v[1], uz = v[5] - v[2];
      double wx = v[6] - v[0], wy = v[7] - v[1], wz = v[8] - v[2];
      double ny = uz * wx - ux * wz;
      double len =
          std::sqrt(std::pow(uy * wz - uz * wy, 2) + ny * ny + std::pow(ux * wy - uy * wx, 2));
      if (len <= 0 || ny / len < 0.99) continue;  // only flat ground-like faces, seen from above
      Tri t;
      for (int k = 0; k < 3; ++k) {
        t.x[k] = v[3 * k];
        t.z[k] = v[3 * k + 2];
      }
      t.y = (v[1] + v[4] + v[7]) / 3;
      if (t.y > 1.0) continue;  // roofs and canopies are not ground
      t.minx = std::min({t.x[0], t.x[1], t.x[2]});
      t.maxx = std::max({t.x[0], t.x[1], t.x[2]});
      t.minz = std::min({t.z[0], t.z[1], t.z[2]});
      t.maxz = std::max({t.z[0], t.z[1], t.z[2]});
      int idx = m.m->textureIndex[i];
      std::string n = idx >= 0 && idx < int(names.size()) ? names[idx] : "?";
      t.tex = fs::path(n).stem().string();
      tris.push_back(t);
    }
  }
  std::string At(double x, double z) const {
    const Tri* best = nullptr;
    for (const Tri& t : tris) {
      if (x < t.minx || x > t.maxx || z < t.minz || z > t.maxz) continue;
      double d = (t.z[1] - t.z[2]) * (t.x[0] - t.x[2]) + (t.x[2] - t.x[1]) * (t.z[0] - t.z[2]);
      double a = ((t.z[1] - t.z[2]) * (x - t.x[2]) + (t.x[2] - t.x[1]) * (z - t.z[2])) / d;
      double b = ((t.z[2] - t.z[0]) * (x - t.x[2]) + (t.x[0] - t.x[2]) * (z - t.z[2])) / d;
      if (a < -1e-6 || b < -1e-6 || a + b > 1 + 1e-6) continue;
      if (!best || t.y > best->y) best = &t;
    }
    return best ? best->tex : "";
  }
};

bool IsRoad(const std::string& tex) { return tex == "jezdnia" || tex == "asfalt" || tex == "pasy"; }
bool IsPaved(const std::string& tex) {
  return IsRoad(tex) || tex == "plac" || tex == "beton" || tex == "stanowisko";
}

// One loop of the other car, by the game's own zone rules.
std::vector<std::pair<double, double>> CarLoop(int ticks, std::vector<double>* headings = nullptr) {
  ResetTraffic();
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < ticks; ++i) {
    OtherCarStep();
    pts.push_back({OtherCar.x, OtherCar.z});
    if (headings) headings->push_back(OtherCar.heading);
  }
  return pts;
}

// Distance along a polyline of the point nearest to (x, z), and the signed distance to the
// right of the direction of travel.
double AlongPath(const std::vector<std::pair<double, double>>& p, double x, double z, double* right,
                 double* dist) {
  double best = 1e18, s = 0, bestS = 0;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    double ax = p[i].first, az = p[i].second, ex = p[i + 1].first - ax, ez = p[i + 1].second - az;
    double l2 = ex * ex + ez * ez;
    double t = l2 > 0 ? std::clamp(((x - ax) * ex + (z - az) * ez) / l2, 0.0, 1.0) : 0;
    double px = ax + ex * t, pz = az + ez * t, d = std::hypot(x - px, z - pz);
    double l = std::sqrt(l2);
    if (d < best && l > 0) {
      best = d;
      bestS = s + t * l;
      *right = ((x - px) * -ez + (z - pz) * ex) / l;
    }
    s += l;
  }
  *dist = best;
  return bestS;
}

}  // namespace

// A second run into a private folder gives the same files, byte for byte.
TEST_F(DataSet, GeneratorIsDeterministic) {
  std::string second = MakeTempDir();
  ASSERT_FALSE(second.empty());
  ASSERT_TRUE(RunGenerator(second));
  std::set<std::string> a, b;
  for (auto& e : fs::recursive_directory_iterator(root + "/Dane"))
    // Opcje's compiled translations lie there too, made by its own build step
    if (e.is_regular_file() && e.path().filename() != ".generated" && e.path().extension() != ".qm")
      a.insert(fs::relative(e.path(), root).string());
  for (auto& e : fs::recursive_directory_iterator(second + "/Dane"))
    if (e.is_regular_file()) b.insert(fs::relative(e.path(), second).string());
  EXPECT_EQ(a, b);
  int differing = 0;
  for (const std::string& f : a)
    if (b.count(f) && Slurp(fs::path(root) / f) != Slurp(fs::path(second) / f)) {
      ADD_FAILURE() << "differs between runs: " << f;
      if (++differing > 5) break;
    }
  std::error_code ec;
  fs::remove_all(second, ec);
}

// Every mesh parses, fits the capacity, and names only slots its texture list has; every
// list names readable pictures, W and N lists match slot for slot.
TEST_F(DataSet, MeshesListsAndPicturesAgree) {
  struct Group {
    std::vector<std::string> meshes;
    std::vector<std::string> lists;  // W then N, or the single list
    int capacity;
  };
  std::vector<Group> groups;
  Group route{{}, {"Dane/Trasy/Test/TeksturyW.tex", "Dane/Trasy/Test/TeksturyN.tex"}, 200};
  for (const char* m : kRouteMeshes)
    route.meshes.push_back(std::string("Dane/Trasy/Test/") + m + ".trevik");
  groups.push_back(route);
  for (const char* folder : kBusFolders) {
    Group g{
        {}, {std::string(folder) + "/TeksturyW.tex", std::string(folder) + "/TeksturyN.tex"}, 100};
    for (const char* m : kBusMeshes) g.meshes.push_back(std::string(folder) + "/" + m + ".trevik");
    groups.push_back(g);
  }
  groups.push_back({{"Dane/Pojazdy/F125/Model.trevik"},
                    {"Dane/Pojazdy/F125/TeksturyW.tex", "Dane/Pojazdy/F125/TeksturyN.tex"},
                    100});
  groups.push_back({{"Dane/Wskazniki/Wskazniki.trevik"}, {"Dane/Wskazniki/Tekstury.tex"}, 100});
  groups.push_back({{"Dane/Rozklady/128/Rozklad.trevik"}, {"Dane/Rozklady/128/Tekstury.tex"}, 100});

  for (const Group& g : groups) {
    std::vector<std::vector<std::string>> lists;
    for (const std::string& l : g.lists) lists.push_back(List(l, g.capacity));
    ASSERT_FALSE(lists[0].empty()) << g.lists[0];
    if (lists.size() == 2) { EXPECT_EQ(lists[0].size(), lists[1].size()) << g.lists[0]; }
    for (std::size_t li = 0; li < lists.size(); ++li)
      for (const std::string& name : lists[li]) {
        EXPECT_EQ(name.rfind("Dane/", 0), 0u) << name;
        RgbImage img;
        ASSERT_TRUE(Picture(name, &img)) << name;
        int side = std::max(img.width, img.height);
        if (lists.size() == 2 && li == 0) {
          EXPECT_TRUE(side >= 256 && side <= 512) << name << " " << side;
        }
        if (lists.size() == 2 && li == 1) {
          EXPECT_TRUE(side >= 64 && side <= 128) << name << " " << side;
        }
      }
    for (const std::string& m : g.meshes) {
      Mesh mesh = Load(m);
      EXPECT_GT(mesh.count(), 0) << m;
      EXPECT_LE(mesh.count(), MeshCapacity) << m;
      for (int i = 0; i < mesh.count(); ++i) {
        int idx = mesh.m->textureIndex[i];
        ASSERT_TRUE(idx >= 0 && idx < int(lists[0].size()))
            << m << " triangle " << i << " slot " << idx;
      }
    }
  }
}

// Pure black is the colour key: opaque surfaces must not contain it, cut-outs must.
TEST_F(DataSet, BlackOnlyWhereSomethingIsCutOut) {
  struct Case {
    const char* file;
    bool cutOut;
  } cases[] = {
      {"Dane/Trasy/Test/W/jezdnia.gfx", false},
      {"Dane/Trasy/Test/N/trawa.gfx", false},
      {"Dane/Trasy/Test/W/elewacja1_2.gfx", false},
      {"Dane/Trasy/Test/W/sygnalizator.gfx", false},
      {"Dane/Autobusy/Urbino12/W/bok_prawy.gfx", false},
      {"Dane/Autobusy/Volvo7000/N/deska.gfx", false},
      {"Dane/Trasy/Test/W/drzewo.gfx", true},
      {"Dane/Trasy/Test/N/swiatlo_zielone.gfx", true},
      {"Dane/Trasy/Test/W/chmury.gfx", true},
      {"Dane/Autobusy/Volvo7000/W/kierownica.gfx", true},
      {"Dane/Autobusy/Urbino12/W/sciana.gfx", true},
      {"Dane/Wskazniki/strzalka.gfx", true},
      {"Dane/Wskazniki/tarcza.gfx", true},
  };
  for (const Case& c : cases) {
    RgbImage img;
    ASSERT_TRUE(Picture(c.file, &img)) << c.file;
    std::size_t black = 0, total = std::size_t(img.width) * img.height;
    for (std::size_t i = 0; i < total; ++i)
      if (!img.pixels[3 * i] && !img.pixels[3 * i + 1] && !img.pixels[3 * i + 2]) ++black;
    if (c.cutOut) {
      EXPECT_GT(black, 0u) << c.file;
      EXPECT_LT(black, total) << c.file;
    } else {
      EXPECT_EQ(black, 0u) << c.file;
    }
  }
}

// Every glyph of both character sets is drawn in its colour inside a near-black outline:
// its lit texels never touch the transparent black, and the outline itself is never pure
// black (it would be cut away). The cells' border texels stay black, so a glyph's filtered
// edge never shows a neighbour. The heading set draws lower-case codes as capitals.
TEST_F(DataSet, EveryGlyphHasItsOutline) {
  RgbImage img;
  ASSERT_TRUE(Picture("Dane/czcionka.gfx", &img));
  ASSERT_EQ(img.width, 256);
  ASSERT_EQ(img.height, 256);
  // texel (x, y) counted from the top left of the picture as viewed; rows are stored bottom first
  auto texel = [&](int x, int y) { return &img.pixels[(std::size_t(255 - y) * 256 + x) * 3]; };
  auto level = [&](int x, int y) {
    const std::uint8_t* p = texel(x, y);
    return int(std::max({p[0], p[1], p[2]}));
  };
  auto glyph = [&](int cell, std::vector<int>* lit) {
    const int x0 = cell % 16 * 16, y0 = cell / 16 * 16;
    for (int v = 0; v < 16; ++v)
      for (int u = 0; u < 16; ++u) lit->push_back(level(x0 + u, y0 + v) >= 128);
  };
  // the printable codes, then the Polish letters from cell 96 of each set
  std::vector<int> cells;
  for (int code = 33; code < 127; ++code) cells.push_back(code - 32);
  for (int k = 0; k < FontExtraCount; ++k) cells.push_back(FontExtraFirstCell + k);
  for (int set = 0; set < 2; ++set)
    for (int inSet : cells) {
      const int cell = inSet + 128 * set;
      const int code = inSet < 95 ? inSet + 32 : '?';
      const int x0 = cell % 16 * 16, y0 = cell / 16 * 16;
      int lit = 0, outline = 0;
      for (int v = 0; v < 16; ++v)
        for (int u = 0; u < 16; ++u) {
          const int k = level(x0 + u, y0 + v);
          if (u == 0 || v == 0 || u == 15 || v == 15) {
            EXPECT_EQ(k, 0) << "cell " << cell << " reaches its neighbour";
          }
          if (k > 0 && k <= 16) ++outline;
          if (k < 128) continue;
          ++lit;
          for (int dv = -1; dv <= 1; ++dv)
            for (int du = -1; du <= 1; ++du)
              EXPECT_GT(level(x0 + u + du, y0 + v + dv), 0)
                  << "set " << set << " '" << char(code) << "' lit texel " << u << "," << v
                  << " touches the transparent black";
        }
      EXPECT_GT(lit, 0) << "set " << set << " '" << char(code) << "'";
      EXPECT_GT(outline, lit / 2) << "set " << set << " '" << char(code) << "'";
    }
  // nothing of a glyph is darker than its outline's near-black (8, 8, 8)
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const std::uint8_t* p = texel(x, y);
      if (level(x, y) > 0) { EXPECT_TRUE(p[0] >= 8 && p[1] >= 8 && p[2] >= 8) << x << "," << y; }
    }
  // after the Polish letters, rows 6-7 and 14-15 hold nothing
  for (int set = 0; set < 2; ++set)
    for (int cell = FontExtraFirstCell + FontExtraCount; cell < 128; ++cell)
      for (int v = 0; v < 16; ++v)
        for (int u = 0; u < 16; ++u)
          ASSERT_EQ(level((cell % 16) * 16 + u, (cell / 16 + 8 * set) * 16 + v), 0) << cell;
  // headings in capitals: 'a' of set 1 is 'A' of set 1
  std::vector<int> lower, upper;
  glyph('a' - 32 + 128, &lower);
  glyph('A' - 32 + 128, &upper);
  EXPECT_EQ(lower, upper);
  // and its small 'ś' is its capital 'Ś'
  lower.clear();
  upper.clear();
  glyph(FontExtraFirstCell + 6 + 128, &lower);
  glyph(FontExtraFirstCell + 6 + FontExtraCount / 2 + 128, &upper);
  EXPECT_EQ(lower, upper);
}

// The HUD's top row (151, 179, 228) lies against the sky 17-23 degrees up in every camera;
// from 16 degrees up the sky picture is deep enough for 4.5:1 without the glyphs' outline.
TEST_F(DataSet, SkyBehindTheHudTopRowIsDeep) {
  auto linear = [](int v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  auto luminance = [&](const std::uint8_t* p) {
    return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
  };
  const std::uint8_t hud[3] = {151, 179, 228};
  const double hudL = luminance(hud);
  for (const char* file :
       {"Dane/Trasy/Test/W/sklepienie.gfx", "Dane/Trasy/Test/N/sklepienie.gfx"}) {
    RgbImage img;
    ASSERT_TRUE(Picture(file, &img)) << file;
    int checked = 0;
    double worst = 1e9;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        // the vault seen from above: texel to world offset, then its elevation from the eye
        const double s = (x + 0.5) / img.width, t = (y + 0.5) / img.height;
        const double r = std::hypot((s - 0.5) * 2, (t - 0.5) * 2) * wg::kVaultRadius;
        if (r >= wg::kVaultRadius) continue;
        const double q = r / wg::kVaultRadius;
        const double wy = wg::kVaultBase + wg::kVaultHeight * std::sqrt(1 - q * q);
        if (std::atan2(wy, r) * 180 / M_PI < 16) continue;
        const double l = luminance(&img.pixels[(std::size_t(y) * img.width + x) * 3]);
        worst = std::min(worst, (hudL + 0.05) / (l + 0.05));
        ++checked;
      }
    EXPECT_GT(checked, 100) << file;
    EXPECT_GE(worst, 4.5) << file;
  }
}

// The parts that the game moves on fixed pivots sit where it expects them.
TEST_F(DataSet, CabInstrumentsAndOverlaysFillTheirFixedRanges) {
  for (const char* folder : kBusFolders) {
    std::string f(folder);
    Mesh wew = Load(f + "/ModelWew.trevik");
    ASSERT_GT(wew.count(), 6) << f;
    // steering wheel (0-1) centred on its pivot; needle (2-3) reaching from its pivot
    double cx = 0, cy = 0;
    for (int i = 0; i < 2; ++i)
      for (int k = 0; k < 3; ++k) {
        cx += wew.v(i)[3 * k] / 6;
        cy += wew.v(i)[3 * k + 1] / 6;
      }
    EXPECT_NEAR(cx, -0.79, 0.01) << f;
    EXPECT_NEAR(cy, 0.9, 0.01) << f;
    double nminx = 1e9, nmaxx = -1e9, nminy = 1e9, nmaxy = -1e9;
    for (int i = 2; i < 4; ++i)
      for (int k = 0; k < 3; ++k) {
        nminx = std::min<double>(nminx, wew.v(i)[3 * k]);
        nmaxx = std::max<double>(nmaxx, wew.v(i)[3 * k]);
        nminy = std::min<double>(nminy, wew.v(i)[3 * k + 1]);
        nmaxy = std::max<double>(nmaxy, wew.v(i)[3 * k + 1]);
      }
    EXPECT_TRUE(nminx <= -0.91 && nmaxx >= -0.91 && nminy <= 1.01 && nmaxy >= 1.01) << f;
    EXPECT_LT(nmaxx - nminx, 0.3) << f;
    Mesh lamps = Load(f + "/Standrzwi.trevik");
    EXPECT_GE(lamps.count(), 6) << f;
  }
  Mesh guide = Load("Dane/Wskazniki/Wskazniki.trevik");
  ASSERT_GT(guide.count(), 4);
  for (int range = 0; range < 2; ++range) {
    int i0 = range == 0 ? 0 : 4, i1 = range == 0 ? 2 : guide.count();  // dial face, arrow
    double cx = 0, cy = 0;
    int n = 0;
    for (int i = i0; i < i1; ++i)
      for (int k = 0; k < 3; ++k, ++n) {
        cx += guide.v(i)[3 * k];
        cy += guide.v(i)[3 * k + 1];
      }
    EXPECT_NEAR(cx / n, 0.3, 0.02) << "range " << range;
    EXPECT_NEAR(cy / n, 3.175, 0.02) << "range " << range;
  }
  for (const char* file : {"Dane/Wskazniki/Wskazniki.trevik", "Dane/Rozklady/128/Rozklad.trevik"}) {
    Mesh m = Load(file);
    for (int i = 0; i < m.count(); ++i)
      for (int k = 0; k < 3; ++k) {
        const float* p = m.v(i) + 3 * k;
        EXPECT_TRUE(p[0] >= 0 && p[0] <= 5 && p[1] >= 0 && p[1] <= 3.75)
            << file << " " << p[0] << "," << p[1];
      }
  }
  Mesh sky = Load("Dane/Trasy/Test/Niebo.trevik");
  for (int i = 0; i < sky.count(); ++i)
    for (int k = 0; k < 3; ++k) {
      const float* p = sky.v(i) + 3 * k;
      EXPECT_LT(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 400.0);
    }
}

TEST_F(DataSet, BusFilesDescribeTwoDifferentPlayableBuses) {
  BusParametersRecord bus[2] = {};
  for (int b = 0; b < 2; ++b) {
    std::FILE* f = std::fopen(P(std::string(kBusFolders[b]) + "/Parametry.busa").c_str(), "r");
    ASSERT_NE(f, nullptr);
    bus[b].door3LeafBZ = 1e9f;  // must be overwritten by the 13th value
    ReadBusParameters(f, &bus[b]);
    std::fclose(f);
    EXPECT_NE(bus[b].door3LeafBZ, 1e9f);
    EXPECT_TRUE(bus[b].maxVelocity >= 0.29 && bus[b].maxVelocity <= 0.37) << b;
    EXPECT_TRUE(bus[b].acceleration >= 0.0004 && bus[b].acceleration <= 0.0006) << b;
    EXPECT_TRUE(bus[b].braking >= 0.0015 && bus[b].braking <= 0.003) << b;
    EXPECT_TRUE(bus[b].tankCapacity >= 200 && bus[b].tankCapacity <= 300) << b;
    // doors front to back, leaf B behind leaf A
    EXPECT_LT(bus[b].door1LeafAZ, bus[b].door1LeafBZ);
    EXPECT_LT(bus[b].door1LeafBZ, bus[b].door2LeafAZ);
    EXPECT_LT(bus[b].door2LeafBZ, bus[b].door3LeafAZ);
    EXPECT_LT(bus[b].door3LeafAZ, bus[b].door3LeafBZ);
  }
  EXPECT_NE(bus[0].maxVelocity, bus[1].maxVelocity);
  EXPECT_NE(bus[0].acceleration, bus[1].acceleration);
  EXPECT_NE(bus[0].tankCapacity, bus[1].tankCapacity);
}

// The other car's whole course lies on asphalt, for several loops, including its sides, on
// every route (each from its route file).
TEST_F(DataSet, OtherCarStaysOnTheRoad) {
  for (const char* routeName : {"Test", "Ekspres"}) {
    SCOPED_TRACE(routeName);
    const std::string folder = std::string("Dane/Trasy/") + routeName + "/";
    std::string error;
    ASSERT_TRUE(ReadRouteFile(P(folder + "Trasa.txt"), &Route, &error)) << error;
    CarOnTheRoad(folder);
  }
  ResetRoute();
}

// The test route's file holds exactly the designed loop, signals and paths; the express
// line's names its own timetable folder of every other stop.
TEST_F(DataSet, RouteFilesOfTheTestRouteAndTheExpress) {
  RouteRecord test, express;
  std::string error;
  ASSERT_TRUE(ReadRouteFile(P("Dane/Trasy/Test/Trasa.txt"), &test, &error)) << error;
  const RouteRecord designed = TestRoute();
  EXPECT_STREQ(test.timetable, "128");
  EXPECT_STREQ(test.sky, designed.sky);
  EXPECT_EQ(test.carX, designed.carX);
  EXPECT_EQ(test.carZ, designed.carZ);
  EXPECT_EQ(test.carHeading, designed.carHeading);
  EXPECT_EQ(test.carSpeed, designed.carSpeed);
  ASSERT_EQ(test.zoneCount, designed.zoneCount);
  for (int i = 0; i < test.zoneCount; ++i) {
    const RouteCarZone &a = test.zones[i], &b = designed.zones[i];
    EXPECT_TRUE(a.x0 == b.x0 && a.x1 == b.x1 && a.z0 == b.z0 && a.z1 == b.z1) << i;
    EXPECT_TRUE(a.ramp == b.ramp && a.rampStart == b.rampStart && a.rampTarget == b.rampTarget)
        << i;
    EXPECT_TRUE(a.steer == b.steer && a.turnStart == b.turnStart && a.heading == b.heading) << i;
  }
  ASSERT_EQ(test.phaseCount, designed.phaseCount);
  for (int i = 0; i < test.phaseCount; ++i)
    EXPECT_EQ(std::memcmp(&test.phases[i], &designed.phases[i], sizeof(RoutePhase)), 0) << i;
  EXPECT_EQ(test.lampCount, 4);
  EXPECT_GT(test.length, 1000.0f);

  ASSERT_TRUE(ReadRouteFile(P("Dane/Trasy/Ekspres/Trasa.txt"), &express, &error)) << error;
  EXPECT_STREQ(express.timetable, "131");
  EXPECT_STREQ(express.line, "131");
  EXPECT_STREQ(express.town, test.town);
  EXPECT_NE(express.carZ, test.carZ);
  EXPECT_NE(express.phases[express.phaseCount - 1].second, 46);
  const std::vector<RouteSummary> routes = ListRoutes(P("Dane"));
  ASSERT_EQ(routes.size(), 2u);
  EXPECT_EQ(routes[0].name, "Ekspres");
  EXPECT_EQ(routes[0].stopCount, 4);
  EXPECT_EQ(routes[1].stopCount, 8);
}

void DataSet::CarOnTheRoad(const std::string& folder) {
  std::vector<std::string> names = List(folder + "TeksturyW.tex", 200);
  Mesh plansza = Load(folder + "Plansza.trevik");
  Surface ground(plansza, names);
  std::vector<double> headings;
  auto pts = CarLoop(3 * 7700, &headings);
  int off = 0;
  for (std::size_t i = 0; i < pts.size(); i += 4) {
    double h = headings[i] * M_PI / 180, rx = -std::cos(h), rz = std::sin(h);
    for (double side : {-0.9, 0.0, 0.9}) {
      double x = pts[i].first + rx * side, z = pts[i].second + rz * side;
      std::string tex = ground.At(x, z);
      if (!IsRoad(tex)) {
        if (++off <= 5)
          ADD_FAILURE() << "car off the road at tick " << i << " (" << x << ", " << z
                        << "): " << tex;
      }
    }
  }
  EXPECT_EQ(off, 0);
}

// The names file: one line per stop of the stop file, named, with the heading a bus stands
// at it, pointing along the loop's driving direction (the marker on the road follows it).
TEST_F(DataSet, StopNamesHeadAlongTheLoop) {
  auto loop = CarLoop(7700);
  std::FILE* f = std::fopen(P("Dane/Rozklady/128/Przystanki.roz").c_str(), "r");
  ASSERT_NE(f, nullptr);
  StopListRecord stops{};
  EXPECT_TRUE(ReadStops(f, &stops));
  std::fclose(f);
  f = std::fopen(P("Dane/Rozklady/128/Nazwy.roz").c_str(), "r");
  ASSERT_NE(f, nullptr);
  static StopNamesRecord names;
  ReadStopNames(f, &names);
  std::fclose(f);
  ASSERT_EQ(names.count, stops.count);
  for (int k = 0; k < names.count; ++k) EXPECT_GT(std::strlen(names.name[k]), 2u) << k;
  EXPECT_STREQ(names.name[4], "Kościelna");
  for (int k = 0; k + 1 < stops.count; ++k) {
    const double a = names.heading[k] * M_PI / 180;
    double right = 0, dist = 0;
    const double here = AlongPath(loop, stops.x[k], stops.z[k], &right, &dist);
    const double ahead =
        AlongPath(loop, stops.x[k] + 4 * std::sin(a), stops.z[k] - 4 * std::cos(a), &right, &dist);
    EXPECT_GT(ahead - here, 3.0) << "stop " << k << " heading " << names.heading[k];
    EXPECT_LT(ahead - here, 4.5) << "stop " << k << " heading " << names.heading[k];
  }
}

// Stops on the right-hand kerb in driving order round the loop, the terminus and the final
// position at the depot, the start in the depot, the fuel station beside the road.
TEST_F(DataSet, StopsDepotAndFuelStationLieAlongTheLoop) {
  std::vector<std::string> names = List("Dane/Trasy/Test/TeksturyW.tex", 200);
  Mesh plansza = Load("Dane/Trasy/Test/Plansza.trevik");
  Surface ground(plansza, names);
  auto loop = CarLoop(7700);

  std::FILE* f = std::fopen(P("Dane/Rozklady/128/Przystanki.roz").c_str(), "r");
  ASSERT_NE(f, nullptr);
  StopListRecord stops{};
  EXPECT_TRUE(ReadStops(f, &stops));
  std::fclose(f);
  ASSERT_GE(stops.count, 8);  // 6-10 stops with shelters, the final position last
  ASSERT_LE(stops.count, 11);

  f = std::fopen(P("Dane/Rozklady/128/Parametry.misji").c_str(), "r");
  ASSERT_NE(f, nullptr);
  MissionParametersRecord mission{};
  ReadMissionParameters(f, &mission);
  std::fclose(f);

  // order along the car's course, from the start's driveway on
  double right = 0, dist = 0;
  double startS = AlongPath(loop, mission.startX, -mission.startZ, &right, &dist);
  double loopLength = 0;
  for (std::size_t i = 0; i + 1 < loop.size(); ++i)
    loopLength +=
        std::hypot(loop[i + 1].first - loop[i].first, loop[i + 1].second - loop[i].second);
  double last = 0;
  for (int k = 0; k + 1 < stops.count; ++k) {
    double s = AlongPath(loop, stops.x[k], stops.z[k], &right, &dist);
    double rel = std::fmod(s - startS + 2 * loopLength, loopLength);
    EXPECT_GT(rel, last) << "stop " << k << " out of driving order";
    last = rel;
    EXPECT_GT(right, 0.5) << "stop " << k << " not on the right-hand side";
    EXPECT_LT(dist, 8.0) << "stop " << k << " too far from the lane";
    EXPECT_TRUE(IsRoad(ground.At(stops.x[k], stops.z[k]))) << "stop " << k << " not on the road";
  }
  // the final position and the start: paved depot ground, joined to the road by pavement-free
  // paving along a straight drive toward the loop
  for (auto p : {std::make_pair(double(stops.x[stops.count - 1]), double(stops.z[stops.count - 1])),
                 std::make_pair(double(mission.startX), double(-mission.startZ))}) {
    EXPECT_EQ(ground.At(p.first, p.second), "stanowisko") << p.first << "," << p.second;
    AlongPath(loop, p.first, p.second, &right, &dist);
    EXPECT_LT(dist, 60.0);
    // walk toward the nearest point of the lane; everything on the way is paved
    double tx = p.first, tz = p.second;
    double best = 1e18;
    for (auto& q : loop)
      if (std::hypot(q.first - p.first, q.second - p.second) < best) {
        best = std::hypot(q.first - p.first, q.second - p.second);
        tx = q.first;
        tz = q.second;
      }
    for (int k = 0; k <= 50; ++k) {
      double x = p.first + (tx - p.first) * k / 50, z = p.second + (tz - p.second) * k / 50;
      EXPECT_TRUE(IsPaved(ground.At(x, z)))
          << "unpaved between depot and road at " << x << "," << z;
    }
  }
  // the run starts on the depot's stand pointing at the road (heading 270 faces world -x)
  EXPECT_NEAR(std::fmod(mission.startHeading + 360, 360), 270, 1);
  EXPECT_TRUE(mission.startHour >= 5 && mission.startHour <= 9);
  // fuel station: paved forecourt within reach of the lane
  EXPECT_TRUE(IsPaved(ground.At(mission.fuelStationX, mission.fuelStationZ)));
  AlongPath(loop, mission.fuelStationX, mission.fuelStationZ, &right, &dist);
  EXPECT_GT(right, 0);
  EXPECT_LT(dist, 12.0);
}

// The signal lamps of group A face the loop's traffic, those of group B the crossing street,
// all at one junction on the loop.
TEST_F(DataSet, SignalGroupsFaceCrossingDirections) {
  auto loop = CarLoop(7700);
  auto facing = [&](const char* file, double* fx, double* fz, double* cx, double* cz) {
    Mesh m = Load(std::string("Dane/Trasy/Test/") + file + ".trevik");
    *fx = *fz = *cx = *cz = 0;
    for (int i = 0; i < m.count(); ++i) {
      const float* v = m.v(i);
      double ux = v[3] - v[0], uy = v[4] - v[1], uz = v[5] - v[2];
      double wx = v[6] - v[0], wy = v[7] - v[1], wz = v[8] - v[2];
      double nx = uy * wz - uz * wy, nz = ux * wy - uy * wx;
      double l = std::hypot(nx, nz);
      *fx += std::fabs(nx / l);
      *fz += std::fabs(nz / l);
      *cx += v[0] / m.count();
      *cz += v[2] / m.count();
    }
    return m.count();
  };
  for (const char* colour : {"Czerwony", "Zolty", "Zielony"}) {
    double ax, az, acx, acz, bx, bz, bcx, bcz;
    ASSERT_GT(facing((std::string(colour) + "A").c_str(), &ax, &az, &acx, &acz), 0);
    ASSERT_GT(facing((std::string(colour) + "B").c_str(), &bx, &bz, &bcx, &bcz), 0);
    // the junction lies on the loop's southward straight: A faces along z, B along x
    EXPECT_GT(az, 3 * ax) << colour;
    EXPECT_GT(bx, 3 * bz) << colour;
    double r, d;
    AlongPath(loop, acx, acz, &r, &d);
    EXPECT_LT(d, 15.0) << colour;
    EXPECT_LT(std::hypot(acx - bcx, acz - bcz), 15.0) << colour;
  }
}

namespace {

struct TextOutline {
  std::string kind;
  std::vector<double> x, z;
};

std::vector<TextOutline> ReadOutlines(const std::string& path) {
  std::vector<TextOutline> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    TextOutline o;
    int n = 0;
    ls >> o.kind >> n;
    for (int i = 0; i < n; ++i) {
      double x = 0, z = 0;
      ls >> x >> z;
      o.x.push_back(x);
      o.z.push_back(z);
    }
    out.push_back(o);
  }
  return out;
}

// Distance from a point to a convex outline; 0 inside.
double DistanceTo(const TextOutline& o, double x, double z) {
  const std::size_t n = o.x.size();
  bool inside = true;
  int sign = 0;
  double best = 1e18;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    const double ex = o.x[j] - o.x[i], ez = o.z[j] - o.z[i];
    const double cross = ex * (z - o.z[i]) - ez * (x - o.x[i]);
    const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
    if (s != 0) {
      if (sign == 0) sign = s;
      if (s != sign) inside = false;
    }
    const double l2 = ex * ex + ez * ez;
    const double t =
        l2 > 0 ? std::clamp(((x - o.x[i]) * ex + (z - o.z[i]) * ez) / l2, 0.0, 1.0) : 0;
    best = std::min(best, std::hypot(x - o.x[i] - ex * t, z - o.z[i] - ez * t));
  }
  return inside ? 0 : best;
}

// Whether two convex outlines share an area deeper than `slop` (separating axes).
bool OutlinesOverlap(const TextOutline& a, const TextOutline& b, double slop) {
  for (const TextOutline* s : {&a, &b}) {
    const std::size_t n = s->x.size();
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t j = (i + 1) % n;
      double ax = -(s->z[j] - s->z[i]), az = s->x[j] - s->x[i];
      const double len = std::hypot(ax, az);
      if (len < 1e-9) continue;
      ax /= len;
      az /= len;
      double alo = 1e18, ahi = -1e18, blo = 1e18, bhi = -1e18;
      for (std::size_t k = 0; k < a.x.size(); ++k) {
        alo = std::min(alo, a.x[k] * ax + a.z[k] * az);
        ahi = std::max(ahi, a.x[k] * ax + a.z[k] * az);
      }
      for (std::size_t k = 0; k < b.x.size(); ++k) {
        blo = std::min(blo, b.x[k] * ax + b.z[k] * az);
        bhi = std::max(bhi, b.x[k] * ax + b.z[k] * az);
      }
      if (std::min(ahi - blo, bhi - alo) <= slop) return false;
    }
  }
  return true;
}

}  // namespace

// The collision file: the game's reader takes it; every drawn wall, post, trunk, pump or
// shelter that stands on the ground and reaches bus height stands on a solid outline, so
// every building drawn has its footprint.
TEST_F(DataSet, EverythingStandingAtBusHeightHasAnOutline) {
  const std::string path = P("Dane/Trasy/Test/Kolizje.txt");
  std::FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  CollisionWorldRecord world;
  std::string error;
  EXPECT_TRUE(ReadCollisionText(f, "Kolizje.txt", &world, &error)) << error;
  std::fclose(f);
  EXPECT_GT(world.solids, 300);
  EXPECT_GT(world.roads, 100);
  const std::vector<TextOutline> outlines = ReadOutlines(path);
  std::vector<const TextOutline*> solids;
  std::map<std::string, int> kinds;
  for (const TextOutline& o : outlines) {
    kinds[o.kind] += 1;
    if (o.kind != "jezdnia") solids.push_back(&o);
  }
  for (const char* kind : {"budynek", "drzewo", "latarnia", "slup", "wiata", "dystrybutor", "filar",
                           "zywoplot", "jezdnia"})
    EXPECT_GT(kinds[kind], 0) << kind;

  Mesh plansza = Load("Dane/Trasy/Test/Plansza.trevik");
  int standing = 0, bare = 0;
  for (int i = 0; i < plansza.count(); ++i) {
    const float* v = plansza.v(i);
    double ux = v[3] - v[0], uy = v[4] - v[1], uz = v[5] - v[2];
    double wx = v[6] - v[0], wy = v[7] - v[1], wz = v[8] - v[2];
    double nx = uy * wz - uz * wy, ny = uz * wx - ux * wz, nz = ux * wy - uy * wx;
    double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (len <= 0 || std::fabs(ny / len) > 0.01) continue;  // upright faces only
    double low = std::min({v[1], v[4], v[7]}), high = std::max({v[1], v[4], v[7]});
    if (low > 0.25 || high < 1.9) continue;  // on the ground and up to a bus's flank
    double sx = 0, sz = 0;
    int feet = 0;
    for (int k = 0; k < 3; ++k)
      if (v[3 * k + 1] <= 0.25) {
        sx += v[3 * k];
        sz += v[3 * k + 2];
        ++feet;
      }
    // the triangle of a face that holds its edge on the ground: that edge's middle (of a
    // wall on its footprint's side, of a tree's picture at the trunk)
    if (feet != 2) continue;
    sx /= feet;
    sz /= feet;
    ++standing;
    bool held = false;
    for (const TextOutline* o : solids)
      if (DistanceTo(*o, sx, sz) <= 0.05) {
        held = true;
        break;
      }
    if (!held && ++bare <= 5)
      ADD_FAILURE() << "triangle " << i << " stands at (" << sx << ", " << sz
                    << ") on no solid outline";
  }
  EXPECT_GT(standing, 1000);
  EXPECT_EQ(bare, 0);
}

// Nothing that stands in a bus's way lies on the road surface: buildings, trees, lamp
// posts, shelters and hedges all keep off it (the fuel station's pumps and pillars stand on
// its forecourt on purpose).
TEST_F(DataSet, NoFootprintOverlapsTheRoadSurface) {
  const std::vector<TextOutline> outlines = ReadOutlines(P("Dane/Trasy/Test/Kolizje.txt"));
  std::vector<const TextOutline*> roads;
  for (const TextOutline& o : outlines)
    if (o.kind == "jezdnia") roads.push_back(&o);
  ASSERT_FALSE(roads.empty());
  int checked = 0, onRoad = 0;
  const std::set<std::string> kept = {"budynek", "drzewo", "latarnia", "wiata", "zywoplot"};
  for (const TextOutline& o : outlines) {
    if (!kept.count(o.kind)) continue;
    ++checked;
    for (const TextOutline* r : roads)
      if (OutlinesOverlap(o, *r, 0.01)) {
        if (++onRoad <= 5)
          ADD_FAILURE() << o.kind << " at (" << o.x[0] << ", " << o.z[0] << ") lies on the road";
        break;
      }
  }
  EXPECT_GT(checked, 500);
  EXPECT_EQ(onRoad, 0);
}

// Each bus's body beside its parameters: the rectangle of its model.
TEST_F(DataSet, EachBusHasItsBody) {
  for (const char* folder : kBusFolders) {
    std::FILE* f = std::fopen(P(std::string(folder) + "/Obrys.busa").c_str(), "r");
    ASSERT_NE(f, nullptr) << folder;
    BusBodyRecord body;
    body.length = body.width = body.offset = -1;
    ReadBusBody(f, &body);
    std::fclose(f);
    EXPECT_NEAR(body.length, 12.1, 0.2) << folder;
    EXPECT_EQ(body.width, 3.0f) << folder;
    EXPECT_GT(body.offset, 0.5f) << folder;
    EXPECT_LT(body.offset, 1.5f) << folder;
  }
}
