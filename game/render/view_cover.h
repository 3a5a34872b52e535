#pragma once
// Covers: rectangles of a view that the bus's own opaque surfaces cover whole (the dashboard
// seen from the cab, the body's side in a mirror), and the geometry that decides what lies
// wholly behind one.
#include "game/assets/display_lists.h"

// A window rectangle (pixels, from the bottom-left corner).
struct ViewPart {
  int x, y, width, height;
};

// A rectangle of a view that a run of quads of one of the bus's models covers whole, and the
// depth planes of the run's triangles.
constexpr int kMaxCoverPlanes = 16;
struct CoverPlanesRecord {
  int count = 0;
  float plane[kMaxCoverPlanes][3];  // depth = a x + b y + c
};
struct Cover {
  bool found = false;
  ViewPart rect{0, 0, 0, 0};
  CoverPlanesRecord planes;  // of its triangles, in the viewport's normalised coordinates
};

// Clip coordinates c of the point v under m (projection times modelview, column-major).
inline void ToClip(const float m[16], const float v[3], float c[4]) {
  for (int row = 0; row < 4; ++row)
    c[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row];
}

// Looks for the largest rectangle of bounds, from its bottom up, that a run of the model's quads
// covers whole (m: its ViewMatrix, eye: the eye in its frame, viewport: the view's); cover.found
// stays false if there is none worth drawing apart.
void FindModelCover(const ModelArraysRecord& model, const float m[16], const float eye[3],
                    const int viewport[4], const ViewPart& bounds, Cover* cover);

// Whether all n corners (clip coordinates) lie in front of the eye and beyond every plane
// (planes in the clip coordinates of the part being drawn).
bool BeyondCover(const float (*c)[4], int n, const CoverPlanesRecord& planes);
// The corners of the space in front of the cover that the part sees (clip coordinates, w = 1).
void SpaceBeforeCover(const CoverPlanesRecord& planes, float out[8][4]);
// Whether the plane of a triangle (clip coordinates of its corners) leaves all of a space's
// corners clearly on one side: the triangle then never comes into that space.
bool PlaneClearsSpace(const float c[3][4], const float space[8][4]);
