/*
 * Builds a throwaway run folder in /tmp that mirrors an existing one through symbolic links,
 * except for Dane/Trasy/Pudla. That route gets copies of the test route's regular files plus a
 * generated Plansza.trevik and Przejazd.txt. The ground plan is an 80 × 80 grid of boxes laid out
 * in local coordinates, u along the start heading and v to its right. PlanWriter turns each quad
 * into two text lines of world-space triangles with texture coordinates and a slot, and counts
 * them. The floor count is derived from the requested triangle budget, so the result only
 * approaches it. Failure comes back as false with error text, and a folder already made stays in
 * /tmp.
 */
#include "bench/render/box_town.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// 80 boxes at a 25 m pitch make 2000 m a side.
constexpr int kBoxesAcross = 80;  // boxes a side
constexpr float kPitch = 25.0f;   // metres from one street's centre to the next
constexpr float kStreet = 15.0f;  // street width
constexpr float kFloor = 3.0f;    // metres a floor

// Links every entry of `from` into `to`, but `except`, which is made a real folder.
void LinkAllBut(const fs::path& from, const fs::path& to, const std::string& except) {
  // Link targets are absolute, so the links work from /tmp. The `except` entry becomes an empty
  // real folder for the next level to fill.
  fs::create_directories(to);
  for (const fs::directory_entry& e : fs::directory_iterator(from)) {
    const std::string name = e.path().filename().string();
    if (name == except)
      fs::create_directory(to / name);
    else
      fs::create_symlink(fs::absolute(e.path()), to / name);
  }
}

class PlanWriter {
 public:
  PlanWriter(float x0, float z0, float heading) : x0_(x0), z0_(z0) {
    // Heading 0 gives forward (0, −1), along −z, and heading 90 gives (1, 0), along +x.
    const double h = heading * 3.14159265358979 / 180.0;
    // Forward along the heading (world x, z), and to its right.
    fx_ = float(std::sin(h));
    fz_ = float(-std::cos(h));
  }
  // World x, z of grid coordinates: u along the heading, v to its right.
  void World(float u, float v, float* x, float* z) const {
    *x = x0_ + u * fx_ - v * fz_;
    *z = z0_ + u * fz_ + v * fx_;
  }
  // A quad of corners (u, y, v) given counter-clockwise as seen from its front.
  void Quad(const float c[4][3], int slot) {
    // The quad is split into triangles (0, 1, 2) and (0, 2, 3), which keeps the corners' winding;
    // st gives each corner's texture coordinates from 0 to 1.
    const int corner[6] = {0, 1, 2, 0, 2, 3};
    const float st[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    char line[256];
    for (int t = 0; t < 2; ++t) {
      int n = 0;
      float x[3], z[3];
      for (int k = 0; k < 3; ++k)
        World(c[corner[3 * t + k]][0], c[corner[3 * t + k]][2], &x[k], &z[k]);
      n = std::snprintf(line, sizeof line,
                        "%.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %g %g %g %g %g %g %d\n", x[0],
                        c[corner[3 * t]][1], z[0], x[1], c[corner[3 * t + 1]][1], z[1], x[2],
                        c[corner[3 * t + 2]][1], z[2], st[corner[3 * t]][0], st[corner[3 * t]][1],
                        st[corner[3 * t + 1]][0], st[corner[3 * t + 1]][1],
                        st[corner[3 * t + 2]][0], st[corner[3 * t + 2]][1], slot);
      text_.append(line, std::size_t(n));
      ++count_;
    }
  }
  const std::string& Text() const { return text_; }
  int Count() const { return count_; }

 private:
  // The defaults are replaced by the constructor.
  float x0_, z0_, fx_ = 0, fz_ = -1;
  std::string text_;
  int count_ = 0;
};

}  // namespace

bool MakeBoxTown(const std::string& runDir, int triangles, float startX, float startZ,
                 float heading, const int slots[3], BoxTownRecord* out, std::string* error) {
  // mkdtemp writes the new folder's name into `pattern` in place of the X characters.
  char pattern[] = "/tmp/render_bench_town_XXXXXX";
  if (!mkdtemp(pattern)) {
    *error = "cannot make a folder in /tmp";
    return false;
  }
  const fs::path root = pattern, from = runDir;
  std::error_code ec;
  try {
    // Only Dane/Trasy/Pudla becomes a real new folder, and every other entry at these three levels
    // is a link into runDir. A Pudla already in runDir is not linked but replaced.
    LinkAllBut(from, root, "Dane");
    LinkAllBut(from / "Dane", root / "Dane", "Trasy");
    LinkAllBut(from / "Dane" / "Trasy", root / "Dane" / "Trasy", "Pudla");
    const fs::path route = root / "Dane" / "Trasy" / "Pudla";
    fs::create_directories(route);
    // Plansza.trevik is left out because a new one is written below.
    for (const fs::directory_entry& e : fs::directory_iterator(from / "Dane" / "Trasy" / "Test"))
      if (e.is_regular_file() && e.path().filename() != "Plansza.trevik")
        fs::copy_file(e.path(), route / e.path().filename());
  } catch (const fs::filesystem_error& e) {
    *error = e.what();
    return false;
  }

  // Ground under each box and its streets first, as a route's roads come first; then the
  // boxes: walls floor by floor, and a roof.
  const int boxes = kBoxesAcross * kBoxesAcross;
  // A box takes 2 ground, 8 wall triangles per floor and 2 roof triangles: 4 + 8 * floors. For
  // 200000: 200000 / 6400 = 31.25, and (31.25 − 4) / 8 rounds to 3 floors, so 6400 * 28 = 179200
  // triangles. Even 1000 gives at least 76800.
  const int floors = std::max(1, int(std::lround((double(triangles) / boxes - 4) / 8)));
  PlanWriter plan(startX, startZ, heading);
  // half is 1000 m, so the grid is centred on the start.
  const float half = kBoxesAcross * kPitch / 2;
  for (int a = 0; a < kBoxesAcross; ++a)
    for (int b = 0; b < kBoxesAcross; ++b) {
      const float u0 = -half + a * kPitch, v0 = -half + b * kPitch;
      const float g[4][3] = {
          {u0, 0, v0}, {u0, 0, v0 + kPitch}, {u0 + kPitch, 0, v0 + kPitch}, {u0 + kPitch, 0, v0}};
      plan.Quad(g, slots[0]);
    }
  for (int a = 0; a < kBoxesAcross; ++a)
    for (int b = 0; b < kBoxesAcross; ++b) {
      // Half a street is taken off each side, leaving a 10 m square box.
      const float u0 = -half + a * kPitch + kStreet / 2, v0 = -half + b * kPitch + kStreet / 2;
      const float u1 = u0 + kPitch - kStreet, v1 = v0 + kPitch - kStreet;
      const float corners[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
      for (int f = 0; f < floors; ++f) {
        const float y0 = f * kFloor, y1 = y0 + kFloor;
        for (int side = 0; side < 4; ++side) {
          const float* p = corners[side];
          const float* q = corners[(side + 1) % 4];
          // Bottom corners go q then p, and top corners p then q.
          const float w[4][3] = {
              {q[0], y0, q[1]}, {p[0], y0, p[1]}, {p[0], y1, p[1]}, {q[0], y1, q[1]}};
          plan.Quad(w, slots[1]);
        }
      }
      const float y = floors * kFloor;
      const float roof[4][3] = {{u0, y, v0}, {u0, y, v1}, {u1, y, v1}, {u1, y, v0}};
      plan.Quad(roof, slots[2]);
    }
  // The path: ahead along the start's street, then right at a crossing.
  std::string path =
      "# Przejazd: srodek pasa od startu do pozycji koncowej (x z w metrach, swiat)\n";
  char line[64];
  // 301 samples, 5 m apart: 900 m ahead, then 600 m to the right. u = 900 is −1000 + 25 · 76, a
  // street centre, so the turn falls at a crossing.
  for (float s = 0; s <= 1500; s += 5) {
    const float u = std::min(s, 900.0f), v = std::max(0.0f, s - 900.0f);
    float x, z;
    plan.World(u, v, &x, &z);
    std::snprintf(line, sizeof line, "%.2f %.2f\n", x, z);
    path += line;
  }
  const fs::path route = root / "Dane" / "Trasy" / "Pudla";
  std::ofstream planFile(route / "Plansza.trevik"), pathFile(route / "Przejazd.txt");
  // The count line, then a line naming the columns, then the triangles.
  planFile << plan.Count() << "\ntrojkaty: x y z x y z x y z s t s t s t tekstura\n" << plan.Text();
  pathFile << path;
  planFile.close();
  pathFile.close();
  // Checked after close, so errors from writing or flushing are caught.
  if (!planFile || !pathFile) {
    *error = "cannot write the route's files";
    return false;
  }
  out->runDir = root.string();
  out->route = "Pudla";
  // The count actually written, which may differ from the requested `triangles`.
  out->triangles = plan.Count();
  return true;
}
