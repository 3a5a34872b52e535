// The solid world: the body against outlines (tables of shapes, corners, slides), the bus's
// step against walls, posts and the other car, the penalty by impact speed, the resistance
// off the road, and the other car waiting for the bus.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "game/assets/collision_data.h"
#include "game/sim/collision.h"
#include "game/sim/collision_geometry.h"
#include "tests/sim_drive/drive_fixture.h"

namespace {

// A square of side 2 round (cx, cz), as outline points.
struct Shape {
  float x[8], z[8];
  int n;
};
Shape Square(float cx, float cz, float half) {
  return {{cx - half, cx + half, cx + half, cx - half},
          {cz - half, cz - half, cz + half, cz + half},
          4};
}
Shape Diamond(float cx, float cz, float r) {
  return {{cx, cx + r, cx, cx - r}, {cz - r, cz, cz + r, cz}, 4};
}

BodyRect Rect(double cx, double cz, double headingDeg, double length, double width) {
  return BusBodyAt(cx, cz, headingDeg, length, width, 0);
}

struct OverlapCase {
  const char* what;
  BodyRect body;
  Shape shape;
  bool overlaps;
  double nx, nz;  // the push out, when it overlaps
};

TEST(CollisionGeometry, RectangleAgainstOutlines) {
  // The bus's rectangle of 12 x 3 heading north (its length along z) at the origin spans
  // x -1.5..1.5 and z -6..6.
  const OverlapCase cases[] = {
      {"far apart", Rect(0, 0, 0, 12, 3), Square(10, 0, 1), false, 0, 0},
      {"touching a side exactly", Rect(0, 0, 0, 12, 3), Square(2.5f, 0, 1), false, 0, 0},
      {"a post in the middle", Rect(0, 0, 0, 12, 3), Square(0, 0, 0.2f), true, 0, 0},
      {"front into a wall", Rect(0, 0, 0, 12, 3), Square(0, -6.9f, 1), true, 0, 1},
      {"right side into a wall", Rect(0, 0, 0, 12, 3), Square(2.4f, 0, 1), true, -1, 0},
      {"a corner into a square's corner", Rect(0, 0, 0, 12, 3), Square(2.4f, -6.9f, 1), true, 0, 0},
      {"a diamond's tip just short of the front", Rect(0, 0, 0, 12, 3), Diamond(0, -7.01f, 1),
       false, 0, 0},
      {"a diamond's tip in the front", Rect(0, 0, 0, 12, 3), Diamond(0, -6.9f, 1), true, 0, 1},
      // Turned 45 degrees, the rectangle's corner reaches x = 2.47 along the diagonal only:
      // a square beside it, clear of the long sides, is apart.
      {"turned body beside a square", Rect(0, 0, 45, 4, 1), Square(1.5f, 1.5f, 0.5f), false, 0, 0},
      {"turned body's corner in a square", Rect(0, 0, 45, 4, 1), Square(1.2f, -1.2f, 0.5f), true, 0,
       0},
  };
  for (const OverlapCase& c : cases) {
    ContactInfo contact;
    const bool got = RectOverlapsOutline(c.body, c.shape.x, c.shape.z, c.shape.n, &contact);
    EXPECT_EQ(got, c.overlaps) << c.what;
    if (got && (c.nx != 0 || c.nz != 0)) {
      EXPECT_NEAR(contact.nx, c.nx, 1e-6) << c.what;
      EXPECT_NEAR(contact.nz, c.nz, 1e-6) << c.what;
    }
    if (got) {
      // Pushed out by the contact, the body is free.
      BodyRect out = c.body;
      out.cx += contact.nx * (contact.depth + 1e-3);
      out.cz += contact.nz * (contact.depth + 1e-3);
      EXPECT_FALSE(RectOverlapsOutline(out, c.shape.x, c.shape.z, c.shape.n, nullptr)) << c.what;
    }
  }
}

// The prepared test is the plain one made cheaper: for bodies turned every way against a
// square, a diamond and an octagon at many distances, the same answer and the same contact to
// the bit, whichever axis a hint names first.
TEST(CollisionGeometry, PreparedShapesGiveThePlainTestsAnswersToTheBit) {
  Shape octagon;
  octagon.n = 8;
  for (int i = 0; i < 8; ++i) {
    octagon.x[i] = float(3 + 1.5 * std::cos(i * 0.785398));
    octagon.z[i] = float(-1 + 1.5 * std::sin(i * 0.785398));
  }
  const Shape shapes[] = {Square(2.4f, -6.9f, 1), Diamond(0.3f, 1.0f, 2), octagon};
  int overlaps = 0, apart = 0;
  for (const Shape& shape : shapes) {
    PreparedOutline outline;
    ASSERT_TRUE(PrepareOutline(shape.x, shape.z, shape.n, &outline));
    for (int heading = 0; heading < 360; heading += 25)
      for (double along = -9; along <= 9; along += 0.75) {
        const BodyRect body = Rect(along * 0.3, along, heading, 12, 3);
        ContactInfo plain, prepared;
        const bool expected = RectOverlapsOutline(body, shape.x, shape.z, shape.n, &plain, 2e-5);
        (expected ? overlaps : apart) += 1;
        for (int hint = -1; hint < 4 + shape.n; ++hint) {
          PreparedRect rect;
          PrepareRect(body, &rect);
          int h = hint;
          ASSERT_EQ(PreparedOverlaps(&rect, outline, nullptr, 2e-5, &h), expected);
          h = hint;
          ASSERT_EQ(PreparedOverlaps(&rect, outline, &prepared, 2e-5, &h), expected);
          if (!expected) continue;
          EXPECT_EQ(prepared.depth, plain.depth) << heading << " " << along << " " << hint;
          EXPECT_EQ(prepared.nx, plain.nx) << heading << " " << along << " " << hint;
          EXPECT_EQ(prepared.nz, plain.nz) << heading << " " << along << " " << hint;
        }
      }
  }
  EXPECT_GT(overlaps, 50);  // both answers met often
  EXPECT_GT(apart, 50);
}

TEST(CollisionGeometry, PointInOutlineEitherWinding) {
  const Shape ccw = Square(0, 0, 1);
  const Shape cw = {{-1, -1, 1, 1}, {-1, 1, 1, -1}, 4};
  const struct {
    double x, z;
    bool in;
  } points[] = {{0, 0, true}, {0.99, -0.99, true}, {1, 0, true}, {1.01, 0, false}, {0, -3, false}};
  for (const auto& p : points) {
    EXPECT_EQ(PointInOutline(p.x, p.z, ccw.x, ccw.z, 4), p.in) << p.x << "," << p.z;
    EXPECT_EQ(PointInOutline(p.x, p.z, cw.x, cw.z, 4), p.in) << p.x << "," << p.z;
  }
}

TEST(CollisionGeometry, PenaltyByImpactSpeed) {
  const struct {
    float kmh, points;
  } bands[] = {{0, 0},     {4.9f, 0}, {5, 1},     {10, 1}, {15, 1},
               {15.1f, 3}, {30, 3},   {30.1f, 5}, {80, 5}};
  for (const auto& b : bands) EXPECT_EQ(CollisionPenaltyPoints(b.kmh), b.points) << b.kmh;
}

// A bus on an open road (one big road outline) with the solids a test gives.
class CollisionDrive : public DriveFixture {
 protected:
  void SetUp() override {
    DriveFixture::SetUp();
    GameSettings.classic = 0;
    GameSettings.collisions = 1;
    BusBody = BusBodyRecord{};  // 12.2 x 3, centre 0.9 ahead
    OtherCar.x = 2000;          // out of the way unless a test brings it
    OtherCar.z = 2000;
    OtherCar.speed = 0;
    EngineRunning();
    BusState.gear = 0;
    BusState.gearText = "przod";
  }
  void TearDown() override {
    ResetCollisionData();
    DriveFixture::TearDown();
  }
  static void World(const std::string& solids,
                    const std::string& road = "jezdnia 4 -500 -500 500 -500 500 500 -500 500\n") {
    const std::string text = "# test\n" + solids + road;
    std::FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    ASSERT_NE(f, nullptr);
    std::string error;
    ASSERT_TRUE(ReadCollisionText(f, "test", &CollisionWorld, &error)) << error;
    std::fclose(f);
  }
  static void Place(float x, float worldZ, float heading) {
    BusState.posX = x;
    BusState.posZ = -worldZ;
    BusState.heading = heading;
  }
  static BodyRect Body() {
    return BusBodyAt(BusState.posX, -BusState.posZ, BusState.heading, BusBody.length, BusBody.width,
                     BusBody.offset);
  }
  // Whether the body overlaps any solid outline of the world (every one, no grid).
  static bool Inside() {
    const CollisionWorldRecord& w = CollisionWorld;
    for (const CollisionOutline& o : w.outlines)
      if (!o.road && RectOverlapsOutline(Body(), &w.x[o.first], &w.z[o.first], o.count, nullptr))
        return true;
    return false;
  }
};

TEST_F(CollisionDrive, FullThrottleIntoAWallStopsAgainstItAndCountsOnce) {
  // A wall across the way 40 units west; the bus heads west (270).
  World("budynek 4 -42 -20 -40 -20 -40 20 -42 20\n");
  Place(0, 0, 270);
  Hold({VK_UP});
  float lowestPitch = 0;
  for (int tick = 0; tick < 400; ++tick) {
    SimulationStep();
    ASSERT_FALSE(Inside()) << "tick " << tick;
    lowestPitch = std::min(lowestPitch, BusState.pitch);
  }
  EXPECT_LT(std::fabs(BusState.velocity), 0.002f);  // held against the wall by the throttle
  EXPECT_EQ(CollisionState.count, 1);
  EXPECT_EQ(CollisionState.withCar, 0);
  // The front stands at the wall's face: the body's centre is 6.1 behind it.
  EXPECT_NEAR(Body().cx - 6.1, -40.0, 0.02);
  EXPECT_GT(CollisionState.lastImpactKmh, 30.0f);
  EXPECT_EQ(PenaltyKinds.collisions, 5.0f);
  EXPECT_EQ(PenaltyPoints, 5.0f);
  EXPECT_EQ(PenaltyKinds.lastReason, PenaltyCollision);
  EXPECT_LT(lowestPitch, -0.2f);  // the body dips forward at the knock
}

TEST_F(CollisionDrive, PenaltyFollowsTheSpeedOfTheKnock) {
  const struct {
    float velocity;  // units per tick, coasting into the wall
    float points;
  } knocks[] = {{0.02f, 0}, {0.05f, 1}, {0.1f, 3}, {0.2f, 5}};
  for (const auto& k : knocks) {
    ResetCollisions();
    ResetMission();
    World("budynek 4 -42 -20 -40 -20 -40 20 -42 20\n");
    // The front 0.01 short of the wall: x - 0.9 - 6.1 = -39.99.
    Place(-32.99f, 0, 270);
    BusState.velocity = k.velocity;
    BusState.driveDirection = 1;
    Steps(1);
    EXPECT_EQ(CollisionState.count, 1) << k.velocity;
    EXPECT_NEAR(CollisionState.lastImpactKmh, k.velocity * 222, 0.5) << k.velocity;
    EXPECT_EQ(PenaltyKinds.collisions, k.points) << k.velocity;
    EXPECT_EQ(BusState.velocity, 0.0f) << k.velocity;
    EXPECT_FALSE(Inside()) << k.velocity;
  }
}

// Pushed back, the front stands at the face, whatever the speed of the knock: never inside,
// never more than a hair short of it.
TEST_F(CollisionDrive, AKnockStopsTheFrontAtTheFace) {
  for (float velocity : {0.02f, 0.1f, 0.2f, 0.35f}) {
    ResetCollisions();
    World("budynek 4 -42 -20 -40 -20 -40 20 -42 20\n");
    Place(-32.99f, 0, 270);  // the front 0.01 short of the wall
    BusState.velocity = velocity;
    BusState.driveDirection = 1;
    Steps(1);
    EXPECT_EQ(CollisionState.count, 1) << velocity;
    EXPECT_FALSE(Inside()) << velocity;
    EXPECT_NEAR(Body().cx - 6.1, -40.0, 1e-3) << velocity;
  }
}

TEST_F(CollisionDrive, AGlancingContactSlidesAlongTheWall) {
  // A long wall on the right (east); the bus heads north, 8 degrees toward it.
  World("sciana 4 3 -400 4 -400 4 50 3 50\n");
  Place(0, 0, 8);
  Hold({VK_UP});
  int firstContact = -1;
  float zAtContact = 0;
  for (int tick = 0; tick < 500; ++tick) {
    SimulationStep();
    ASSERT_FALSE(Inside()) << "tick " << tick;
    if (firstContact < 0 && CollisionState.count > 0) {
      firstContact = tick;
      zAtContact = -BusState.posZ;
    }
  }
  ASSERT_GE(firstContact, 0);
  EXPECT_EQ(CollisionState.count, 1);          // one long scrape, not a knock a tick
  EXPECT_GT(BusState.velocity, 0.1f);          // still going
  EXPECT_LT(-BusState.posZ, zAtContact - 30);  // slid on north along the wall
  EXPECT_EQ(CollisionState.touching, 1);
}

TEST_F(CollisionDrive, PushBackNeverLeavesTheBodyInsideFromAnyDirection) {
  // A post, a diamond and a triangle; the bus comes at them from every side, at speed.
  World(
      "slup 4 -0.2 -0.2 0.2 -0.2 0.2 0.2 -0.2 0.2\n"
      "budynek 4 20 -3 23 0 20 3 17 0\n"
      "wiata 3 -20 -2 -17 2 -23 2\n");
  const float targets[][2] = {{0, 0}, {20, 0}, {-20, 0}};
  int knocks = 0;
  for (const auto& t : targets)
    for (int heading = 0; heading < 360; heading += 15) {
      ResetCollisions();
      const double h = heading * 0.017453292;
      // Start 25 units back along the heading, aimed a little off the middle.
      Place(float(t[0] - std::sin(h) * 25 + 0.7), float(t[1] + std::cos(h) * 25), float(heading));
      BusState.velocity = 0.3f;
      BusState.driveDirection = 1;
      Hold({VK_UP});
      for (int tick = 0; tick < 140; ++tick) {
        SimulationStep();
        ASSERT_FALSE(Inside()) << "target " << t[0] << " heading " << heading << " tick " << tick;
      }
      knocks += CollisionState.count > 0;
    }
  EXPECT_GT(knocks, 60);  // nearly every approach meets its shape
}

// Outlines numbered 64 apart share a slot of the prepared shapes: a drive between two walls
// so numbered goes exactly as between the same walls numbered 0 and 1.
TEST_F(CollisionDrive, OutlinesSharingASlotDriveAsAnyOthers) {
  const std::string walls[2] = {"budynek 4 -42 -20 -40 -20 -40 20 -42 20\n",
                                "sciana 4 -60 -2.8 10 -2.8 10 -1.8 -60 -1.8\n"};
  std::string far;
  for (int i = 1; i < 64; ++i)
    far += "slup 4 " + std::to_string(300 + 2 * i) + " 300 " + std::to_string(301 + 2 * i) +
           " 300 " + std::to_string(301 + 2 * i) + " 301 " + std::to_string(300 + 2 * i) + " 301\n";
  float path[2][300][3];
  int knocks[2];
  for (int run = 0; run < 2; ++run) {
    ResetCollisions();
    ResetBus();
    EngineRunning();
    BusState.gear = 0;
    BusState.fuel = 100;
    World(run == 0 ? walls[0] + walls[1] : walls[0] + far + walls[1]);
    Place(0, 0, 271);  // toward the wall ahead, a little toward the one beside
    Hold({VK_UP});
    for (int tick = 0; tick < 300; ++tick) {
      SimulationStep();
      ASSERT_FALSE(Inside()) << run << " " << tick;
      path[run][tick][0] = BusState.posX;
      path[run][tick][1] = BusState.posZ;
      path[run][tick][2] = BusState.velocity;
    }
    knocks[run] = CollisionState.count;
  }
  EXPECT_GT(knocks[0], 0);
  EXPECT_EQ(knocks[0], knocks[1]);
  for (int tick = 0; tick < 300; ++tick)
    for (int v = 0; v < 3; ++v) ASSERT_EQ(path[0][tick][v], path[1][tick][v]) << tick << " " << v;
}

// A world read anew over the same grid: the outlines near the bus are its own, not those the
// last world had in the same cells under the same numbers.
TEST_F(CollisionDrive, AWorldReadAnewIsAskedAfresh) {
  World("budynek 4 -42 -20 -40 -20 -40 20 -42 20\n");
  Place(-30, 0, 270);  // the front 3 short of the wall
  Steps(5);            // the wall, number 0, among the bus's cells
  World("slup 4 400 400 401 400 401 401 400 401\nbudynek 4 -42 -20 -40 -20 -40 20 -42 20\n");
  Hold({VK_UP});
  for (int tick = 0; tick < 400; ++tick) {
    SimulationStep();
    ASSERT_FALSE(Inside()) << tick;
  }
  EXPECT_EQ(CollisionState.count, 1);
}

TEST_F(CollisionDrive, ABusLoadedInsideAnOutlineGoesOutWithoutAKnock) {
  World("budynek 4 -5 -5 5 -5 5 5 -5 5\n");
  Place(1, 2, 30);
  ASSERT_TRUE(Inside());
  Steps(1);
  EXPECT_FALSE(Inside());
  EXPECT_EQ(CollisionState.count, 0);
  EXPECT_EQ(PenaltyPoints, 0.0f);
}

TEST_F(CollisionDrive, OffTheRoadTheBusIsSlower) {
  // The road is the strip x -10..10 along z; the same throttle on it and beside it.
  float top[2] = {0, 0};
  for (int off = 0; off < 2; ++off) {
    ResetBus();
    EngineRunning();
    BusState.gear = 0;
    BusState.fuel = 100;
    BusParameters.acceleration = 0.00046f;  // the Volvo's own pull
    World("", "jezdnia 4 -10 -2000 10 -2000 10 2000 -10 2000\n");
    Place(off ? 60.0f : 0.0f, 0, 0);
    Hold({VK_UP});
    Steps(900);
    top[off] = BusState.speed;
    EXPECT_EQ(CollisionState.offRoad, off);
  }
  EXPECT_GT(top[0], 0.3f);
  EXPECT_LT(top[1], 0.5f * top[0]);
  EXPECT_GT(top[1], 0.08f);  // slower, not stuck
}

TEST_F(CollisionDrive, SwitchedOffNothingIsSolid) {
  World("budynek 4 -42 -20 -40 -20 -40 20 -42 20\n", "jezdnia 4 -1 -1 1 -1 1 1 -1 1\n");
  GameSettings.collisions = 0;
  Place(0, 0, 270);
  Hold({VK_UP});
  Steps(400);
  EXPECT_LT(BusState.posX, -60.0f);  // straight through
  EXPECT_EQ(CollisionState.count, 0);
  EXPECT_EQ(CollisionState.offRoad, 0);
}

TEST_F(CollisionDrive, TheBusHittingTheCarIsACollisionWithTheCar) {
  World("");
  OtherCar.x = -30;
  OtherCar.z = 0;
  OtherCar.heading = 0;  // standing, its length along z
  OtherCar.speed = 0;
  Place(0, 0, 270);
  Hold({VK_UP});
  for (int tick = 0; tick < 300; ++tick) {
    SimulationStep();
    ASSERT_FALSE(RectOverlapsRect(
        Body(), CarBodyAt(OtherCar.x, OtherCar.z, OtherCar.heading, CarBodyLength, CarBodyWidth),
        nullptr))
        << tick;
  }
  EXPECT_EQ(CollisionState.count, 1);
  EXPECT_EQ(CollisionState.withCar, 1);
  EXPECT_NEAR(Body().cx - 6.1, -30 + CarBodyWidth / 2, 0.02);
}

TEST_F(CollisionDrive, TheCarWaitsBehindABusAcrossItsWayAndDrivesOnAfter) {
  World("");
  ResetTraffic();  // the car at its start, heading south (toward -z) down x = 4.2
  // The bus parked across the car's lane 15 units ahead of it.
  Place(4.2f, -35, 90);
  BusState.engineOff = 1;
  float lastZ = OtherCar.z, lastHeading = OtherCar.heading;
  int standing = 0;
  for (int tick = 0; tick < 600; ++tick) {
    SimulationStep();
    ASSERT_FALSE(RectOverlapsRect(
        Body(), CarBodyAt(OtherCar.x, OtherCar.z, OtherCar.heading, CarBodyLength, CarBodyWidth),
        nullptr))
        << tick;
    if (CollisionState.carWaiting) {
      EXPECT_EQ(OtherCar.z, lastZ) << tick;
      EXPECT_EQ(OtherCar.heading, lastHeading) << tick;
      ++standing;
    }
    lastZ = OtherCar.z;
    lastHeading = OtherCar.heading;
  }
  EXPECT_GT(standing, 300);
  // It stopped short of the bus's side (z -33.5), with its gap.
  EXPECT_GT(OtherCar.z - CarBodyLength / 2, -33.5f);
  EXPECT_LT(OtherCar.z - CarBodyLength / 2, -33.5f + 3.5f);
  EXPECT_EQ(CollisionState.count, 0);
  // The bus leaves: the car drives on down its loop.
  Place(60, -35, 90);
  const float stoppedAt = OtherCar.z;
  Steps(200);
  EXPECT_EQ(CollisionState.carWaiting, 0);
  EXPECT_LT(OtherCar.z, stoppedAt - 10);
  EXPECT_EQ(CollisionState.carPace, 1.0f);
}

TEST_F(CollisionDrive, TheCarKeepsItsCourseWithNothingInItsWay) {
  // With the bus far away the car's loop is tick for tick the designed one.
  World("");
  Place(1000, 1000, 0);
  BusState.engineOff = 1;
  OtherCarRecord designed[3000];
  ResetTraffic();
  for (auto& d : designed) {
    OtherCarStep();
    d = OtherCar;
  }
  ResetTraffic();
  for (int tick = 0; tick < 3000; ++tick) {
    SimulationStep();
    ASSERT_EQ(OtherCar.x, designed[tick].x) << tick;
    ASSERT_EQ(OtherCar.z, designed[tick].z) << tick;
    ASSERT_EQ(OtherCar.heading, designed[tick].heading) << tick;
  }
}

TEST(CollisionFile, FaultsNameTheirLine) {
  const struct {
    const char* text;
    const char* error;  // empty: reads
  } files[] = {
      {"# only a comment\n\nbudynek 3 0 0 1 0 0 1\njezdnia 4 0 0 1 0 1 1 0 1\n", ""},
      {"budynek 3 0 0 1 0 0 1", ""},  // no newline at the end
      {"budynek 2 0 0 1 0\n", "t, wiersz 1: liczba punktów poza 3..16"},
      {"\nbudynek 4 0 0 1 0 1\n", "t, wiersz 2: brak współrzędnych punktu"},
      {"budynek 3 0 0 1 0 0 1 7\n", "t, wiersz 1: nadmiarowe wartości"},
      {"budynek 3 0 0 1 0 0 nan\n", "t, wiersz 1: współrzędna poza zakresem"},
      {"budynek 3 0 0 1 0 0 1e9\n", "t, wiersz 1: współrzędna poza zakresem"},
      {"3 0 0 1 0 0 1\n", "t, wiersz 1: oczekiwano rodzaju i liczby punktów"},
  };
  for (const auto& f : files) {
    const std::string text = f.text;
    std::FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    CollisionWorldRecord w;
    std::string error;
    const bool ok = ReadCollisionText(file, "t", &w, &error);
    std::fclose(file);
    EXPECT_EQ(ok, f.error[0] == '\0') << f.text;
    EXPECT_EQ(error, f.error) << f.text;
    EXPECT_EQ(w.loaded, ok) << f.text;
  }
  // A line longer than the limit is refused, not cut.
  const std::string longLine = "budynek 3 0 0 1 0 0 1" + std::string(2000, ' ') + "\n";
  std::FILE* file = fmemopen(const_cast<char*>(longLine.data()), longLine.size(), "r");
  CollisionWorldRecord w;
  std::string error;
  EXPECT_FALSE(ReadCollisionText(file, "t", &w, &error));
  EXPECT_EQ(error, "t, wiersz 1: wiersz za długi");
  std::fclose(file);
}

// Only a convex outline may be passed over by its box; an L and a star are tested in full.
TEST(CollisionFile, OutlinesKnowWhetherTheyAreConvex) {
  const std::string text =
      "slup 4 0 0 1 0 1 1 0 1\n"
      "budynek 5 0 0 2 0 3 1 2 2 0 2\n"
      "budynek 6 0 0 4 0 4 1 1 1 1 4 0 4\n"
      "wiata 5 0 -10 2.94 -0.95 -4.76 -6.55 4.76 -6.55 -2.94 -0.95\n";
  std::FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  CollisionWorldRecord w;
  std::string error;
  ASSERT_TRUE(ReadCollisionText(file, "t", &w, &error)) << error;
  std::fclose(file);
  ASSERT_EQ(w.outlines.size(), 4u);
  EXPECT_EQ(w.outlines[0].convex, 1);
  EXPECT_EQ(w.outlines[1].convex, 1);
  EXPECT_EQ(w.outlines[2].convex, 0);  // the L
  EXPECT_EQ(w.outlines[3].convex, 0);  // the five-pointed star: it turns one way only
}

TEST(CollisionFile, TheGridFindsEachOutlineOnceAndOnlyNearOnes) {
  // A long wall over many cells, and a post far away.
  const std::string text =
      "sciana 4 0 0 300 0 300 1 0 1\n"
      "slup 4 500 500 501 500 501 501 500 501\n";
  std::FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  std::string error;
  ASSERT_TRUE(ReadCollisionText(file, "t", &CollisionWorld, &error));
  std::fclose(file);
  int found[8];
  EXPECT_EQ(CollisionCandidates(-10, -10, 400, 10, false, found, 8), 1);
  EXPECT_EQ(found[0], 0);
  EXPECT_EQ(CollisionCandidates(499, 499, 499.5f, 499.5f, false, found, 8), 0);
  EXPECT_EQ(CollisionCandidates(499, 499, 500.5f, 500.5f, false, found, 8), 1);
  EXPECT_EQ(CollisionCandidates(-10, -10, 600, 600, true, found, 8), 0);  // no road here
  EXPECT_EQ(CollisionCandidates(-3000, -3000, -2000, -2000, false, found, 8), 0);
  ResetCollisionData();
}

}  // namespace
