/*
 * Tests the geometry reader on hand-written text: a triangle count, a line that is skipped, then
 * records of nine vertex values, six texture coordinates and a texture index. Meshes are prefilled
 * with a marker, so each test can tell which triangles the reader wrote and which it left alone.
 * The cases cover count handling, split and broken records, reloads, clamping at capacity and
 * missing files.
 */
#include <memory>
#include <string>

#include "asset_fixture.h"
#include "game/assets/geometry.h"

namespace {

// No record holds this value, since every value Record writes is 0.5 or more, so finding it shows
// a slot was never written.
constexpr float Marker = -7.0f;

// Record k: vertex values 100k+1 .. 100k+9, texture coordinates 100k+0.5 .., index k.
std::string Record(int k) {
  std::string s;
  for (int j = 1; j <= 9; ++j) s += std::to_string(100 * k + j) + " ";
  for (int j = 0; j < 6; ++j) s += std::to_string(100 * k + j) + ".5 ";
  return s + std::to_string(k);
}

void ExpectTriangle(const ModelMesh& m, int i, int k) {
  for (int j = 0; j < 9; ++j) EXPECT_FLOAT_EQ(m.vertices[9 * i + j], 100 * k + j + 1) << i;
  for (int j = 0; j < 6; ++j) EXPECT_FLOAT_EQ(m.texCoords[6 * i + j], 100 * k + j + 0.5f) << i;
  EXPECT_EQ(m.textureIndex[i], k) << i;
}

void ExpectUntouched(const ModelMesh& m, int i) {
  for (int j = 0; j < 9; ++j) EXPECT_EQ(m.vertices[9 * i + j], Marker) << i;
  for (int j = 0; j < 6; ++j) EXPECT_EQ(m.texCoords[6 * i + j], Marker) << i;
  EXPECT_EQ(m.textureIndex[i], -7) << i;
}

std::unique_ptr<ModelMesh> MarkedMesh() {
  auto m = std::make_unique<ModelMesh>();
  for (float& v : m->vertices) v = Marker;
  for (float& v : m->texCoords) v = Marker;
  for (auto& v : m->textureIndex) v = -7;
  m->triangleCount = 1;
  return m;
}

class GeometryTest : public AssetTest {};

// Expected contents per triangle: the record number it holds, or -1 for untouched.
struct GeometryCase {
  const char* name;
  std::string text;
  int count;
  std::vector<int> records;
};

TEST_F(GeometryTest, ReadingRules) {
  const std::string r1 = Record(1), r2 = Record(2), r3 = Record(3);
  std::string splitR1 = r1;
  // Puts a line break and indent at the first space from offset 40, then at the first from offset
  // 20; inserting the later one first keeps the earlier offset valid.
  for (int cut : {40, 20}) splitR1.insert(splitR1.find(' ', cut), "\n  ");
  // Replaces the final index "1" with "1.0".
  std::string r1WithFraction = r1.substr(0, r1.rfind(' ')) + " 1.0";
  const GeometryCase cases[] = {
      {"free line then records", "2\nfree line\n" + r1 + "\n" + r2 + "\n", 2, {1, 2}},
      {"count 0 reads nothing", "0\n" + r1 + "\n", 0, {-1}},
      {"no free line loses the first record",
       "3\n" + r1 + "\n" + r2 + "\n" + r3 + "\n",
       3,
       {2, 3, -1}},
      {"split record, trailing text ignored",
       "2\nfree\n" + splitR1 + " trailing words 99 98\n" + r2 + "\n",
       2,
       {1, 2}},
      {"index 1.0 reads as 1", "2\nx\n" + r1WithFraction + "\n" + r2 + "\n", 2, {1, 2}},
      {"blank lines before the free line", "1\n\n\n   free words\n" + r1 + "\n", 1, {1}},
      {"negative count reads as 0", "-4\nx\n" + r1 + "\n", 0, {-1}},
      {"file ends early", "3\nx\n" + r1 + "\n", 3, {1, -1, -1}},
      {"binary count leaves the count", std::string("\x01\x02\xff\x00zz", 6), 1, {-1}},
      {"record without line end at the end of file", "1\nx\n" + r1, 1, {1}},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto mesh = MarkedMesh();
    std::FILE* f = std::fopen(Write("case.trevik", c.text).c_str(), "r");
    ASSERT_NE(f, nullptr);
    // The reader returns true in every one of these cases, even when the file ends early or the
    // count is unreadable.
    EXPECT_TRUE(ReadGeometryStream(*mesh, f));
    std::fclose(f);
    EXPECT_EQ(mesh->triangleCount, c.count);
    for (std::size_t i = 0; i < c.records.size(); ++i) {
      if (c.records[i] < 0)
        ExpectUntouched(*mesh, static_cast<int>(i));
      else
        ExpectTriangle(*mesh, static_cast<int>(i), c.records[i]);
    }
  }
}

TEST_F(GeometryTest, BrokenRecordKeepsWhatWasReadBefore) {
  auto mesh = MarkedMesh();
  // The first space from offset 10 is the one after "103", so the record keeps three vertex values
  // and then meets a word.
  std::string broken = Record(1).substr(0, Record(1).find(' ', 10)) + " oops 5 6";
  std::FILE* f =
      std::fopen(Write("b.trevik", "2\nx\n" + broken + "\n" + Record(2) + "\n").c_str(), "r");
  ReadGeometryStream(*mesh, f);
  std::fclose(f);
  // Only the three values before "oops" are stored; the texture index stays unwritten, yet the
  // next line's record still lands in triangle 1.
  EXPECT_FLOAT_EQ(mesh->vertices[0], 101);
  EXPECT_FLOAT_EQ(mesh->vertices[1], 102);
  EXPECT_FLOAT_EQ(mesh->vertices[2], 103);
  EXPECT_EQ(mesh->vertices[3], Marker);
  EXPECT_EQ(mesh->textureIndex[0], -7);
  ExpectTriangle(*mesh, 1, 2);
}

// Loading a one-triangle file over a three-triangle mesh lowers the count but leaves triangles 1
// and 2 holding the first file's data.
TEST_F(GeometryTest, ReloadKeepsTrianglesBeyondTheNewCount) {
  auto mesh = MarkedMesh();
  const std::string three = "3\nx\n" + Record(1) + "\n" + Record(2) + "\n" + Record(3) + "\n";
  ASSERT_TRUE(LoadGeometryFile(*mesh, Write("a.trevik", three).c_str()));
  ASSERT_TRUE(LoadGeometryFile(*mesh, Write("b.trevik", "1\nx\n" + Record(5) + "\n").c_str()));
  EXPECT_EQ(mesh->triangleCount, 1);
  ExpectTriangle(*mesh, 0, 5);
  ExpectTriangle(*mesh, 1, 2);
  ExpectTriangle(*mesh, 2, 3);
  EXPECT_TRUE(Messages().empty());
}

// The file claims 25000 triangles but holds two, so the count is clamped to capacity while the
// last slot keeps its marker.
TEST_F(GeometryTest, CountAboveCapacityIsClampedWithOneMessage) {
  auto mesh = MarkedMesh();
  const std::string path = Write("big.trevik", "25000\nx\n" + Record(1) + "\n" + Record(2) + "\n");
  ASSERT_TRUE(LoadGeometryFile(*mesh, path.c_str()));
  EXPECT_EQ(mesh->triangleCount, MeshCapacity);
  ExpectTriangle(*mesh, 0, 1);
  ExpectTriangle(*mesh, 1, 2);
  ExpectUntouched(*mesh, MeshCapacity - 1);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].caption, "Błąd");
  EXPECT_NE(Messages()[0].text.find(path), std::string::npos) << Messages()[0].text;
}

// A file that cannot be opened changes neither the count nor the triangle data.
TEST_F(GeometryTest, MissingFileShowsOneMessageAndKeepsTheMesh) {
  auto mesh = MarkedMesh();
  const std::string path = Path("nothing/here.trevik");
  EXPECT_FALSE(LoadGeometryFile(*mesh, path.c_str()));
  EXPECT_EQ(mesh->triangleCount, 1);
  ExpectUntouched(*mesh, 0);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].caption, "Błąd");
  EXPECT_EQ(Messages()[0].text, "Nie mogę załadować pliku '" + path + "'.");
}

}  // namespace
