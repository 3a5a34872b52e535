#include "tools/autopilot/autopilot.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/game_settings.h"
#include "common/game_state.h"
#include "game/assets/collision_data.h"
#include "game/assets/route.h"
#include "game/assets/run_files.h"
#include "game/shell/input_script.h"
#include "game/shell/flow.h"
#include "game/shell/frame.h"
#include "game/shell/load_sequence.h"
#include "game/shell/script_player.h"
#include "game/shell/settings.h"
#include "game/sim/bus.h"
#include "game/sim/camera.h"
#include "game/sim/collision.h"
#include "game/sim/controls.h"
#include "game/sim/doors_lamps.h"
#include "game/sim/engine.h"
#include "game/sim/mission.h"
#include "game/sim/radio.h"
#include "game/sim/tick_input.h"
#include "game/sim/traffic.h"
#include "game/sound/sound_bank.h"
#include "game/sound/sound_layer.h"
#include "platform/sys.h"
#include "platform/vkeys.h"

// ---- the path file ----------------------------------------------------------------------

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A decimal number as the path file writes it: sign, digits, point, exponent; nothing else.
bool ParseCoordinate(const std::string& word, double* out) {
  if (word.empty() || word.size() > 40) return false;
  for (char c : word)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '+' && c != '.' &&
        c != 'e' && c != 'E')
      return false;
  char* end = nullptr;
  const double v = std::strtod(word.c_str(), &end);
  if (end != word.c_str() + word.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

}  // namespace

bool ReadLanePath(const std::string& path, std::vector<LanePoint>* points, std::string* error) {
  points->clear();
  std::string text;
  if (!SysReadRegularFile(path, kLanePathMaxBytes, &text, error)) return false;
  int number = 0;
  auto fail = [&](const std::string& why) {
    *error = path + ", line " + std::to_string(number) + ": " + why;
    points->clear();
    return false;
  };
  std::size_t at = 0;
  while (at < text.size()) {
    ++number;
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, std::min(end - at, kLanePathMaxLineBytes + 2));
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kLanePathMaxLineBytes)
      return fail("longer than " + std::to_string(kLanePathMaxLineBytes) + " bytes");
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size() || line[i] == '#') continue;
    std::vector<std::string> words;
    while (i < line.size()) {
      std::size_t j = i;
      while (j < line.size() && !IsBlank(line[j])) ++j;
      words.push_back(line.substr(i, j - i));
      while (j < line.size() && IsBlank(line[j])) ++j;
      i = j;
    }
    if (words.size() != 2) return fail("expected two numbers: x z");
    LanePoint p;
    if (!ParseCoordinate(words[0], &p.x) || !ParseCoordinate(words[1], &p.z))
      return fail("not a number");
    if (std::fabs(p.x) > kLanePathMaxCoordinate || std::fabs(p.z) > kLanePathMaxCoordinate)
      return fail("a coordinate beyond 1000000");
    if (points->size() == kLanePathMaxPoints)
      return fail("more than " + std::to_string(kLanePathMaxPoints) + " points");
    points->push_back(p);
  }
  if (points->size() < 2) {
    *error = path + ": fewer than two points";
    points->clear();
    return false;
  }
  return true;
}

// ---- the drive ----------------------------------------------------------------------------

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kDegrees = 180.0 / kPi;
constexpr long kTickLimit = 4L * 3600L * 50L;  // four hours of 20 ms ticks
constexpr double kCrawl = 0.025;               // the last metres to a halt
constexpr double kPlannedBraking = 0.0011;     // half the bus's brake: room to spare
constexpr double kAhead = 90.0;                // how far ahead the speed looks
constexpr double kCarGap = 12.0;    // from the bus's position to the back of the other car
constexpr long kStuckTicks = 9000;  // three minutes without getting on
constexpr long kHaltTicks = 15000;  // a halt longer than five minutes

// How the bus is driven. A drive that fails is tried again in the next style, from the start.
struct DriveStyle {
  double cruise;        // units a tick (x 222 = km/h)
  double bendSteering;  // degrees a tick a bend may ask of the wheel (0.4 at most)
  double insideShift;   // at most this far toward the inside of a bend: the body's ends
                        // sweep outward when it turns about its position
};
constexpr DriveStyle kStyles[] = {
    {0.19, 0.25, 0.0},  // about 42 km/h
    {0.15, 0.15, 0.0},  // slower, and gentler in the bends
    {0.15, 0.15, 1.5},  // the same, keeping to the inside of the bends
};

double Wrap180(double a) {
  while (a > 180) a -= 360;
  while (a <= -180) a += 360;
  return a;
}

// The clock trevik-sim runs a script with: its start, then 20 ms a tick.
std::uint32_t gClockMs = kScriptClockStartMs;
std::uint32_t AutopilotClock() { return gClockMs; }

// The path evenly spaced, one unit apart, with its length at each point.
struct Path {
  std::vector<LanePoint> p;
  double Length() const { return double(p.size() - 1); }
  LanePoint At(double s) const {
    s = std::max(0.0, std::min(s, Length()));
    const std::size_t i = std::min(std::size_t(s), p.size() - 2);
    const double t = s - double(i);
    return {p[i].x + (p[i + 1].x - p[i].x) * t, p[i].z + (p[i + 1].z - p[i].z) * t};
  }
  // The heading (degrees, 0 toward -z, 90 toward +x, as the bus's) of the path at s.
  double Heading(double s) const {
    s = std::max(1.0, std::min(s, Length() - 1));
    const LanePoint a = At(s - 1), b = At(s + 1);
    return std::atan2(b.x - a.x, -(b.z - a.z)) * kDegrees;
  }
  // The nearest place to (x, z) within [from, to]: its length along the path and distance.
  double Project(double x, double z, double from, double to, double* distance) const {
    const long i0 = std::max(0L, long(std::floor(from)));
    const long i1 = std::min(long(p.size()) - 2, long(std::ceil(to)));
    double best = 1e300, bestS = from;
    for (long i = i0; i <= i1; ++i) {
      const LanePoint a = p[std::size_t(i)], b = p[std::size_t(i + 1)];
      const double fx = b.x - a.x, fz = b.z - a.z, l2 = fx * fx + fz * fz;
      double t = l2 > 0 ? ((x - a.x) * fx + (z - a.z) * fz) / l2 : 0;
      t = std::max(0.0, std::min(1.0, t));
      const double d = std::hypot(a.x + fx * t - x, a.z + fz * t - z);
      if (d < best) best = d, bestS = double(i) + t;
    }
    if (distance) *distance = best;
    return bestS;
  }
};

Path EvenPath(const std::vector<LanePoint>& in) {
  Path out;
  out.p.push_back(in[0]);
  double carry = 1.0;  // how far the next point lies along the current segment
  for (std::size_t i = 0; i + 1 < in.size(); ++i) {
    const LanePoint a = in[i], b = in[i + 1];
    const double len = std::hypot(b.x - a.x, b.z - a.z);
    double t = carry;
    while (t <= len) {
      out.p.push_back({a.x + (b.x - a.x) * t / len, a.z + (b.z - a.z) * t / len});
      t += 1.0;
    }
    carry = t - len;
  }
  const LanePoint last = in.back();
  if (std::hypot(last.x - out.p.back().x, last.z - out.p.back().z) > 1e-6) out.p.push_back(last);
  if (out.p.size() < 2) out.p.push_back(last);
  return out;
}

constexpr int kKeys[] = {VK_LEFT, VK_RIGHT,  VK_UP,   VK_DOWN,  VK_DELETE, VK_END,
                         VK_NEXT, VK_INSERT, VK_HOME, VK_PRIOR, 'S',       'Q'};

// Every record the simulation keeps back to its program-start value, as a new trevik-sim
// process finds them.
void ResetSimulation() {
  ResetBus();
  ResetWheels();
  ResetEngine();
  ResetControls();
  ResetCamera();
  ResetDoorsAndLamps();
  ResetTraffic();
  ResetMission();
  ResetRadio();
  ResetRunFiles();
  ResetRoute();
  ResetCollisions();
  ResetCollisionData();
  ResetTickInput();
  GameFlow = GameFlowRecord{};
  std::memset(KeyState, 0, sizeof KeyState);
}

// The run as trevik-sim's direct start with the V bus loads it, without the GL parts.
void StartRun(const std::string& route) {
  gClockMs = kScriptClockStartMs;
  SysSetTickSource(AutopilotClock);
  SoundSetOutput(SoundOutputLoopback);
  ReadCommandLine("V");
  WorkingDirectory = SysCurrentDirectory();
  RouteOnCommandLine = route;
  ReadSettings();
  // The proof holds for the game as it starts first: every extra on, the world solid.
  GameSettings.classic = 0;
  GameSettings.collisions = 1;
  GameSettings.route = route;
  InitSound();
  SelectRunRoute();
  LoadBusParameters();
  LoadMissionParameters();
  BusState.velocity = 0;
  ApplyMissionStartValues();
  LoadStops();
  ResetCollisions();
  ResetCollisionData();
  if (CollisionsOn()) LoadCollisionData();
  StopGuide.nextStop = 0;
  GameFlow.inGame = 1;
}

void Tick(long tick) {
  gClockMs = kScriptClockStartMs + 20u * std::uint32_t(tick);
  RunFrame(SkipGameDrawing);
  SoundAdvance(20);
}

std::string StopLabel(int k, int n) {
  if (k >= n - 1) return "the final position";
  const char* name = StopName(k);
  return "stop " + (name && *name ? std::string(name) : std::to_string(k + 1));
}

enum class Phase {
  Starting,
  Gear,
  Driving,
  Opening,
  Exchanging,
  Closing,
  Departing,
  EngineOff,
  Done
};

class Driver {
 public:
  Driver(const Path& path, const DriveStyle& style, AutopilotOutcome* out)
      : path_(path), style_(style), out_(out) {}

  // False with the outcome's problem when the path does not serve the stops.
  bool PlaceStops() {
    const int n = StopList.count;
    if (n < 2) return Fail("the timetable has fewer than one stop and the final position");
    double from = 0;
    for (int k = 0; k < n; ++k) {
      // The first place along the path, after the last stop, that comes within 2 units (a
      // path keeps within 1 of each stop; the stop across the street lies farther).
      const double sx = StopList.x[k], sz = StopList.z[k];
      double found = -1, d = 0;
      for (double s = from; s <= path_.Length(); s += 1.0) {
        const double at = path_.Project(sx, sz, s, s + 1, &d);
        if (d < 2.0) {
          found = path_.Project(sx, sz, at, std::min(at + 8, path_.Length()), &d);
          break;
        }
      }
      if (found < 0) {
        path_.Project(sx, sz, from, path_.Length(), &d);
        char text[200];
        std::snprintf(text, sizeof text, "x=%.0f z=%.0f, %s: the path passes %.1f units away", sx,
                      sz, StopLabel(k, n).c_str(), d);
        out_->problem = text;
        return false;
      }
      stops_.push_back(found);
      from = found + 0.5;
    }
    return true;
  }

  void Run() {
    const double start = path_.Project(BusState.posX, -BusState.posZ, 0, 30, nullptr);
    progress_ = start;
    lastProgress_ = start;
    out_->script =
        "# The autopilot's drive: the engine start, every stop with its exchange, the final\n"
        "# position, the engine off. Written by trevik-autopilot; replays with trevik-sim\n"
        "# --route " +
        RoutePaths.name + ".\n";
    bool down[256] = {};
    long tick = 0;
    for (; tick < kTickLimit; ++tick) {
      bool keys[256] = {};
      Decide(tick, keys);
      if (!out_->problem.empty()) break;
      for (int vk : kKeys) {
        if (keys[vk] != down[vk])
          out_->script +=
              std::to_string(tick) + " " + SimKeyName(vk) + (keys[vk] ? " down\n" : " up\n");
        down[vk] = keys[vk];
        KeyState[vk] = keys[vk] ? 1 : 0;
      }
      const int collisions = CollisionState.count;
      Tick(tick);
      if (CollisionState.count != collisions) {
        Fail("a collision");
        ++tick;
        break;
      }
      if (PenaltyPoints != 0) {
        Fail(PenaltyReason());
        ++tick;
        break;
      }
      if (phase_ == Phase::Done && tick - phaseTick_ >= 50) {
        ++tick;
        break;
      }
    }
    if (tick >= kTickLimit && out_->problem.empty()) Fail("not finished in four hours");
    out_->ticks = int(tick);
    out_->script += std::to_string(tick) + " end\n";
    out_->clean = out_->problem.empty() && RunFinished == 1 && PenaltyPoints == 0 &&
                  CollisionState.count == 0 && StopGuide.nextStop == StopList.count - 1;
    if (!out_->clean && out_->problem.empty()) Fail("the run did not finish");
  }

 private:
  bool Fail(const std::string& why) {
    if (!out_->problem.empty()) return false;
    char text[300];
    std::snprintf(text, sizeof text, "x=%.0f z=%.0f, before %s: %s", double(BusState.posX),
                  double(-BusState.posZ), StopLabel(StopGuide.nextStop, StopList.count).c_str(),
                  why.c_str());
    out_->problem = text;
    return false;
  }

  static std::string PenaltyReason() {
    if (PenaltyKinds.speeding > 0) return "a penalty point for speeding";
    if (PenaltyKinds.doorsAway > 0) return "a penalty point for doors open away from a stop";
    if (PenaltyKinds.doorsOnPassengers > 0) return "a penalty point for doors closed on people";
    return "a penalty point";
  }

  void SetPhase(Phase p, long tick) {
    phase_ = p;
    phaseTick_ = tick;
  }

  // The speed the bus may have here to be able to stand still `distance` ahead.
  static double StoppingSpeed(double distance) {
    return std::sqrt(2 * kPlannedBraking * std::max(0.0, distance));
  }

  // The other car's place along the path ahead, or a huge value when it is not in the lane.
  double CarAhead() const {
    double d = 0;
    const double to = std::min(path_.Length(), progress_ + kAhead);
    const double s = path_.Project(OtherCar.x, OtherCar.z, progress_, to, &d);
    if (d > 2.2 || s <= progress_) return 1e300;
    return s;
  }

  void Decide(long tick, bool* keys) {
    const double x = BusState.posX, z = -BusState.posZ, v = BusState.velocity;
    const int n = StopList.count;
    const int k = std::min(StopGuide.nextStop, n - 1);
    progress_ = path_.Project(x, z, progress_ - 2, progress_ + 40, nullptr);
    switch (phase_) {
      case Phase::Starting:
        // S held until the engine runs; it runs from the release on.
        if (BusState.engineOff == 0)
          SetPhase(Phase::Gear, tick);
        else
          keys['S'] = BusState.ignitionKeyReady == 1;
        if (tick > 500) Fail("the engine does not start");
        break;
      case Phase::Gear:
        keys['Q'] = true;
        SetPhase(Phase::Driving, tick);
        lastProgress_ = progress_;
        stuckSince_ = tick;
        break;
      case Phase::Driving: Drive(tick, keys, k, n, x, z, v); break;
      case Phase::Opening:
        keys[VK_DELETE] = keys[VK_END] = keys[VK_NEXT] = true;
        SetPhase(Phase::Exchanging, tick);
        break;
      case Phase::Exchanging: {
        const bool terminus = k == n - 2;
        const bool done = terminus ? Passengers.onBoard <= 0 && StopService.exchanging == 0
                                   : StopService.exchanging == 0 && StopService.boardTurn == 0 &&
                                         StopService.alightTurn == 1;
        if (tick - phaseTick_ > 3 && done) SetPhase(Phase::Closing, tick);
        if (tick - phaseTick_ > kHaltTicks) Fail("the passengers' exchange never ends");
        break;
      }
      case Phase::Closing:
        keys[VK_INSERT] = keys[VK_HOME] = keys[VK_PRIOR] = true;
        SetPhase(Phase::Departing, tick);
        break;
      case Phase::Departing:
        // The halt ends when the doors are shut; the gear comes back by itself.
        if (StopService.doorsOpened == 0) {
          SetPhase(Phase::Driving, tick);
          stuckSince_ = tick;
        } else if (tick - phaseTick_ > 500) {
          Fail("the doors do not close");
        }
        break;
      case Phase::EngineOff:
        keys['S'] = tick - phaseTick_ < 3;
        if (RunFinished) SetPhase(Phase::Done, tick);
        if (tick - phaseTick_ > 100) Fail("the engine off does not end the run");
        break;
      case Phase::Done: break;
    }
  }

  void Drive(long tick, bool* keys, int k, int n, double x, double z, double v) {
    const double halt = stops_[std::size_t(k)];
    const double toHalt = halt - progress_;

    // Steering: toward a point ahead on the path, further ahead the faster.
    const double look = 4.0 + 30.0 * std::fabs(v);
    LanePoint target = path_.At(progress_ + look);
    if (style_.insideShift > 0) {
      // The turn of the path ahead, right positive: the point aimed at moves to its inside.
      const double turn = Wrap180(path_.Heading(progress_ + 17) - path_.Heading(progress_ + 7));
      const double inside =
          std::max(-style_.insideShift, std::min(style_.insideShift, turn / 10.0));
      const double h = path_.Heading(progress_ + look) / kDegrees;
      const double fx = std::sin(h), fz = -std::cos(h);
      target = {target.x - fz * inside, target.z + fx * inside};
    }
    const double want = std::atan2(target.x - x, -(target.z - z)) * kDegrees;
    const double alpha = Wrap180(want - BusState.heading) / kDegrees;
    const double distance = std::max(1.0, std::hypot(target.x - x, target.z - z));
    double steer = 2.0 * std::sin(alpha) / distance * std::fabs(v) * kDegrees;
    steer = std::max(-0.4, std::min(0.4, steer));
    // The key that brings the wheel nearest the wanted angle: each press turns it 0.01, a
    // wheel let go comes back 0.005.
    const double s = BusState.steering;
    const double none = std::fabs(s) < 0.005 ? 0.0 : s - std::copysign(0.005, s);
    const double right = s + 0.01, left = s - 0.01;
    const double eNone = std::fabs(none - steer), eRight = std::fabs(right - steer),
                 eLeft = std::fabs(left - steer);
    if (eRight < eNone && eRight <= eLeft)
      keys[VK_RIGHT] = true;
    else if (eLeft < eNone)
      keys[VK_LEFT] = true;

    // Speed: below the cruise, slow enough for each bend ahead and for the halt.
    double limit = style_.cruise;
    for (double a = 0; a <= kAhead; a += 2.0) {
      const double sAt = progress_ + a;
      if (sAt >= path_.Length()) break;
      const double perUnit =
          std::fabs(Wrap180(path_.Heading(sAt + 2.5) - path_.Heading(sAt - 2.5))) / 5.0;
      if (perUnit > 1e-6) {
        const double bend = std::max(kCrawl, style_.bendSteering / perUnit);
        limit = std::min(limit, std::sqrt(bend * bend + 2 * kPlannedBraking * a));
      }
    }
    // A sharp turn toward the point ahead (a start across the lane) only at a crawl.
    const double err = std::fabs(alpha * kDegrees);
    if (err > 20) limit = std::min(limit, std::max(0.04, 0.2 * (1 - err / 90)));
    limit = std::min(limit, std::max(kCrawl, StoppingSpeed(toHalt - 0.3)));
    const double car = CarAhead();
    bool waitForCar = false;
    if (car < 1e299) {
      const double room = car - progress_ - kCarGap;
      if (room < 0.5)
        waitForCar = true;
      else
        limit = std::min(limit, std::max(kCrawl, StoppingSpeed(room - 0.5)));
    }

    if (toHalt < 0.4 || waitForCar) {
      keys[VK_DOWN] = v > 0;
      if (v == 0 && !waitForCar) {
        if (StopGuide.atStop != 1) {
          char text[120];
          std::snprintf(text, sizeof text, "the bus stands %.1f units from it",
                        double(StopGuide.distance));
          Fail(text);
          return;
        }
        SetPhase(k >= n - 1 ? Phase::EngineOff : Phase::Opening, tick);
        return;
      }
    } else if (v < limit - 0.003) {
      keys[VK_UP] = true;
    } else if (v > limit + 0.004) {
      keys[VK_DOWN] = true;
    }

    if (progress_ > lastProgress_ + 1.0) {
      lastProgress_ = progress_;
      stuckSince_ = tick;
    } else if (tick - stuckSince_ > kStuckTicks) {
      Fail(waitForCar ? "stuck behind the other car" : "stuck, the bus does not get on");
    }
    if (BusState.fuel <= 0) Fail("out of fuel");
  }

  const Path& path_;
  const DriveStyle style_;
  AutopilotOutcome* out_;
  std::vector<double> stops_;
  Phase phase_ = Phase::Starting;
  long phaseTick_ = 0;
  double progress_ = 0;
  double lastProgress_ = 0;
  long stuckSince_ = 0;
};

// One drive from the program's start. `drove` is false when it never began (the route or the
// path cannot be used), when no other style can help.
AutopilotOutcome DriveOnce(const std::string& route, const Path& path, const DriveStyle& style,
                           bool* drove) {
  AutopilotOutcome out;
  *drove = false;
  ResetSimulation();
  StartRun(route);
  Driver driver(path, style, &out);
  if (RoutePaths.name != route) {
    out.problem = "the route " + route + " cannot be loaded";
  } else if (driver.PlaceStops()) {
    *drove = true;
    driver.Run();
  }
  ReleaseSound();
  SysSetTickSource(nullptr);
  ResetSimulation();
  return out;
}

}  // namespace

AutopilotOutcome DriveRoute(const std::string& runDir, const std::string& route,
                            const std::string& pathFile) {
  AutopilotOutcome out;
  const std::string file =
      pathFile.empty() ? runDir + "/Dane/Trasy/" + route + "/Przejazd.txt" : pathFile;
  std::vector<LanePoint> points;
  std::string error;
  if (!SafeRouteName(route)) {
    out.problem = "no route named '" + route + "'";
    return out;
  }
  if (!ReadLanePath(file, &points, &error)) {
    out.problem = error;
    return out;
  }
  const std::string before = SysCurrentDirectory();
  if (chdir(runDir.c_str()) != 0) {
    out.problem = "cannot enter the run folder " + runDir;
    return out;
  }
  RouteRecord checked;
  if (!CheckRoute(route, &checked, &error)) {
    out.problem = error;
  } else {
    // The first style's problem is the one said when none drives clean.
    const Path path = EvenPath(points);
    for (const DriveStyle& style : kStyles) {
      bool drove = false;
      AutopilotOutcome attempt = DriveOnce(route, path, style, &drove);
      if (&style == &kStyles[0] || attempt.clean) out = std::move(attempt);
      if (out.clean || !drove) break;
    }
  }
  RouteOnCommandLine.clear();
  if (chdir(before.c_str()) != 0) {
    out.clean = false;
    if (out.problem.empty()) out.problem = "cannot go back to " + before;
  }
  return out;
}
