#pragma once
// Covers: rectangles of a view that the bus's own opaque surfaces cover whole (the body's side
// in a mirror), the geometry that decides what lies wholly behind one, and the proof that
// nothing blends in front of one.
#include <cstdint>

#include "game/assets/display_lists.h"
#include "game/render/view_culling.h"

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

// A cover as the part being drawn sees it: what lies wholly beyond it there (by a margin of
// three steps of the depth buffer) is hidden by it.
class BehindCover {
 public:
  BehindCover(const Cover& cover, const CullRect& cull);
  // A triangle (clip coordinates of its corners in the part).
  bool Triangle(const float c[3][4]) const;
  // A box under m (the part's ViewMatrix).
  bool Box(const float m[16], const float lo[3], const float hi[3]) const;

 private:
  CoverPlanesRecord planes_;  // in the part's clip coordinates
  float space_[8][4];         // the space in front of the cover that the part sees
};

// Looks for the cover a model of the bus gives in the current view, the current matrices
// placing the model: the largest rectangle of bounds, from its bottom up, that a run of its
// quads covers whole. cover->found stays false if there is none.
void FindCoverOfModel(DisplayListId model, const ViewPart& bounds, Cover* cover);

// What the scene's drawing order sends its models to: GL when a view is drawn, a cover's
// proof when it is checked. The current matrices place each model.
class SceneSink {
 public:
  virtual ~SceneSink() = default;
  // The part of the view the scene is sent for.
  virtual const CullRect& Cull() const = 0;
  // A list as it was compiled.
  virtual void List(DisplayListId id) = 0;
  // A list, without the alpha test and blending when it has no cut-out texels.
  virtual void SolidList(DisplayListId id) = 0;
  // A model from its arrays, less what the view cannot show, or from its list.
  virtual void Model(DisplayListId id) = 0;
  // The route's triangles [first, last), less what the view cannot show.
  virtual void RouteTriangles(int first, int last) = 0;
  // The route's list from its first triangle with cut-out texels (a route without arrays).
  virtual void RouteListFromFirstCutOut() = 0;
  // A traffic-signal lamp.
  virtual void SignalLamp(DisplayListId id) = 0;
  // A model, unless it lies wholly out of the view.
  void VisibleModel(DisplayListId id) {
    if (!ListOutsideView(Cull(), id)) Model(id);
  }
};

// When blending, a cover holds only where nothing drawn before the body's colour blends in
// front of it: what lies behind it then never shows, drawn or not. The proof is sent what the
// view draws before the body, in the cover's rectangle, and draws nothing: it finds whether a
// cut-out or a lamp may come between the eye and the cover there.
class CoverProof : public SceneSink {
 public:
  explicit CoverProof(const Cover& cover);
  // Something may blend in front of the cover: it does not hold.
  bool Blocked() const { return blocked_; }

  const CullRect& Cull() const override { return cull_; }
  void List(DisplayListId id) override;
  void SolidList(DisplayListId id) override { List(id); }
  void Model(DisplayListId id) override;
  void RouteTriangles(int first, int last) override;
  void RouteListFromFirstCutOut() override { blocked_ = true; }
  void SignalLamp(DisplayListId id) override { List(id); }

 private:
  // Triangles [first, last) of a; with seen, only the route's whose cell is seen.
  template <typename Arrays>
  void Triangles(const float m[16], const float halfSize[2], const Arrays& a, int first, int last,
                 const std::uint8_t* seen = nullptr);

  CullRect cull_;
  BehindCover behind_;
  bool blocked_ = false;
  std::uint8_t seen_[RouteCellCapacity];  // the route's cells the rectangle may show
};
