// The path file's reader: what it takes and the one line it says about what it refuses.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tools/autopilot/autopilot.h"

namespace {

// Creates one directory on the first call and returns that same path on every later call. The
// function-local static makes this happen once per process. The exit handler removes the directory
// with rm -rf. Because that handler is a captureless lambda, it reads the path through keep, a
// heap string that is never freed, so it stays valid whenever the handler runs.
std::string TempDir() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/trevik-lane-XXXXXX";
    const std::string d = mkdtemp(tmpl);
    static const std::string* keep = new std::string(d);
    std::atexit([] { std::system(("rm -rf '" + *keep + "'").c_str()); });
    return d;
  }();
  return dir;
}

std::string Write(const std::string& name, const std::string& text) {
  const std::string path = TempDir() + "/" + name;
  // Binary mode writes the text byte for byte, so the CRLF case reaches the reader with its
  // carriage returns intact.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::string Repeat(const std::string& line, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += line;
  return s;
}

struct Case {
  const char* name;
  std::string text;
  int points;         // -1: refused
  const char* error;  // a part of the error line
};

TEST(LanePath, ReadsGoodFilesAndRefusesBadOnesNamingTheLine) {
  const std::vector<Case> cases = {
      {"good", "# Przejazd\n1 2\n-3.5 4e1\n", 2, ""},
      {"comments_blank_crlf", "# a\r\n  1\t2\r\n\r\n   # b\r\n3 4\r\n5 6", 3, ""},
      {"letter", "1 2\n3 x\n", -1, ", line 2: not a number"},
      {"nan", "1 2\nnan 4\n", -1, ", line 2: not a number"},
      {"hex", "1 2\n0x10 4\n", -1, ", line 2: not a number"},
      {"far", "1 2\n5 -1000000.5\n", -1, ", line 2: a coordinate beyond"},
      {"three_numbers", "1 2 3\n", -1, ", line 1: expected two numbers"},
      {"long_line", "1 2\n1" + std::string(100, ' ') + "2\n", -1, ", line 2: longer than 100"},
      {"one_point", "# only\n1 2\n", -1, ": fewer than two points"},
      {"too_many", Repeat("0 0\n", 200001), -1, ", line 200001: more than 200000 points"},
  };
  for (const Case& c : cases) {
    const std::string path = Write(c.name, c.text);
    // Seeded with one point, so the check shows the reader replaces the vector's contents rather
    // than appending to them.
    std::vector<LanePoint> points = {{9, 9}};
    std::string error;
    const bool ok = ReadLanePath(path, &points, &error);
    EXPECT_EQ(ok, c.points >= 0) << c.name << ": " << error;
    if (c.points >= 0) {
      EXPECT_EQ(int(points.size()), c.points) << c.name;
    } else {
      // A refusal leaves no points behind, and its message is one line. The message begins with
      // the path: rfind at position 0 returns 0 only for a prefix.
      EXPECT_TRUE(points.empty()) << c.name;
      EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
      EXPECT_EQ(error.rfind(path, 0), 0u) << c.name << ": " << error;
      EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
  }
}

TEST(LanePath, KeepsThePointsInOrder) {
  std::vector<LanePoint> points;
  std::string error;
  ASSERT_TRUE(ReadLanePath(Write("order", "10 -20\n-0.25 1e2\n"), &points, &error)) << error;
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].x, 10.0);
  EXPECT_EQ(points[0].z, -20.0);
  EXPECT_EQ(points[1].x, -0.25);
  EXPECT_EQ(points[1].z, 100.0);
}

// A directory, a FIFO with no writer and a path that does not exist are each refused, with the
// path named in the error.
TEST(LanePath, ReadsOnlyRegularFiles) {
  const std::string folder = TempDir() + "/folder";
  mkdir(folder.c_str(), 0700);
  const std::string fifo = TempDir() + "/fifo";
  mkfifo(fifo.c_str(), 0600);
  for (const std::string& path : {folder, fifo, TempDir() + "/missing"}) {
    std::vector<LanePoint> points;
    std::string error;
    EXPECT_FALSE(ReadLanePath(path, &points, &error)) << path;
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
}

}  // namespace
