/*
 * Simulates the other car's zone rules tick by tick until it has driven one steady loop, then
 * resamples and smooths that course into a lane and shifts it sideways to get the road's centre
 * line, with the distance s along it. Mutable builds this once into a static; Town adds, on its
 * first call, the depot, junction, fuel station and stops, each found by projecting a fixed world
 * point onto the loop. RoadAt and NearestS convert between s and world positions, and SignalHeads
 * and BayWidth derive the junction lamps and the stop-bay widening from the placed sites.
 */
#include "tools/datagen/layout.h"

#include <algorithm>
#include <cmath>

namespace wg {
namespace {

// The other car's zone rules, run in single precision like the game does, only to learn
// the course the road has to carry.
struct CarRun {
  // The car starts on the start line at z = -20, heading 180 degrees, where cos is -1, so it moves
  // toward -z at 0.1 units per tick.
  float x = 4.2f, z = -20.0f, heading = 180.0f, speed = 0.1f;
  float turnAngle = 0, turnStep = 0, rampStep = 0;

  // turnStep lives across calls, so each tick inside a turning zone adds 0.5 degrees. For example,
  // Turn(271, 0) reaches 271 + 178 * 0.5 = 360 and wraps to 0. The next call then finds turnAngle
  // equal to the target and clears the step. The equality test relies on 0.5 steps being exact in
  // float.
  float Turn(float start, float target) {
    if (turnAngle == target) {
      turnStep = 0;
      return turnAngle;
    }
    turnStep += 0.5f;
    turnAngle = start + turnStep;
    if (turnAngle == 360.0f) {
      turnAngle = 0;
      return 0;
    }
    return turnAngle;
  }
  // While start <= target, each call adds 0.001 to rampStep, so the speed climbs for as long as
  // the car stays in the zone. A zone with start above target, such as Ramp(0.1f, 0.05f), clears
  // rampStep and returns start at once.
  float Ramp(float start, float target) {
    if (start <= target) {
      rampStep += 0.001f;
      return start + rampStep;
    }
    rampStep = 0;
    return start;
  }
  // Movement comes first, then every zone is tested in order, so a later zone overrides an earlier
  // one where they overlap. lo stands in for an open lower z bound.
  void Step() {
    x += float(std::sin(heading * 0.017453292) * speed);
    z += float(std::cos(heading * 0.017453292) * speed);
    auto in = [&](double x0, double x1, double z0, double z1) {
      return x > x0 && x < x1 && z > z0 && z < z1;
    };
    const double lo = -1e9;
    if (in(-5, 7, -70, -50)) speed = Ramp(0.2f, 0.3f);
    if (in(-5, 7, -260, -250)) heading = 179;
    if (in(-5, 7, lo, -310)) heading = 180;
    if (in(-5, 7, lo, -390)) heading = 181;
    if (in(-15, 10, lo, -447)) {
      speed = Ramp(0.1f, 0.05f);
      heading = Turn(181, 269);
    }
    if (in(-110, -90, -465, -455)) {
      speed = Ramp(0.1f, 0.3f);
      heading = 271.2f;
    }
    if (in(-420, -405, -470, -430)) {
      speed = Ramp(0.1f, 0.05f);
      heading = Turn(271, 0);
    }
    if (in(-420, -405, -430, -380)) {
      speed = Ramp(0.1f, 0.4f);
      heading = 0;
    }
    if (in(-430, -390, -56, -40)) {
      speed = Ramp(0.1f, 0.2f);
      heading = Turn(0, 10);
    }
    if (in(-430, -387, 53, 60)) {
      speed = Ramp(0.1f, 0.03f);
      heading = Turn(10, 44);
    }
    if (in(-389, -360, 40, 77)) {
      speed = Ramp(0.05f, 0.32f);
      heading = Turn(44, 90);
    }
    if (in(-55, -10, 30, 77)) {
      speed = Ramp(0.32f, 0.2f);
      heading = Turn(90, 151);
    }
    if (in(-10, 15, -15, 8.7)) heading = Turn(151, 180);
  }
};

// Walks the closed polygon, including the edge from the last point back to the first, and emits a
// point every ds of arc length. carry keeps the spacing even across corners. For example, an edge
// of 2.5 with ds 1 emits points at 0, 1 and 2, and the next edge starts at 0.5.
std::vector<P2> Resample(const std::vector<P2>& loop, double ds) {
  std::vector<P2> out;
  double carry = 0;
  std::size_t n = loop.size();
  for (std::size_t i = 0; i < n; ++i) {
    P2 a = loop[i], b = loop[(i + 1) % n];
    double len = std::hypot(b.x - a.x, b.z - a.z);
    double t = carry;
    while (t < len) {
      out.push_back({a.x + (b.x - a.x) * t / len, a.z + (b.z - a.z) * t / len});
      t += ds;
    }
    carry = t - len;
  }
  return out;
}

TownLayout Build() {
  TownLayout L;
  // One steady loop: from the second southward pass of z = -20 to the third.
  CarRun car;
  int crossings = 0;
  // The first tick starts exactly on z = -20, so it is not a crossing. Points are kept only while
  // crossings == 2, which skips the first lap's start-up speeds. The tick cap ends a run that
  // never closes.
  for (int tick = 0; tick < 40000 && crossings < 3; ++tick) {
    float pz = car.z;
    car.Step();
    bool cross = pz > -20 && car.z <= -20 && car.x > -5 && car.x < 7;
    if (cross) ++crossings;
    if (crossings == 2) L.carLoop.push_back({car.x, car.z});
  }

  // Lane centre: the car's course, evened out; the road centre lies half a road to its left.
  std::vector<P2> lane = Resample(L.carLoop, 1.0);
  const int n = int(lane.size());
  // A 15-point moving average, with wrapped indices so the smoothed loop stays closed.
  const int half = 7;
  std::vector<P2> smooth(n);
  for (int i = 0; i < n; ++i) {
    P2 sum;
    for (int k = -half; k <= half; ++k) {
      const P2& p = lane[((i + k) % n + n) % n];
      sum.x += p.x;
      sum.z += p.z;
    }
    smooth[i] = {sum.x / (2 * half + 1), sum.z / (2 * half + 1)};
  }
  std::vector<RoadPoint> pts(n);
  // The direction comes from the two neighbours, a central difference. Each point then moves
  // laneOffset along (fz, -fx), from the lane centre to the road centre.
  for (int i = 0; i < n; ++i) {
    const P2& a = smooth[(i - 1 + n) % n];
    const P2& b = smooth[(i + 1) % n];
    double dx = b.x - a.x, dz = b.z - a.z, l = std::hypot(dx, dz);
    pts[i].fx = dx / l;
    pts[i].fz = dz / l;
    // left of travel is (fz, -fx)
    pts[i].x = smooth[i].x + pts[i].fz * L.laneOffset;
    pts[i].z = smooth[i].z - pts[i].fx * L.laneOffset;
  }
  double s = 0;
  for (int i = 0; i < n; ++i) {
    if (i > 0) s += std::hypot(pts[i].x - pts[i - 1].x, pts[i].z - pts[i - 1].z);
    pts[i].s = s;
  }
  // length includes the closing segment from the last point back to the first, so RoadAt can
  // interpolate across the wrap.
  L.length = s + std::hypot(pts[0].x - pts[n - 1].x, pts[0].z - pts[n - 1].z);
  L.centre = pts;
  return L;
}

TownLayout& Mutable() {
  static TownLayout town = Build();  // the plan is fixed; built once per run of the tool
  return town;
}

// Guards the one call of PlaceSites. Placement uses RoadAt and NearestS, which read Mutable
// directly and so work before any site exists.
bool placed = false;

void PlaceSites(TownLayout& L) {
  double lat = 0;
  auto sAtWorld = [&](double x, double z) { return NearestS(x, z, &lat); };
  // Along the loop from the start line (z = -20 southward): depot, junction, first stop,
  // fuel station, round the town, then the terminus just before the depot again.
  L.depotS = sAtWorld(4, -100);
  L.junctionS = sAtWorld(4, -180);
  RoadPoint j = RoadAt(L.junctionS);
  L.junction = {j.x, j.z};
  L.fuelS = sAtWorld(4, -335);
  RoadPoint f = RoadAt(L.fuelS);
  L.fuelPoint = RightOf(f, L.halfWidth + 6.0);

  struct Want {
    double x, z;
    const char* name;
  };
  const Want wants[] = {
      {4, -250, "Dworcowa"},   {-120, -459, "Szkolna"},   {-290, -456, "Rynek"},
      {-416, -350, "Parkowa"}, {-416, -175, "Kościelna"}, {-300, 68, "Ogrodowa"},
      {-150, 68, "Polna"},     {4, -40, "Zajezdnia"},
  };
  // Each stop stands halfWidth + bayDepth - 1.9 to the right of the centre, which is 5 + 3.5 - 1.9
  // = 6.6 units with the defaults.
  for (const Want& w : wants) {
    StopSite st;
    st.s = sAtWorld(w.x, w.z);
    RoadPoint p = RoadAt(st.s);
    P2 q = RightOf(p, L.halfWidth + L.bayDepth - 1.9);
    st.x = q.x;
    st.z = q.z;
    st.name = w.name;
    L.stops.push_back(st);
  }
  L.start = {46, -112};
  L.startHeading = 270;
  L.finalPosition = {46, -80};
}

}  // namespace

const TownLayout& Town() {
  TownLayout& t = Mutable();
  if (!placed) {
    placed = true;
    PlaceSites(t);
  }
  return t;
}

// centre[0].s is 0 and s is wrapped into [0, length), so upper_bound never returns the first point
// and i0 is valid. Past the last point, b wraps to point 0 with sb = length. The direction is
// interpolated linearly, then renormalised.
RoadPoint RoadAt(double s) {
  const TownLayout& L = Mutable();
  s = std::fmod(s, L.length);
  if (s < 0) s += L.length;
  const auto& c = L.centre;
  auto it =
      std::upper_bound(c.begin(), c.end(), s, [](double v, const RoadPoint& p) { return v < p.s; });
  std::size_t i1 = std::size_t(it - c.begin());
  std::size_t i0 = i1 - 1;
  const RoadPoint& a = c[i0];
  const RoadPoint& b = c[i1 % c.size()];
  double sb = i1 < c.size() ? b.s : L.length;
  double t = (s - a.s) / std::max(1e-9, sb - a.s);
  RoadPoint r;
  r.x = a.x + (b.x - a.x) * t;
  r.z = a.z + (b.z - a.z) * t;
  double fx = a.fx + (b.fx - a.fx) * t, fz = a.fz + (b.fz - a.fz) * t;
  double l = std::hypot(fx, fz);
  r.fx = fx / l;
  r.fz = fz / l;
  r.s = s;
  return r;
}

// Checks every segment, including the closing one, for the nearest projection. The lateral sign
// comes from projecting the offset onto (-fz, fx), the same right-hand vector RightOf uses. fmod
// folds an s equal to length back to 0.
double NearestS(double x, double z, double* lateral) {
  const TownLayout& L = Mutable();
  const auto& c = L.centre;
  double best = 1e18, bestS = 0, bestLat = 0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const RoadPoint& a = c[i];
    const RoadPoint& b = c[(i + 1) % c.size()];
    double ex = b.x - a.x, ez = b.z - a.z, len2 = ex * ex + ez * ez;
    double t = len2 > 0 ? std::clamp(((x - a.x) * ex + (z - a.z) * ez) / len2, 0.0, 1.0) : 0;
    double px = a.x + ex * t, pz = a.z + ez * t;
    double d = std::hypot(x - px, z - pz);
    if (d < best) {
      best = d;
      double len = std::sqrt(len2);
      bestS = a.s + t * len;
      double fx = ex / len, fz = ez / len;
      bestLat = (x - px) * -fz + (z - pz) * fx;
    }
  }
  if (lateral) *lateral = bestLat;
  return std::fmod(bestS, L.length);
}

// Heads 0 and 1 stand 9 units before and after the junction, on the right and on the left edge;
// the negative offset gives the left edge. Heads 2 and 3 sit beside the crossing street, facing +x
// and -x.
void SignalHeads(SignalHead heads[kSignalHeadCount]) {
  const TownLayout& L = Town();
  RoadPoint j = RoadAt(L.junctionS);
  P2 f{j.fx, j.fz};
  double hw = L.halfWidth;
  const SignalHead all[kSignalHeadCount] = {
      {RightOf(RoadAt(L.junctionS - 9), hw + 1.2), {-f.x, -f.z}, 0},       // for our direction
      {RightOf(RoadAt(L.junctionS + 9), -hw - 1.2), {f.x, f.z}, 0},        // oncoming
      {{j.x + hw + 9, j.z - (L.crossStreetHalfWidth + 1.2)}, {1, 0}, 1},   // westbound traffic
      {{j.x - hw - 9, j.z + (L.crossStreetHalfWidth + 1.2)}, {-1, 0}, 1},  // eastbound traffic
  };
  for (int i = 0; i < kSignalHeadCount; ++i) heads[i] = all[i];
}

// remainder gives the signed wrapped distance, so a bay near s = 0 also widens the end of the
// loop. The bay has full depth within 13 units of the stop and tapers linearly over the next 10.
// For example, d = 18 gives 3.5 * (1 - 5/10) = 1.75.
double BayWidth(double s) {
  const TownLayout& L = Town();
  double best = 0;
  for (const StopSite& st : L.stops) {
    double d = std::fabs(std::remainder(s - st.s, L.length));
    double w = 0;
    if (d <= L.bayLength / 2)
      w = L.bayDepth;
    else if (d < L.bayLength / 2 + L.bayTaper)
      w = L.bayDepth * (1 - (d - L.bayLength / 2) / L.bayTaper);
    best = std::max(best, w);
  }
  return best;
}

}  // namespace wg
