// The solid world: the bus's body against the route's outlines and the other car, found
// through the outlines' grid; the road surface for the rolling resistance; the other car
// waiting for the bus. Nothing here allocates: the candidates go into a fixed table.
#include "game/sim/collision.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/game_settings.h"
#include "game/assets/collision_data.h"
#include "game/sim/bus.h"
#include "game/sim/collision_geometry.h"
#include "game/sim/mission.h"
#include "game/sim/traffic.h"
#include "game/sound/sound_bank.h"

CollisionStateRecord CollisionState;

namespace {

constexpr int kCandidateCapacity = 512;
int Candidates[kCandidateCapacity];

constexpr double kKmhPerUnit = 222.0;     // a world unit per tick, in km/h (as the HUD shows)
constexpr double kRadians = 0.017453292;  // the game's own degrees to radians
constexpr int kSearchSteps = 10;          // halvings of the path back to the free position
// Free, for the step, is a little stricter than a touch (1e-4): the position's rounding to
// single precision never makes a free body overlap.
constexpr double kFreeSlop = 2e-5;
constexpr double kBackOff = 1e-4;           // the way back goes this much past the contact's depth
constexpr double kGlancing = 0.5;           // |heading . normal| below: the bus slides on
constexpr double kOffRoadDrag = 0.004;      // share of the speed lost per tick off the road
constexpr float kCarBrakeStep = 1.0f / 12;  // the car stops from full pace in 12 ticks
constexpr float kCarStartStep = 1.0f / 50;  // and is back at full pace a second after
constexpr double kCarGap = 1.5;             // it keeps this far from the bus

struct Pose {
  double x, z, heading;  // world z
  double fx, fz;         // unit: the heading's direction
};

// The last two headings' directions: the tick's start is most often the last tick's end.
struct Direction {
  double heading = 0, fx = 0, fz = -1;
};
Direction Directions[2];
int NextDirection = 0;

Pose PoseOf(double x, double z, double heading) {
  for (const Direction& d : Directions)
    if (d.heading == heading && std::signbit(d.heading) == std::signbit(heading))
      return {x, z, heading, d.fx, d.fz};
  Direction& d = Directions[NextDirection];
  NextDirection ^= 1;
  d = {heading, std::sin(heading * kRadians), -std::cos(heading * kRadians)};
  return {x, z, heading, d.fx, d.fz};
}

BodyRect BodyOf(const Pose& p) {
  BodyRect r;
  r.fx = p.fx;
  r.fz = p.fz;
  r.cx = p.x + p.fx * BusBody.offset;
  r.cz = p.z + p.fz * BusBody.offset;
  r.halfLength = BusBody.length / 2.0;
  r.halfWidth = BusBody.width / 2.0;
  return r;
}

BodyRect CarBody() {
  return CarBodyAt(OtherCar.x, OtherCar.z, OtherCar.heading, CarBodyLength, CarBodyWidth);
}

// The outlines near this tick's path, found once through the grid; every test of the tick
// looks only at them.
int NearCount = 0;
bool NearCar = false;

// The solid outlines of the grid's cells the last query met, in the grid's order, each once:
// the bus stays among the same cells for many ticks, and a query there only sorts out their
// boxes. The list is the grid query's own, so the outlines come in its order.
constexpr int kCellItems = 1024;
struct CellQueryRecord {
  std::uint32_t generation = 0;
  int c0 = -1, c1 = -1, r0 = -1, r1 = -1;
  bool complete = false;  // false: more outlines than the list holds; the grid is asked
  int count = 0;
  int items[kCellItems];
};
CellQueryRecord CellQuery;

// CollisionCandidates for the solid outlines, through the list of the last cells.
int SolidCandidates(float minX, float minZ, float maxX, float maxZ, int* out, int capacity) {
  CollisionWorldRecord& w = CollisionWorld;
  int c0, c1, r0, r1;
  if (!CollisionCellRange(minX, minZ, maxX, maxZ, &c0, &c1, &r0, &r1)) return 0;
  CellQueryRecord& q = CellQuery;
  if (q.generation != w.generation || q.c0 != c0 || q.c1 != c1 || q.r0 != r0 || q.r1 != r1) {
    q.generation = w.generation;
    q.c0 = c0;
    q.c1 = c1;
    q.r0 = r0;
    q.r1 = r1;
    q.count = 0;
    q.complete = true;
    if (++w.query == 0) {
      std::fill(w.seen.begin(), w.seen.end(), 0u);
      w.query = 1;
    }
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        const long cell = long(r) * w.columns + c;
        for (int i = w.solidStart[std::size_t(cell)]; i < w.solidStart[std::size_t(cell + 1)];
             ++i) {
          const int k = w.solidItems[std::size_t(i)];
          if (w.seen[std::size_t(k)] == w.query) continue;
          w.seen[std::size_t(k)] = w.query;
          if (q.count < kCellItems)
            q.items[q.count++] = k;
          else
            q.complete = false;
        }
      }
  }
  if (!q.complete) return CollisionCandidates(minX, minZ, maxX, maxZ, false, out, capacity);
  int n = 0;
  for (int i = 0; i < q.count; ++i) {
    const CollisionOutline& o = w.outlines[std::size_t(q.items[i])];
    if (o.maxX < minX || o.minX > maxX || o.maxZ < minZ || o.minZ > maxZ) continue;
    if (n < capacity) out[n++] = q.items[i];
  }
  return n;
}

// Outlines made ready for the tests, kept from tick to tick by their number. A slot holds
// its outline's points too: it serves only while they are the same, to the bit, so a world
// loaded anew never meets another's outline.
struct PreparedSlot {
  int id = -1;
  float xs[PreparedOutlinePoints], zs[PreparedOutlinePoints];
  PreparedOutline outline;
  int hint = -1;  // the axis to try first: the last that parted it from the body
};
constexpr int kPreparedSlots = 64;
PreparedSlot PreparedSlots[kPreparedSlots];

PreparedSlot* ReadyOutline(int id, const CollisionOutline& o) {
  const CollisionWorldRecord& w = CollisionWorld;
  const float* xs = &w.x[std::size_t(o.first)];
  const float* zs = &w.z[std::size_t(o.first)];
  if (o.count < 3 || o.count > PreparedOutlinePoints) return nullptr;
  PreparedSlot& slot = PreparedSlots[id % kPreparedSlots];
  const std::size_t bytes = sizeof(float) * std::size_t(o.count);
  if (slot.id == id && slot.outline.n == o.count && std::memcmp(slot.xs, xs, bytes) == 0 &&
      std::memcmp(slot.zs, zs, bytes) == 0)
    return &slot;
  slot.id = -1;
  slot.hint = -1;
  if (!PrepareOutline(xs, zs, o.count, &slot.outline)) return nullptr;
  std::memcpy(slot.xs, xs, bytes);
  std::memcpy(slot.zs, zs, bytes);
  slot.id = id;
  return &slot;
}

// Per gathered outline: its slot (null: not yet asked for since the gathering), and its box.
PreparedSlot* Ready[kCandidateCapacity];
struct NearBox {
  double minX, minZ, maxX, maxZ;
};
NearBox NearBoxes[kCandidateCapacity];

// The box the last gathering covered, wider than a tick's path needs: while a tick's path
// stays inside it, its outlines are the candidates still (a few too many do no harm, each
// test passes over an outline whose box lies apart), and their slots stay ready.
struct GatheredRecord {
  std::uint32_t generation = 0;
  bool valid = false;
  double box[4] = {0, 0, 0, 0};
};
GatheredRecord Gathered;
constexpr double kGatherReach = 2.0;  // how much wider than needed the gathering reaches

// Grows the box by the rectangle's extent: its centre and its half sizes along x and z.
void AddBox(const BodyRect& r, double box[4]) {
  const double ex = std::fabs(r.fx) * r.halfLength + std::fabs(r.fz) * r.halfWidth;
  const double ez = std::fabs(r.fz) * r.halfLength + std::fabs(r.fx) * r.halfWidth;
  if (r.cx - ex < box[0]) box[0] = r.cx - ex;
  if (r.cz - ez < box[1]) box[1] = r.cz - ez;
  if (r.cx + ex > box[2]) box[2] = r.cx + ex;
  if (r.cz + ez > box[3]) box[3] = r.cz + ez;
}

void Gather(const BodyRect& a, const BodyRect& b) {
  const double margin = 0.5;  // room for the slide along a face
  double box[4] = {1e300, 1e300, -1e300, -1e300};
  AddBox(a, box);
  AddBox(b, box);
  box[0] -= margin;
  box[1] -= margin;
  box[2] += margin;
  box[3] += margin;
  GatheredRecord& g = Gathered;
  if (!g.valid || g.generation != CollisionWorld.generation || box[0] < g.box[0] ||
      box[1] < g.box[1] || box[2] > g.box[2] || box[3] > g.box[3]) {
    g.box[0] = box[0] - kGatherReach;
    g.box[1] = box[1] - kGatherReach;
    g.box[2] = box[2] + kGatherReach;
    g.box[3] = box[3] + kGatherReach;
    g.generation = CollisionWorld.generation;
    NearCount = SolidCandidates(float(g.box[0]), float(g.box[1]), float(g.box[2]), float(g.box[3]),
                                Candidates, kCandidateCapacity);
    // a list cut short by its capacity serves this tick only
    g.valid = NearCount < kCandidateCapacity;
    for (int i = 0; i < NearCount; ++i) {
      const CollisionOutline& o = CollisionWorld.outlines[std::size_t(Candidates[i])];
      NearBoxes[i] = {o.minX, o.minZ, o.maxX, o.maxZ};
      Ready[i] = nullptr;
    }
  }
  // the car only when it is near: its body costs a sine and a cosine
  const double reach = CarBodyLength;
  NearCar = OtherCar.x > box[0] - reach && OtherCar.x < box[2] + reach &&
            OtherCar.z > box[1] - reach && OtherCar.z < box[3] + reach;
}

// Whether the body overlaps anything gathered; with `contact` the deepest overlap, and
// whether it is the car's.
bool Blocked(const BodyRect& body, ContactInfo* contact, bool* car) {
  bool any = false;
  ContactInfo c;
  const CollisionWorldRecord& w = CollisionWorld;
  PreparedRect rect;
  PrepareRect(body, &rect);
  for (int i = 0; i < NearCount; ++i) {
    // Shapes whose boxes are apart do not overlap (convex ones have a parting edge there,
    // where the overlap works out at most a rounding above zero: far below any slop).
    const NearBox& box = NearBoxes[i];
    if (rect.maxX < box.minX || rect.minX > box.maxX || rect.maxZ < box.minZ ||
        rect.minZ > box.maxZ)
      continue;
    // Two outlines of the tick may share a slot: each use makes sure it holds this one.
    PreparedSlot* slot = Ready[i];
    if (!slot || slot->id != Candidates[i])
      slot = Ready[i] = ReadyOutline(Candidates[i], w.outlines[std::size_t(Candidates[i])]);
    if (!slot ||
        !PreparedOverlaps(&rect, slot->outline, contact ? &c : nullptr, kFreeSlop, &slot->hint))
      continue;
    if (!contact) return true;
    if (!any || c.depth > contact->depth) {
      *contact = c;
      if (car) *car = false;
    }
    any = true;
  }
  if (NearCar && RectOverlapsRect(body, CarBody(), &c, kFreeSlop)) {
    if (!contact) return true;
    if (!any || c.depth > contact->depth) {
      *contact = c;
      if (car) *car = true;
    }
    any = true;
  }
  return any;
}

bool Free(const Pose& p) { return !Blocked(BodyOf(p), nullptr, nullptr); }

// A body found inside something (a load put it there) goes out the shortest way.
Pose PushOut(Pose p) {
  for (int i = 0; i < 32; ++i) {
    ContactInfo c;
    const BodyRect body = BodyOf(p);
    Gather(body, body);
    if (!Blocked(body, &c, nullptr)) return p;
    p.x += c.nx * (c.depth + 0.01);
    p.z += c.nz * (c.depth + 0.01);
  }
  return p;
}

int LastRoad = -1;  // the road outline the last point lay in

bool InRoad(int k, double x, double z) {
  const CollisionWorldRecord& w = CollisionWorld;
  const CollisionOutline& o = w.outlines[std::size_t(k)];
  if (x < o.minX || x > o.maxX || z < o.minZ || z > o.maxZ) return false;
  return PointInOutline(x, z, &w.x[std::size_t(o.first)], &w.z[std::size_t(o.first)], o.count);
}

// A disc round a point found in the last road outline that no line of its edges crosses:
// every point in it lies on the same side of each edge, so in the outline too.
struct RoadDiscRecord {
  int road = -1;
  std::uint32_t generation = 0;
  double x = 0, z = 0, r2 = -1;
};
RoadDiscRecord RoadDisc;

void MakeRoadDisc(int k, double x, double z) {
  const CollisionWorldRecord& w = CollisionWorld;
  const CollisionOutline& o = w.outlines[std::size_t(k)];
  const float* xs = &w.x[std::size_t(o.first)];
  const float* zs = &w.z[std::size_t(o.first)];
  double r2 = 1e300;
  for (int i = 0; i < o.count; ++i) {
    const int j = i + 1 == o.count ? 0 : i + 1;
    const double ex = double(xs[j]) - xs[i], ez = double(zs[j]) - zs[i];
    const double cross = ex * (z - zs[i]) - ez * (x - xs[i]);
    const double len2 = ex * ex + ez * ez;
    if (len2 > 0) r2 = std::min(r2, cross * cross / len2);
  }
  // well inside the distance to the nearest line, so no rounding of a side's sign can differ
  RoadDisc = {k, w.generation, x, z, r2 * 0.98 - 1e-6};
}

// Any road outline holding the point will do: the last one is asked first, then those of
// the grid's cell the point lies in.
bool OnRoad(double x, double z) {
  const CollisionWorldRecord& w = CollisionWorld;
  const RoadDiscRecord& d = RoadDisc;
  if (d.road == LastRoad && d.generation == w.generation &&
      (x - d.x) * (x - d.x) + (z - d.z) * (z - d.z) < d.r2)
    return true;
  if (LastRoad >= 0 && LastRoad < int(w.outlines.size()) &&
      w.outlines[std::size_t(LastRoad)].road && InRoad(LastRoad, x, z)) {
    MakeRoadDisc(LastRoad, x, z);
    return true;
  }
  const float fx = float(x), fz = float(z);
  if (!w.loaded || w.columns <= 0 || !(fx == fx) || !(fz == fz)) return false;
  if (fx < w.originX || fz < w.originZ || fx > w.originX + w.cell * w.columns ||
      fz > w.originZ + w.cell * w.rows)
    return false;
  const int c = std::clamp(int((fx - w.originX) / w.cell), 0, w.columns - 1);
  const int r = std::clamp(int((fz - w.originZ) / w.cell), 0, w.rows - 1);
  const std::size_t cell = std::size_t(long(r) * w.columns + c);
  for (int i = w.roadStart[cell]; i < w.roadStart[cell + 1]; ++i) {
    const int k = w.roadItems[std::size_t(i)];
    const CollisionOutline& o = w.outlines[std::size_t(k)];
    if (o.maxX < fx || o.minX > fx || o.maxZ < fz || o.minZ > fz) continue;
    if (InRoad(k, x, z)) {
      LastRoad = k;
      MakeRoadDisc(k, x, z);
      return true;
    }
  }
  return false;
}

void Place(const Pose& p) {
  BusState.posX = float(p.x);
  BusState.posZ = float(-p.z);
  BusState.heading = float(p.heading);
}

Pose Current() { return PoseOf(BusState.posX, -double(BusState.posZ), BusState.heading); }

// A new contact: counted, charged by its speed toward the obstacle, heard and felt.
void Knock(double impactKmh, bool car) {
  CollisionStateRecord& s = CollisionState;
  s.count += 1;
  if (car) s.withCar += 1;
  s.lastImpactKmh = float(impactKmh);
  const float points = CollisionPenaltyPoints(float(impactKmh));
  s.points += points;
  if (points > 0) ChargeCollisionPenalty(points);
  PlayCollisionSound();
  const double strength = std::fmin(1.0, impactKmh / 30.0);
  BusState.pitch = float(BusState.pitch - 0.08 - 0.25 * strength);
  s.sway = float(0.02 + 0.08 * strength);
  s.swayTicks = 50;
}

// Where the step leaves the bus, free (its end is checked before it returns).
void LeftFree() {
  CollisionStateRecord& s = CollisionState;
  s.leftFree = 1;
  s.leftX = BusState.posX;
  s.leftZ = -BusState.posZ;
  s.leftHeading = BusState.heading;
}

// The motion at the obstacle's face: into it stops, along it goes on (at the first touch
// with the part of the speed along the face). The speed toward the face, in km/h, is returned.
double Respond(const Pose& end, const ContactInfo& contact, bool wedged) {
  BusStateRecord& b = BusState;
  const double along = end.fx * contact.nx + end.fz * contact.nz;
  const double before = b.velocity;
  const bool glancing = std::fabs(along) < kGlancing;
  if (!glancing || wedged) {
    b.velocity = 0;
  } else if (CollisionState.touching == 0) {
    b.velocity = float(before * std::sqrt(1 - along * along));
  }
  return std::fabs(before * along) * kKmhPerUnit;
}

void Touched(double impactKmh, bool car, bool startInside) {
  CollisionStateRecord& s = CollisionState;
  if (s.touching == 0 && !startInside) Knock(impactKmh, car);
  s.touching = 1;
  LeftFree();
}

// The usual contact, one obstacle met once along a short path: the contact found at the end
// says how far back the body is free (its depth over the path's speed into the face, and a
// little more), and where it slides along the face; one test of the stored position confirms
// it. False, with the bus where it was, when that position is not free.
bool QuickPushBack(const Pose& start, const Pose& end, const BodyRect& body,
                   const ContactInfo& contact, bool car, bool startInside) {
  const BodyRect startBody = BodyOf(start);
  const double into =
      -((body.cx - startBody.cx) * contact.nx + (body.cz - startBody.cz) * contact.nz);
  if (!(into > 1e-9)) return false;
  const double back = 1 - (contact.depth + kBackOff) / into;
  const double t = back > 0 ? back : 0;
  Pose free{start.x + (end.x - start.x) * t, start.z + (end.z - start.z) * t,
            start.heading + (end.heading - start.heading) * t, start.fx + (end.fx - start.fx) * t,
            start.fz + (end.fz - start.fz) * t};
  const double l = std::sqrt(free.fx * free.fx + free.fz * free.fz);
  free.fx /= l;
  free.fz /= l;
  const double along = end.fx * contact.nx + end.fz * contact.nz;
  if (std::fabs(along) < kGlancing) {
    const double rx = end.x - free.x, rz = end.z - free.z;
    const double in = rx * contact.nx + rz * contact.nz;
    Place({free.x + rx - in * contact.nx, free.z + rz - in * contact.nz, end.heading, end.fx,
           end.fz});
    if (Free(Current())) {
      Touched(Respond(end, contact, false), car, startInside);
      return true;
    }
  }
  Place(free);
  if (Free(Current())) {
    // wedged when it should have slid: no way along the face either
    Touched(Respond(end, contact, std::fabs(along) < kGlancing), car, startInside);
    return true;
  }
  Place(end);
  return false;
}

}  // namespace

bool CollisionsActive() { return CollisionsOn() && CollisionWorld.loaded; }

float CollisionPenaltyPoints(float impactKmh) {
  if (impactKmh < 5) return 0;
  if (impactKmh <= 15) return 1;
  if (impactKmh <= 30) return 3;
  return 5;
}

void OtherCarTick() {
  if (!CollisionsActive()) {
    OtherCarStep();
    return;
  }
  CollisionStateRecord& s = CollisionState;
  s.startX = BusState.posX;
  s.startZ = -BusState.posZ;
  s.startHeading = BusState.heading;
  const OtherCarRecord& c = OtherCar;
  // Its braking distance at the present pace, and a gap: the bus's body there stops it. Far
  // from the bus nothing can, and neither body need be placed.
  const double braking = 6.0 * c.speed * s.carPace * s.carPace + kCarGap;
  const double dx = c.x - s.startX, dz = c.z - s.startZ;
  const double reach = braking + CarBodyLength + BusBody.length + BusBody.width;
  bool blocked = false, intoBus = false;
  if (dx * dx + dz * dz < reach * reach) {
    const BodyRect bus = BodyOf(Current());
    const double fx = std::sin(c.heading * kRadians), fz = std::cos(c.heading * kRadians);
    BodyRect ahead = CarBody();
    ahead.halfLength = (CarBodyLength + braking) / 2;
    ahead.cx += fx * braking / 2;
    ahead.cz += fz * braking / 2;
    ahead.halfWidth += 0.2;
    BodyRect next = CarBody();
    next.cx += fx * c.speed;
    next.cz += fz * c.speed;
    intoBus = RectOverlapsRect(next, bus, nullptr);
    blocked = intoBus || RectOverlapsRect(ahead, bus, nullptr);
  }
  if (intoBus) {
    s.carPace = 0;
  } else if (blocked) {
    s.carPace = std::fmax(0.0f, s.carPace - kCarBrakeStep);
  } else {
    s.carPace = std::fmin(1.0f, s.carPace + kCarStartStep);
  }
  s.carWaiting = s.carPace == 0 ? 1 : 0;
  // Whole steps of its loop only, so its course stays the same whatever the pace; standing,
  // it neither moves nor turns.
  s.carProgress += s.carPace;
  if (s.carProgress >= 1.0f) {
    s.carProgress -= 1.0f;
    OtherCarStep();
  }
}

void BusCollisionStep() {
  if (!CollisionsActive()) return;
  CollisionStateRecord& s = CollisionState;
  BusStateRecord& b = BusState;

  if (s.swayTicks > 0) {
    s.swayTicks -= 1;
    if (StopService.doorsOpened == 0)
      b.roll = float(b.roll + s.sway * std::sin(s.swayTicks * 0.6) * s.swayTicks / 50.0);
  }

  const Pose end = Current();
  Pose start = end;
  if (s.startX != end.x || s.startZ != end.z || s.startHeading != end.heading)
    start = PoseOf(s.startX, s.startZ, s.startHeading);
  const BodyRect body = BodyOf(end);
  Gather(BodyOf(start), body);
  // Put inside by a load (or a car that could not wait): out the shortest way, no knock. Where
  // the last step left the bus free, and nothing moved it since, it is free.
  const bool leftFree = s.leftFree && s.leftX == s.startX && s.leftZ == s.startZ &&
                        s.leftHeading == s.startHeading && !NearCar;
  const bool startInside = !leftFree && !Free(start);
  if (startInside) {
    start = PushOut(start);
    Gather(BodyOf(start), body);
  }

  // Off the road surface the bus rolls harder: slower, never backwards.
  s.offRoad = OnRoad(body.cx, body.cz) ? 0 : 1;
  if (s.offRoad) {
    const double drag = std::fabs(b.velocity) * kOffRoadDrag;
    b.velocity = float(b.velocity > 0 ? b.velocity - drag : b.velocity + drag);
  }

  ContactInfo contact;
  bool car = false;
  if (!Blocked(body, &contact, &car)) {
    s.touching = 0;
    LeftFree();
    return;
  }
  if (QuickPushBack(start, end, body, contact, car, startInside)) return;
  // Back along the path to the last free position: halve the way between free and blocked.
  auto at = [&](double t) {
    Pose p{start.x + (end.x - start.x) * t, start.z + (end.z - start.z) * t,
           start.heading + (end.heading - start.heading) * t, start.fx + (end.fx - start.fx) * t,
           start.fz + (end.fz - start.fz) * t};
    const double l = std::sqrt(p.fx * p.fx + p.fz * p.fz);
    p.fx /= l;
    p.fz /= l;
    return p;
  };
  // The halving ends on neighbours k and k + 1 of the path's 1024 parts, the one free and the
  // other not. Where the path meets its obstacle once, that pair is the only one: the depth at
  // the end and the speed into the face say where it lies, two tests confirm it, and the
  // halving is left for a path that meets things in several places.
  constexpr int kParts = 1 << kSearchSteps;
  ContactInfo hiContact;
  bool hiCar = false, hiBlocked = false;
  int k = -1;
  const BodyRect startBody = BodyOf(start);
  const double into =
      -((body.cx - startBody.cx) * contact.nx + (body.cz - startBody.cz) * contact.nz);
  if (into > 1e-9) {
    const double t = 1 - (contact.depth - kFreeSlop) / into;
    int guess = t <= 0 ? 0 : t >= 1 ? kParts - 1 : int(t * kParts);
    for (int tries = 0; tries < 4 && k < 0; ++tries) {
      if (guess > 0 && !Free(at(double(guess) / kParts))) {
        --guess;
        continue;
      }
      hiBlocked =
          guess < kParts - 1 && Blocked(BodyOf(at(double(guess + 1) / kParts)), &hiContact, &hiCar);
      if (guess < kParts - 1 && !hiBlocked) {
        ++guess;
        continue;
      }
      k = guess;
    }
  }
  double lo = 0, hi = 1;
  if (k >= 0) {
    lo = double(k) / kParts;
    hi = double(k + 1) / kParts;
  } else {
    hiBlocked = false;
    for (int i = 0; i < kSearchSteps; ++i) {
      const double mid = (lo + hi) / 2;
      if (Free(at(mid)))
        lo = mid;
      else
        hi = mid;
    }
  }
  Pose free = at(lo);
  if (hiBlocked) {
    contact = hiContact;
    car = hiCar;
  } else {
    Blocked(BodyOf(at(hi)), &contact, &car);
  }

  // The motion splits at the obstacle's face: into it stops, along it goes on.
  const double along = end.fx * contact.nx + end.fz * contact.nz;
  bool wedged = false;
  if (std::fabs(along) < kGlancing) {
    const double rx = end.x - free.x, rz = end.z - free.z;
    const double into = rx * contact.nx + rz * contact.nz;
    const Pose slid{free.x + rx - into * contact.nx, free.z + rz - into * contact.nz, end.heading,
                    end.fx, end.fz};
    if (Free(slid))
      free = slid;
    else
      wedged = true;  // no way along the face either
  }
  const double impactKmh = Respond(end, contact, wedged);
  Place(free);
  // The stored position is rounded to single precision: never leave it inside.
  if (!Free(Current())) Place(Free(start) ? start : PushOut(start));
  Touched(impactKmh, car, startInside);
}

void ResetCollisions() {
  CollisionState = CollisionStateRecord{};
  Gathered = GatheredRecord{};
  RoadDisc = RoadDiscRecord{};
}
