/*
 * Builds triangle meshes for generated models and writes them out as text. Quads, two-sided quads
 * and boxes all go through Mesh::Triangle, which fixes the winding against a facing vector and
 * appends to tris. Append copies another mesh's triangles with an offset. WriteTrevik then writes
 * tris in order, passing every number through Num.
 */
#include "tools/datagen/mesh_kit.h"

#include <cmath>
#include <cstdio>

#include "tools/datagen/writers.h"

namespace wg {

V3 Normalised(V3 a) {
  double l = std::sqrt(Dot(a, a));
  // A zero-length vector comes back unchanged instead of being divided by zero.
  return l > 0 ? a * (1.0 / l) : a;
}

V3 RotY(V3 p, double degrees) {
  double r = degrees * M_PI / 180.0, c = std::cos(r), s = std::sin(r);
  // For example, RotY({1,0,0}, 90) gives about {0, 0, -1}, because cos is 0 and the new z is -x*s.
  return {p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
}

void Mesh::Triangle(V3 a, V3 b, V3 c, UV ta, UV tb, UV tc, int tex, V3 facing) {
  Tri t;
  // The cross product of the edges a→b and a→c is the normal for the order a-b-c. If it points
  // against facing, swapping b and c (and their UVs) reverses the winding. A facing at right
  // angles to the face (dot 0) keeps the given order.
  if (Dot(Cross(b - a, c - a), facing) >= 0) {
    t.p[0] = a;
    t.p[1] = b;
    t.p[2] = c;
    t.uv[0] = ta;
    t.uv[1] = tb;
    t.uv[2] = tc;
  } else {
    t.p[0] = a;
    t.p[1] = c;
    t.p[2] = b;
    t.uv[0] = ta;
    t.uv[1] = tc;
    t.uv[2] = tb;
  }
  t.tex = tex;
  tris.push_back(t);
}

void Mesh::Quad(V3 a, V3 b, V3 c, V3 d, UV ta, UV tb, UV tc, UV td, int tex, V3 facing) {
  Triangle(a, b, c, ta, tb, tc, tex, facing);
  // The quad is split along the diagonal a-c. Both halves get the same facing, so their windings
  // agree.
  Triangle(a, c, d, ta, tc, td, tex, facing);
}

void Mesh::QuadST(V3 a, V3 b, V3 c, V3 d, double s0, double t0, double s1, double t1, int tex,
                  V3 facing) {
  Quad(a, b, c, d, {s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}, tex, facing);
}

void Mesh::QuadTwoSided(V3 a, V3 b, V3 c, V3 d, double s0, double t0, double s1, double t1,
                        int tex) {
  // The normal comes from the first three corners only. The second call, with -n, writes the same
  // UVs with the opposite winding.
  V3 n = Cross(b - a, c - a);
  QuadST(a, b, c, d, s0, t0, s1, t1, tex, n);
  QuadST(a, b, c, d, s0, t0, s1, t1, tex, n * -1.0);
}

void Mesh::Box(V3 lo, V3 hi, const int faces[6], double tile) {
  // rep gives the texture coordinate at the far edge. For example, a face 6 units long with tile 2
  // gets s from 0 to 3, so the texture repeats three times. With tile 0 it always gets 1.
  auto rep = [&](double len) { return tile > 0 ? len / tile : 1.0; };
  double dx = hi.x - lo.x, dy = hi.y - lo.y, dz = hi.z - lo.z;
  // s runs to the viewer's right on every side face, so pictures are never mirrored
  if (faces[0] >= 0)
    QuadST({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, 0, 0,
           rep(dz), rep(dy), faces[0], {-1, 0, 0});
  if (faces[1] >= 0)
    QuadST({hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, 0, 0,
           rep(dz), rep(dy), faces[1], {1, 0, 0});
  // The -y and +y faces take s along x and t along z. The side faces take t along y.
  if (faces[2] >= 0)
    QuadST({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, 0, 0,
           rep(dx), rep(dz), faces[2], {0, -1, 0});
  if (faces[3] >= 0)
    QuadST({lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, 0, 0,
           rep(dx), rep(dz), faces[3], {0, 1, 0});
  if (faces[4] >= 0)
    QuadST({hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, 0, 0,
           rep(dx), rep(dy), faces[4], {0, 0, -1});
  if (faces[5] >= 0)
    QuadST({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, 0, 0,
           rep(dx), rep(dy), faces[5], {0, 0, 1});
}

void Mesh::Append(const Mesh& other, V3 offset) {
  // t is a copy, so the offset never changes other.
  for (Tri t : other.tris) {
    for (V3& p : t.p) p = p + offset;
    tris.push_back(t);
  }
}

namespace {
// Fixed-point text keeps files small and identical on every run; "-0.0000" is avoided.
void Num(std::string& out, double v) {
  char buf[32];
  // Values that would round to zero at four decimals are snapped to exactly 0 first.
  if (std::fabs(v) < 0.00005) v = 0;
  std::snprintf(buf, sizeof buf, "%.4f", v);
  // trim trailing zeros (and a bare point)
  std::string s = buf;
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  // For example, "1.5000" becomes "1.5", and "2.0000" becomes "2." and then "2".
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  out += s;
}
}  // namespace

bool WriteTrevik(const std::string& path, const Mesh& mesh) {
  std::string out;
  // This is only a capacity guess of about 110 characters per triangle plus the header.
  out.reserve(mesh.tris.size() * 110 + 64);
  out += std::to_string(mesh.tris.size());
  // After the count and this fixed line, each line holds nine coordinates, six texture coordinates
  // and the texture index.
  out += "\ntrojkaty: x y z x y z x y z s t s t s t tekstura\n";
  for (const Tri& t : mesh.tris) {
    for (int k = 0; k < 3; ++k)
      for (double v : {t.p[k].x, t.p[k].y, t.p[k].z}) {
        Num(out, v);
        out += ' ';
      }
    for (int k = 0; k < 3; ++k) {
      Num(out, t.uv[k].s);
      out += ' ';
      Num(out, t.uv[k].t);
      out += ' ';
    }
    out += std::to_string(t.tex);
    out += '\n';
  }
  // Any write failure is reported only through WriteTextFile's result.
  return WriteTextFile(path, out);
}

}  // namespace wg
