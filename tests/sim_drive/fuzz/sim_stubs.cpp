// What the simulation needs from the sound layer and the platform, without SDL, GL or
// OpenAL: silent sound calls and empty files. The clock is the tick input's.
#include <string>
#include <vector>

#include "game/sound/sound_bank.h"
#include "game/sound/sound_layer.h"
#include "platform/sys.h"

SoundSampleHandle SoundBank[kSoundBankSlots] = {};
SoundStreamHandle RadioStreams[kRadioStreamCount] = {};

void PlaySoundCue(int, int) {}
void PlayCollisionSound() {}

void SysShowMessage(const char*, const char*) {}
std::vector<std::string> SysFindFiles(const std::string&, const char*) { return {}; }

void SoundPlaySound(int, SoundSampleHandle) {}
void SoundSetFrequency(int, int) {}
void SoundStopSound(int) {}
SoundStreamHandle SoundStreamOpen(const char*, SoundPlayMode) { return 0; }
void SoundStreamPlay(int, SoundStreamHandle) {}
void SoundStreamStop(SoundStreamHandle) {}
void SoundStreamClose(SoundStreamHandle) {}
void SoundStreamSetTime(SoundStreamHandle, int) {}
int SoundStreamGetLengthMs(SoundStreamHandle) { return 0; }

// Key positions and controller buttons: none known, so every binding is empty.
int SysScancodeOfVirtualKey(int) { return 0; }
int SysUsVirtualKey(int) { return 0; }
int SysScancodeFromName(const std::string&) { return 0; }
std::string SysScancodeName(int) { return std::string(); }
std::string SysKeyLabel(int) { return std::string(); }
int SysPadButtonFromName(const std::string&) { return -1; }
const char* SysPadButtonName(int) { return ""; }
