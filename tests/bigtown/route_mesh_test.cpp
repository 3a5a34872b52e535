// Route meshes of a town's size: loaded whole with the extras on and cut as designed without
// them, read as the conversions read them, gridded into cells a view visits by what it sees,
// and drawn without a heap allocation.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "asset_fixture.h"
#include "bench/common/counting_allocator.h"
#include "common/game_settings.h"
#include "game/assets/display_lists.h"
#include "game/assets/geometry.h"
#include "game/render/view_culling.h"
#include "gl_fixture.h"

namespace {

// Triangle i of a generated file: a small triangle on a 1000-wide grid, texture i % 7.
std::string GridFile(int count) {
  std::string text = std::to_string(count) + "\ntrojkaty\n";
  char line[160];
  for (int i = 0; i < count; ++i) {
    const int x = 2 * (i % 1000), z = -2 * (i / 1000);
    std::snprintf(line, sizeof line, "%d 0 %d %d 0 %d %d 0.5 %d 0 0 1 0 0.25 1 %d\n", x, z, x + 1,
                  z, x, z - 1, i % 7);
    text += line;
  }
  return text;
}

class RouteMeshLoadTest : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    ResetGameSettings();
    ResetMeshes();
  }
  void TearDown() override {
    ResetMeshes();
    ResetGameSettings();
    AssetTest::TearDown();
  }
};

TEST_F(RouteMeshLoadTest, TownMeshLoadsWholeWithExtrasAndIsCutAsDesigned) {
  const int kTriangles = 150000;
  const std::string path = Write("Plansza.trevik", GridFile(kTriangles));
  struct Case {
    int classic, loaded;
    std::size_t messages;
  };
  for (const Case& c : {Case{0, kTriangles, 0}, Case{1, MeshCapacity, 1}}) {
    SCOPED_TRACE(c.classic);
    ResetMeshes();
    Messages().clear();
    GameSettings.classic = c.classic;
    ASSERT_TRUE(LoadGeometryFile(Plansza, path.c_str()));
    EXPECT_EQ(Plansza.triangleCount, c.loaded);
    ASSERT_EQ(Messages().size(), c.messages);
    if (c.messages) { EXPECT_NE(Messages()[0].text.find("10000"), std::string::npos); }
    const int last = c.loaded - 1;
    EXPECT_EQ(Plansza.vertices[9 * last], float(2 * (last % 1000)));
    EXPECT_EQ(Plansza.vertices[9 * last + 2], float(-2 * (last / 1000)));
    EXPECT_EQ(Plansza.vertices[9 * last + 7], 0.5f);
    EXPECT_EQ(Plansza.texCoords[6 * last + 4], 0.25f);
    EXPECT_EQ(Plansza.textureIndex[last], last % 7);
    // Nothing past what was taken.
    EXPECT_EQ(Plansza.vertices[9 * c.loaded + 3], 0.0f);
  }
}

// Every number is stored as the file's conversions store it (a plain one read directly, the
// rest by the conversions themselves), whatever its form.
TEST_F(RouteMeshLoadTest, NumbersReadAsTheConversionsReadThem) {
  std::vector<std::string> tokens = {"0",
                                     "-0",
                                     "0.05",
                                     "-0.0",
                                     "1e3",
                                     "1.5E-3",
                                     "+2.5",
                                     ".5",
                                     "5.",
                                     "-.25",
                                     "16777216",
                                     "16777217",
                                     "123456789",
                                     "0.1",
                                     "1234567.891",
                                     "9.999999e9",
                                     "7e10",
                                     "1e-40",
                                     "3.4e39",
                                     "-1e-46",
                                     "0.333333333333333333333333",
                                     "00000012.50000",
                                     "1e+05",
                                     "2.5e-010",
                                     "100000000000000000000000000000"};
  // Numbers of every length and point position the data generators write, and more.
  std::uint32_t state = 12345;
  for (int k = 0; k < 3000; ++k) {
    state = state * 1664525u + 1013904223u;
    const int digits = 1 + int(state >> 28) % 11;
    std::string t = (state & 1) ? "-" : "";
    std::uint32_t d = state;
    for (int j = 0; j < digits; ++j) {
      d = d * 1103515245u + 12345u;
      t += char('0' + (d >> 16) % 10);
      if (j == int(state >> 8) % digits && j + 1 < digits) t += '.';
    }
    if ((state >> 4) % 5 == 0) t += "e" + std::to_string(int((state >> 12) % 25) - 12);
    tokens.push_back(t);
  }
  // Then the same again with a number the direct reading leaves to the conversions.
  for (const char* last : {"", "0x1p3"}) {
    SCOPED_TRACE(last);
    std::vector<std::string> all = tokens;
    if (*last) all.push_back(last);
    while (all.size() % 15 != 0) all.push_back("1");
    const int count = int(all.size() / 15);
    std::string text = std::to_string(count) + "\nfree\n";
    for (std::size_t i = 0; i < all.size(); ++i) text += all[i] + (i % 15 == 14 ? " 3\n" : " ");
    ResetMeshes();
    std::FILE* f = std::fopen(Write("numbers.trevik", text).c_str(), "r");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(ReadGeometryStream(Plansza, f));
    std::fclose(f);
    ASSERT_EQ(Plansza.triangleCount, count);
    for (std::size_t i = 0; i < all.size(); ++i) {
      float expected = 0;
      ASSERT_EQ(std::sscanf(all[i].c_str(), "%f", &expected), 1) << all[i];
      const int t = int(i / 15), j = int(i % 15);
      const float got = j < 9 ? Plansza.vertices[9 * t + j] : Plansza.texCoords[6 * t + j - 9];
      EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << all[i] << " read as " << got;
    }
    EXPECT_EQ(Plansza.textureIndex[count - 1], 3);
  }
}

// A town's ground plan: boxes of 8 x 8 x 6 m, one every 20 m over `extent` metres around the
// origin (streets along every x and z multiple of 20), ten triangles each.
int FillTown(float extent) {
  int n = 0;
  const auto quad = [&n](const float(&v)[4][3]) {
    const int corner[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k)
      for (int a = 0; a < 3; ++a) Plansza.vertices[9 * n + 3 * k + a] = v[corner[k]][a];
    for (int k = 0; k < 12; ++k) Plansza.texCoords[6 * n + k] = 0.5f;
    Plansza.textureIndex[n] = Plansza.textureIndex[n + 1] = 0;
    n += 2;
  };
  for (float z = -extent / 2 + 6; z + 14 <= extent / 2; z += 20)
    for (float x = -extent / 2 + 6; x + 14 <= extent / 2; x += 20) {
      const float x1 = x + 8, z1 = z + 8, h = 6;
      quad({{x, 0, z1}, {x1, 0, z1}, {x1, h, z1}, {x, h, z1}});
      quad({{x1, 0, z}, {x, 0, z}, {x, h, z}, {x1, h, z}});
      quad({{x1, 0, z1}, {x1, 0, z}, {x1, h, z}, {x1, h, z1}});
      quad({{x, 0, z}, {x, 0, z1}, {x, h, z1}, {x, h, z}});
      quad({{x, h, z1}, {x1, h, z1}, {x1, h, z}, {x, h, z}});
    }
  Plansza.triangleCount = n;
  return n;
}

class TownDrawingTest : public GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    GameSettings.classic = 0;
  }
  void TearDown() override {
    ResetAssets();
    GlFixture::TearDown();
  }
};

TEST_F(TownDrawingTest, CellsCoverTwoKilometresAndAViewVisitsOnlyWhatItSees) {
  const int count = FillTown(2000);
  ASSERT_GE(count, MeshCapacity * 10);
  CompileSceneLists();
  const RouteArraysRecord& r = RouteArrays;
  ASSERT_EQ(r.count, count);
  EXPECT_EQ(r.cellSize, RouteCellMinSize) << "2 km keeps the smallest cells";
  ASSERT_LE(r.cellCount, RouteCellCapacity);
  EXPECT_GE(r.cellsAcross * r.cellSize, 2000 - 20);
  EXPECT_EQ(r.cellCount % r.cellsAcross, 0);
  EXPECT_GE((r.cellCount / r.cellsAcross) * r.cellSize, 2000 - 20);

  // Each triangle lies in its cell's box; the spans of a cell hold its triangles, in order,
  // and all the spans together hold every triangle once.
  for (int i = 0; i < count; ++i) {
    const int c = r.cell[i];
    ASSERT_LT(c, r.cellCount);
    for (int k = 0; k < 9; ++k) {
      ASSERT_GE(Plansza.vertices[9 * i + k], r.cellLo[c][k % 3]) << i;
      ASSERT_LE(Plansza.vertices[9 * i + k], r.cellHi[c][k % 3]) << i;
    }
  }
  std::vector<int> held(std::size_t(count), 0);
  for (int c = 0; c < r.cellCount; ++c)
    for (int s = r.spanStart[c]; s < r.spanStart[c + 1]; ++s) {
      ASSERT_LT(r.spans[s].first, r.spans[s].last);
      if (s > r.spanStart[c]) { ASSERT_LT(r.spans[s - 1].last, r.spans[s].first); }
      for (int i = r.spans[s].first; i < r.spans[s].last; ++i) {
        ASSERT_EQ(r.cell[i], c);
        ++held[std::size_t(i)];
      }
    }
  EXPECT_EQ(std::count(held.begin(), held.end(), 1), count);

  // A view from a corner of the town looking across it, as far as the main view sees (few
  // cells: their spans are merged), and one from high above seeing most of it (the range is
  // walked).
  struct View {
    float eye[3], far;
    bool few;
  };
  for (const View& v : {View{{-990, 1.6f, 990}, 440, true}, View{{0, 2200, 1}, 5000, false}}) {
    SCOPED_TRACE(v.few);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 4.0 / 3.0, 0.1, v.far);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(v.eye[0], v.eye[1], v.eye[2], 0, 1.6, 0, 0, 1, 0);
    float m[16];
    ViewMatrix(CullRect{}, m);
    std::uint8_t seen[RouteCellCapacity];
    SeenRouteCells(m, seen);
    const int seenCells = int(std::count(seen, seen + r.cellCount, 1));
    if (v.few) {
      EXPECT_GT(seenCells, 0);
      EXPECT_LT(seenCells, r.cellCount / 8) << "the far plane and the sides leave most out";
      EXPECT_FALSE(seen[r.cell[count - 1]]) << "the far corner is beyond the far plane";
    } else {
      EXPECT_GT(seenCells, r.cellCount / 2);
      EXPECT_LT(seenCells, r.cellCount);
    }
    for (const auto& range : {std::pair<int, int>{0, count}, {count / 3, count / 3 + 5000}}) {
      std::vector<int> visited, expected;
      VisitSeenRouteTriangles(seen, range.first, range.second,
                              [&](int i0, int i1, const std::uint8_t* filter) {
                                for (int i = i0; i < i1; ++i)
                                  if (!filter || filter[r.cell[i]]) visited.push_back(i);
                              });
      for (int i = range.first; i < range.second; ++i)
        if (seen[r.cell[i]]) expected.push_back(i);
      EXPECT_EQ(visited, expected) << range.first;
    }
  }
}

TEST_F(TownDrawingTest, DrawingATownTickAllocatesNothing) {
  StartState();
  SelectCameraPreset(1);
  TextureSets.sets[static_cast<int>(TextureSetId::Route)].names[0] = SolidTexture(0, 0, 255);
  FillTown(2000);
  CompileSceneLists();
  RenderPassCount = 3;
  ClearColour();
  for (int i = 0; i < 3; ++i) DrawGameViews();  // the driver sets up what it keeps
  const long before = HeapAllocations();
  for (int i = 0; i < 3; ++i) DrawGameViews();
  EXPECT_EQ(HeapAllocations() - before, 0);
  // The town was drawn: its boxes' blue shows.
  const std::vector<std::uint8_t> view = Region(0, 0, kWidth, kHeight);
  bool blue = false;
  for (std::size_t p = 0; p + 2 < view.size() && !blue; p += 3)
    blue = view[p] == 0 && view[p + 1] == 0 && view[p + 2] > 100;
  EXPECT_TRUE(blue);
}

}  // namespace
