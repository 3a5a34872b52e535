// Bus dynamics: steering, throttle, brake, coasting, gears, engine pitch bands, body sway.
// Every phase moves the bus by fixed steps per 50 Hz tick; the fields are 32-bit floats and
// the step constants doubles, so each expression is worked in double and rounded on store.
#include "game/sim/bus.h"

#include <cmath>

#include "common/texts.h"
#include "game/assets/run_files.h"
#include "game/sim/doors_lamps.h"
#include "game/sim/mission.h"
#include "game/sim/tick_input.h"
#include "game/sound/sound_bank.h"
#include "platform/vkeys.h"

BusStateRecord BusState;
float WheelSpinAngle = 0.0f;
float WheelViewAngles[3][3];
std::uint32_t RandomState = 1;

namespace {

// The move sub-step: along the heading as just updated.
void Move() {
  BusStateRecord& b = BusState;
  double angle = b.heading * 0.017453292;
  b.posX = b.posX + std::sin(angle) * b.velocity;
  b.posZ = b.posZ + std::cos(angle) * b.velocity;
}

// The body sways back toward level by one step.
void SettlePitch() {
  BusStateRecord& b = BusState;
  if (b.pitch > 0) b.pitch = b.pitch - 0.02;
  if (b.pitch < 0) b.pitch = b.pitch + 0.02;
}

// Revs sink by one step while no pedal holds them.
void LowerEngineFrequency() {
  BusStateRecord& b = BusState;
  if (b.engineFrequency > 4000) {
    b.engineFrequency -= 200;
    PlaySoundCue(b.engineFrequency, EnginePitch);
  }
}

}  // namespace

int SaturatedInt(double value) {
  // Absurd parameter files can push a product past int; NaN reads as 0.
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return int(value);
}

int NextRandom() {
  RandomState = RandomState * 214013u + 2531011u;
  return int((RandomState >> 16) & 0x7FFF);
}

int EnginePitchBand(float velocity, int current) {
  // Each matching band overwrites the last, so on a shared edge the higher band wins.
  int frequency = current;
  if (velocity >= 0 && velocity <= 0.05) frequency = SaturatedInt(velocity * 500000.0);
  if (velocity >= 0.05 && velocity <= 0.16) frequency = SaturatedInt(velocity * 170000.0);
  if (velocity >= 0.16 && velocity <= 0.26) frequency = SaturatedInt(velocity * 95000.0);
  if (velocity >= 0.26 && velocity <= BusParameters.maxVelocity)
    frequency = SaturatedInt(velocity * 50000.0);
  return frequency;
}

void KeyboardSteeringStep() {
  BusStateRecord& b = BusState;
  // The limit is last tick's, so a standing bus (limit 0) cannot be steered.
  if (KeyDown(VK_LEFT)) {
    b.steering = b.steering - 0.01;
    if (b.steering <= -b.steeringLimit) b.steering = -b.steeringLimit;
    b.steeringKeyHeld = 1;
  }
  if (KeyDown(VK_RIGHT)) {
    b.steering = b.steering + 0.01;
    if (b.steering >= b.steeringLimit) b.steering = b.steeringLimit;
    b.steeringKeyHeld = 1;
  }
}

void JoystickDriveStep(float stickPedal) {
  BusStateRecord& b = BusState;
  if (b.gear == 0) {
    // Creeping along, the stick barely turns the bus.
    if (b.velocity > 0.03) {
      b.heading = b.heading + b.steering;
    } else {
      b.heading = b.heading + b.steering * b.velocity * 0.0000001;
    }
    if (stickPedal < 0) {
      if (b.pitch < 0.1) b.pitch = b.pitch + 0.02;
      b.velocity = b.velocity - stickPedal * 1.5;
      Move();
    } else if (b.velocity >= 0) {
      if (b.pitch > 0) b.pitch = b.pitch - 0.02;
      b.velocity = b.velocity - stickPedal * 4.0;
      Move();
    }
  } else if (b.gear == 1) {
    if (b.velocity > 0) {
      b.heading = b.heading + b.steering;
      b.velocity = b.velocity - 0.00008;
      Move();
      SettlePitch();
    }
    if (b.velocity == 0) SettlePitch();
  }
}

void BodyRollStep() {
  // During a halt the boarding rock owns the roll.
  if (StopService.doorsOpened == 0) BusState.roll = BusState.steering * BusState.velocity;
}

void KeyReleaseStep() {
  BusStateRecord& b = BusState;
  if (!KeyDown(VK_LEFT) && !KeyDown(VK_RIGHT)) b.steeringKeyHeld = 0;
  if (!KeyDown(VK_UP) && !KeyDown(VK_DOWN)) {
    b.pedalDown = 0;
    LowerEngineFrequency();
  }
}

void CoastingStep() {
  BusStateRecord& b = BusState;
  // Only in the direction of the last throttle; against it the velocity stays.
  if (b.velocity < 0 && b.driveDirection == 0 && b.pedalDown == 0) {
    b.heading = b.heading - b.steering;
    b.velocity = b.velocity + 0.00008;
    Move();
    SettlePitch();
  }
  if (b.velocity > 0 && b.driveDirection == 1 && b.pedalDown == 0) {
    b.heading = b.heading + b.steering;
    b.velocity = b.velocity - 0.00008;
    Move();
    SettlePitch();
  }
  if (b.velocity == 0) SettlePitch();
}

void CoastingPitchStep() {
  // No cue here: the next key-release step passes the new frequency on.
  if (BusState.gear == 0 && !KeyDown(VK_UP))
    BusState.engineFrequency = EnginePitchBand(BusState.velocity, BusState.engineFrequency);
}

void SteeringCentringStep() {
  BusStateRecord& b = BusState;
  if (b.steering < 0 && b.steeringKeyHeld == 0) b.steering = b.steering + 0.005;
  if (b.steering > -0.005 && b.steering < 0.005) {
    b.steering = 0;
  } else if (b.steering > 0 && b.steeringKeyHeld == 0) {
    b.steering = b.steering - 0.005;
  }
  if (b.velocity > 0) {
    b.steeringLimit = b.velocity * 10.0;
  } else {
    b.steeringLimit = b.velocity * -10.0;
  }
  if (b.steeringLimit >= 0.4) b.steeringLimit = 0.4;
}

void BrakeStep() {
  BusStateRecord& b = BusState;
  // With Up held the brake is not looked at, and the brake lamps keep their state.
  if (KeyDown(VK_UP)) return;
  if (!KeyDown(VK_DOWN)) {
    Lamps.brake = 0;
    return;
  }
  b.pedalDown = 1;
  Lamps.brake = 1;
  LowerEngineFrequency();
  const float braking = BusParameters.braking;
  if (b.gear == 0 || b.gear == 1) {
    if (b.velocity > 0 && b.driveDirection == 1) {
      b.heading = b.heading + b.steering;
      b.velocity = b.velocity - braking;
      Move();
    }
    if (b.velocity < 0 && b.driveDirection == 0) {
      b.heading = b.heading + b.steering;
      b.velocity = b.velocity + braking;
      Move();
    }
  } else if (b.gear == 2) {
    if (b.velocity > 0 && b.driveDirection == 1) {
      b.heading = b.heading - b.steering;
      b.velocity = b.velocity - braking;
      Move();
    }
    if (b.velocity < 0) {
      if (b.driveDirection == 0) {
        b.heading = b.heading - b.steering;
        b.velocity = b.velocity + braking;
        Move();
      }
      if (b.velocity < 0 && b.pitch < 0.1) b.pitch = b.pitch + 0.02;
    }
  }
  // The last bit of speed is taken at once, so a braked bus stands exactly.
  if (b.velocity > -0.01 && b.velocity < 0.01) {
    b.velocity = 0;
  } else if (b.velocity != 0 && b.pitch > -0.1) {
    b.pitch = b.pitch - 0.02;
  }
}

void ThrottleStep() {
  BusStateRecord& b = BusState;
  if (b.throttleLocked != 0) return;
  if (!KeyDown(VK_UP)) {
    b.loadSoundArmed = 1;
    SoundStopSound(ChannelEngineLoad);
    return;
  }
  if (b.loadSoundArmed == 1) {
    b.loadSoundArmed = 0;
    SoundPlaySound(ChannelEngineLoad, SoundBank[kEngineLoadSlot]);
  }
  if (b.gear == 2) {
    // Reverse adds only down to -0.05, so it stays near 11 km/h.
    if (b.velocity > -0.05) b.velocity = b.velocity - BusParameters.acceleration;
    b.engineFrequency = SaturatedInt(b.velocity * -450000.0);
    PlaySoundCue(b.engineFrequency, EnginePitch);
    PlaySoundCue(b.engineFrequency, LoadPitch);
    b.heading = b.heading - b.steering;
    b.driveDirection = 0;
    b.pedalDown = 1;
    Move();
    if (b.pitch > -0.1) b.pitch = b.pitch - 0.02;
    b.gearAfterStop = 2;
    b.gearText = TrNoop("wsteczny");
  } else if (b.gear == 1) {
    // Neutral only revs the engine.
    if (b.engineFrequency < 30000) {
      b.engineFrequency += 300;
      PlaySoundCue(b.engineFrequency, EnginePitch);
      PlaySoundCue(b.engineFrequency, LoadPitch);
    }
    SettlePitch();
    b.pedalDown = 0;
    b.gearText = TrNoop("luz");
  } else if (b.gear == 0) {
    // Every passenger on board takes a little off each step.
    if (b.velocity <= BusParameters.maxVelocity)
      b.velocity = (BusParameters.acceleration + b.velocity) - Passengers.onBoard * 0.000002;
    b.engineFrequency = EnginePitchBand(b.velocity, b.engineFrequency);
    PlaySoundCue(b.engineFrequency, EnginePitch);
    PlaySoundCue(b.engineFrequency, LoadPitch);
    b.heading = b.heading + b.steering;
    b.driveDirection = 1;
    b.pedalDown = 1;
    Move();
    if (b.pitch < 0.1) b.pitch = b.pitch + 0.02;
    b.gearAfterStop = 0;
    // The next halt's rock and passenger counts are drawn anew while driving on.
    StopService.rockCyclesTarget = NextRandom() / 3000;
    Passengers.toAlight = float(NextRandom() / 1000);
    Passengers.toBoard = float(NextRandom() / 1000);
    b.gearText = TrNoop("przod");
  }
}

void GearKeysStep() {
  BusStateRecord& b = BusState;
  if (KeyDown('Q') && b.velocity >= 0) {
    b.gearText = TrNoop("przod");
    b.gear = 0;
    Lamps.reverse = 0;
  }
  if (KeyDown('A')) {
    b.gearText = TrNoop("luz");
    b.gear = 1;
    Lamps.reverse = 0;
  }
  if (KeyDown('Z') && b.velocity <= 0) {
    b.gearText = TrNoop("wsteczny");
    b.gear = 2;
    Lamps.reverse = 1;
  }
}

void SpeedStep() { BusState.speed = std::fabs(BusState.velocity); }

void WheelTurnStep(int views) {
  if (views > 3) views = 3;
  for (int view = 0; view < views; ++view) {
    WheelSpinAngle = WheelSpinAngle - 100 * BusState.speed;
    WheelViewAngles[view][RearWheels] = WheelSpinAngle;
    WheelSpinAngle = WheelSpinAngle - 40 * BusState.speed;
    WheelViewAngles[view][FrontRightWheel] = WheelSpinAngle;
    WheelSpinAngle = WheelSpinAngle - 40 * BusState.speed;
    WheelViewAngles[view][FrontLeftWheel] = WheelSpinAngle;
  }
}

void ResetWheels() {
  WheelSpinAngle = 0.0f;
  for (auto& view : WheelViewAngles)
    for (float& angle : view) angle = 0.0f;
}

void ResetBus() {
  BusState = BusStateRecord();
  RandomState = 1;
}
