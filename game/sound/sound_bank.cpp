/*
 * Loads the game's sound samples into fixed bank slots and opens the looping menu music stream at
 * start, releases them at the end, and turns numbered cues into channel operations. InitSound has
 * to run before PlaySoundCue or PlayCollisionSound, which only play the handles it loaded.
 * RadioStreams is shared with the radio, which fills its own station slots. The two reverse
 * lookups are handed to the sound layer so its call log can name a handle by its slot.
 */
#include "game/sound/sound_bank.h"

#include <cstdio>

#include "common/game_settings.h"
#include "common/notice_once.h"
#include "common/texts.h"
#include "platform/sys.h"

// Slot i holds the sample of kSlotFiles[i]; 0 marks a slot that is empty or released.
SoundSampleHandle SoundBank[kSoundBankSlots] = {};
SoundSampleHandle CollisionSample = 0;
SoundStreamHandle RadioStreams[kRadioStreamCount] = {};

namespace {

// One bank slot's file and how it plays: looped for engine, gearbox and horn, once for the rest.
struct SlotFile {
  const char* file;
  SoundPlayMode mode;
};

// The same files serve every bus; each door has its own copy so all three can sound at once.
constexpr SlotFile kSlotFiles[kSoundBankSlots] = {
    {"Dane/Dzwiek/Volvo7000/skrzynia_biegow.sfx", SoundPlayLooped},
    {"Dane/Dzwiek/Volvo7000/drzwi_o.sfx", SoundPlayOnce},
    {"Dane/Dzwiek/Volvo7000/drzwi_z.sfx", SoundPlayOnce},
    {"Dane/Dzwiek/Volvo7000/klakson.sfx", SoundPlayLooped},
    {"Dane/Dzwiek/Volvo7000/silnik_start.sfx", SoundPlayOnce},
    {"Dane/Dzwiek/Volvo7000/silnik_stop.sfx", SoundPlayOnce},
    {"Dane/Dzwiek/Volvo7000/kierunkowskaz.sfx", SoundPlayOnce},
    {"Dane/Dzwiek/Volvo7000/sygnal.sfx", SoundPlayOnce},
    {"Dane/Dzwiek/Volvo7000/drzwi_o.sfx", SoundPlayOnce},
    {"Dane/Dzwiek/Volvo7000/drzwi_z.sfx", SoundPlayOnce},
    {"Dane/Dzwiek/Volvo7000/drzwi_o.sfx", SoundPlayOnce},
    {"Dane/Dzwiek/Volvo7000/drzwi_z.sfx", SoundPlayOnce},
    {"Dane/Dzwiek/Volvo7000/hamulec_powietrze.sfx", SoundPlayOnce},
    {"Dane/Dzwiek/Volvo7000/silnik.sfx", SoundPlayLooped},
};

constexpr const char* kMenuMusicFile = "Dane/Menu/muzyka.wav";
constexpr const char* kCollisionFile = "Dane/Dzwiek/Volvo7000/uderzenie.sfx";

// Gives the bank slot of a sample, kSoundBankSlots for the collision sample, or -1. A handle of 0
// is refused first, since empty slots and an unloaded collision sample also hold 0 and would
// match.
int BankSlotOf(SoundSampleHandle sample) {
  if (sample == 0) return -1;
  for (int i = 0; i < kSoundBankSlots; ++i)
    if (SoundBank[i] == sample) return i;
  if (sample == CollisionSample) return kSoundBankSlots;
  return -1;
}

// Gives the index of a stream in RadioStreams, or -1; 0 is refused first for the same reason as in
// BankSlotOf.
int RadioIndexOf(SoundStreamHandle stream) {
  if (stream == 0) return -1;
  for (int i = 0; i < kRadioStreamCount; ++i)
    if (RadioStreams[i] == stream) return i;
  return -1;
}

}  // namespace

void InitSound() {
  SoundSetCallLogNames(BankSlotOf, RadioIndexOf);
  if (SoundGetVersion() < SoundMinimumVersion())
    SysShowMessage(Tr("Niewłaściwa wersja biblioteki OpenAL Soft"), Tr("Błąd"));
  SoundSetDriver(GameSettings.soundDriver);
  SoundSetBufferSize(50);
  // A failed init does not stop the start: the bank and the menu music are still loaded below.
  if (!SoundInit(44100, 32)) {
    // A machine without a sound device says so at every start: the box greets the player once
    // per version, later starts only write it to stderr.
    const char* noSound = TrNoop("Inicjalizacja dźwięku zakończyła się niepowodzeniem!");
    if (NoticeDue(".", "Trevik", noSound))
      SysShowMessage(Tr(noSound), Tr("Błąd"));
    else
      std::fprintf(stderr, "%s: %s\n", Tr("Błąd"), Tr(noSound));
  }
  for (int i = 0; i < kSoundBankSlots; ++i)
    SoundBank[i] = SoundSampleLoad(kSlotFiles[i].file, kSlotFiles[i].mode);
  // With collisions off this stays 0, so PlayCollisionSound does nothing.
  if (CollisionsOn()) CollisionSample = SoundSampleLoad(kCollisionFile, SoundPlayOnce);
  RadioStreams[kMenuMusicStream] = SoundStreamOpen(kMenuMusicFile, SoundPlayLooped);
}

void ReleaseSound() {
  for (int i = 0; i < kSoundBankSlots; ++i) {
    SoundSampleFree(SoundBank[i]);
    SoundBank[i] = 0;
  }
  if (CollisionSample != 0) SoundSampleFree(CollisionSample);
  CollisionSample = 0;
  // The library's close releases the stream itself.
  RadioStreams[kMenuMusicStream] = 0;
  SoundClose();
}

// Only the two pitch cues use frequency; every other cue ignores it, and a cue outside all cases
// plays nothing.
void PlaySoundCue(int frequency, int cue) {
  switch (cue) {
    case EnginePitch: SoundSetFrequency(ChannelEngine, frequency); return;
    case LoadPitch: SoundSetFrequency(ChannelEngineLoad, frequency); return;
    case EngineRunning: SoundPlaySound(ChannelEngine, SoundBank[kEngineRunningSlot]); return;
    default:
      // Cues 1..12 play slot n on channel n.
      if (cue >= Door1Open && cue <= AirBrake) SoundPlaySound(cue, SoundBank[cue]);
      return;
  }
}

void PlayCollisionSound() {
  if (CollisionSample != 0) SoundPlaySound(ChannelCollision, CollisionSample);
}

// After the full release, every stream handle, station slots included, is set to 0 so that none is
// used again.
void ResetSoundBank() {
  ReleaseSound();
  for (SoundStreamHandle& s : RadioStreams) s = 0;
}
