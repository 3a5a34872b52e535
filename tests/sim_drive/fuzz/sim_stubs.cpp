// What the simulation needs from the shell, the sound layer and the platform, without SDL,
// GL or OpenAL: records, a clock the harness moves, and silent sound calls.
#include <string>
#include <vector>

#include "game/shell/flow.h"
#include "game/shell/settings.h"
#include "game/sound/sound_bank.h"
#include "game/sound/sound_layer.h"
#include "platform/sys.h"

std::uint32_t FuzzMilliseconds = 0;

std::uint8_t KeyState[256];
GameFlowRecord GameFlow;
BusModel BusChoice = Volvo7000;
std::string WorkingDirectory;
GameSettingsRecord GameSettings;
SoundSampleHandle SoundBank[kSoundBankSlots] = {};
SoundStreamHandle RadioStreams[kRadioStreamCount] = {};

void Shutdown() {}
void PlaySoundCue(int, int) {}

std::uint32_t SysTickCount() { return FuzzMilliseconds; }
bool SysJoystickPosition(std::uint32_t*, std::uint32_t*) { return false; }
void SysShowMessage(const char*, const char*) {}
std::vector<std::string> SysFindFiles(const std::string&, const char*) { return {}; }

void SoundPlaySound(int, SoundSampleHandle) {}
void SoundSetFrequency(int, int) {}
void SoundStopSound(int) {}
bool SoundIsPlaying(int) { return false; }
SoundStreamHandle SoundStreamOpen(const char*, SoundPlayMode) { return 0; }
void SoundStreamPlay(int, SoundStreamHandle) {}
void SoundStreamStop(SoundStreamHandle) {}
void SoundStreamClose(SoundStreamHandle) {}
void SoundStreamSetTime(SoundStreamHandle, int) {}
int SoundStreamGetTime(SoundStreamHandle) { return 0; }
int SoundStreamGetLengthMs(SoundStreamHandle) { return 0; }
