// Engine key, fuel consumption and the fuel station.
#include "game/sim/engine.h"

#include <cmath>

#include "game/assets/run_files.h"
#include "game/sim/bus.h"
#include "game/sim/tick_input.h"
#include "game/sound/sound_bank.h"

namespace {

constexpr int kKeyS = 'S';

// The stop by key S: throttle locked, running loop silenced, stop sound. The engine counts
// as off once S is up again (step 4 of the key phase).
void StopEngine() {
  BusStateRecord& b = BusState;
  b.pedalDown = 0;
  b.ignitionKeyReady = 0;
  SoundStopSound(ChannelEngine);
  PlaySoundCue(b.engineFrequency, EngineStop);
  b.throttleLocked = 1;
}

}  // namespace

void FuelStationStep() {
  BusStateRecord& b = BusState;
  // Station files hold world z; posZ is its negation.
  double dx = b.posX - MissionParameters.fuelStationX;
  double dz = b.posZ + MissionParameters.fuelStationZ;
  float distance = float(std::sqrt(dx * dx + dz * dz));
  if (distance < 10 && b.engineOff == 1 && b.velocity == 0 && b.fuel < BusParameters.tankCapacity)
    b.fuel = b.fuel + 0.03;
}

void FuelConsumptionStep() {
  BusStateRecord& b = BusState;
  // Worked in double: a saturated frequency plus one must not wrap.
  if (b.engineOff == 0) b.fuel = b.fuel - (double(b.engineFrequency) + 1) * 0.0000001;
  if (b.fuel <= 0) {
    b.fuel = 0;
    // Running dry stops a running engine exactly as key S would, without touching the key
    // table: a forced key would stay down into later runs and block refuelling.
    if (b.engineOff == 0 && b.ignitionKeyReady == 1) StopEngine();
  }
}

void EngineKeyStep() {
  BusStateRecord& b = BusState;
  const bool keyS = TickInput.keys[kKeyS] != 0;
  if (b.engineOff == 1) {
    if (keyS && b.ignitionKeyReady == 1) {
      b.startTicks += 1;
      // A starter started this tick sounds whenever its sample is loaded; otherwise the
      // shell's observation at the start of the tick counts.
      bool starterPlaying = TickInput.starterPlaying != 0;
      if (b.startSoundArmed == 1) {
        PlaySoundCue(b.engineFrequency, Starter);
        starterPlaying = TickInput.starterLoaded != 0;
        b.starting = 1;
        b.startSoundArmed = 0;
      }
      // The starter is replayed until 33 held ticks are over; it must fall silent to catch.
      if (!starterPlaying && b.startTicks < 33) b.startSoundArmed = 1;
      if (!starterPlaying && b.startTicks > 33) {
        b.startTicks = 0;
        b.starting = 0;
        b.engineFrequency = 4000;
        PlaySoundCue(b.engineFrequency, EngineRunning);
        PlaySoundCue(b.engineFrequency, EnginePitch);
        PlaySoundCue(b.engineFrequency, LoadPitch);
        b.ignitionKeyReady = 0;
      }
    }
    if (b.starting == 0 && !keyS && b.ignitionKeyReady == 0) {
      // Caught and S released: running.
      b.startSoundArmed = 1;
      b.engineOff = 0;
      b.throttleLocked = 0;
      b.ignitionKeyReady = 1;
      return;
    }
  }
  if (b.engineOff == 0) {
    if (keyS && b.ignitionKeyReady == 1 && b.starting == 0) StopEngine();
    if (!keyS && b.ignitionKeyReady == 0) {
      b.engineOff = 1;
      b.ignitionKeyReady = 1;
    }
  }
}

void ResetEngine() {
  const BusStateRecord start;
  BusStateRecord& b = BusState;
  b.engineOff = start.engineOff;
  b.ignitionKeyReady = start.ignitionKeyReady;
  b.throttleLocked = start.throttleLocked;
  b.startSoundArmed = start.startSoundArmed;
  b.starting = start.starting;
  b.startTicks = start.startTicks;
  b.engineFrequency = start.engineFrequency;
  b.pedalDown = start.pedalDown;
  b.fuel = start.fuel;
}
