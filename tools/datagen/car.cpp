// The other car: a boxy three-box saloon. Its front faces +z and its middle sits 14 units
// behind the model origin, because the game draws the model 14 units ahead of the car's
// position; this way the car appears exactly where it drives.
#include <cmath>
#include <string>
#include <vector>

#include "tools/datagen/generators.h"
#include "tools/datagen/mesh_kit.h"
#include "tools/datagen/tex_kit.h"

namespace wg {
namespace {

const double kCentreZ = -14.0;
const Col kPaint = Rgb(178, 34, 34);

// Side profile, front (+z) to rear: z and the height of the top edge.
struct ProfilePoint {
  double z, y;
};
const ProfilePoint kProfile[] = {{2.2, 0.78},   {1.0, 0.88},  {0.55, 1.38},
                                 {-0.75, 1.42}, {-1.2, 0.92}, {-2.2, 0.9}};
const double kBottom = 0.28, kHalfWidth = 0.84, kLength = 4.4;

Canvas Side() {
  // u: rear (0) to front (1) over 4.4 units; v: y from kBottom (0) to 1.45 (1)
  Canvas c(512, 128, kPaint);
  Grain(c, 0.04, 500);
  auto X = [](double z) { return (z + 2.2) / kLength * 512; };
  auto Y = [](double y) { return (1.45 - y) / (1.45 - kBottom) * 128; };
  FillPolygon(c, {X(-1.1), Y(0.92), X(-0.72), Y(1.36), X(0.5), Y(1.34), X(0.92), Y(0.92)},
              Rgb(60, 78, 92));
  Line(c, X(-0.1), Y(0.92), X(-0.1), Y(1.36), 4, kPaint * 0.8);
  Line(c, X(-0.1), Y(0.35), X(-0.1), Y(0.9), 2, kPaint * 0.6);
  Line(c, X(0.95), Y(0.35), X(0.95), Y(0.9), 2, kPaint * 0.6);
  Line(c, 0, Y(0.62), 512, Y(0.62), 3, Rgb(210, 210, 210));
  FillRect(c, X(0.7), Y(0.82), X(0.85), Y(0.78), Rgb(200, 200, 200));
  FillRect(c, X(-0.4), Y(0.82), X(-0.25), Y(0.78), Rgb(200, 200, 200));
  for (double wz : {1.3, -1.3}) FillDisc(c, X(wz), Y(0.3), 0.42 / 1.17 * 128, Rgb(24, 24, 26));
  ShadeRamp(c, 1.05, 0.8);
  return c;
}

Canvas Front() {
  Canvas c(256, 128, kPaint);
  FillRect(c, 60, 40, 196, 80, Rgb(40, 40, 44));
  for (int k = 0; k < 8; ++k) Line(c, 64, 44 + k * 5, 192, 44 + k * 5, 1.5, Rgb(170, 170, 170));
  for (double x : {30.0, 226.0}) {
    FillDisc(c, x, 60, 20, Rgb(220, 220, 200));
    FillDisc(c, x - 4, 56, 8, Rgb(255, 255, 240));
  }
  FillRect(c, 0, 96, 256, 112, Rgb(200, 200, 204));
  FillRect(c, 90, 98, 166, 110, Rgb(240, 240, 240));
  return c;
}

Canvas Rear() {
  Canvas c(256, 128, kPaint);
  for (double x : {10.0, 196.0}) {
    FillRect(c, x, 40, x + 50, 70, Rgb(180, 20, 16));
    FillRect(c, x, 62, x + 50, 70, Rgb(230, 150, 30));
  }
  FillRect(c, 90, 50, 166, 70, Rgb(240, 240, 240));
  Text(c, "WX 1250", 96, 66, 12, Rgb(20, 20, 20));
  FillRect(c, 0, 96, 256, 112, Rgb(200, 200, 204));
  return c;
}

Canvas Top() {
  Canvas c(128, 128, kPaint * 1.08);
  Grain(c, 0.03, 501);
  return c;
}

Canvas Glass() {
  Canvas c(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) c.At(x, y) = Mix(Rgb(120, 150, 170), Rgb(40, 52, 64), y / 128.0);
  Line(c, 20, 128, 60, 0, 8, Rgb(170, 196, 210));
  return c;
}

Canvas Tyre() {
  Canvas c(128, 128, Rgb(26, 26, 28));
  Ring(c, 64, 64, 0, 36, Rgb(170, 170, 176));
  Ring(c, 64, 64, 10, 14, Rgb(110, 110, 116));
  FillDisc(c, 64, 64, 8, Rgb(200, 200, 206));
  return c;
}

Canvas Underside() { return Canvas(64, 64, Rgb(30, 30, 32)); }

}  // namespace
}  // namespace wg

bool GenerateTrafficCar(const std::string& root) {
  using namespace wg;
  TexList list;
  list.root = root;
  list.folder = "Dane/Pojazdy/F125";
  int side = list.Add("bok", Side());
  int front = list.Add("przod", Front());
  int rear = list.Add("tyl", Rear());
  int top = list.Add("dach", Top());
  int glass = list.Add("szyba", Glass());
  int tyre = list.Add("kolo", Tyre());
  int under = list.Add("spod", Underside());

  Mesh m;
  const double w = kHalfWidth, b = kBottom;
  const int np = sizeof kProfile / sizeof kProfile[0];
  auto u = [](double z) { return (z + 2.2) / kLength; };
  auto v = [](double y) { return (y - kBottom) / (1.45 - kBottom); };
  for (int i = 0; i + 1 < np; ++i) {
    ProfilePoint p = kProfile[i], q = kProfile[i + 1];
    for (int sd = -1; sd <= 1; sd += 2) {
      double x = sd * w;
      // side strip between the two profile points, in two triangles down to the sill
      m.Quad({x, b, p.z}, {x, b, q.z}, {x, q.y, q.z}, {x, p.y, p.z}, {u(p.z), 0}, {u(q.z), 0},
             {u(q.z), v(q.y)}, {u(p.z), v(p.y)}, side, {double(sd), 0, 0});
    }
    // top surface across: windscreens are glass, the rest paint
    bool isGlass = (i == 1 || i == 3);
    double ins = (i >= 1 && i <= 3) ? 0.08 : 0;  // the cabin is a touch narrower on top
    V3 n = Cross(V3{0, q.y - p.y, q.z - p.z}, V3{1, 0, 0});
    if (n.y < 0) n = n * -1.0;
    m.QuadST({-w + (i == 2 ? ins : 0), p.y, p.z}, {w - (i == 2 ? ins : 0), p.y, p.z},
             {w - (i == 2 ? ins : 0), q.y, q.z}, {-w + (i == 2 ? ins : 0), q.y, q.z}, 0, 0, 1, 1,
             isGlass ? glass : top, n);
  }
  // front and rear faces and the floor
  m.QuadST({-w, b, 2.2}, {w, b, 2.2}, {w, 0.78, 2.2}, {-w, 0.78, 2.2}, 0, 0, 1, 1, front,
           {0, 0, 1});
  m.QuadST({w, b, -2.2}, {-w, b, -2.2}, {-w, 0.9, -2.2}, {w, 0.9, -2.2}, 0, 0, 1, 1, rear,
           {0, 0, -1});
  m.QuadST({-w, b, -2.2}, {w, b, -2.2}, {w, b, 2.2}, {-w, b, 2.2}, 0, 0, 1, 1, under, {0, -1, 0});
  // wheels: short octagonal drums just outside the body
  const int seg = 8;
  const double r = 0.3;
  for (double wz : {1.3, -1.3})
    for (int sd = -1; sd <= 1; sd += 2) {
      double xo = sd * (w + 0.03), xi = sd * (w - 0.17);
      for (int k = 0; k < seg; ++k) {
        double a0 = 2 * M_PI * k / seg, a1 = 2 * M_PI * (k + 1) / seg;
        V3 c0{xo, r, wz}, p0{xo, r + r * std::sin(a0), wz + r * std::cos(a0)},
            p1{xo, r + r * std::sin(a1), wz + r * std::cos(a1)};
        m.Triangle(c0, p0, p1, {0.5, 0.5}, {0.5 + 0.5 * std::cos(a0), 0.5 + 0.5 * std::sin(a0)},
                   {0.5 + 0.5 * std::cos(a1), 0.5 + 0.5 * std::sin(a1)}, tyre, {double(sd), 0, 0});
        V3 q0{xi, p0.y, p0.z}, q1{xi, p1.y, p1.z};
        V3 out{0, std::sin((a0 + a1) / 2), std::cos((a0 + a1) / 2)};
        m.QuadST(p0, p1, q1, q0, 0, 0, 0.1, 0.1, under, out);
      }
    }
  // place the middle of the car 14 units behind the model origin
  Mesh placed;
  placed.Append(m, {0, 0, kCentreZ});
  bool ok = list.Write();
  return WriteTrevik(root + "/Dane/Pojazdy/F125/Model.trevik", placed) && ok;
}
