#pragma once
// Shared helpers of the asset tests: a private temp folder, file writing, captured messages.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys.h"

struct CapturedMessage {
  std::string caption;
  std::string text;
};
inline std::vector<CapturedMessage>& Messages() {
  static std::vector<CapturedMessage> messages;
  return messages;
}
inline void CaptureMessage(const char* caption, const char* text) {
  Messages().push_back({caption, text});
}

// Each test works in its own folder (ctest runs tests in parallel) and captures messages.
class AssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TREVIK_HEADLESS", "1", 0);
    char pattern[] = "/tmp/trevik-assets-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    Messages().clear();
    SysSetMessageHook(CaptureMessage);
  }
  void TearDown() override {
    SysSetMessageHook(nullptr);
    if (!oldDir_.empty()) { ASSERT_EQ(chdir(oldDir_.c_str()), 0); }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Writes `text` to dir/name (folders created) and returns the full path.
  std::string Write(const std::string& name, const std::string& text) {
    std::filesystem::path p = std::filesystem::path(dir_) / name;
    std::filesystem::create_directories(p.parent_path());
    std::FILE* f = std::fopen(p.c_str(), "wb");
    EXPECT_NE(f, nullptr) << p;
    if (f) {
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
    return p.string();
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // A 24-bit BMP with file and info headers; `rgb` holds R,G,B rows, bottom row first.
  std::string WriteBmp24(const std::string& name, int w, int h,
                         const std::vector<std::uint8_t>& rgb) {
    const int stride = (w * 3 + 3) / 4 * 4;
    std::string b(54 + std::size_t(stride) * h, '\0');
    auto put = [&](std::size_t at, std::uint32_t v, int n) {
      for (int i = 0; i < n; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 255);
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, static_cast<std::uint32_t>(b.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(w), 4);
    put(22, static_cast<std::uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c)
          b[54 + std::size_t(y) * stride + 3 * x + c] =
              static_cast<char>(rgb[3 * (std::size_t(y) * w + x) + 2 - c]);
    return Write(name, b);
  }

  // Runs the rest of the test inside the temp folder (the loaders use relative paths).
  void EnterDir() {
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    oldDir_ = buf;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }

  std::string dir_;
  std::string oldDir_;
};
