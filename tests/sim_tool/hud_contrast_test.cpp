// The HUD's top row must read over whatever lies behind it. At frames of the reference drive
// (trevik-sim shots at 640 x 480, where a font texel is one pixel), the glyphs' fill pixels
// are found from the font picture and the texts the HUD prints, and the contrast ratio
// (relative luminance, (L1 + 0.05) / (L2 + 0.05)) is taken against the pixels right around
// each glyph and against the background a little further out, beyond its outline.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/common/png_read.h"

#include "game/assets/textures.h"

namespace {

constexpr int kW = 640, kH = 480;
constexpr int kTopRowY = 2;  // screen row of the glyphs' top edge: 480 - (462 + 16)

struct Shot {
  std::vector<std::uint8_t> rgb;
  nlohmann::json state;
  bool ok = false;
};

Shot ReferenceShot(int tick) {
  Shot s;
  char tmpl[] = "/tmp/trevik-contrast-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  // The designed top row: a run folder of its own with Klasyczny=1 and the build's data.
  const std::string run = dir + "/run";
  std::filesystem::create_directories(run);
  std::filesystem::create_directory_symlink(std::string(TREVIK_RUN_DIR) + "/Dane", run + "/Dane");
  std::ofstream(run + "/Opcje.ini") << "[Dodatki]\r\nKlasyczny=1\r\n";
  const std::string cmd = std::string(TREVIK_SIM_EXE) + " --run-dir " + run +
                          " --bus V --no-draw --script " TREVIK_REFERENCE_DRIVE " --ticks " +
                          std::to_string(tick + 1) + " --shot " + std::to_string(tick) + ":" + dir +
                          "/shot.png --dump " + dir + "/d.json 2>/dev/null";
  const int status = std::system(cmd.c_str());
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    int w = 0, h = 0;
    s.rgb = ReadPng(dir + "/shot.png", &w, &h);
    s.ok = !s.rgb.empty() && w == kW && h == kH;
    std::ifstream in(dir + "/d.json");
    if (s.ok) s.state = nlohmann::json::parse(in);
  }
  std::system(("rm -rf " + dir).c_str());
  return s;
}

double Linear(std::uint8_t v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(const std::uint8_t* p) {
  return 0.2126 * Linear(p[0]) + 0.7152 * Linear(p[1]) + 0.0722 * Linear(p[2]);
}
double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Figures {
  double aroundMin = 1e9, aroundMedian = 0, behindMin = 1e9, behindMedian = 0;
};

// The texts of the top row as the HUD formats them, with their x.
std::vector<std::pair<int, std::string>> TopRow(const nlohmann::json& s) {
  auto fmt = [](const char* f, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return std::string(buf);
  };
  const float speed = s["BusState"]["speed"].get<float>();
  return {{445, fmt("%3.0fKM/H", double(222 * speed))},
          {105, fmt("%2.0f", s["Passengers"]["alighted"].get<float>())},
          {145, fmt("%2.0f", s["Passengers"]["boarded"].get<float>())},
          {185, fmt("%2.0f", s["Passengers"]["onBoard"].get<float>())},
          {390, fmt("%2.0fl", s["BusState"]["fuel"].get<float>())},
          {255, fmt("%2.0f", s["MissionClock"]["hours"].get<float>())},
          {277, ":"},
          {285, fmt("%2.0f", s["MissionClock"]["minutes"].get<float>())},
          {307, ":"},
          {315, fmt("%2.0f", s["MissionClock"]["seconds"].get<float>())}};
}

Figures Measure(const Shot& shot, const RgbImage& font) {
  // font texel of cell `cell` at (u, v), v from the cell's top; rows stored bottom first
  auto texel = [&](int cell, int u, int v) {
    const int x = (cell % 16) * 16 + u, y = (cell / 16) * 16 + v;
    return &font.pixels[(std::size_t(255 - y) * 256 + x) * 3];
  };
  // 0 background, 1 glyph (fill or outline), 2 fill; plus which character each pixel is of
  std::vector<int> kind(kW * 24, 0), owner(kW * 24, -1);
  int characters = 0;
  const int passes = shot.state["RenderPassCount"].get<int>();
  for (const auto& [x0, text] : TopRow(shot.state))
    for (std::size_t i = 0; i < text.size(); ++i, ++characters) {
      const int cell = int(static_cast<unsigned char>(text[i])) - 32;
      for (int v = 0; v < 16; ++v)
        for (int u = 0; u < 16; ++u) {
          const std::uint8_t* t = texel(cell, u, v);
          const int k = std::max({t[0], t[1], t[2]});
          if (k == 0) continue;
          const int px = x0 + 11 * int(i) + u, py = kTopRowY + v;
          int& at = kind[py * kW + px];
          at = std::max(at, k >= 128 ? 2 : 1);
          if (k >= 128) owner[py * kW + px] = characters;
        }
    }
  // the mirror views cover the HUD inside their rectangles
  auto hidden = [&](int x) { return (passes >= 2 && x < kW / 4) || (passes >= 3 && x >= 481); };
  std::vector<double> fill(characters, 0), around(characters, 0), behind(characters, 0);
  std::vector<int> nFill(characters, 0), nAround(characters, 0), nBehind(characters, 0);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < kW; ++x) {
      if (kind[y * kW + x] != 2 || hidden(x)) continue;
      const int c = owner[y * kW + x];
      fill[c] += Luminance(&shot.rgb[(std::size_t(y) * kW + x) * 3]);
      ++nFill[c];
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= kW || ny >= 24 || hidden(nx)) continue;
          const int ring = std::max(std::abs(dx), std::abs(dy));
          const int k = kind[ny * kW + nx];
          const double l = Luminance(&shot.rgb[(std::size_t(ny) * kW + nx) * 3]);
          if (ring == 1 && k != 2) {
            around[c] += l;
            ++nAround[c];
          }
          if (ring >= 2 && k == 0) {
            behind[c] += l;
            ++nBehind[c];
          }
        }
    }
  std::vector<double> a, b;
  for (int c = 0; c < characters; ++c) {
    if (!nFill[c]) continue;
    const double lf = fill[c] / nFill[c];
    if (nAround[c]) a.push_back(Ratio(lf, around[c] / nAround[c]));
    if (nBehind[c]) b.push_back(Ratio(lf, behind[c] / nBehind[c]));
  }
  Figures f;
  if (a.empty() || b.empty()) return f;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  f.aroundMin = a.front();
  f.aroundMedian = a[a.size() / 2];
  f.behindMin = b.front();
  f.behindMedian = b[b.size() / 2];
  return f;
}

}  // namespace

// The glyphs' outline keeps every character of the top row at 4.5:1 or more against the
// pixels right around it. Behind the outline, buildings may be as light as the text; where
// open sky lies behind most of the row (tick 9000) the sky alone gives 4.5:1 at the median.
TEST(HudContrast, TopRowReadsAtTheReferenceShots) {
  std::ifstream in(std::string(TREVIK_RUN_DIR) + "/Dane/czcionka.gfx", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string data = bytes.str();
  RgbImage font;
  ASSERT_EQ(DecodeBmpImage(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), &font),
            BmpResult::Ok);
  ASSERT_EQ(font.width, 256);
  ASSERT_EQ(font.height, 256);
  for (int tick : {299, 2000, 5000, 9000}) {
    const Shot shot = ReferenceShot(tick);
    ASSERT_TRUE(shot.ok) << "tick " << tick;
    const Figures f = Measure(shot, font);
    std::printf(
        "tick %5d: around the glyphs min %.2f median %.2f; behind them min %.2f median %.2f\n",
        tick, f.aroundMin, f.aroundMedian, f.behindMin, f.behindMedian);
    EXPECT_GE(f.aroundMin, 4.5) << "tick " << tick;
    if (tick == 9000) { EXPECT_GE(f.behindMedian, 4.5); }
  }
}
