/*
 * Tests ParseTextureList on an open file: a count first, then names separated by any whitespace,
 * including blank lines. No count, or a zero or negative count, gives no entries. A count above
 * the capacity keeps only `capacity` names and sets clamped.
 */
#include "asset_fixture.h"
#include "game/assets/textures.h"

namespace {

class TextureListTest : public AssetTest {};

TEST_F(TextureListTest, ParsingRules) {
  struct Case {
    const char* name;
    std::string text;
    int capacity;
    std::vector<std::string> names;
    bool clamped;
  };
  // A 250-byte name is kept as its first 199 bytes and marked tooLong. Its remaining bytes are
  // dropped rather than read as the next name, so "b.gfx" still follows.
  const std::string longName(250, 'a');
  const Case cases[] = {
      {"one per line", "3\na.gfx\nb.gfx\nc.gfx\n", 100, {"a.gfx", "b.gfx", "c.gfx"}, false},
      {"blank lines and spaces anywhere",
       "\n 2\n\n\n  a.gfx   b.gfx\n\n",
       100,
       {"a.gfx", "b.gfx"},
       false},
      {"zero names", "0\na.gfx\n", 100, {}, false},
      {"negative count", "-2\na.gfx\n", 100, {}, false},
      {"no count", "a.gfx\n", 100, {}, false},
      {"fewer names than promised", "4\na.gfx\nb.gfx", 100, {"a.gfx", "b.gfx"}, false},
      {"more names than the set holds", "3\na\nb\nc\n", 1, {"a"}, true},
      {"overlong name then a good one",
       "2\n" + longName + "\nb.gfx\n",
       100,
       {longName.substr(0, 199), "b.gfx"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Write returns the path of the file it made. The parser takes the FILE*, and the test closes
    // it.
    std::FILE* f = std::fopen(Write("list.tex", c.text).c_str(), "r");
    ASSERT_NE(f, nullptr);
    TextureListContents list;
    ParseTextureList(f, c.capacity, &list);
    std::fclose(f);
    ASSERT_EQ(list.count, static_cast<int>(c.names.size()));
    EXPECT_EQ(list.clamped, c.clamped);
    for (int i = 0; i < list.count; ++i) {
      EXPECT_EQ(list.entries[i].name, c.names[i]);
      EXPECT_EQ(list.entries[i].tooLong, c.names[i].size() == 199) << i;
    }
  }
}

}  // namespace
