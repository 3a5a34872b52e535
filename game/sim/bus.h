#pragma once
// The driven bus: its state record and the driving phases of the simulation step.

#include <cstdint>

struct BusStateRecord {
  float posX = 0;           // world x
  float posZ = 0;           // negated world z: the bus stands at (posX, 0, -posZ)
  float heading = 0;        // degrees, never wrapped
  float velocity = 0;       // world units per tick along the heading, positive forwards
  float speed = 0;          // |velocity|, refreshed once per tick
  float steering = 0;       // heading change per driving phase, degrees
  float steeringLimit = 0;  // keyboard steering limit, min(10 |velocity|, 0.4)
  int steeringKeyHeld = 0;  // 1 while a steering arrow is held (centring waits)
  int pedalDown = 0;        // 1 while throttle or brake acts; the bus coasts only at 0
  int driveDirection = 0;   // 1 after forward throttle, 0 after reverse throttle
  int gear = 1;             // 0 forward, 1 neutral, 2 reverse
  const char* gearText = "luz";
  int gearAfterStop = 0;    // gear restored when a halt ends
  int engineFrequency = 0;  // Hz for the engine pitch cues; 4000 at idle
  std::uint8_t engineOff = 1;
  std::uint8_t ignitionKeyReady = 1;  // S released since the last engine action
  std::uint8_t throttleLocked = 1;
  std::uint8_t startSoundArmed = 1;
  std::uint8_t starting = 1;
  int startTicks = 0;               // ticks S was held while starting
  std::uint8_t loadSoundArmed = 0;  // throttle may start the engine-under-load loop
  float pitch = 0;                  // front-rear body sway
  float roll = 0;                   // left-right body sway (drawn as 17 x roll degrees)
  float fuel = 0;                   // litres
};
extern BusStateRecord BusState;

// State of the program's one pseudo-random generator (starts at 1, never reseeded).
extern std::uint32_t RandomState;
// Next value 0..32767 of the generator; the forward throttle is its only user.
int NextRandom();

// The value truncated toward zero like int(), but held at the ends of int's range (0 for NaN).
int SaturatedInt(double value);

// Engine frequency for a velocity by the four pitch bands; `current` when in none.
int EnginePitchBand(float velocity, int current);

// Phase 9, keyboard mode: Left/Right arrows change the steering within last tick's limit.
void KeyboardSteeringStep();
// Phase 9, joystick mode: drive by the stick after SimulationStep mapped the axes.
void JoystickDriveStep(float stickPedal);
// Phase 11: the body roll follows the steering unless a halt's rock owns it.
void BodyRollStep();
// Phase 13: clear the steering and pedal flags when their keys are up; revs sink.
void KeyReleaseStep();
// Phase 16: rolling without pedal slows the bus in its drive direction.
void CoastingStep();
// Phase 17: engine pitch follows the speed while coasting in forward gear.
void CoastingPitchStep();
// Phase 18: steering self-centring, then the keyboard limit for the next tick.
void SteeringCentringStep();
// Phase 19: the brake (Down) while Up is not held.
void BrakeStep();
// Phase 20: the throttle (Up) in the selected gear while the engine runs.
void ThrottleStep();
// Phase 21: gear keys Q, A, Z.
void GearKeysStep();
// Phase 30: speed := |velocity|.
void SpeedStep();

// Roll angle shared by all wheels, in degrees; never wrapped, never reset by a run.
extern float WheelSpinAngle;
// The roll angle each view draws, by view (main, left mirror, right mirror) and wheel.
enum WheelIndex : int { RearWheels = 0, FrontRightWheel = 1, FrontLeftWheel = 2 };
extern float WheelViewAngles[3][3];
// After SimulationStep in a drawn tick: the wheels turn on once for each of the `views` views
// the frame is about to draw (rear, then front right, then front left), as the player sees.
void WheelTurnStep(int views);

// Puts BusState and the generator back to their program-start values (tests, trevik-sim).
void ResetBus();
// WheelSpinAngle back to its program-start value (tests, trevik-sim).
void ResetWheels();
