// Writes reference_drive.txt: a trevik-sim script in which a simple driver takes the bus of
// a direct start (V) from the depot round the whole timetable and parks it at the final
// position with the engine off. The driver runs the game's own simulation (the same library
// and sound layer trevik-sim uses), so the script replays tick for tick.
//
//   reference_driver RUN_DIR OUT_FILE [ROUTE] [--solid]
//
// ROUTE drives another route of the run folder (trevik-sim --route ROUTE replays it). With
// --solid the world is solid (Kolizje=1): the driver keeps to its lane until the stop bay or
// the fuel station's forecourt begins, so it never cuts over the pavement, where the street
// lamps stand.

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/assets/run_files.h"
#include "game/shell/flow.h"
#include "game/shell/input_script.h"
#include "game/shell/settings.h"
#include "game/sim/bus.h"
#include "game/sim/collision.h"
#include "game/sim/controls.h"
#include "game/sim/doors_lamps.h"
#include "game/sim/mission.h"
#include "game/sim/traffic.h"
#include "game/sound/sound_bank.h"
#include "game/sound/sound_layer.h"
#include "platform/sys.h"
#include "platform/vkeys.h"
#include "tests/sim_mission/reference_run.h"

namespace {

struct Point {
  double x, z;
};

constexpr double Pi = 3.14159265358979;
constexpr double Cruise = 0.27;  // 60 km/h: band 4 burns the least per unit

// One steady loop of the other car: the lane the bus follows.
std::vector<Point> CarLane() {
  ResetTraffic();
  std::vector<Point> lane;
  int crossings = 0;
  for (int tick = 0; tick < 40000 && crossings < 3; ++tick) {
    const float pz = OtherCar.z;
    OtherCarStep();
    if (pz > -20 && OtherCar.z <= -20 && OtherCar.x > -5 && OtherCar.x < 7) ++crossings;
    if (crossings == 2) lane.push_back({OtherCar.x, OtherCar.z});
  }
  ResetTraffic();
  // Even spacing of one unit.
  std::vector<Point> even;
  double carry = 0;
  for (size_t i = 0; i < lane.size(); ++i) {
    const Point a = lane[i], b = lane[(i + 1) % lane.size()];
    const double len = std::hypot(b.x - a.x, b.z - a.z);
    double t = carry;
    while (t < len) {
      even.push_back({a.x + (b.x - a.x) * t / len, a.z + (b.z - a.z) * t / len});
      t += 1.0;
    }
    carry = t - len;
  }
  return even;
}

double Wrap180(double a) {
  while (a > 180) a -= 360;
  while (a <= -180) a += 360;
  return a;
}

struct Keys {
  bool down[256] = {};
};

}  // namespace

int main(int argc, char** argv) {
  bool solid = false;
  std::string route;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--solid") == 0)
      solid = true;
    else if (route.empty())
      route = argv[i];
    else
      argc = -1;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: reference_driver RUN_DIR OUT_FILE [ROUTE] [--solid]\n");
    return 2;
  }
  if (!route.empty()) RouteOnCommandLine = route;
  const std::string out = argv[2];
  if (chdir(argv[1]) != 0) {
    std::fprintf(stderr, "reference_driver: cannot enter %s\n", argv[1]);
    return 2;
  }
  StartReferenceRun(solid ? 1 : 0);

  const std::vector<Point> lane = CarLane();
  const int laneCount = int(lane.size());
  auto at = [&](long i) { return lane[((i % laneCount) + laneCount) % laneCount]; };
  const int n = StopList.count;
  // Lane index nearest to each stop.
  std::vector<int> stopIndex(n);
  for (int k = 0; k < n; ++k) {
    double best = 1e18;
    for (int i = 0; i < laneCount; ++i) {
      const double d = std::hypot(lane[i].x - StopList.x[k], lane[i].z - StopList.z[k]);
      if (d < best) best = d, stopIndex[k] = i;
    }
  }
  // Start: nearest lane point to the bus, a little ahead.
  long progress = 0;
  {
    double best = 1e18;
    for (int i = 0; i < laneCount; ++i) {
      const double d = std::hypot(lane[i].x - BusState.posX, lane[i].z + BusState.posZ);
      if (d < best) best = d, progress = i;
    }
  }

  // The station's lane index between the first and the second stop.
  bool fuelOnSecondLeg = false;
  if (n > 1) {
    double best = 1e18;
    int fuelIndex = 0;
    for (int i = 0; i < laneCount; ++i) {
      const double e = std::hypot(lane[i].x - MissionParameters.fuelStationX,
                                  lane[i].z - MissionParameters.fuelStationZ);
      if (e < best) best = e, fuelIndex = i;
    }
    auto ahead = [&](int from, int to) { return (to - from + laneCount) % laneCount; };
    fuelOnSecondLeg = ahead(stopIndex[0], fuelIndex) < ahead(stopIndex[0], stopIndex[1]);
  }

  enum Phase {
    Starting,
    Gear,
    Driving,
    Opening,
    Exchanging,
    Closing,
    Departing,
    EngineOff,
    Done,
    Refuelling,
    Restarting
  };
  // The tank holds one loop at most: fill up at the station on the first leg.
  bool refuelled = false;
  double lastDistance = 1e9;
  Phase phase = Starting;
  long phaseTick = 0;
  Keys previous;
  std::string script =
      solid
          ? "# The reference drive in a solid world (Kolizje=1): depot, every stop with its\n"
            "# exchange, the terminus, the final position, engine off, without a collision.\n"
            "# Written by reference_driver --solid; replays with trevik-sim --bus V.\n"
          : "# The reference drive: depot, every stop with its exchange, the terminus, the final\n"
            "# position, engine off. Written by reference_driver; replays with trevik-sim --bus "
            "V.\n";
  long tick = 0;
  long doneTick = -1;
  for (; tick < 200000; ++tick) {
    Keys keys;
    const double x = BusState.posX, z = -BusState.posZ, v = BusState.velocity;
    const int k = StopGuide.nextStop;
    const bool finalLeg = k >= n - 1;

    // Progress along the lane: the nearest point within the next stretch.
    {
      double best = 1e18;
      long bestI = progress;
      for (long i = progress; i < progress + 60; ++i) {
        const Point p = at(i);
        const double d = std::hypot(p.x - x, p.z - z);
        if (d < best) best = d, bestI = i;
      }
      progress = bestI;
    }

    auto steerToward = [&](Point target, double speed) {
      const double want = std::atan2(target.x - x, -(target.z - z)) * 180 / Pi;
      const double err = Wrap180(want - BusState.heading);
      const double lookahead = std::hypot(target.x - x, target.z - z);
      double steer = 2 * err * std::fmax(speed, 0.02) / std::fmax(lookahead, 1.0);
      steer = std::fmax(-0.4, std::fmin(0.4, steer));
      if (steer > BusState.steering + 0.006)
        keys.down[VK_RIGHT] = true;
      else if (steer < BusState.steering - 0.006)
        keys.down[VK_LEFT] = true;
    };
    auto holdSpeed = [&](double target) {
      if (v < target - 0.002)
        keys.down[VK_UP] = true;
      else if (v > target + 0.01)
        keys.down[VK_DOWN] = true;
    };

    switch (phase) {
      case Starting:
        // Hold S until the engine catches, then let go: it runs from the release on.
        if (BusState.engineOff == 0) {
          phase = Gear;
        } else {
          keys.down['S'] = BusState.ignitionKeyReady == 1;
        }
        break;
      case Gear:
        keys.down['Q'] = true;
        phase = Driving;
        break;
      case Driving: {
        // Where to stop next: the fuel station once, on the way to the second stop when it
        // lies on that leg, then the next stop.
        const bool toFuel = !refuelled && k == 1 && fuelOnSecondLeg;
        const Point halt =
            toFuel ? Point{MissionParameters.fuelStationX, MissionParameters.fuelStationZ}
                   : Point{StopList.x[k], StopList.z[k]};
        const double d = std::hypot(x - halt.x, z - halt.z);
        long haltIndex = stopIndex[k];
        if (toFuel) {
          double best = 1e18;
          for (int i = 0; i < laneCount; ++i) {
            const double e = std::hypot(lane[i].x - halt.x, lane[i].z - halt.z);
            if (e < best) best = e, haltIndex = i;
          }
        }
        // Where to: the lane, shifted toward the kerb near the halt; the depot at the end.
        const double look = 6 + 25 * std::fabs(v);
        Point target = at(progress + long(look));
        const long toHalt = (haltIndex - progress % laneCount + laneCount) % laneCount;
        // In a solid world the bus turns in only where the depot's driveway meets the road,
        // past the lane's point nearest the final position.
        const bool inDriveway = toHalt > laneCount - 200 && toHalt < laneCount - 14;
        if (finalLeg && (solid ? inDriveway : toHalt < 45 || toHalt > laneCount - 200)) {
          target = halt;
        } else if (toHalt < (!solid ? 60 : toFuel ? 22 : 26) && !(solid && finalLeg)) {
          const Point a = at(progress + long(look)), b = at(progress + long(look) + 1);
          const double fx = b.x - a.x, fz = b.z - a.z, l = std::hypot(fx, fz);
          // in a solid world only as far as the stop counts from, so the bus stands straight
          const double shift = solid && !toFuel ? 2.0 : 3.5;
          target = {a.x - fz / l * shift, a.z + fx / l * shift};
        } else if (solid) {
          // The body turns about its middle, so its front sweeps wide of the lane in a bend,
          // over the kerb where the lamps stand: keep to the inside of the bend ahead.
          const Point a = at(progress + 2), b = at(progress + 12), c = at(progress + 22);
          const double turn = Wrap180(std::atan2(c.x - b.x, -(c.z - b.z)) * 180 / Pi -
                                      std::atan2(b.x - a.x, -(b.z - a.z)) * 180 / Pi);
          const double inside = std::fmax(-2.0, std::fmin(2.0, turn / 10));
          const Point d = at(progress + long(look) + 1);
          const double fx = d.x - target.x, fz = d.z - target.z, l = std::hypot(fx, fz);
          target = {target.x - fz / l * inside, target.z + fx / l * inside};
        }
        // Speed: slow for the bends ahead, and brake late and firmly for the halt (crawling
        // in the lowest band burns ten times the fuel per unit).
        double speed = Cruise;
        for (long i = progress; i < progress + 60; i += 5) {
          const Point a = at(i), b = at(i + 5), c = at(i + 10);
          const double turn = std::fabs(Wrap180(std::atan2(c.x - b.x, -(c.z - b.z)) * 180 / Pi -
                                                std::atan2(b.x - a.x, -(b.z - a.z)) * 180 / Pi));
          const double perUnit = turn / 5.0;
          // in a solid world more of the steering is kept in hand: the corners' lamps and
          // trees stand close to the kerb
          const double bend = solid ? 0.2 : 0.3;
          if (perUnit > bend) speed = std::fmin(speed, bend / perUnit);
        }
        speed = std::fmax(speed, 0.03);
        if (d < 60)
          speed = std::fmin(speed, std::fmax(0.02, std::sqrt(0.0032 * std::fmax(0.0, d - 1.0))));
        if (solid) {
          // a sharp turn toward the target (into the depot) at a crawl, or it swings wide
          const double want = std::atan2(target.x - x, -(target.z - z)) * 180 / Pi;
          const double err = std::fabs(Wrap180(want - BusState.heading));
          if (err > 20) speed = std::fmin(speed, std::fmax(0.04, 0.2 * (1 - err / 90)));
        }
        steerToward(target, v);
        const bool near = toFuel ? d < 7 : d < 4.5;
        if (near && (d < 2.0 || d > lastDistance || toFuel)) {
          keys.down[VK_DOWN] = true;
          if (v == 0) {
            keys.down[VK_DOWN] = false;
            phase = toFuel ? Refuelling : finalLeg ? EngineOff : Opening;
            phaseTick = tick;
          }
        } else {
          holdSpeed(speed);
        }
        lastDistance = d;
        break;
      }
      case Refuelling:
        // Engine off (one press of S), fill up, then start again.
        keys.down['S'] = tick - phaseTick < 2;
        if (BusState.engineOff == 1 && BusState.fuel >= 45) {
          refuelled = true;
          phase = Restarting;
        }
        break;
      case Restarting:
        if (BusState.engineOff == 0) {
          phase = Driving;
          lastDistance = 1e9;
        } else {
          keys.down['S'] = BusState.ignitionKeyReady == 1;
        }
        break;
      case Opening:
        keys.down[VK_DELETE] = keys.down[VK_END] = keys.down[VK_NEXT] = true;
        phase = Exchanging;
        phaseTick = tick;
        break;
      case Exchanging: {
        const bool terminus = k == n - 2;
        const bool done = terminus ? (Passengers.onBoard <= 0 && StopService.exchanging == 0)
                                   : (StopService.exchanging == 0 && StopService.boardTurn == 0 &&
                                      StopService.alightTurn == 1);
        if (tick - phaseTick > 3 && done) phase = Closing;
        break;
      }
      case Closing:
        std::fprintf(stderr,
                     "stop %d: alighted %.2f of %.0f, boarded %.2f of %.0f, on board %.2f\n", k,
                     Passengers.alighted, Passengers.toAlight, Passengers.boarded,
                     Passengers.toBoard, Passengers.onBoard);
        keys.down[VK_INSERT] = keys.down[VK_HOME] = keys.down[VK_PRIOR] = true;
        phase = Departing;
        phaseTick = tick;
        break;
      case Departing:
        // The departure of the next step restores the gear and moves on to the next stop.
        if (StopService.doorsOpened == 0) {
          phase = Driving;
          lastDistance = 1e9;
        }
        break;
      case EngineOff:
        keys.down['S'] = tick - phaseTick < 3;
        if (RunFinished) {
          phase = Done;
          doneTick = tick;
        }
        break;
      case Done: break;
    }
    if (phase == Done && tick - doneTick > 50) break;

    for (int vk = 0; vk < 256; ++vk) {
      if (keys.down[vk] != previous.down[vk]) {
        script +=
            std::to_string(tick) + " " + SimKeyName(vk) + (keys.down[vk] ? " down\n" : " up\n");
      }
      KeyState[vk] = keys.down[vk] ? 1 : 0;
    }
    previous = keys;
    const float pointsBefore = PenaltyPoints;
    ReferenceTick(tick);
    if (PenaltyPoints != pointsBefore)
      std::fprintf(stderr,
                   "points at tick %ld: %.2f (speed %.1f km/h, atStop %d, doors %d%d%d, "
                   "exchanging %d, phase %d)\n",
                   tick, PenaltyPoints, BusState.speed * 222, StopGuide.atStop, DoorState.open1,
                   DoorState.open2, DoorState.open3, StopService.exchanging, int(phase));
    if (tick % 500 == 0)
      std::fprintf(stderr, "tick %ld x %.1f z %.1f v %.3f stop %d d %.1f fuel %.2f pts %.2f\n",
                   tick, BusState.posX, -BusState.posZ, BusState.velocity, StopGuide.nextStop,
                   StopGuide.distance, BusState.fuel, PenaltyPoints);
  }
  std::fprintf(
      stderr, "end at tick %ld: finished %d, points %.2f, fuel %.2f, stop %d, collisions %d\n",
      tick, RunFinished, PenaltyPoints, BusState.fuel, StopGuide.nextStop, CollisionState.count);
  script += "# end: tick " + std::to_string(tick) + "\n";
  FILE* f = std::fopen(out.c_str(), "w");
  if (!f) return 1;
  std::fputs(script.c_str(), f);
  std::fclose(f);
  return RunFinished == 1 && PenaltyPoints == 0 && CollisionState.count == 0 ? 0 : 1;
}
