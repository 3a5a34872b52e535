// Bus phases: steering, bands, throttle, brake, coasting, gears, joystick drive.
#include <cmath>

#include "drive_fixture.h"

namespace {

using BusTest = DriveFixture;

// ResetBus rewinds the generator along with the bus, so the sequence starts over at its first
// value. Later tests rely on this when they count draws, expecting 41 as the first value if
// nothing was drawn.
TEST_F(BusTest, GeneratorRepeatsItsFixedSequence) {
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  // Each call advances the generator, so the values must be checked in this order.
  for (int value : expected) EXPECT_EQ(NextRandom(), value);
  ResetBus();
  EXPECT_EQ(NextRandom(), 41);
}

TEST_F(BusTest, KeyboardSteeringWithinLastLimit) {
  struct Case {
    float limit, steering;
    bool left, right;
    float expected;
  };
  // The second case steps one 0.01 notch from 0 to -0.01. The fourth would reach -0.405 and is
  // clamped to the limit. The last starts at 0.2, over the 0.1 limit, and is pulled back to the
  // limit, not left where it was.
  const Case cases[] = {
      {0, 0, true, false, 0},  // a standing bus cannot steer
      {0, 0, false, true, 0},
      {0.4f, 0, true, false, -0.01f},
      {0.4f, -0.395f, true, false, -0.4f},  // clamped to the limit
      {0.4f, 0.395f, false, true, 0.4f},
      {0.1f, 0.2f, false, true, 0.1f},  // over the limit after slowing down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steering);
    BusState.steeringLimit = c.limit;
    BusState.steering = c.steering;
    // The held flag is cleared before each step, so the later check shows that the step itself set
    // it, even where a zero limit leaves the steering unchanged.
    BusState.steeringKeyHeld = 0;
    TickInput.keys[VK_LEFT] = c.left;
    TickInput.keys[VK_RIGHT] = c.right;
    KeyboardSteeringStep();
    EXPECT_FLOAT_EQ(BusState.steering, c.expected);
    EXPECT_EQ(BusState.steeringKeyHeld, 1);
  }
}

TEST_F(BusTest, CentringAndLimit) {
  struct Case {
    float steering;
    int held;
    float velocity;
    float expectedSteering, expectedLimit;
  };
  const Case cases[] = {
      {0.3f, 0, 0, 0.295f, 0},
      {-0.3f, 0, 0.01f, -0.295f, 0.1f},
      {0.3f, 1, -0.02f, 0.3f, 0.2f},  // waits while a key is held
      {-0.3f, 1, 0.05f, -0.3f, 0.4f},
      {0.004f, 1, 0.04f, 0, 0.4f},   // the dead zone snaps even while held
      {-0.007f, 0, -0.5f, 0, 0.4f},  // back into the dead zone, snapped the same tick
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steering);
    BusState.steering = c.steering;
    BusState.steeringKeyHeld = c.held;
    BusState.velocity = c.velocity;
    SteeringCentringStep();
    EXPECT_FLOAT_EQ(BusState.steering, c.expectedSteering);
    EXPECT_FLOAT_EQ(BusState.steeringLimit, c.expectedLimit);
  }
}

TEST_F(BusTest, StandingBusCannotSteerButFullLockAtEightKmh) {
  Hold({VK_LEFT});
  // With velocity 0 the limit is 0, so twenty ticks of Left still leave the steering at exactly 0.
  Steps(20);
  EXPECT_EQ(BusState.steering, 0.0f);
  // Rolling at 0.04 after reverse throttle: nothing slows it, the limit is about 0.4.
  BusState.velocity = 0.04f;
  // Sixty notches of 0.01 would pass the 0.4 limit, so the steering ends clamped at full left
  // lock.
  Steps(60);
  EXPECT_FLOAT_EQ(BusState.steeringLimit, 0.4f);
  // Clamping assigns the limit itself, so exact equality holds.
  EXPECT_EQ(BusState.steering, -BusState.steeringLimit);
  Release({VK_LEFT});
  SimulationStep();
  // With no steering key held, the next step clears the flag and centring starts pulling back in
  // that same tick.
  EXPECT_EQ(BusState.steeringKeyHeld, 0);
  EXPECT_GT(BusState.steering, -BusState.steeringLimit);
}

TEST_F(BusTest, EnginePitchBands) {
  struct Case {
    float velocity;
    int expected;
  };
  // 32-bit velocities: 0.05f lies above 0.05 (band 2), 0.16f and 0.26f below their edges.
  const Case cases[] = {
      {0, 0},         {0.01f, 4999},   {0.049f, 24499}, {0.05f, 8500},  {0.1f, 17000},
      {0.16f, 27199}, {0.161f, 15294}, {0.2f, 19000},   {0.26f, 24699}, {0.261f, 13050},
      {0.3f, 15000},  {0.35f, 17499},  {0.36f, -7},     {-0.01f, -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.velocity);
    // The second argument comes back for any velocity outside every band: here 0.36f and -0.01f.
    // The -7 cannot be mistaken for a band value.
    EXPECT_EQ(EnginePitchBand(c.velocity, -7), c.expected);
  }
}

TEST_F(BusTest, AbsurdParametersSaturateTheEngineFrequency) {
  // Parameter files with absurd values push velocity times a band factor past int.
  struct Case {
    const char* name;
    float maxVelocity, acceleration, velocity;
    int gear;
    int expected;
  };
  const Case cases[] = {
      {"top band, huge limit", 3e38f, 0.001f, 1e30f, 0, 2147483647},
      {"reverse, huge acceleration", 0.35f, 3e38f, 0.0f, 2, 2147483647},
      {"reverse, infinite acceleration", 0.35f, INFINITY, 0.0f, 2, 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a reset bus, because the previous case left absurd parameters behind.
    ResetBus();
    EngineRunning();
    BusParameters.maxVelocity = c.maxVelocity;
    BusParameters.acceleration = c.acceleration;
    BusState.velocity = c.velocity;
    BusState.gear = c.gear;
    // The forward case asks the band directly. Each reverse case goes through one throttle step
    // from rest, where the velocity becomes minus the acceleration and the frequency is that
    // velocity times -450000. Both 3e38 and infinity give a product above the int range, so the
    // result saturates at the maximum.
    if (c.gear == 0) {
      EXPECT_EQ(EnginePitchBand(c.velocity, -7), c.expected);
    } else {
      Hold({VK_UP});
      ThrottleStep();
      EXPECT_EQ(BusState.engineFrequency, c.expected);
    }
  }
  // SaturatedInt clamps to the int range, turns NaN into 0 and truncates toward zero, so -2.9
  // gives -2.
  EXPECT_EQ(SaturatedInt(-1e300), -2147483647 - 1);
  EXPECT_EQ(SaturatedInt(NAN), 0);
  EXPECT_EQ(SaturatedInt(-2.9), -2);
}

TEST_F(BusTest, ForwardThrottleFromRest) {
  EngineRunning();
  BusState.gear = 0;
  BusState.heading = 90;
  // Each passenger on board takes 0.000002 off the first throttle step.
  Passengers.onBoard = 10;
  Hold({VK_UP});
  ThrottleStep();
  // The value is computed in double and rounded once to float; this is the exact velocity the step
  // must produce.
  const float v1 = float(0.001f - 10 * 0.000002);
  EXPECT_EQ(BusState.velocity, v1);
  // Heading 90 moves the bus along +posX by its velocity and leaves posZ where it was.
  EXPECT_FLOAT_EQ(BusState.posX, v1);
  EXPECT_NEAR(BusState.posZ, 0.0f, 1e-9);
  // A first-step velocity of 0.00098 lies in the lowest band, so the frequency is velocity times
  // 500000, truncated.
  EXPECT_EQ(BusState.engineFrequency, int(double(v1) * 500000));
  EXPECT_EQ(BusState.driveDirection, 1);
  EXPECT_EQ(BusState.pedalDown, 1);
  EXPECT_EQ(BusState.gearAfterStop, 0);
  EXPECT_STREQ(BusState.gearText, "przod");
  // Holding the throttle disarms the load sound; the throttle test below shows that releasing Up
  // with the engine running arms it again.
  EXPECT_EQ(BusState.loadSoundArmed, 0);
  // The next halt's numbers come from the generator: 41, 18467, 6334, then 26500, ...
  EXPECT_EQ(StopService.rockCyclesTarget, 0);
  EXPECT_EQ(Passengers.toAlight, 18.0f);
  EXPECT_EQ(Passengers.toBoard, 6.0f);
  // A second throttle step draws the next three values of the generator and replaces all three of
  // the halt's numbers.
  ThrottleStep();
  EXPECT_EQ(StopService.rockCyclesTarget, 8);
  EXPECT_EQ(Passengers.toAlight, 19.0f);
  EXPECT_EQ(Passengers.toBoard, 15.0f);
  // The pitch rises while the throttle is held; this bound allows 0.12 plus float slack at every
  // tick.
  for (int i = 0; i < 30; ++i) {
    ThrottleStep();
    EXPECT_LE(BusState.pitch, 0.12f + 1e-6f);
  }
  // Stops climbing once at 0.1 or more; in 32-bit steps that is 0.1f itself.
  EXPECT_EQ(BusState.pitch, 0.1f);
}

TEST_F(BusTest, TopSpeedEndsOneStepAboveTheLimit) {
  EngineRunning();
  BusState.gear = 0;
  Hold({VK_UP});
  // Well before 1000 steps the velocity passes the top speed.
  for (int i = 0; i < 1000; ++i) ThrottleStep();
  const float previous = BusState.velocity;
  ThrottleStep();
  // Once over the limit, a held throttle adds nothing, so the velocity ends within one
  // acceleration step above the maximum.
  EXPECT_EQ(BusState.velocity, previous);
  EXPECT_GT(BusState.velocity, BusParameters.maxVelocity);
  EXPECT_LE(BusState.velocity, BusParameters.maxVelocity + BusParameters.acceleration);
  // The current frequency is passed as the fallback, so the check holds whether the top speed lies
  // inside a band or beyond them all.
  EXPECT_EQ(BusState.engineFrequency, EnginePitchBand(BusState.velocity, BusState.engineFrequency));
}

TEST_F(BusTest, NeutralThrottleRevsWithoutMoving) {
  struct Case {
    int from, to;
  };
  // Each step adds 300 while the frequency is below 30000. The check comes before the addition, so
  // 29900 overshoots to 30200 and 30000 stays put.
  const Case cases[] = {{4000, 4300}, {29700, 30000}, {29900, 30200}, {30000, 30000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EngineRunning();
    BusState.gear = 1;
    BusState.engineFrequency = c.from;
    // The pedal flag is set beforehand, so the check shows that the neutral throttle clears it.
    BusState.pedalDown = 1;
    Hold({VK_UP});
    ThrottleStep();
    EXPECT_EQ(BusState.engineFrequency, c.to);
    EXPECT_EQ(BusState.velocity, 0.0f);
    EXPECT_EQ(BusState.posX, 0.0f);
    EXPECT_EQ(BusState.posZ, 0.0f);
    EXPECT_EQ(BusState.pedalDown, 0);
    EXPECT_STREQ(BusState.gearText, "luz");
  }
}

TEST_F(BusTest, ReverseThrottleHoldsNearFiftyThousandths) {
  EngineRunning();
  BusState.gear = 2;
  Hold({VK_UP});
  for (int i = 0; i < 200; ++i) ThrottleStep();
  // Reverse stops adding speed once at or past -0.05, so the last step can overshoot by at most
  // one acceleration.
  EXPECT_LE(BusState.velocity, -0.05f);
  EXPECT_GE(BusState.velocity, -0.05f - BusParameters.acceleration - 1e-6f);
  EXPECT_EQ(BusState.engineFrequency, int(double(BusState.velocity) * -450000));
  EXPECT_LT(BusState.posZ, -5.0f);  // heading 0: backwards is toward -posZ
  EXPECT_EQ(BusState.driveDirection, 0);
  EXPECT_EQ(BusState.gearAfterStop, 2);
  EXPECT_STREQ(BusState.gearText, "wsteczny");
  EXPECT_EQ(BusState.pitch, -0.1f);
}

TEST_F(BusTest, ThrottleLockedOrReleased) {
  BusState.gear = 0;
  Hold({VK_UP});
  ThrottleStep();  // engine off: locked
  EXPECT_EQ(BusState.velocity, 0.0f);
  EXPECT_EQ(BusState.loadSoundArmed, 0);
  // A locked throttle draws nothing, so the generator still yields its first value.
  EXPECT_EQ(NextRandom(), 41);  // nothing was drawn
  EngineRunning();
  Release({VK_UP});
  ThrottleStep();
  EXPECT_EQ(BusState.loadSoundArmed, 1);
}

TEST_F(BusTest, GearKeys) {
  struct Case {
    int key;
    float velocity;
    int expectedGear;
    const char* expectedText;
    int expectedReverseLamp;
  };
  // Q selects forward and is refused at any backward velocity, however small. Z selects reverse
  // and lights the reverse lamp, and is refused while rolling forward. A selects neutral at any
  // velocity. Both Q and A turn the lamp off.
  const Case cases[] = {
      {'Q', 0, 0, "przod", 0},       {'Q', 0.1f, 0, "przod", 0},
      {'Q', -0.00003f, 1, "luz", 1},  // refused while rolling back: gear and lamp stay
      {'Z', 0, 2, "wsteczny", 1},    {'Z', -0.1f, 2, "wsteczny", 1},
      {'Z', 0.01f, 1, "luz", 1},  // refused while rolling forward
      {'A', 0.2f, 1, "luz", 0},      {'A', -0.2f, 1, "luz", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    SCOPED_TRACE(c.velocity);
    // Each case starts in neutral with the reverse lamp lit, so a refused key shows as gear, text
    // and lamp all unchanged.
    BusState.gear = 1;
    BusState.gearText = "luz";
    Lamps.reverse = 1;
    BusState.velocity = c.velocity;
    // All keys are cleared, so only the case's key is held.
    ResetTickInput();
    TickInput.keys[c.key] = 1;
    GearKeysStep();
    EXPECT_EQ(BusState.gear, c.expectedGear);
    EXPECT_STREQ(BusState.gearText, c.expectedText);
    EXPECT_EQ(Lamps.reverse, c.expectedReverseLamp);
  }
  // All three held: Q, A, Z in that order, so a standing bus ends in reverse.
  Hold({'Q', 'A', 'Z'});
  BusState.velocity = 0;
  GearKeysStep();
  EXPECT_EQ(BusState.gear, 2);
}

TEST_F(BusTest, Brake) {
  struct Case {
    int gear;
    float velocity;
    int driveDirection;
    float expected;
  };
  // Braking takes 0.002 off the velocity when its sign matches the drive direction, whatever the
  // gear. A velocity under 0.01 stops exactly: 0.005 stops even against the drive direction.
  const Case cases[] = {
      {0, 0.05f, 1, 0.048f},   {0, 0.009f, 1, 0},  // below 0.01: stops exactly
      {0, -0.05f, 0, -0.048f}, {0, -0.009f, 0, 0},      {1, 0.05f, 1, 0.048f},
      {0, 0.05f, 0, 0.05f},  // against the drive direction: no effect
      {0, 0.005f, 0, 0},       {2, -0.05f, 0, -0.048f}, {2, 0.05f, 1, 0.048f},
      {2, -0.009f, 0, 0},      {2, -0.05f, 1, -0.05f},
  };
  Hold({VK_DOWN});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gear);
    SCOPED_TRACE(c.velocity);
    BusState.gear = c.gear;
    BusState.velocity = c.velocity;
    BusState.driveDirection = c.driveDirection;
    // Each case starts level with the lamp off, so the lamp check shows that this step lit it.
    BusState.pitch = 0;
    Lamps.brake = 0;
    BrakeStep();
    EXPECT_FLOAT_EQ(BusState.velocity, c.expected);
    EXPECT_EQ(BusState.pedalDown, 1);
    EXPECT_EQ(Lamps.brake, 1);
  }
}

TEST_F(BusTest, BrakeLampsAndRevs) {
  BusState.engineFrequency = 5000;
  Hold({VK_DOWN});
  BrakeStep();
  EXPECT_EQ(Lamps.brake, 1);
  // Each braking tick also lowers the frequency by 200.
  EXPECT_EQ(BusState.engineFrequency, 4800);
  // Up and Down together: the brake phase is skipped, the lamps keep their state.
  Hold({VK_UP});
  BrakeStep();
  EXPECT_EQ(Lamps.brake, 1);
  EXPECT_EQ(BusState.engineFrequency, 4800);
  Release({VK_UP, VK_DOWN});
  BrakeStep();
  EXPECT_EQ(Lamps.brake, 0);
}

TEST_F(BusTest, UpAndDownTogetherDrive) {
  EngineRunning();
  BusState.gear = 0;
  Hold({VK_UP, VK_DOWN});
  // With the brake phase skipped, twenty throttle steps reach about 0.02. Speed equals velocity
  // because it is positive.
  Steps(20);
  EXPECT_NEAR(BusState.velocity, 0.02f, 1e-5);
  EXPECT_EQ(Lamps.brake, 0);
  EXPECT_EQ(BusState.speed, BusState.velocity);
}

TEST_F(BusTest, CoastingOnlyInTheDriveDirection) {
  struct Case {
    float velocity;
    int driveDirection, pedalDown;
    float expected;
  };
  // Friction of 0.00008 a tick applies only when no pedal is down and the velocity's sign matches
  // the drive direction.
  const Case cases[] = {
      {0.1f, 1, 0, float(0.1f - 0.00008)},
      {-0.1f, 0, 0, float(-0.1f + 0.00008)},
      {0.1f, 0, 0, 0.1f},
      {-0.1f, 1, 0, -0.1f},  // against the last throttle
      {0.1f, 1, 1, 0.1f},    // a pedal is down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.velocity);
    BusState.velocity = c.velocity;
    BusState.driveDirection = c.driveDirection;
    BusState.pedalDown = c.pedalDown;
    BusState.posZ = 0;
    CoastingStep();
    EXPECT_EQ(BusState.velocity, c.expected);
    // The step moves the bus only in the cases where it applied friction.
    if (c.expected != c.velocity) {
      EXPECT_EQ(BusState.posZ, c.expected);  // heading 0: moved by the new velocity
    } else {
      EXPECT_EQ(BusState.posZ, 0.0f);
    }
  }
}

TEST_F(BusTest, CoastingPastZeroCreepsUntilBraked) {
  BusState.gear = 0;
  BusState.driveDirection = 1;
  BusState.velocity = 0.00005f;
  Steps(1);
  // Friction carries 0.00005 past zero to -0.00003. The sign then disagrees with drive direction
  // 1, so coasting stops applying and the bus creeps backward indefinitely.
  const float creep = float(0.00005f - 0.00008);
  EXPECT_EQ(BusState.velocity, creep);
  Steps(50);
  EXPECT_EQ(BusState.velocity, creep);
  EXPECT_EQ(BusState.speed, -creep);
  Hold({VK_DOWN});
  // Braking's stop below 0.01 ends the creep.
  SimulationStep();
  EXPECT_EQ(BusState.velocity, 0.0f);
}

TEST_F(BusTest, PitchSettlesTowardLevel) {
  BusState.pitch = 0.1f;
  // The fixture's velocity is 0 here, so only the settling of the pitch acts.
  for (int i = 0; i < 10; ++i) CoastingStep();  // standing: settle only
  EXPECT_LE(std::fabs(BusState.pitch), 0.02f);
  BusState.pitch = -0.1f;
  for (int i = 0; i < 10; ++i) CoastingStep();
  EXPECT_LE(std::fabs(BusState.pitch), 0.02f);
}

TEST_F(BusTest, KeyReleaseAndCoastingPitch) {
  struct Case {
    bool up, down;
    int from, to, pedalDown;
  };
  // With neither key held, the frequency drops 200 while above 4000, so 4100 overshoots to 3900,
  // and the pedal flag clears. Either key held leaves both unchanged.
  const Case cases[] = {{false, false, 5000, 4800, 0},
                        {false, false, 4100, 3900, 0},
                        {false, false, 4000, 4000, 0},
                        {true, false, 5000, 5000, 1},
                        {false, true, 5000, 5000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    TickInput.keys[VK_UP] = c.up;
    TickInput.keys[VK_DOWN] = c.down;
    BusState.engineFrequency = c.from;
    // The pedal flag is preset in every case, so a 0 shows that this step cleared it.
    BusState.pedalDown = 1;
    KeyReleaseStep();
    EXPECT_EQ(BusState.engineFrequency, c.to);
    EXPECT_EQ(BusState.pedalDown, c.pedalDown);
  }
  // Coasting in forward gear the revs follow the band; with Up held or in neutral they stay.
  Release({VK_UP, VK_DOWN});
  BusState.velocity = 0.1f;
  BusState.engineFrequency = 4000;
  BusState.gear = 1;
  CoastingPitchStep();
  EXPECT_EQ(BusState.engineFrequency, 4000);
  BusState.gear = 0;
  CoastingPitchStep();
  EXPECT_EQ(BusState.engineFrequency, 17000);
  // 0.2 would map to 19000, so an unchanged 17000 shows that a held Up keeps the band from
  // applying.
  BusState.velocity = 0.2f;
  Hold({VK_UP});
  CoastingPitchStep();
  EXPECT_EQ(BusState.engineFrequency, 17000);
}

TEST_F(BusTest, BodyRollFollowsSteeringOutsideAHalt) {
  BusState.steering = 0.2f;
  BusState.velocity = 0.1f;
  BodyRollStep();
  // Outside a halt, the roll is steering times velocity: 0.2 times 0.1.
  EXPECT_EQ(BusState.roll, 0.2f * 0.1f);
  StopService.doorsOpened = 1;
  BusState.roll = -0.005f;
  BodyRollStep();
  EXPECT_EQ(BusState.roll, -0.005f);
}

TEST_F(BusTest, JoystickDrive) {
  struct Case {
    int gear;
    float velocity, steering, stickPedal;
    float expectedVelocity, expectedHeading;
  };
  // In forward gear, a push adds 1.5 times the stick and a pull takes off 4 times it. A pull
  // leaves -0.01 unchanged. At 0.1 the heading turns by the full steering, while at 0.02 and -0.01
  // it turns by steering times velocity times 0.0000001. Neutral only coasts but still turns, and
  // reverse does neither.
  const Case cases[] = {
      {0, 0.1f, 0.2f, -0.0001f, float(0.1f + 0.0001f * 1.5), 0.2f},  // push: accelerate
      {0, 0.1f, 0.2f, 0.0001f, float(0.1f - 0.0001f * 4), 0.2f},     // pull: brake
      {0, 0.1f, 0.2f, 0, 0.1f, 0.2f},                                // centre: keeps speed
      {0, 0.02f, 0.2f, 0, 0.02f, float(0.2f * 0.02f * 0.0000001)},   // slow: barely turns
      {0, -0.01f, 0.2f, 0.0001f, -0.01f, float(0.2f * -0.01f * 0.0000001)},
      {1, 0.1f, 0.2f, -0.0001f, float(0.1f - 0.00008), 0.2f},  // neutral: coasts
      {2, 0.1f, 0.2f, -0.0001f, 0.1f, 0},                      // reverse: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gear);
    SCOPED_TRACE(c.stickPedal);
    BusState.gear = c.gear;
    BusState.velocity = c.velocity;
    BusState.steering = c.steering;
    // The heading is zeroed for each case, so the expected value is this step's turn alone.
    BusState.heading = 0;
    JoystickDriveStep(c.stickPedal);
    EXPECT_EQ(BusState.velocity, c.expectedVelocity);
    EXPECT_EQ(BusState.heading, c.expectedHeading);
  }
}

TEST_F(BusTest, SpeedIsAbsoluteVelocity) {
  BusState.velocity = -0.07f;
  SpeedStep();
  EXPECT_EQ(BusState.speed, 0.07f);
}

}  // namespace
