// The line of a route made from an extract: the relation's ways joined into one run of roads
// (or a loop through the main roads), the lane the bus keeps along it with its corners
// rounded, and the stops, the start, the final position, the fuel point and the signals.
#include "tools/datagen/osm_line.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <queue>
#include <unordered_map>

namespace osm {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kShortestLine = 150;    // metres: anything shorter is no line
constexpr double kCornerRadius = 14;     // metres: the lane's bends, where the road allows
constexpr double kPathStep = 2;          // metres between the path's points at most
constexpr double kStopReach = 30;        // metres from the lane a stop of the map may lie
constexpr double kStopSpacing = 100;     // metres between two stops at least
constexpr double kEvenSpacing = 450;     // stops on a line without stops on the map
constexpr double kSignalReach = 30;      // metres from the line a signal node may lie
constexpr double kJunctionCluster = 40;  // signal nodes closer than this are one junction
constexpr std::size_t kMostStops = 60;
// Where the line doubles back (a turn of kReversal within kReversalReach), the lane goes round
// a turning loop: a circle of kLoopRadius entered and left by bends of kLoopBend, on asphalt
// kLoopRoom wider than the lane on every side.
constexpr double kReversal = 120 * M_PI / 180;
constexpr double kReversalReach = 8;
constexpr double kLoopRadius = 14;
constexpr double kLoopBend = 12;
constexpr double kLoopRoom = 3.5;
constexpr std::size_t kMostJunctions = 8;  // two heads each, sixteen in a route file

Point Add(Point a, Point b) { return {a.x + b.x, a.z + b.z}; }
Point Sub(Point a, Point b) { return {a.x - b.x, a.z - b.z}; }
Point Mul(Point a, double s) { return {a.x * s, a.z * s}; }
double Len(Point a) { return std::hypot(a.x, a.z); }
double Cross(Point a, Point b) { return a.x * b.z - a.z * b.x; }
double DotP(Point a, Point b) { return a.x * b.x + a.z * b.z; }
Point Unit(Point a) {
  const double l = Len(a);
  return l > 1e-12 ? Mul(a, 1 / l) : Point{0, -1};
}
// To the right of a direction of travel (x east, z south).
Point RightOf(Point d) { return {-d.z, d.x}; }

int Rank(const std::string& highway) {
  static const char* kMain[] = {"motorway",     "trunk",          "primary",
                                "secondary",    "tertiary",       "trunk_link",
                                "primary_link", "secondary_link", "tertiary_link"};
  for (const char* m : kMain)
    if (highway == m) return 2;
  if (highway == "unclassified" || highway == "residential" || highway == "busway") return 1;
  return 0;
}

// A run of roads: nodes, their places, the road of each segment.
struct Run {
  std::vector<std::int64_t> nodes;
  std::vector<Point> points;
  std::vector<int> roads;
  double Length() const {
    double l = 0;
    for (std::size_t i = 1; i < points.size(); ++i) l += Len(Sub(points[i], points[i - 1]));
    return l;
  }
  void Reverse() {
    std::reverse(nodes.begin(), nodes.end());
    std::reverse(points.begin(), points.end());
    std::reverse(roads.begin(), roads.end());
  }
  // Appends `r`, whose first node is this run's last.
  void Extend(const Run& r) {
    nodes.insert(nodes.end(), r.nodes.begin() + 1, r.nodes.end());
    points.insert(points.end(), r.points.begin() + 1, r.points.end());
    roads.insert(roads.end(), r.roads.begin(), r.roads.end());
  }
};

Run RunOfRoad(const Extract& x, int k) {
  const Road& r = x.roads[std::size_t(k)];
  Run run{r.nodes, r.points, std::vector<int>(r.nodes.size() - 1, k)};
  if (r.reversed) run.Reverse();
  return run;
}

// The nodes from..to of a run (either way round), as a run.
Run Part(const Run& r, std::size_t from, std::size_t to) {
  Run out;
  const bool back = to < from;
  for (std::size_t i = from;; i = back ? i - 1 : i + 1) {
    out.nodes.push_back(r.nodes[i]);
    out.points.push_back(r.points[i]);
    if (i != from) out.roads.push_back(r.roads[back ? i : i - 1]);
    if (i == to) break;
  }
  return out;
}

// Joins `next` to the run `cur`, whose last way begins at node `lastStart`: at the run's end;
// where `next` begins or ends on the last way (which is cut back there; the first way is
// turned round when that keeps more of it); or where the run's end lies inside `next` (which
// is cut there, keeping the part toward the following member's nodes `ahead`, else the
// longer). False when they do not meet.
bool Join(Run* cur, std::size_t* lastStart, const Run& next, bool firstWay,
          const std::vector<std::int64_t>& ahead) {
  const std::size_t end = cur->nodes.size() - 1, last = next.nodes.size() - 1;
  auto meets = [&](std::size_t i) {
    return cur->nodes[i] == next.nodes.front() || cur->nodes[i] == next.nodes.back();
  };
  std::size_t at = end + 1;
  if (meets(end)) {
    at = end;
  } else {
    for (std::size_t i = end; i-- > *lastStart;)
      if (meets(i)) {
        at = i;
        break;
      }
    if (at <= end && firstWay && at < end - at) {
      cur->Reverse();
      at = end - at;
    }
  }
  if (at <= end) {
    Run joined = Part(*cur, 0, at);
    const bool forward = cur->nodes[at] == next.nodes.front();
    joined.Extend(forward ? next : Part(next, last, 0));
    *lastStart = at;
    *cur = joined;
    return true;
  }
  for (std::size_t j = 1; j < last; ++j) {
    if (next.nodes[j] != cur->nodes[end]) continue;
    auto leadsAhead = [&](const Run& r) {
      for (std::int64_t n : r.nodes)
        if (std::find(ahead.begin(), ahead.end(), n) != ahead.end()) return true;
      return false;
    };
    const Run onward = Part(next, j, last), backward = Part(next, j, 0);
    bool useOnward = onward.Length() >= backward.Length();
    if (leadsAhead(onward) != leadsAhead(backward)) useOnward = leadsAhead(onward);
    *lastStart = end;
    cur->Extend(useOnward ? onward : backward);
    return true;
  }
  return false;
}

// The relation's ways joined in its order; the longest connected part.
Run RelationRun(const Extract& x, const BusLine& line) {
  std::unordered_map<std::int64_t, std::vector<int>> byId;
  for (std::size_t i = 0; i < x.roads.size(); ++i) byId[x.roads[i].id].push_back(int(i));
  std::vector<const LineMember*> members;
  for (const LineMember& m : line.ways)
    if (m.role != "backward") members.push_back(&m);  // the other direction's ways
  std::vector<Run> parts;
  Run cur;
  int curWays = 0;
  std::size_t lastStart = 0;
  for (std::size_t mi = 0; mi < members.size(); ++mi) {
    const auto it = byId.find(members[mi]->id);
    if (it == byId.end()) {
      if (curWays > 0) parts.push_back(cur);
      cur = Run{};
      curWays = 0;
      continue;
    }
    std::vector<std::int64_t> ahead;
    if (mi + 1 < members.size()) {
      const auto nx = byId.find(members[mi + 1]->id);
      if (nx != byId.end())
        for (int k : nx->second) {
          const Road& r = x.roads[std::size_t(k)];
          ahead.insert(ahead.end(), r.nodes.begin(), r.nodes.end());
        }
    }
    for (int k : it->second) {
      Run next = RunOfRoad(x, k);
      if (curWays == 0) {
        cur = next;
        curWays = 1;
        lastStart = 0;
        continue;
      }
      if (!Join(&cur, &lastStart, next, curWays == 1, ahead)) {
        parts.push_back(cur);
        cur = next;
        curWays = 0;
        lastStart = 0;
      }
      ++curWays;
    }
  }
  if (curWays > 0) parts.push_back(cur);
  Run best;
  double bestLength = 0;
  for (const Run& p : parts) {
    const double l = p.Length();
    if (l > bestLength) {
      bestLength = l;
      best = p;
    }
  }
  return best;
}

// The road network as a graph of nodes.
struct Graph {
  std::unordered_map<std::int64_t, int> index;
  std::vector<std::int64_t> ids;
  std::vector<Point> at;
  struct Edge {
    int to;
    double length;
    int road;
  };
  std::vector<std::vector<Edge>> edges;

  int Node(std::int64_t id, Point p) {
    const auto [it, added] = index.emplace(id, int(ids.size()));
    if (added) {
      ids.push_back(id);
      at.push_back(p);
      edges.emplace_back();
    }
    return it->second;
  }
};

Graph BuildGraph(const Extract& x, int minRank) {
  Graph g;
  for (std::size_t k = 0; k < x.roads.size(); ++k) {
    const Road& r = x.roads[k];
    if (Rank(r.highway) < minRank) continue;
    for (std::size_t i = 1; i < r.nodes.size(); ++i) {
      const int a = g.Node(r.nodes[i - 1], r.points[i - 1]);
      const int b = g.Node(r.nodes[i], r.points[i]);
      if (a == b) continue;
      const double l = Len(Sub(r.points[i], r.points[i - 1]));
      g.edges[std::size_t(a)].push_back({b, l, int(k)});
      g.edges[std::size_t(b)].push_back({a, l, int(k)});
    }
  }
  return g;
}

struct Tree {
  std::vector<double> dist;
  std::vector<int> parent, parentRoad, depth;
};

Tree ShortestPaths(const Graph& g, int root) {
  const std::size_t n = g.ids.size();
  Tree t{std::vector<double>(n, kInf), std::vector<int>(n, -1), std::vector<int>(n, -1),
         std::vector<int>(n, 0)};
  using Item = std::pair<double, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
  t.dist[std::size_t(root)] = 0;
  queue.push({0, root});
  while (!queue.empty()) {
    const auto [d, u] = queue.top();
    queue.pop();
    if (d > t.dist[std::size_t(u)]) continue;
    for (const Graph::Edge& e : g.edges[std::size_t(u)]) {
      const double nd = d + e.length;
      if (nd < t.dist[std::size_t(e.to)] - 1e-9) {
        t.dist[std::size_t(e.to)] = nd;
        t.parent[std::size_t(e.to)] = u;
        t.parentRoad[std::size_t(e.to)] = e.road;
        t.depth[std::size_t(e.to)] = t.depth[std::size_t(u)] + 1;
        queue.push({nd, e.to});
      }
    }
  }
  return t;
}

int NearestNode(const Graph& g, Point p) {
  int best = -1;
  double bestD = kInf;
  for (std::size_t i = 0; i < g.ids.size(); ++i) {
    if (g.edges[i].empty()) continue;
    const double d = Len(Sub(g.at[i], p));
    if (d < bestD) {
      bestD = d;
      best = int(i);
    }
  }
  return best;
}

// A loop of the graph: the fundamental cycle of the shortest-path tree from the node nearest
// the centre whose length comes nearest to a round of a few kilometres, as a closed run.
bool BestLoop(const Extract& x, const Graph& g, Point centre, Run* out, double* outLength) {
  const int root = NearestNode(g, centre);
  if (root < 0) return false;
  const Tree t = ShortestPaths(g, root);
  double bestScore = -kInf, bestLength = 0;
  int bu = -1, bv = -1, broad = -1;
  for (std::size_t u = 0; u < g.ids.size(); ++u) {
    if (t.dist[u] == kInf) continue;
    for (const Graph::Edge& e : g.edges[u]) {
      const std::size_t v = std::size_t(e.to);
      if (v <= u || t.dist[v] == kInf) continue;
      if (t.parent[v] == int(u) && t.parentRoad[v] == e.road) continue;
      if (t.parent[u] == int(v) && t.parentRoad[u] == e.road) continue;
      int a = int(u), b = int(v);
      while (a != b) {
        if (t.depth[std::size_t(a)] >= t.depth[std::size_t(b)])
          a = t.parent[std::size_t(a)];
        else
          b = t.parent[std::size_t(b)];
      }
      const double length = t.dist[u] + t.dist[v] + e.length - 2 * t.dist[std::size_t(a)];
      if (length < 250) continue;
      const double score = length <= 3000 ? length : 3000 - (length - 3000);
      if (score > bestScore) {
        bestScore = score;
        bestLength = length;
        bu = int(u);
        bv = int(v);
        broad = e.road;
      }
    }
  }
  if (bu < 0) return false;
  // u up to the common node, then down to v, then the closing edge back to u.
  std::vector<int> up, down;
  std::vector<int> upRoads, downRoads;
  int a = bu, b = bv;
  while (a != b) {
    if (t.depth[std::size_t(a)] >= t.depth[std::size_t(b)]) {
      up.push_back(a);
      upRoads.push_back(t.parentRoad[std::size_t(a)]);
      a = t.parent[std::size_t(a)];
    } else {
      down.push_back(b);
      downRoads.push_back(t.parentRoad[std::size_t(b)]);
      b = t.parent[std::size_t(b)];
    }
  }
  Run run;
  for (int n : up)
    run.nodes.push_back(g.ids[std::size_t(n)]), run.points.push_back(g.at[std::size_t(n)]);
  run.nodes.push_back(g.ids[std::size_t(a)]);
  run.points.push_back(g.at[std::size_t(a)]);
  for (auto it = down.rbegin(); it != down.rend(); ++it) {
    run.nodes.push_back(g.ids[std::size_t(*it)]);
    run.points.push_back(g.at[std::size_t(*it)]);
  }
  run.roads = upRoads;
  for (auto it = downRoads.rbegin(); it != downRoads.rend(); ++it) run.roads.push_back(*it);
  run.nodes.push_back(g.ids[std::size_t(bu)]);
  run.points.push_back(g.at[std::size_t(bu)]);
  run.roads.push_back(broad);
  // The way round that goes against fewer one-way roads.
  int against = 0;
  for (std::size_t i = 0; i + 1 < run.nodes.size(); ++i) {
    const Road& r = x.roads[std::size_t(run.roads[i])];
    if (!r.oneway) continue;
    const auto ia = std::find(r.nodes.begin(), r.nodes.end(), run.nodes[i]);
    const auto ib = std::find(r.nodes.begin(), r.nodes.end(), run.nodes[i + 1]);
    const bool forward = ib > ia;
    against += forward == r.reversed ? 1 : -1;
  }
  if (against > 0) run.Reverse();
  // Start in the middle of the longest segment: the bus starts on a straight road.
  std::size_t longest = 0;
  double longestLength = -1;
  for (std::size_t i = 0; i + 1 < run.points.size(); ++i) {
    const double l = Len(Sub(run.points[i + 1], run.points[i]));
    if (l > longestLength) {
      longestLength = l;
      longest = i;
    }
  }
  const std::size_t m = run.nodes.size() - 1;  // distinct nodes of the closed run
  Run rotated;
  const Point mid = Mul(Add(run.points[longest], run.points[longest + 1]), 0.5);
  rotated.nodes.push_back(0);
  rotated.points.push_back(mid);
  for (std::size_t k = 1; k <= m; ++k) {
    const std::size_t i = (longest + k) % m;
    rotated.nodes.push_back(run.nodes[i]);
    rotated.points.push_back(run.points[i]);
    rotated.roads.push_back(run.roads[(longest + k - 1) % m]);
  }
  rotated.nodes.push_back(0);
  rotated.points.push_back(mid);
  rotated.roads.push_back(run.roads[longest]);
  *out = rotated;
  *outLength = bestLength;
  return true;
}

// The longest of the shortest routes across the network (two sweeps), for a town without a
// loop.
bool LongestRoute(const Graph& g, Point centre, Run* out) {
  int a = NearestNode(g, centre);
  if (a < 0) return false;
  for (int sweep = 0; sweep < 2; ++sweep) {
    const Tree t = ShortestPaths(g, a);
    int far = a;
    for (std::size_t i = 0; i < g.ids.size(); ++i)
      if (t.dist[i] != kInf && t.dist[i] > t.dist[std::size_t(far)]) far = int(i);
    if (sweep == 1) {
      Run run;
      for (int n = far; n >= 0; n = t.parent[std::size_t(n)]) {
        run.nodes.push_back(g.ids[std::size_t(n)]);
        run.points.push_back(g.at[std::size_t(n)]);
        if (t.parent[std::size_t(n)] >= 0) run.roads.push_back(t.parentRoad[std::size_t(n)]);
      }
      *out = run;
      return run.nodes.size() >= 2;
    }
    a = far;
  }
  return false;
}

// The lane's centre: each segment moved to the right by its lane's offset, joined where the
// offset lines meet.
std::vector<Point> LaneLine(const std::vector<Point>& c, const std::vector<double>& offset) {
  std::vector<Point> out;
  const std::size_t n = c.size();
  std::vector<Point> dir(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) dir[i] = Unit(Sub(c[i + 1], c[i]));
  out.push_back(Add(c[0], Mul(RightOf(dir[0]), offset[0])));
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const Point d1 = dir[i - 1], d2 = dir[i];
    const Point b1 = Add(c[i], Mul(RightOf(d1), offset[i - 1]));
    const Point a2 = Add(c[i], Mul(RightOf(d2), offset[i]));
    const double cr = Cross(d1, d2);
    if (std::fabs(cr) < 0.05) {
      if (DotP(d1, d2) > 0) {
        out.push_back(Mul(Add(b1, a2), 0.5));
      } else {
        out.push_back(b1);
        out.push_back(a2);
      }
      continue;
    }
    // b1 + d1 * t = a2 + d2 * u
    const double t = Cross(Sub(a2, b1), d2) / cr;
    const Point meet = Add(b1, Mul(d1, t));
    if (Len(Sub(meet, c[i])) > 4 * std::max(offset[i - 1], offset[i]) + 3) {
      out.push_back(b1);
      out.push_back(a2);
    } else {
      out.push_back(meet);
    }
  }
  out.push_back(Add(c[n - 1], Mul(RightOf(dir[n - 2]), offset[n - 2])));
  // no repeated points
  std::vector<Point> clean;
  for (const Point& p : out)
    if (clean.empty() || Len(Sub(p, clean.back())) > 0.3) clean.push_back(p);
  return clean;
}

// Bends rounded: a curve from a point before each bend to one after it, reaching
// kCornerRadius where the segments are long enough, at most half of each segment.
std::vector<Point> RoundCorners(const std::vector<Point>& q) {
  if (q.size() < 3) return q;
  std::vector<Point> out{q.front()};
  for (std::size_t k = 1; k + 1 < q.size(); ++k) {
    const Point v = q[k];
    const Point in = Sub(v, q[k - 1]), outDir = Sub(q[k + 1], v);
    const double l1 = Len(in), l2 = Len(outDir);
    const Point d1 = Unit(in), d2 = Unit(outDir);
    const double angle = std::acos(std::clamp(DotP(d1, d2), -1.0, 1.0));
    if (angle < 3 * M_PI / 180) {
      out.push_back(v);
      continue;
    }
    double t = angle > 3.0 ? kInf : kCornerRadius * std::tan(angle / 2);
    t = std::min(t, 0.5 * std::min(l1, l2));
    const Point p0 = Sub(v, Mul(d1, t)), p2 = Add(v, Mul(d2, t));
    const int steps = std::max(2, int(std::ceil(t * angle / 1.0)));
    for (int i = 0; i <= steps; ++i) {
      const double u = double(i) / steps;
      const double w0 = (1 - u) * (1 - u), w1 = 2 * u * (1 - u), w2 = u * u;
      out.push_back({w0 * p0.x + w1 * v.x + w2 * p2.x, w0 * p0.z + w1 * v.z + w2 * p2.z});
    }
  }
  out.push_back(q.back());
  std::vector<Point> clean;
  for (const Point& p : out)
    if (clean.empty() || Len(Sub(p, clean.back())) > 0.05) clean.push_back(p);
  return clean;
}

// The line doubles back between centre nodes `in` (where it arrives) and `out` (where it
// leaves).
struct Reversal {
  std::size_t in, out;
};

std::vector<Reversal> FindReversals(const std::vector<Point>& c) {
  std::vector<Reversal> found;
  std::size_t i = 1;
  while (i + 1 < c.size()) {
    double turn = 0, along = 0;
    std::size_t next = i + 1;
    for (std::size_t j = i; j + 1 < c.size(); ++j) {
      if (j > i) along += Len(Sub(c[j], c[j - 1]));
      if (along > kReversalReach) break;
      const Point d1 = Unit(Sub(c[j], c[j - 1])), d2 = Unit(Sub(c[j + 1], c[j]));
      turn += std::atan2(Cross(d1, d2), DotP(d1, d2));
      if (std::fabs(turn) > kReversal) {
        found.push_back({i, j});
        next = j + 1;
        break;
      }
    }
    i = next;
  }
  return found;
}

double Angle(Point v) { return std::atan2(v.z, v.x); }
double Positive(double a) {
  a = std::fmod(a, 2 * M_PI);
  return a < 0 ? a + 2 * M_PI : a;
}

// Points every metre or so of the arc round `o` from angle `a0` by `sweep` (positive: turning
// right), without its first point.
void Arc(Point o, double r, double a0, double sweep, std::vector<Point>* out) {
  const int steps = std::max(1, int(std::ceil(std::fabs(sweep) * r / 1.0)));
  for (int k = 1; k <= steps; ++k) {
    const double a = a0 + sweep * k / steps;
    out->push_back({o.x + r * std::cos(a), o.z + r * std::sin(a)});
  }
}

// The convex hull of the points, counter-clockwise in (x, z).
std::vector<Point> Hull(std::vector<Point> p) {
  std::sort(p.begin(), p.end(),
            [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
  std::vector<Point> h(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Cross(Sub(h[k - 1], h[k - 2]), Sub(p[i], h[k - 2])) <= 0) --k;
    h[k++] = p[i];
  }
  for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && Cross(Sub(h[k - 1], h[k - 2]), Sub(p[i], h[k - 2])) <= 0) --k;
    h[k++] = p[i];
  }
  h.resize(k > 1 ? k - 1 : k);
  return h;
}

// The turning loop where the lane arriving along the segment a0-a1 leaves back along b0-b1:
// a bend to the right off the lane, round the circle to the left and a bend to the right onto
// the lane again, the circle beyond the end of the road. False when the segments are too
// short to carry the bends. On success a1 and b0 are moved to where the bends begin and end,
// and `between` holds the path from one to the other.
bool TurningLoop(Point a0, Point* a1, Point* b0, Point b1, std::vector<Point>* between) {
  const Point din = Unit(Sub(*a1, a0)), dout = Unit(Sub(b1, *b0));
  const double lenA = Len(Sub(*a1, a0)), lenB = Len(Sub(b1, *b0));
  Point ahead = Sub(din, dout);
  if (Len(ahead) < 1e-6) return false;
  ahead = Unit(ahead);
  const Point end = Mul(Add(*a1, *b0), 0.5);
  const double reach = kLoopRadius + kLoopBend;
  for (double beyond = kLoopRadius / 2; beyond <= 3 * kLoopRadius; beyond += 1) {
    const Point o = Add(end, Mul(ahead, beyond));
    // the bend in: its centre right of the lane, reach from the circle's centre
    const Point q1 = Sub(Add(*a1, Mul(RightOf(din), kLoopBend)), o);
    const double bq1 = DotP(q1, din), d1 = bq1 * bq1 - (DotP(q1, q1) - reach * reach);
    const Point q2 = Sub(Add(*b0, Mul(RightOf(dout), kLoopBend)), o);
    const double bq2 = DotP(q2, dout), d2 = bq2 * bq2 - (DotP(q2, q2) - reach * reach);
    if (d1 < 0 || d2 < 0) continue;
    const double t = -bq1 - std::sqrt(d1), u = -bq2 + std::sqrt(d2);
    if (t < -(lenA - 0.5) || u > lenB - 0.5) continue;
    const Point f1 = Add(*a1, Mul(din, t)), f2 = Add(*b0, Mul(dout, u));
    const Point p1 = Add(f1, Mul(RightOf(din), kLoopBend));
    const Point p2 = Add(f2, Mul(RightOf(dout), kLoopBend));
    const Point t1 = Add(p1, Mul(Sub(o, p1), kLoopBend / reach));
    const Point t2 = Add(p2, Mul(Sub(o, p2), kLoopBend / reach));
    const double in = Positive(Angle(Sub(t1, p1)) - Angle(Sub(f1, p1)));
    const double out = Positive(Angle(Sub(f2, p2)) - Angle(Sub(t2, p2)));
    if (in > 0.6 * M_PI || out > 0.6 * M_PI) continue;
    const double round = Positive(Angle(Sub(t1, o)) - Angle(Sub(t2, o)));
    between->clear();
    Arc(p1, kLoopBend, Angle(Sub(f1, p1)), in, between);
    Arc(o, kLoopRadius, Angle(Sub(t1, o)), -round, between);
    Arc(p2, kLoopBend, Angle(Sub(t2, p2)), out, between);
    between->pop_back();  // f2 begins the lane after it
    *a1 = f1;
    *b0 = f2;
    return true;
  }
  return false;
}

// The lane of the centre line `c` (offsets per segment) with its bends rounded, going round a
// turning loop wherever the line doubles back; each loop's asphalt goes to `areas`.
std::vector<Point> TurningLane(const std::vector<Point>& c, const std::vector<double>& offset,
                               std::vector<std::vector<Point>>* areas) {
  std::vector<Reversal> turns = FindReversals(c);
  // the pieces between the reversals, their lanes
  std::vector<std::vector<Point>> lanes;
  std::size_t from = 0;
  auto piece = [&](std::size_t a, std::size_t b) {
    return LaneLine(std::vector<Point>(c.begin() + long(a), c.begin() + long(b) + 1),
                    std::vector<double>(offset.begin() + long(a), offset.begin() + long(b)));
  };
  for (const Reversal& r : turns) {
    lanes.push_back(piece(from, r.in));
    from = r.out;
  }
  lanes.push_back(piece(from, c.size() - 1));
  std::vector<Point> lane;
  std::vector<std::vector<Point>> loops(turns.size());
  std::vector<bool> looped(turns.size(), false);
  for (std::size_t k = 0; k < turns.size(); ++k) {
    std::vector<Point>&a = lanes[k], &b = lanes[k + 1];
    if (a.size() < 2 || b.size() < 2) continue;
    looped[k] = TurningLoop(a[a.size() - 2], &a.back(), &b[0], b[1], &loops[k]);
  }
  for (std::size_t k = 0; k < lanes.size(); ++k) {
    const std::vector<Point> rounded = RoundCorners(lanes[k]);
    lane.insert(lane.end(), rounded.begin(), rounded.end());
    if (k < turns.size() && looped[k]) {
      lane.insert(lane.end(), loops[k].begin(), loops[k].end());
      std::vector<Point> room;
      for (Point p : loops[k])
        for (int j = 0; j < 12; ++j)
          room.push_back(Add(p, Mul(Point{std::cos(j * M_PI / 6), std::sin(j * M_PI / 6)},
                                    kLoopRoom / std::cos(M_PI / 12))));
      areas->push_back(Hull(room));
    }
  }
  std::vector<Point> clean;
  for (const Point& p : lane)
    if (clean.empty() || Len(Sub(p, clean.back())) > 0.05) clean.push_back(p);
  return clean;
}

// The polyline cut into pieces of at most kPathStep, ending at `end` metres, with a point at
// each of `marks` (metres along it, rising).
void Resample(const std::vector<Point>& line, double end, const std::vector<double>& marks,
              std::vector<Point>* path, std::vector<double>* pathS) {
  path->clear();
  pathS->clear();
  std::size_t mark = 0;
  double s = 0;
  path->push_back(line[0]);
  pathS->push_back(0);
  for (std::size_t i = 1; i < line.size() && s < end - 1e-9; ++i) {
    const Point a = line[i - 1], b = line[i];
    const double l = Len(Sub(b, a));
    if (l < 1e-9) continue;
    std::vector<double> at;
    const int pieces = int(std::ceil(l / kPathStep));
    for (int k = 1; k <= pieces; ++k) at.push_back(s + l * k / pieces);
    while (mark < marks.size() && marks[mark] < s + l) {
      if (marks[mark] > s + 1e-6) at.push_back(marks[mark]);
      ++mark;
    }
    std::sort(at.begin(), at.end());
    for (double w : at) {
      const double stop = std::min(w, end);
      if (stop - pathS->back() < 0.01) continue;
      path->push_back(Add(a, Mul(Sub(b, a), (stop - s) / l)));
      pathS->push_back(stop);
      if (stop >= end) break;
    }
    s += l;
  }
}

double Heading(Point d) {
  double h = std::atan2(d.x, -d.z) * 180 / M_PI;
  if (h < 0) h += 360;
  return h;
}

std::string NameCut(std::string name) {
  // the game keeps 47 bytes of a stop's name: cut at a whole character
  constexpr std::size_t kMost = 40;
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  if (name.size() <= kMost) return name;
  std::size_t n = kMost;
  while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
  return name.substr(0, n);
}

// Steps the car as the game does (position, then the zones in order) and says whether it stays
// within `reach` of its lane for `ticks` ticks.
bool CarKeepsItsRound(const CarLoop& car, int ticks, double reach) {
  std::vector<Point> ring = car.corners;
  ring.push_back(car.corners.front());
  double x = car.start.x, z = car.start.z, heading = car.heading;
  for (int t = 0; t < ticks; ++t) {
    x += std::sin(heading * M_PI / 180) * car.speed;
    z += std::cos(heading * M_PI / 180) * car.speed;
    for (const CarZone& zone : car.zones)
      if (x > zone.x0 && x < zone.x1 && z > zone.z0 && z < zone.z1) heading = zone.heading;
    if (t % 10 == 0 && DistanceToPolyline(ring, {x, z}) > reach) return false;
  }
  return true;
}

}  // namespace

bool FindCarLoop(const Extract& x, const LinePlan& plan, CarLoop* out) {
  const Graph g = BuildGraph(x, 0);
  const std::size_t n = g.ids.size();
  // streets at least 25 m from the bus's path
  std::vector<char> allowed(n, 0);
  for (std::size_t i = 0; i < n; ++i) allowed[i] = DistanceToPolyline(plan.path, g.at[i]) > 25;
  struct Candidate {
    double key;
    int u, v, road;
    double length;
  };
  std::vector<Candidate> edges;
  const Point centre{(x.minX + x.maxX) / 2, (x.minZ + x.maxZ) / 2};
  for (std::size_t u = 0; u < n; ++u)
    for (const Graph::Edge& e : g.edges[u])
      if (std::size_t(e.to) > u && allowed[u] && allowed[std::size_t(e.to)])
        edges.push_back({Len(Sub(Mul(Add(g.at[u], g.at[std::size_t(e.to)]), 0.5), centre)), int(u),
                         e.to, e.road, e.length});
  std::sort(edges.begin(), edges.end(),
            [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
  if (edges.size() > 200) edges.resize(200);
  for (const Candidate& c : edges) {
    // the shortest way back from v to u without this edge
    std::vector<double> dist(n, kInf);
    std::vector<int> parent(n, -1), parentRoad(n, -1);
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    dist[std::size_t(c.v)] = 0;
    queue.push({0, c.v});
    while (!queue.empty()) {
      const auto [d, w] = queue.top();
      queue.pop();
      if (d > dist[std::size_t(w)] || w == c.u || d > 1500) continue;
      for (const Graph::Edge& e : g.edges[std::size_t(w)]) {
        if (!allowed[std::size_t(e.to)]) continue;
        if ((w == c.v && e.to == c.u) || (w == c.u && e.to == c.v)) continue;
        if (d + e.length < dist[std::size_t(e.to)]) {
          dist[std::size_t(e.to)] = d + e.length;
          parent[std::size_t(e.to)] = w;
          parentRoad[std::size_t(e.to)] = e.road;
          queue.push({d + e.length, e.to});
        }
      }
    }
    if (dist[std::size_t(c.u)] == kInf || dist[std::size_t(c.u)] + c.length < 120) continue;
    // the round: u, ..., v (back along the parents from u), then the edge to u
    std::vector<Point> ring;
    std::vector<double> half;
    for (int w = c.u; w >= 0; w = parent[std::size_t(w)]) {
      ring.push_back(g.at[std::size_t(w)]);
      const int road = w == c.v ? c.road : parentRoad[std::size_t(w)];
      half.push_back(x.roads[std::size_t(road)].width / 2);
    }
    // lane corners: each street's right-hand lane, joined where the lanes meet
    const std::size_t m = ring.size();
    std::vector<Point> lane;
    for (std::size_t i = 0; i < m; ++i) {
      const Point a = ring[(i + m - 1) % m], b = ring[i], c2 = ring[(i + 1) % m];
      const Point d1 = Unit(Sub(b, a)), d2 = Unit(Sub(c2, b));
      const double o1 = half[(i + m - 1) % m] / 2, o2 = half[i] / 2;
      const Point b1 = Add(b, Mul(RightOf(d1), o1)), a2 = Add(b, Mul(RightOf(d2), o2));
      const double cr = Cross(d1, d2);
      if (std::fabs(cr) < std::sin(8 * M_PI / 180) && DotP(d1, d2) > 0) continue;  // straight on
      if (DotP(d1, d2) < -0.5) {
        lane.clear();  // a turn back: no round for a car
        break;
      }
      lane.push_back(Add(b1, Mul(d1, Cross(Sub(a2, b1), d2) / cr)));
    }
    if (lane.size() < 3 || lane.size() > 30) continue;
    CarLoop car;
    car.corners = lane;
    car.speed = 0.15;
    bool shortLeg = false;
    for (std::size_t k = 0; k < lane.size(); ++k) {
      const Point q = lane[k], prev = lane[(k + lane.size() - 1) % lane.size()],
                  next = lane[(k + 1) % lane.size()];
      shortLeg = shortLeg || Len(Sub(next, q)) < 15;
      const Point in = Unit(Sub(q, prev)), outDir = Unit(Sub(next, q));
      double h = std::atan2(outDir.x, outDir.z) * 180 / M_PI;
      if (h < 0) h += 360;
      h = std::round(h * 10) / 10;
      // a thin box across the street at the corner, met as the car arrives
      CarZone zone{};
      zone.heading = h;
      if (std::fabs(in.x) >= std::fabs(in.z)) {
        zone.x0 = in.x > 0 ? q.x - 0.3 : q.x - 2.0;
        zone.x1 = in.x > 0 ? q.x + 2.0 : q.x + 0.3;
        zone.z0 = q.z - 6;
        zone.z1 = q.z + 6;
      } else {
        zone.z0 = in.z > 0 ? q.z - 0.3 : q.z - 2.0;
        zone.z1 = in.z > 0 ? q.z + 2.0 : q.z + 0.3;
        zone.x0 = q.x - 6;
        zone.x1 = q.x + 6;
      }
      for (double* v : {&zone.x0, &zone.x1, &zone.z0, &zone.z1}) *v = std::round(*v * 100) / 100;
      car.zones.push_back(zone);
    }
    if (shortLeg) continue;
    const Point d0 = Unit(Sub(lane[1], lane[0]));
    car.start = Add(lane[0], Mul(d0, 6));
    car.start = {std::round(car.start.x * 100) / 100, std::round(car.start.z * 100) / 100};
    car.heading = car.zones[0].heading;
    double length = 0;
    for (std::size_t k = 0; k < lane.size(); ++k)
      length += Len(Sub(lane[(k + 1) % lane.size()], lane[k]));
    if (!CarKeepsItsRound(car, int(3 * length / car.speed), 2.5)) continue;
    *out = car;
    return true;
  }
  return false;
}

double DistanceToPolyline(const std::vector<Point>& line, Point p) {
  double best = kInf;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const Point a = line[i], ab = Sub(line[i + 1], a);
    const double l2 = DotP(ab, ab);
    const double t = l2 > 0 ? std::clamp(DotP(Sub(p, a), ab) / l2, 0.0, 1.0) : 0;
    best = std::min(best, Len(Sub(p, Add(a, Mul(ab, t)))));
  }
  if (line.size() == 1) best = Len(Sub(p, line[0]));
  return best;
}

Point PathAt(const LinePlan& plan, double s, Point* direction) {
  const auto& S = plan.pathS;
  const std::size_t n = S.size();
  std::size_t i = std::size_t(std::upper_bound(S.begin(), S.end(), s) - S.begin());
  i = std::clamp<std::size_t>(i, 1, n - 1);
  const Point a = plan.path[i - 1], b = plan.path[i];
  const double l = S[i] - S[i - 1];
  const double t = l > 0 ? std::clamp((s - S[i - 1]) / l, 0.0, 1.0) : 0;
  if (direction) *direction = Unit(Sub(b, a));
  return Add(a, Mul(Sub(b, a), t));
}

double NearestOnPath(const LinePlan& plan, Point p, double* distance) {
  double best = kInf, bestS = 0;
  for (std::size_t i = 0; i + 1 < plan.path.size(); ++i) {
    const Point a = plan.path[i], ab = Sub(plan.path[i + 1], a);
    const double l2 = DotP(ab, ab);
    const double t = l2 > 0 ? std::clamp(DotP(Sub(p, a), ab) / l2, 0.0, 1.0) : 0;
    const double d = Len(Sub(p, Add(a, Mul(ab, t))));
    if (d < best) {
      best = d;
      bestS = plan.pathS[i] + t * (plan.pathS[i + 1] - plan.pathS[i]);
    }
  }
  if (distance) *distance = best;
  return bestS;
}

std::vector<double> StopMinutes(const LinePlan& plan) {
  std::vector<double> minutes;
  double last = 0, t = 0;
  for (const LineStop& s : plan.stops) {
    t += (s.s - last) / (20.0 / 3.6) / 60.0;
    minutes.push_back(t);
    t += 0.5;  // the halt
    last = s.s;
  }
  return minutes;
}

bool PlanLine(const Extract& x, const BusLine* line, LinePlan* out, std::string* error) {
  LinePlan plan;
  Run run;
  if (line) {
    run = RelationRun(x, *line);
    if (run.nodes.size() >= 2 && run.Length() >= kShortestLine) {
      plan.name = line->ref.empty() ? std::to_string(line->id % 1000) : line->ref;
      plan.source = "relation " + std::to_string(line->id);
      plan.loop = run.nodes.front() == run.nodes.back();
    } else {
      run = Run{};
    }
  }
  const Point centre{(x.minX + x.maxX) / 2, (x.minZ + x.maxZ) / 2};
  if (run.nodes.empty()) {
    double mainLength = 0, allLength = 0;
    Run mainLoop, allLoop;
    const bool haveMain = BestLoop(x, BuildGraph(x, 2), centre, &mainLoop, &mainLength);
    const bool haveAll = BestLoop(x, BuildGraph(x, 0), centre, &allLoop, &allLength);
    if (haveMain && (mainLength >= 600 || !haveAll || allLength < mainLength * 1.5)) {
      run = mainLoop;
    } else if (haveAll) {
      run = allLoop;
    }
    if (!run.nodes.empty()) {
      plan.loop = true;
      plan.source = "loop of the main roads";
    } else if (LongestRoute(BuildGraph(x, 0), centre, &run) && run.Length() >= kShortestLine) {
      plan.source = "the longest road route";
    } else {
      *error = "no area to drive (no bus line, loop or road of " +
               std::to_string(int(kShortestLine)) + " m)";
      return false;
    }
    plan.name = "1";
  }
  // The line's number as the route file takes a name: letters, digits, '_', '-' and '.'.
  std::string lineName;
  for (char c : plan.name)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')
      lineName += c;
  if (lineName.empty() || lineName.size() > 20 || lineName == "." || lineName == "..")
    lineName = "1";
  plan.name = lineName;

  // The centre line and the lane: the right-hand lane of a two-way road, the right one of a
  // one-way road's lanes.
  plan.centre = run.points;
  std::vector<double> offset;
  for (std::size_t i = 0; i + 1 < run.points.size(); ++i) {
    const Road& r = x.roads[std::size_t(run.roads[i])];
    const double hw = r.width / 2;
    plan.centreHalf.push_back(hw);
    offset.push_back(r.oneway ? std::max(0.0, hw - 1.75) : std::max(hw / 2, hw - 1.75));
  }
  const std::vector<Point> lane = TurningLane(run.points, offset, &plan.turnAreas);
  double total = 0;
  for (std::size_t i = 1; i < lane.size(); ++i) total += Len(Sub(lane[i], lane[i - 1]));
  Resample(lane, total, {}, &plan.path, &plan.pathS);
  const double full = plan.pathS.back();

  // Stops: the relation's, else bus stops of the map near the lane, else evenly spaced.
  struct Candidate {
    double s;
    std::string name;
  };
  std::vector<Candidate> found;
  std::unordered_map<std::int64_t, const Stop*> stopById;
  for (const Stop& s : x.stops) stopById[s.id] = &s;
  auto consider = [&](const Stop& st) {
    double d = 0;
    const double s = NearestOnPath(plan, st.at, &d);
    if (d <= kStopReach) found.push_back({s, st.name});
  };
  if (line && plan.source.rfind("relation", 0) == 0) {
    for (std::int64_t id : line->stops) {
      const auto it = stopById.find(id);
      if (it != stopById.end()) consider(*it->second);
    }
  }
  if (found.size() < 2) {
    found.clear();
    for (const Stop& st : x.stops) consider(st);
  }
  // A bus stands clear of the junctions: a stop within 22 m of one moves to 22 m after it
  // (before it, near the end of the line).
  std::vector<double> junctions;
  {
    const Graph g = BuildGraph(x, 0);
    for (std::size_t i = 0; i < run.nodes.size(); ++i) {
      const auto it = g.index.find(run.nodes[i]);
      if (it == g.index.end()) continue;
      std::vector<int> seen;
      for (const Graph::Edge& e : g.edges[std::size_t(it->second)])
        if (std::find(seen.begin(), seen.end(), e.to) == seen.end()) seen.push_back(e.to);
      if (seen.size() >= 3) {
        double d = 0;
        junctions.push_back(NearestOnPath(plan, run.points[i], &d));
      }
    }
  }
  auto clearOfJunctions = [&](double s) {
    for (int round = 0; round < 3; ++round) {
      bool moved = false;
      for (double j : junctions) {
        if (std::fabs(s - j) >= 22) continue;
        s = j + 22 <= full - 20 ? j + 22 : j - 22;
        moved = true;
      }
      if (!moved) break;
    }
    return std::clamp(s, 0.0, full);
  };
  for (Candidate& c : found) c.s = clearOfJunctions(c.s);
  std::stable_sort(found.begin(), found.end(),
                   [](const Candidate& a, const Candidate& b) { return a.s < b.s; });
  // The terminus near the end (a stop of the map there when there is one), the final
  // position just after it.
  double terminusS = clearOfJunctions(plan.loop ? full - 50 : std::max(full * 0.8, full - 35));
  const double latestTerminus = plan.loop ? full - 40 : full - 20;
  std::string terminusName;
  for (const Candidate& c : found)
    if (c.s > terminusS - kStopSpacing && c.s <= latestTerminus) {
      terminusS = c.s;
      if (!c.name.empty()) terminusName = c.name;
    }
  const double finalS = std::min(full - (plan.loop ? 15 : 1), terminusS + 25);
  std::vector<Candidate> kept;
  for (const Candidate& c : found) {
    if (c.s < 60 || c.s > terminusS - kStopSpacing) continue;
    if (!kept.empty() && c.s - kept.back().s < kStopSpacing) {
      if (kept.back().name.empty()) kept.back().name = c.name;
      continue;
    }
    kept.push_back(c);
  }
  if (kept.empty()) {
    for (double s = kEvenSpacing; s < terminusS - 150; s += kEvenSpacing)
      kept.push_back({clearOfJunctions(s), ""});
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const Candidate& a, const Candidate& b) { return a.s < b.s; });
  if (kept.size() + 1 > kMostStops) kept.resize(kMostStops - 1);
  kept.push_back({terminusS, terminusName.empty() ? "Pętla" : terminusName});
  int number = 0;
  for (Candidate& c : kept) {
    ++number;
    if (c.name.empty()) c.name = "Przystanek " + std::to_string(number);
  }
  // The path again, ending at the final position, with a point where each stop's bus stands.
  std::vector<double> marks;
  for (const Candidate& c : kept) marks.push_back(c.s);
  marks.push_back(finalS);
  std::sort(marks.begin(), marks.end());
  Resample(lane, finalS, marks, &plan.path, &plan.pathS);
  plan.length = plan.pathS.back();
  for (const Candidate& c : kept) {
    LineStop st;
    st.name = NameCut(c.name);
    st.s = c.s;
    Point d;
    st.at = PathAt(plan, c.s, &d);
    st.heading = std::round(Heading(d) * 10) / 10;
    plan.stops.push_back(st);
  }
  Point d0;
  plan.start = PathAt(plan, 0, &d0);
  plan.startHeading = std::round(Heading(d0) * 10) / 10;
  plan.finalPosition = plan.path.back();

  // Fuel: a station of the map near the line, else a point on the lane half way.
  double bestFuel = 80;
  plan.fuelPoint = PathAt(plan, plan.length / 2);
  for (const Place& f : x.fuel) {
    double dist = 0;
    const double s = NearestOnPath(plan, f.at, &dist);
    if (dist < bestFuel) {
      bestFuel = dist;
      plan.fuelPoint = PathAt(plan, s);
      plan.fuelFromMap = true;
    }
  }

  // Signals on the line, grouped by junction: a head before the junction on the right for the
  // line's traffic (A), one after it facing the crossing street (B).
  std::vector<std::pair<Point, int>> clusters;  // sum of places, count
  for (const Place& sg : x.signals) {
    if (DistanceToPolyline(plan.centre, sg.at) > kSignalReach) continue;
    bool joined = false;
    for (auto& [sum, count] : clusters) {
      if (Len(Sub(Mul(sum, 1.0 / count), sg.at)) < kJunctionCluster) {
        sum = Add(sum, sg.at);
        ++count;
        joined = true;
        break;
      }
    }
    if (!joined) clusters.push_back({sg.at, 1});
  }
  std::vector<double> junctionS;
  for (const auto& [sum, count] : clusters) {
    double dist = 0;
    const double s = NearestOnPath(plan, Mul(sum, 1.0 / count), &dist);
    if (s < 20 || s > plan.length - 20) continue;
    bool near = false;
    for (double j : junctionS) near = near || std::fabs(j - s) < 30;
    if (!near) junctionS.push_back(s);
  }
  std::sort(junctionS.begin(), junctionS.end());
  if (junctionS.size() > kMostJunctions) junctionS.resize(kMostJunctions);
  // The crossing street's side at each junction: its arm most across the line, from the node
  // of three or more streets nearest the junction.
  const Graph all = BuildGraph(x, 0);
  auto crossingFromLeft = [&](double s) {
    Point dir;
    const Point p = PathAt(plan, s, &dir);
    int best = -1;
    double bestD = 25;
    for (std::size_t i = 0; i < all.ids.size(); ++i) {
      if (all.edges[i].size() < 3) continue;
      const double d = Len(Sub(all.at[i], p));
      if (d < bestD) {
        bestD = d;
        best = int(i);
      }
    }
    if (best < 0) return false;
    double right = 0, left = 0;
    for (const Graph::Edge& e : all.edges[std::size_t(best)]) {
      const double across =
          Cross(dir, Unit(Sub(all.at[std::size_t(e.to)], all.at[std::size_t(best)])));
      right = std::max(right, across);
      left = std::max(left, -across);
    }
    return left > 0.7 && right <= 0.7;
  };
  for (double s : junctionS) {
    const bool fromLeft = crossingFromLeft(s);
    for (int group = 0; group < 2; ++group) {
      Point dir;
      const Point lanePoint = PathAt(plan, group == 0 ? s - 12 : s + 12, &dir);
      // beyond the kerb: the road's half width from its centre line, and a little more
      double hw = 3.5;
      double bestD = kInf;
      for (std::size_t i = 0; i + 1 < plan.centre.size(); ++i) {
        const double dd = DistanceToPolyline({plan.centre[i], plan.centre[i + 1]}, lanePoint);
        if (dd < bestD) {
          bestD = dd;
          hw = plan.centreHalf[i];
        }
      }
      const double lateral = std::max(0.0, hw - bestD) + 1.4;
      SignalHead h;
      h.group = group;
      h.at = Add(lanePoint, Mul(RightOf(dir), lateral));
      // A toward the line's traffic; B across the junction toward the crossing street's
      h.facing = group == 0 ? Mul(dir, -1) : Mul(RightOf(dir), fromLeft ? -1 : 1);
      h.outward = RightOf(dir);
      plan.signals.push_back(h);
    }
  }
  *out = std::move(plan);
  return true;
}

}  // namespace osm
