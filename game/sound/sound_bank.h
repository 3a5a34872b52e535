#pragma once
// The sound bank: library start-up, the 14 bus samples in fixed slots, the menu music, and the
// numbered cues the simulation sends. Each effect has its own channel, so it can be restarted,
// re-pitched or stopped by channel number through the sound layer (sound_layer.h).

#include "game/sound/sound_layer.h"

// Cue numbers understood by PlaySoundCue; any other number does nothing.
enum SoundCue : int {
  EnginePitch = 0,  // rate of channel 0 := value Hz
  Door1Open = 1,
  Door1Close = 2,
  Horn = 3,
  Starter = 4,
  EngineStop = 5,
  Indicator = 6,
  Signal = 7,
  Door2Open = 8,
  Door2Close = 9,
  Door3Open = 10,
  Door3Close = 11,
  AirBrake = 12,
  LoadPitch = 13,      // rate of channel 13 := value Hz
  EngineRunning = 99,  // slot 0 looped on channel 0
};

// Channel map. Cue n (1..12) plays slot n on channel n.
enum SoundChannel : int {
  ChannelEngine = 0,  // running engine (slot 0)
  ChannelHorn = 3,
  ChannelStarter = 4,
  ChannelSignal = 7,
  ChannelEngineLoad = 13,  // engine under load (slot 13), played by the throttle itself
  ChannelCollision = 14,   // a knock against something solid (Kolizje=1)
  ChannelMenuMusic = 20,
  ChannelRadio = 21,
};

constexpr int kSoundBankSlots = 14;
constexpr int kEngineRunningSlot = 0;
constexpr int kEngineLoadSlot = 13;
// Sample handles by slot; filled by InitSound, cleared by ReleaseSound.
extern SoundSampleHandle SoundBank[kSoundBankSlots];

// Extras: the knock of a collision, loaded by InitSound only with collisions on.
extern SoundSampleHandle CollisionSample;
// The collision step: the knock, from its start.
void PlayCollisionSound();

// Stream table: index 0 the menu music (InitSound opens it), 1 unused, 2..101 radio stations.
constexpr int kRadioStreamCount = 102;
constexpr int kMenuMusicStream = 0;
extern SoundStreamHandle RadioStreams[kRadioStreamCount];

// StartGraphics, once: starts the library on GameSettings.soundDriver, loads the samples and
// opens the menu music. On failure shows the message once and the game runs silent.
void InitSound();
// Shutdown and the menu's exit: frees the samples, forgets the menu music, closes the library
// (which closes every stream); harmless when it never started.
void ReleaseSound();
// The simulation: cue by number; `frequency` (Hz) is used only by EnginePitch and LoadPitch.
void PlaySoundCue(int frequency, int cue);
// Tests: closes the library and empties SoundBank and RadioStreams (the output chosen with
// SoundSetOutput stays).
void ResetSoundBank();
