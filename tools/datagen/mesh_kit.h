#pragma once
// Building blocks for the generated models: triangles with one texture slot each, written
// in the plain-text geometry format the game reads.

#include <string>
#include <vector>

namespace wg {

struct V3 {
  double x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 Cross(V3 a, V3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
V3 Normalised(V3 a);

struct UV {
  double s = 0, t = 0;
};

struct Tri {
  V3 p[3];
  UV uv[3];
  int tex = 0;
};

// A model under construction. Every face is given with the direction it should be seen
// from; the winding is fixed up so that face is front-facing (counter-clockwise).
struct Mesh {
  std::vector<Tri> tris;

  void Triangle(V3 a, V3 b, V3 c, UV ta, UV tb, UV tc, int tex, V3 facing);
  // Quad a-b-c-d (in order around its edge) split into two triangles.
  void Quad(V3 a, V3 b, V3 c, V3 d, UV ta, UV tb, UV tc, UV td, int tex, V3 facing);
  // Quad with the texture rectangle (s0,t0)-(s1,t1): a gets (s0,t0), b (s1,t0), c (s1,t1), d
  // (s0,t1).
  void QuadST(V3 a, V3 b, V3 c, V3 d, double s0, double t0, double s1, double t1, int tex,
              V3 facing);
  // Both faces of a quad (cut-out shapes seen from either side).
  void QuadTwoSided(V3 a, V3 b, V3 c, V3 d, double s0, double t0, double s1, double t1, int tex);
  // Axis-aligned box; faces[6] = textures of -x,+x,-y,+y,-z,+z (-1 leaves a face out);
  // texture repeats every `tile` units on each face (0: stretched once per face).
  void Box(V3 lo, V3 hi, const int faces[6], double tile = 0);
  // Appends another mesh moved by `offset`.
  void Append(const Mesh& other, V3 offset = {});
  int Count() const { return int(tris.size()); }
};

// Writes the mesh as a geometry file (count, one free line, one triangle per line).
bool WriteTrevik(const std::string& path, const Mesh& mesh);

// Rotates a point about the y axis by `degrees` (same sense as the game's y rotation).
V3 RotY(V3 p, double degrees);

}  // namespace wg
