// Stub until the OpenAL layer lands: everything is silent.
#include "game/sound/sound_layer.h"

float SoundGetVersion() { return 0.0f; }
float SoundMinimumVersion() { return 0.0f; }
void SoundSetOutput(SoundOutputKind) {}
SoundOutputKind SoundGetOutput() { return SoundOutputDevice; }
void SoundSetDriver(int) {}
void SoundSetBufferSize(int) {}
int SoundGetNumDrivers() { return 0; }
const char* SoundGetDriverName(int) { return nullptr; }
bool SoundInit(int, int) { return false; }
void SoundClose() {}
bool SoundIsOpen() { return false; }
int SoundGetMaxChannels() { return 0; }
int SoundGetMaxSamples() { return kSoundMaxSamples; }
SoundSampleHandle SoundSampleLoad(const char*, SoundPlayMode) { return 0; }
void SoundSampleFree(SoundSampleHandle) {}
int SoundSampleRate(SoundSampleHandle) { return 0; }
int SoundSampleFrames(SoundSampleHandle) { return 0; }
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
void SoundAdvance(int) {}
void SoundSetRenderSink(SoundRenderSink, void*) {}
void SoundSetCallLog(bool) {}
int SoundDrainCallLog(SoundCallEntry*, int) { return 0; }
void SoundSetCallLogNames(int (*)(SoundSampleHandle), int (*)(SoundStreamHandle)) {}
