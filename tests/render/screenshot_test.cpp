// Screenshots: the frame read back top row first and written as PNG.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "game/render/screenshot.h"
#include "gl_fixture.h"
#include "tests/common/png_read.h"

class ScreenshotTest : public GlFixture {};

TEST_F(ScreenshotTest, FrameIsWrittenTopRowFirstAndShrunk) {
  char dirPattern[] = "/tmp/trevik-shot-XXXXXX";
  const std::string dir = mkdtemp(dirPattern);
  // Red top half, blue bottom half.
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  // GL counts rows from the bottom, so this scissor covers the frame's upper half. Red lands on
  // top and blue below, which shows whether the file is written top row first.
  glScissor(0, kHeight / 2, kWidth, kHeight / 2);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  struct Case {
    int outW, outH, w, h;
  };
  // The first case passes 0 x 0 and expects the full kWidth x kHeight frame back. The second
  // expects the frame shrunk to exactly 320 x 240.
  for (const Case& c : {Case{0, 0, kWidth, kHeight}, Case{320, 240, 320, 240}}) {
    const std::string path = dir + "/shot.png";
    ASSERT_TRUE(WriteScreenshotPng(path.c_str(), c.outW, c.outH));
    int w = 0, h = 0;
    const auto px = ReadPng(path, &w, &h);
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    // Offsets into tightly packed RGB rows are (row * w + column) * 3. Both sampled pixels sit two
    // in from the left, one two rows from the top and one two from the bottom.
    const std::size_t top = (std::size_t(2) * w + 2) * 3;
    const std::size_t bottom = (std::size_t(h - 3) * w + 2) * 3;
    EXPECT_EQ((Rgb{px[top], px[top + 1], px[top + 2]}), (Rgb{255, 0, 0}));
    EXPECT_EQ((Rgb{px[bottom], px[bottom + 1], px[bottom + 2]}), (Rgb{0, 0, 255}));
    std::remove(path.c_str());
  }
  // A folder that does not exist makes the write return false rather than fail silently.
  EXPECT_FALSE(WriteScreenshotPng((dir + "/no/such/folder/shot.png").c_str()));
  rmdir(dir.c_str());
}
