#pragma once
// The sound library the game and Opcje talk to: 32 numbered channels, samples played once or
// looped, a per-channel rate in Hz, and file streams with position and length. Runs on OpenAL
// Soft (one source per channel) and libsndfile (WAV, MP3). A stream is refilled by one
// streaming thread; in loopback output nothing runs by itself and the caller advances time.
//
// Empty handles are 0. Every call on an empty or stale handle, on a channel outside 0..31,
// or before SoundInit succeeded does nothing (queries report false / 0 / nullptr).
// All calls come from one thread (the game's); only the streaming thread runs beside it.

#include <cstdint>

using SoundSampleHandle = std::uint32_t;
using SoundStreamHandle = std::uint32_t;

// How a sample or stream plays; the numbers are those the game has always passed.
enum SoundPlayMode : int {
  SoundPlayOnce = 1,
  SoundPlayLooped = 2,
};

// Where the mix goes.
enum SoundOutputKind : int {
  SoundOutputDevice = 0,    // the chosen output device, mixed in real time (the game)
  SoundOutputLoopback = 1,  // rendered only by SoundAdvance: deterministic (tests, trevik-sim)
  SoundOutputNone = 2,      // no output at all: SoundInit fails (tests of the silent game)
};

constexpr int kSoundChannels = 32;     // channels 0..31
constexpr int kSoundMaxSamples = 256;  // samples loaded at once
constexpr int kSoundMaxStreams = 256;  // streams open at once
constexpr int kSoundMixRate = 44100;   // loopback render rate, frames per second

// ---- set-up ------------------------------------------------------------------------------

// Version of the OpenAL Soft library in use as major.minor (1.19 for 1.19.1); 0 when unknown.
float SoundGetVersion();
// The lowest OpenAL Soft version this layer works with.
float SoundMinimumVersion();
// Chooses the output before SoundInit (default: Device, or Loopback when the environment
// variable TREVIK_SOUND=loopback is set). Ignored while the library is open.
void SoundSetOutput(SoundOutputKind output);
SoundOutputKind SoundGetOutput();
// Chooses the output device by its index in the driver list before SoundInit; an index
// outside the list means the system's default device.
void SoundSetDriver(int driver);
// Mixing buffer length in ms before SoundInit (device output only).
void SoundSetBufferSize(int ms);
// The name of output device `index` in the driver list (nullptr outside the list).
const char* SoundGetDriverName(int index);
// Opens the output and the channels; true on success. `channels` is capped at 32.
bool SoundInit(int mixRate, int channels);
// Stops all sound and releases every sample and stream (their handles go stale).
void SoundClose();
// True while the library is open.
bool SoundIsOpen();
// Mutes (or unmutes) everything heard, without stopping or changing any channel or stream:
// the replay viewer's fast and slow speeds. Nothing while the library is closed.
void SoundSetMuted(bool muted);
// Channel count after SoundInit (0 before) and the sample capacity.
int SoundGetMaxChannels();
int SoundGetMaxSamples();

// ---- samples and channels ----------------------------------------------------------------

// Loads a whole sound file (WAV or anything libsndfile reads) to play once or looped; 0 when
// the file is missing or unreadable or the library is not open.
SoundSampleHandle SoundSampleLoad(const char* file, SoundPlayMode mode);
// Releases a sample (stopping the channels that play it).
void SoundSampleFree(SoundSampleHandle sample);
// Native rate (frames per second) and length in frames of a sample; 0 for an empty handle.
int SoundSampleRate(SoundSampleHandle sample);
int SoundSampleFrames(SoundSampleHandle sample);
// Starts the sample on exactly that channel at its native rate, replacing the channel's sound.
void SoundPlaySound(int channel, SoundSampleHandle sample);
// Sets the playback rate of the channel's sample in Hz (frames per second).
void SoundSetFrequency(int channel, int hz);
// Silences the channel (a stream on it stops and keeps its position).
void SoundStopSound(int channel);
// True while the channel sounds.
bool SoundIsPlaying(int channel);

// ---- streams -----------------------------------------------------------------------------

// Opens a file as a stream, looped or single play; decodes nothing yet. 0 on failure.
SoundStreamHandle SoundStreamOpen(const char* file, SoundPlayMode mode);
// Plays the stream on that channel from its position, replacing the channel's sound; a
// single-play stream that has ended starts again from the beginning.
void SoundStreamPlay(int channel, SoundStreamHandle stream);
// Stops the stream; it keeps its position.
void SoundStreamStop(SoundStreamHandle stream);
// Stops and closes the stream; the handle goes stale.
void SoundStreamClose(SoundStreamHandle stream);
// Moves the stream to `ms` from its start (0 rewinds), playing on if it played.
void SoundStreamSetTime(SoundStreamHandle stream, int ms);
// Play position and length in ms; 0 for an empty handle. A single-play stream that has
// ended reports its length as its position.
int SoundStreamGetTime(SoundStreamHandle stream);
int SoundStreamGetLengthMs(SoundStreamHandle stream);

// ---- loopback output: deterministic time ---------------------------------------------------

// Loopback output only: refills the streams and renders `ms` of sound (the game advances 20
// ms a tick). Does nothing with device output.
void SoundAdvance(int ms);
// Receives every block SoundAdvance renders: interleaved stereo floats at kSoundMixRate.
// nullptr removes it.
using SoundRenderSink = void (*)(const float* frames, int frameCount, void* user);
void SoundSetRenderSink(SoundRenderSink sink, void* user);

// ---- call log for the trevik-sim trace ----------------------------------------------------

enum SoundCallKind : int {
  SoundCallPlaySound = 1,      // a: channel, b: sample slot (-1: not a bank sample)
  SoundCallSetFrequency = 2,   // a: channel, b: Hz
  SoundCallStopSound = 3,      // a: channel
  SoundCallStreamPlay = 4,     // a: channel, b: stream index in RadioStreams (-1: none)
  SoundCallStreamStop = 5,     // b: stream index in RadioStreams
  SoundCallStreamSetTime = 6,  // a: ms, b: stream index in RadioStreams
};
struct SoundCallEntry {
  int kind = 0;
  int a = 0;
  int b = 0;
};
constexpr int kSoundCallLogCapacity = 512;
// Starts or stops recording the game's sound calls (off at program start); starting clears it.
void SoundSetCallLog(bool on);
// Copies up to `max` recorded calls, oldest first, into `out`, removes them, and returns how
// many were copied. When more than the capacity piled up, the oldest were dropped.
int SoundDrainCallLog(SoundCallEntry* out, int max);
// How the log names handles: the sound bank installs these (slot / RadioStreams index, or -1).
void SoundSetCallLogNames(int (*sampleSlot)(SoundSampleHandle),
                          int (*streamIndex)(SoundStreamHandle));
