// The sound layer on OpenAL Soft and libsndfile. One OpenAL source per channel; samples are
// static buffers; a stream is a source fed by a small queue of buffers that the streaming
// thread (device output) or SoundAdvance (loopback output) refills from its decoder.
//
// Locks, always taken in this order: gPoolMutex (the streaming thread holds it for a sweep;
// the game thread for stream open and close), a stream's decodeMutex (its decoder), a
// stream's stateMutex (its queue bookkeeping; held only for a few OpenAL calls, so the
// per-tick queries never wait for decoding).
#include "game/sound/sound_layer.h"
#include "common/texts.h"
#include "platform/sys.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kStreamBuffers = 4;
constexpr int kStreamChunkFrames = 4096;
constexpr int kMaxDrivers = 16;
constexpr int kDriverNameLength = 256;
constexpr int kRefillPeriodMs = 10;
constexpr int kRenderBlockFrames = 1024;
constexpr std::uint32_t kStreamHandleBit = 0x80000000u;
constexpr int kIndexBits = 9;  // index + 1 in the low bits, up to 256 + 1
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr std::uint32_t kGenerationMask = 0x3FFFFFu;

struct SampleRecord {
  bool used = false;
  std::uint32_t generation = 0;
  ALuint buffer = 0;
  int rate = 0;
  int frames = 0;
  bool looped = false;
};

struct StreamRecord {
  bool used = false;
  std::uint32_t generation = 0;
  std::mutex decodeMutex;
  std::mutex stateMutex;

  // Fixed at open.
  SNDFILE* file = nullptr;
  int rate = 0;
  int fileChannels = 0;
  bool looped = false;
  ALuint buffers[kStreamBuffers] = {};
  std::vector<std::int16_t> scratch;

  // Decoder (decodeMutex).
  sf_count_t decodePos = 0;
  std::atomic<bool> decodeEnd{false};  // single play: nothing more to decode

  // Playback (stateMutex).
  sf_count_t frames = 0;  // length; corrected when the file turns out shorter
  int channel = -1;
  bool playing = false;
  bool ended = false;
  sf_count_t resumeFrame = 0;  // where play resumes while not playing
  ALuint freeBuffers[kStreamBuffers] = {};
  int freeCount = 0;
  // Queued buffers in queue order: their first file frame and length.
  sf_count_t queueStart[kStreamBuffers] = {};
  int queueFrames[kStreamBuffers] = {};
  int queueCount = 0;
};

enum ChannelUse { ChannelIdle, ChannelSample, ChannelStream };

struct ChannelRecord {
  ChannelUse use = ChannelIdle;
  int index = -1;  // sample or stream pool index
};

struct LayerState {
  SoundOutputKind output = SoundOutputDevice;
  bool outputChosen = false;
  int driver = 0;
  int bufferMs = 50;

  bool open = false;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  int channelCount = 0;
  ALuint sources[kSoundChannels] = {};
  ChannelRecord channels[kSoundChannels];

  SampleRecord samples[kSoundMaxSamples];

  SoundRenderSink sink = nullptr;
  void* sinkUser = nullptr;
  std::vector<float> renderBuffer;

  char driverNames[kMaxDrivers][kDriverNameLength] = {};
  int driverCount = -1;  // -1: not listed yet

  std::thread streamer;
  bool streamerRunning = false;
};

LayerState gLayer;
// Streams live outside LayerState: their mutexes must never be copied or re-made.
StreamRecord gStreams[kSoundMaxStreams];
std::mutex gPoolMutex;
std::mutex gStreamerMutex;
std::condition_variable gStreamerWake;
bool gStreamerStop = false;

// A program that ends without closing the library (a window closed by the desktop) must not
// leave the streaming thread running into static destruction.
struct CloseAtExit {
  ~CloseAtExit() { SoundClose(); }
};
CloseAtExit gCloseAtExit;

struct CallLog {
  bool on = false;
  SoundCallEntry entries[kSoundCallLogCapacity];
  int head = 0;
  int count = 0;
  int (*sampleSlot)(SoundSampleHandle) = nullptr;
  int (*streamIndex)(SoundStreamHandle) = nullptr;
};
CallLog gLog;

void LogCall(SoundCallKind kind, int a, int b) {
  if (!gLog.on) return;
  int tail = (gLog.head + gLog.count) % kSoundCallLogCapacity;
  if (gLog.count == kSoundCallLogCapacity) {
    gLog.head = (gLog.head + 1) % kSoundCallLogCapacity;  // drop the oldest
    --gLog.count;
  }
  gLog.entries[tail] = SoundCallEntry{kind, a, b};
  ++gLog.count;
}

int LogSampleName(SoundSampleHandle h) { return gLog.sampleSlot && h ? gLog.sampleSlot(h) : -1; }
int LogStreamName(SoundStreamHandle h) { return gLog.streamIndex && h ? gLog.streamIndex(h) : -1; }

// ---- handles -------------------------------------------------------------------------------

std::uint32_t MakeHandle(bool stream, int index, std::uint32_t generation) {
  return (stream ? kStreamHandleBit : 0u) | ((generation & kGenerationMask) << kIndexBits) |
         std::uint32_t(index + 1);
}

SampleRecord* FindSample(SoundSampleHandle h, int* indexOut = nullptr) {
  if (h == 0 || (h & kStreamHandleBit)) return nullptr;
  int index = int(h & kIndexMask) - 1;
  if (index < 0 || index >= kSoundMaxSamples) return nullptr;
  SampleRecord& s = gLayer.samples[index];
  if (!s.used || ((h >> kIndexBits) & kGenerationMask) != (s.generation & kGenerationMask))
    return nullptr;
  if (indexOut) *indexOut = index;
  return &s;
}

// Only the game thread changes `used` and `generation`, so it may check them unlocked.
StreamRecord* FindStream(SoundStreamHandle h, int* indexOut = nullptr) {
  if (!(h & kStreamHandleBit)) return nullptr;
  int index = int(h & kIndexMask) - 1;
  if (index < 0 || index >= kSoundMaxStreams) return nullptr;
  StreamRecord& s = gStreams[index];
  if (!s.used || ((h >> kIndexBits) & kGenerationMask) != (s.generation & kGenerationMask))
    return nullptr;
  if (indexOut) *indexOut = index;
  return &s;
}

bool ValidChannel(int channel) {
  return gLayer.open && channel >= 0 && channel < gLayer.channelCount;
}

ALenum FormatFor(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

int FramesToMs(sf_count_t frames, int rate) {
  if (rate <= 0 || frames <= 0) return 0;
  // Files of unknown length report a huge count until their real end is found.
  const sf_count_t ms = frames / rate * 1000 + frames % rate * 1000 / rate;
  return ms > 0x7FFFFFFF ? 0x7FFFFFFF : int(ms);
}

// ---- streams: decoding and the buffer queue ---------------------------------------------

// Decodes the next chunk into the scratch buffer; a chunk never crosses the end of the file,
// so each queued buffer lies within one pass. Returns its frame count (0: nothing more).
// Caller holds decodeMutex.
int DecodeChunk(StreamRecord& s, sf_count_t* startOut) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (s.decodeEnd) return 0;
    sf_count_t length;
    {
      std::lock_guard<std::mutex> state(s.stateMutex);
      length = s.frames;
    }
    if (s.decodePos >= length) {
      if (!s.looped || length == 0) {
        s.decodeEnd = true;
        return 0;
      }
      if (sf_seek(s.file, 0, SEEK_SET) < 0) {
        s.decodeEnd = true;
        return 0;
      }
      s.decodePos = 0;
    }
    sf_count_t want = length - s.decodePos;
    if (want > kStreamChunkFrames) want = kStreamChunkFrames;
    sf_count_t got = sf_readf_short(s.file, s.scratch.data(), want);
    if (got > 0) {
      *startOut = s.decodePos;
      s.decodePos += got;
      if (got < want) {
        // The file is shorter than its header claimed: the real end is here.
        std::lock_guard<std::mutex> state(s.stateMutex);
        s.frames = s.decodePos;
      }
      return int(got);
    }
    // Nothing decodable at this position: the file ends here.
    {
      std::lock_guard<std::mutex> state(s.stateMutex);
      s.frames = s.decodePos;
    }
    if (s.decodePos == 0) {
      s.decodeEnd = true;
      return 0;
    }
  }
  return 0;
}

// Moves the decoder to `frame`. Caller holds decodeMutex.
void SeekDecoder(StreamRecord& s, sf_count_t frame) {
  s.decodeEnd = false;
  if (sf_seek(s.file, frame, SEEK_SET) < 0) {
    sf_seek(s.file, 0, SEEK_SET);
    frame = 0;
  }
  s.decodePos = frame;
}

// Position of a playing stream in frames from the queue and the source's offset.
// Caller holds stateMutex.
sf_count_t PlayingFrame(StreamRecord& s) {
  if (s.channel < 0 || s.queueCount == 0) return s.resumeFrame;
  ALint offset = 0;
  alGetSourcei(gLayer.sources[s.channel], AL_SAMPLE_OFFSET, &offset);
  for (int i = 0; i < s.queueCount; ++i) {
    if (offset < s.queueFrames[i]) return s.queueStart[i] + offset;
    offset -= s.queueFrames[i];
  }
  // Past the whole queue: at the end of the last buffer.
  int last = s.queueCount - 1;
  return s.queueStart[last] + s.queueFrames[last];
}

// Takes the processed buffers off the source. Caller holds stateMutex.
void UnqueueProcessed(StreamRecord& s) {
  if (s.channel < 0) return;
  ALuint source = gLayer.sources[s.channel];
  ALint processed = 0;
  alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
  while (processed > 0 && s.queueCount > 0) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source, 1, &buffer);
    s.freeBuffers[s.freeCount++] = buffer;
    for (int i = 1; i < s.queueCount; ++i) {
      s.queueStart[i - 1] = s.queueStart[i];
      s.queueFrames[i - 1] = s.queueFrames[i];
    }
    --s.queueCount;
    --processed;
  }
}

// A single-play stream whose source ran out after its last chunk has ended.
// Caller holds stateMutex; `decodeEnd` is read as last known (it only ever turns true here).
void CheckEnded(StreamRecord& s, bool decodeEnd) {
  if (!s.playing || s.channel < 0 || !decodeEnd) return;
  ALint state = AL_STOPPED;
  alGetSourcei(gLayer.sources[s.channel], AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return;
  ALint queued = 0, processed = 0;
  alGetSourcei(gLayer.sources[s.channel], AL_BUFFERS_QUEUED, &queued);
  alGetSourcei(gLayer.sources[s.channel], AL_BUFFERS_PROCESSED, &processed);
  if (queued != processed) return;
  s.playing = false;
  s.ended = true;
  s.resumeFrame = s.frames;
}

// Tops the queue up with decoded chunks and restarts a source that ran dry.
// Caller holds decodeMutex (not stateMutex).
void RefillStream(StreamRecord& s) {
  for (;;) {
    ALuint buffer = 0;
    {
      std::lock_guard<std::mutex> state(s.stateMutex);
      if (!s.playing) return;
      UnqueueProcessed(s);
      CheckEnded(s, s.decodeEnd);
      if (!s.playing || s.freeCount == 0) return;
      buffer = s.freeBuffers[--s.freeCount];
    }
    sf_count_t start = 0;
    int got = DecodeChunk(s, &start);
    std::lock_guard<std::mutex> state(s.stateMutex);
    if (got <= 0) {
      s.freeBuffers[s.freeCount++] = buffer;
      CheckEnded(s, true);
      return;
    }
    ALuint source = gLayer.sources[s.channel];
    alBufferData(buffer, FormatFor(s.fileChannels), s.scratch.data(),
                 ALsizei(got * s.fileChannels * ALsizei(sizeof(std::int16_t))), s.rate);
    alSourceQueueBuffers(source, 1, &buffer);
    s.queueStart[s.queueCount] = start;
    s.queueFrames[s.queueCount] = got;
    ++s.queueCount;
    ALint state2 = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state2);
    if (state2 != AL_PLAYING) alSourcePlay(source);  // first fill, or the queue ran dry
  }
}

// Stops the source and takes every buffer back; records where play would resume.
// Caller holds both of the stream's mutexes.
void HaltStream(StreamRecord& s) {
  if (s.channel >= 0) {
    if (s.playing) s.resumeFrame = PlayingFrame(s);
    ALuint source = gLayer.sources[s.channel];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    gLayer.channels[s.channel] = ChannelRecord{};
    s.channel = -1;
  }
  s.freeCount = 0;
  for (ALuint b : s.buffers) s.freeBuffers[s.freeCount++] = b;
  s.queueCount = 0;
  s.playing = false;
}

void StopStreamOf(int streamIndex) {
  StreamRecord& s = gStreams[streamIndex];
  std::lock_guard<std::mutex> decode(s.decodeMutex);
  std::lock_guard<std::mutex> state(s.stateMutex);
  CheckEnded(s, s.decodeEnd);
  HaltStream(s);
}

// Puts the channel's source back to idle: a stream on it stops and keeps its position.
void ClearChannel(int channel) {
  ChannelRecord& c = gLayer.channels[channel];
  if (c.use == ChannelStream) {
    StopStreamOf(c.index);
  } else {
    alSourceStop(gLayer.sources[channel]);
    alSourcei(gLayer.sources[channel], AL_BUFFER, 0);
  }
  gLayer.channels[channel] = ChannelRecord{};
}

// ---- the streaming thread (device output) --------------------------------------------------

void RefillAllStreams() {
  std::lock_guard<std::mutex> pool(gPoolMutex);
  for (StreamRecord& s : gStreams) {
    if (!s.used) continue;
    std::lock_guard<std::mutex> decode(s.decodeMutex);
    RefillStream(s);
  }
}

void StreamerMain() {
  std::unique_lock<std::mutex> lock(gStreamerMutex);
  while (!gStreamerStop) {
    gStreamerWake.wait_for(lock, std::chrono::milliseconds(kRefillPeriodMs));
    if (gStreamerStop) break;
    lock.unlock();
    RefillAllStreams();
    lock.lock();
  }
}

void StartStreamer() {
  {
    std::lock_guard<std::mutex> lock(gStreamerMutex);
    gStreamerStop = false;
  }
  gLayer.streamer = std::thread(StreamerMain);
  gLayer.streamerRunning = true;
}

void StopStreamer() {
  if (!gLayer.streamerRunning) return;
  {
    std::lock_guard<std::mutex> lock(gStreamerMutex);
    gStreamerStop = true;
  }
  gStreamerWake.notify_all();
  gLayer.streamer.join();
  gLayer.streamerRunning = false;
}

// ---- devices ---------------------------------------------------------------------------------

void ListDrivers() {
  if (gLayer.driverCount >= 0) return;
  gLayer.driverCount = 0;
  const ALCchar* list = nullptr;
  if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT"))
    list = alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER);
  else if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT"))
    list = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
  while (list && *list && gLayer.driverCount < kMaxDrivers) {
    std::snprintf(gLayer.driverNames[gLayer.driverCount], kDriverNameLength, "%s", list);
    ++gLayer.driverCount;
    list += std::strlen(list) + 1;
  }
}

SoundOutputKind DefaultOutput() {
  const char* env = std::getenv("TREVIK_SOUND");
  if (env && std::strcmp(env, "loopback") == 0) return SoundOutputLoopback;
  return SoundOutputDevice;
}

// OpenAL Soft falls back to a device that plays into nothing; for the player that is no sound.
bool IsSilentFallback(ALCdevice* device) {
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  return name && std::strcmp(name, "No Output") == 0;
}

// Makes the context on an opened device and keeps both; closes the device when that fails.
bool AdoptDevice(ALCdevice* device, const ALCint* attrs) {
  ALCcontext* context = alcCreateContext(device, attrs);
  if (!context) {
    alcCloseDevice(device);
    return false;
  }
  gLayer.device = device;
  gLayer.context = context;
  return true;
}

bool OpenOutput(int mixRate) {
  const SoundOutputKind output = SoundGetOutput();
  if (output == SoundOutputNone) return false;
  if (output == SoundOutputLoopback) {
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device) return false;
    if (!alcIsRenderFormatSupportedSOFT(device, mixRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
      alcCloseDevice(device);
      return false;
    }
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_FREQUENCY,
                            mixRate,
                            ALC_MONO_SOURCES,
                            kSoundChannels,
                            ALC_STEREO_SOURCES,
                            kSoundChannels,
                            ALC_HRTF_SOFT,
                            ALC_FALSE,
                            0};
    return AdoptDevice(device, attrs);
  }
  ListDrivers();
  const char* name = nullptr;
  if (gLayer.driver >= 0 && gLayer.driver < gLayer.driverCount)
    name = gLayer.driverNames[gLayer.driver];
  ALCdevice* device = alcOpenDevice(name);
  if (!device) return false;
  if (IsSilentFallback(device)) {
    alcCloseDevice(device);
    return false;
  }
  int refresh = gLayer.bufferMs > 0 ? 1000 / gLayer.bufferMs : 20;
  if (refresh < 1) refresh = 1;
  const ALCint attrs[] = {ALC_FREQUENCY,
                          mixRate,
                          ALC_REFRESH,
                          refresh,
                          ALC_MONO_SOURCES,
                          kSoundChannels,
                          ALC_STEREO_SOURCES,
                          kSoundChannels,
                          0};
  return AdoptDevice(device, attrs);
}

void CloseOutput() {
  alcMakeContextCurrent(nullptr);
  if (gLayer.context) alcDestroyContext(gLayer.context);
  if (gLayer.device) alcCloseDevice(gLayer.device);
  gLayer.context = nullptr;
  gLayer.device = nullptr;
}

float ParseSoftVersion(const char* text) {
  // "1.1 ALSOFT 1.19.1": the library's own version follows the word.
  if (!text) return 0.0f;
  const char* p = std::strstr(text, "ALSOFT ");
  if (!p) return 0.0f;
  int major = 0, minor = 0;
  if (std::sscanf(p + 7, "%d.%d", &major, &minor) != 2) return 0.0f;
  return float(major) + float(minor) / 100.0f;
}

void FreeStreamRecord(int index) {
  StreamRecord& s = gStreams[index];
  {
    std::lock_guard<std::mutex> decode(s.decodeMutex);
    std::lock_guard<std::mutex> state(s.stateMutex);
    HaltStream(s);
    if (gLayer.open) alDeleteBuffers(kStreamBuffers, s.buffers);
    for (ALuint& b : s.buffers) b = 0;
    if (s.file) sf_close(s.file);
    s.file = nullptr;
    s.scratch.clear();
    s.scratch.shrink_to_fit();
    s.freeCount = 0;
  }
  s.used = false;
}

}  // namespace

// ---- set-up ------------------------------------------------------------------------------------

float SoundGetVersion() {
  if (gLayer.open) return ParseSoftVersion(alGetString(AL_VERSION));
  // Not open yet: ask a throw-away loopback context, which needs no hardware.
  ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
  if (!device) return 0.0f;
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_FLOAT_SOFT,
                          ALC_FREQUENCY,
                          kSoundMixRate,
                          0};
  float version = 0.0f;
  ALCcontext* previous = alcGetCurrentContext();
  ALCcontext* context = alcCreateContext(device, attrs);
  if (context && alcMakeContextCurrent(context)) {
    version = ParseSoftVersion(alGetString(AL_VERSION));
    alcMakeContextCurrent(previous);
  }
  if (context) alcDestroyContext(context);
  alcCloseDevice(device);
  return version;
}

// Loopback rendering, source lengths and the context attributes we pass came together by 1.16.
float SoundMinimumVersion() { return 1.16f; }

void SoundSetOutput(SoundOutputKind output) {
  if (gLayer.open) return;
  gLayer.output = output;
  gLayer.outputChosen = true;
}

SoundOutputKind SoundGetOutput() { return gLayer.outputChosen ? gLayer.output : DefaultOutput(); }

void SoundSetDriver(int driver) {
  if (!gLayer.open) gLayer.driver = driver;
}

void SoundSetBufferSize(int ms) {
  if (!gLayer.open && ms > 0) gLayer.bufferMs = ms;
}

const char* SoundGetDriverName(int index) {
  ListDrivers();
  if (index < 0 || index >= gLayer.driverCount) return nullptr;
  return gLayer.driverNames[index];
}

bool SoundInit(int mixRate, int channels) {
  if (gLayer.open) return true;
  if (mixRate <= 0) mixRate = kSoundMixRate;
  if (channels <= 0) return false;
  if (channels > kSoundChannels) channels = kSoundChannels;
  if (!OpenOutput(mixRate)) return false;
  if (!alcMakeContextCurrent(gLayer.context)) {
    CloseOutput();
    return false;
  }
  alGetError();
  alDistanceModel(AL_NONE);
  alGenSources(channels, gLayer.sources);
  if (alGetError() != AL_NO_ERROR) {
    CloseOutput();
    return false;
  }
  for (int i = 0; i < channels; ++i) {
    ALuint src = gLayer.sources[i];
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(src, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
    gLayer.channels[i] = ChannelRecord{};
  }
  gLayer.channelCount = channels;
  gLayer.open = true;
  gLayer.renderBuffer.assign(std::size_t(kRenderBlockFrames) * 2, 0.0f);
  if (SoundGetOutput() == SoundOutputDevice) StartStreamer();
  return true;
}

void SoundClose() {
  if (!gLayer.open) return;
  StopStreamer();
  for (int i = 0; i < kSoundMaxStreams; ++i)
    if (gStreams[i].used) FreeStreamRecord(i);
  for (int i = 0; i < gLayer.channelCount; ++i) {
    alSourceStop(gLayer.sources[i]);
    alSourcei(gLayer.sources[i], AL_BUFFER, 0);
    gLayer.channels[i] = ChannelRecord{};
  }
  alDeleteSources(gLayer.channelCount, gLayer.sources);
  for (ALuint& s : gLayer.sources) s = 0;
  for (SampleRecord& s : gLayer.samples) {
    if (!s.used) continue;
    alDeleteBuffers(1, &s.buffer);
    s.used = false;
    s.buffer = 0;
  }
  CloseOutput();
  gLayer.channelCount = 0;
  gLayer.open = false;
}

bool SoundIsOpen() { return gLayer.open; }

void SoundSetMuted(bool muted) {
  if (!gLayer.open) return;
  alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}

int SoundGetMaxChannels() { return gLayer.channelCount; }

int SoundGetMaxSamples() { return kSoundMaxSamples; }

// ---- samples and channels ----------------------------------------------------------------

namespace {
constexpr sf_count_t kSampleChunkFrames = 65536;

// Decodes the whole file in chunks into a malloc'd buffer (caller frees); returns the frames
// decoded. A failed allocation sets *outOfMemory and gives 0 frames instead of throwing.
sf_count_t DecodeWhole(SNDFILE* sf, const SF_INFO& info, std::int16_t** out, bool* outOfMemory) {
  const std::size_t channels = std::size_t(info.channels);
  std::int16_t* data = nullptr;
  sf_count_t capacity = 0, got = 0;
  while (got < info.frames) {
    sf_count_t want = info.frames - got;
    if (want > kSampleChunkFrames) want = kSampleChunkFrames;
    if (got + want > capacity) {
      sf_count_t grown = capacity * 2 > got + want ? capacity * 2 : got + want;
      if (grown > info.frames) grown = info.frames;
      void* bigger = std::realloc(data, std::size_t(grown) * channels * sizeof(std::int16_t));
      if (!bigger) {
        std::free(data);
        *out = nullptr;
        *outOfMemory = true;
        return 0;
      }
      data = static_cast<std::int16_t*>(bigger);
      capacity = grown;
    }
    sf_count_t n = sf_readf_short(sf, data + std::size_t(got) * channels, want);
    if (n <= 0) break;
    got += n;
    if (n < want) break;
  }
  *out = data;
  return got;
}
}  // namespace

SoundSampleHandle SoundSampleLoad(const char* file, SoundPlayMode mode) {
  if (!gLayer.open || !file) return 0;
  int index = -1;
  for (int i = 0; i < kSoundMaxSamples; ++i)
    if (!gLayer.samples[i].used) {
      index = i;
      break;
    }
  if (index < 0) return 0;
  SF_INFO info{};
  SNDFILE* sf = sf_open(file, SFM_READ, &info);
  if (!sf) return 0;
  // A sample lives in memory whole: refuse anything beyond ten minutes or odd layouts.
  if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames <= 0 ||
      info.frames > sf_count_t(info.samplerate) * 600) {
    sf_close(sf);
    return 0;
  }
  // The header's length is only a claim: memory grows with what really decodes.
  bool outOfMemory = false;
  std::int16_t* data = nullptr;
  sf_count_t got = DecodeWhole(sf, info, &data, &outOfMemory);
  sf_close(sf);
  if (outOfMemory) {
    std::string text = std::string(Tr("Brak pamięci na dźwięk ")) + file;
    SysShowMessage(text.c_str(), Tr("Błąd"));
  }
  if (got <= 0) {
    std::free(data);
    return 0;
  }
  SampleRecord& s = gLayer.samples[index];
  alGetError();
  alGenBuffers(1, &s.buffer);
  alBufferData(s.buffer, FormatFor(info.channels), data,
               ALsizei(got * info.channels * ALsizei(sizeof(std::int16_t))), info.samplerate);
  std::free(data);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &s.buffer);
    s.buffer = 0;
    return 0;
  }
  s.used = true;
  s.generation = (s.generation + 1) & kGenerationMask;
  if (s.generation == 0) s.generation = 1;
  s.rate = info.samplerate;
  s.frames = int(got);
  s.looped = mode == SoundPlayLooped;
  return MakeHandle(false, index, s.generation);
}

void SoundSampleFree(SoundSampleHandle sample) {
  int index = -1;
  SampleRecord* s = FindSample(sample, &index);
  if (!s) return;
  for (int c = 0; c < gLayer.channelCount; ++c)
    if (gLayer.channels[c].use == ChannelSample && gLayer.channels[c].index == index)
      ClearChannel(c);
  alDeleteBuffers(1, &s->buffer);
  s->buffer = 0;
  s->used = false;
}

int SoundSampleRate(SoundSampleHandle sample) {
  SampleRecord* s = FindSample(sample);
  return s ? s->rate : 0;
}

int SoundSampleFrames(SoundSampleHandle sample) {
  SampleRecord* s = FindSample(sample);
  return s ? s->frames : 0;
}

void SoundPlaySound(int channel, SoundSampleHandle sample) {
  LogCall(SoundCallPlaySound, channel, LogSampleName(sample));
  int index = -1;
  SampleRecord* s = FindSample(sample, &index);
  if (!s || !ValidChannel(channel)) return;
  ClearChannel(channel);
  ALuint src = gLayer.sources[channel];
  alSourcei(src, AL_BUFFER, ALint(s->buffer));
  alSourcei(src, AL_LOOPING, s->looped ? AL_TRUE : AL_FALSE);
  alSourcef(src, AL_PITCH, 1.0f);  // a new sound starts at its own rate
  alSourcePlay(src);
  gLayer.channels[channel] = ChannelRecord{ChannelSample, index};
}

void SoundSetFrequency(int channel, int hz) {
  LogCall(SoundCallSetFrequency, channel, hz);
  if (!ValidChannel(channel) || hz <= 0) return;
  const ChannelRecord& c = gLayer.channels[channel];
  int rate = 0;
  if (c.use == ChannelSample) rate = gLayer.samples[c.index].rate;
  if (c.use == ChannelStream) rate = gStreams[c.index].rate;
  if (rate <= 0) return;
  alSourcef(gLayer.sources[channel], AL_PITCH, float(hz) / float(rate));
}

void SoundStopSound(int channel) {
  LogCall(SoundCallStopSound, channel, 0);
  if (!ValidChannel(channel)) return;
  ClearChannel(channel);
}

bool SoundIsPlaying(int channel) {
  if (!ValidChannel(channel)) return false;
  const ChannelRecord& c = gLayer.channels[channel];
  if (c.use == ChannelStream) {
    StreamRecord& s = gStreams[c.index];
    std::lock_guard<std::mutex> state(s.stateMutex);
    CheckEnded(s, s.decodeEnd);
    return s.playing;
  }
  if (c.use != ChannelSample) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(gLayer.sources[channel], AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

// ---- streams -------------------------------------------------------------------------------

SoundStreamHandle SoundStreamOpen(const char* file, SoundPlayMode mode) {
  if (!gLayer.open || !file) return 0;
  SF_INFO info{};
  SNDFILE* sf = sf_open(file, SFM_READ, &info);
  if (!sf) return 0;
  if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames <= 0 ||
      !info.seekable) {
    sf_close(sf);
    return 0;
  }
  std::lock_guard<std::mutex> pool(gPoolMutex);
  int index = -1;
  for (int i = 0; i < kSoundMaxStreams; ++i)
    if (!gStreams[i].used) {
      index = i;
      break;
    }
  if (index < 0) {
    sf_close(sf);
    return 0;
  }
  StreamRecord& s = gStreams[index];
  alGetError();
  alGenBuffers(kStreamBuffers, s.buffers);
  if (alGetError() != AL_NO_ERROR) {
    sf_close(sf);
    for (ALuint& b : s.buffers) b = 0;
    return 0;
  }
  s.file = sf;
  s.rate = info.samplerate;
  s.fileChannels = info.channels;
  s.looped = mode == SoundPlayLooped;
  s.scratch.assign(std::size_t(kStreamChunkFrames) * std::size_t(info.channels), 0);
  s.decodePos = 0;
  s.decodeEnd = false;
  s.frames = info.frames;
  s.channel = -1;
  s.playing = false;
  s.ended = false;
  s.resumeFrame = 0;
  s.freeCount = 0;
  for (ALuint b : s.buffers) s.freeBuffers[s.freeCount++] = b;
  s.queueCount = 0;
  s.generation = (s.generation + 1) & kGenerationMask;
  if (s.generation == 0) s.generation = 1;
  s.used = true;
  return MakeHandle(true, index, s.generation);
}

void SoundStreamPlay(int channel, SoundStreamHandle stream) {
  LogCall(SoundCallStreamPlay, channel, LogStreamName(stream));
  int index = -1;
  StreamRecord* s = FindStream(stream, &index);
  if (!s || !ValidChannel(channel)) return;
  // Off whatever channel it played on, then take over this one.
  StopStreamOf(index);
  ClearChannel(channel);
  {
    std::lock_guard<std::mutex> decode(s->decodeMutex);
    {
      std::lock_guard<std::mutex> state(s->stateMutex);
      if (s->ended || s->resumeFrame >= s->frames) {
        s->ended = false;
        s->resumeFrame = 0;
      }
      ALuint src = gLayer.sources[channel];
      alSourcei(src, AL_LOOPING, AL_FALSE);
      alSourcef(src, AL_PITCH, 1.0f);
      s->channel = channel;
      s->playing = true;
      gLayer.channels[channel] = ChannelRecord{ChannelStream, index};
    }
    SeekDecoder(*s, s->resumeFrame);
    RefillStream(*s);
  }
}

void SoundStreamStop(SoundStreamHandle stream) {
  LogCall(SoundCallStreamStop, 0, LogStreamName(stream));
  int index = -1;
  if (!FindStream(stream, &index)) return;
  StopStreamOf(index);
}

void SoundStreamClose(SoundStreamHandle stream) {
  int index = -1;
  if (!FindStream(stream, &index)) return;
  std::lock_guard<std::mutex> pool(gPoolMutex);
  FreeStreamRecord(index);
}

void SoundStreamSetTime(SoundStreamHandle stream, int ms) {
  LogCall(SoundCallStreamSetTime, ms, LogStreamName(stream));
  StreamRecord* s = FindStream(stream);
  if (!s) return;
  std::lock_guard<std::mutex> decode(s->decodeMutex);
  bool wasPlaying = false;
  int channel = -1;
  sf_count_t target = 0;
  {
    std::lock_guard<std::mutex> state(s->stateMutex);
    if (ms > 0) target = sf_count_t(ms) * s->rate / 1000;
    if (target < 0) target = 0;
    if (target > s->frames) target = s->frames;
    wasPlaying = s->playing;
    channel = s->channel;
    if (wasPlaying) {
      ALuint src = gLayer.sources[channel];
      alSourceStop(src);
      alSourcei(src, AL_BUFFER, 0);
      s->freeCount = 0;
      for (ALuint b : s->buffers) s->freeBuffers[s->freeCount++] = b;
      s->queueCount = 0;
    }
    s->resumeFrame = target;
    s->ended = false;
  }
  SeekDecoder(*s, target);
  if (wasPlaying) RefillStream(*s);
}

int SoundStreamGetTime(SoundStreamHandle stream) {
  StreamRecord* s = FindStream(stream);
  if (!s) return 0;
  std::lock_guard<std::mutex> state(s->stateMutex);
  CheckEnded(*s, s->decodeEnd);
  if (s->ended) return FramesToMs(s->frames, s->rate);
  sf_count_t frame = s->playing ? PlayingFrame(*s) : s->resumeFrame;
  return FramesToMs(frame, s->rate);
}

int SoundStreamGetLengthMs(SoundStreamHandle stream) {
  StreamRecord* s = FindStream(stream);
  if (!s) return 0;
  std::lock_guard<std::mutex> state(s->stateMutex);
  return FramesToMs(s->frames, s->rate);
}

// ---- loopback output --------------------------------------------------------------------------

void SoundAdvance(int ms) {
  if (!gLayer.open || SoundGetOutput() != SoundOutputLoopback || ms <= 0) return;
  const int rate = kSoundMixRate;
  int remaining = int(sf_count_t(ms) * rate / 1000);
  // Blocks well under one queued buffer, so no stream can run dry inside a block.
  const int blockFrames = kRenderBlockFrames;
  while (remaining > 0) {
    // Refill before each block so a stream never runs dry between ticks.
    RefillAllStreams();
    int frames = remaining < blockFrames ? remaining : blockFrames;
    alcRenderSamplesSOFT(gLayer.device, gLayer.renderBuffer.data(), frames);
    if (gLayer.sink) gLayer.sink(gLayer.renderBuffer.data(), frames, gLayer.sinkUser);
    remaining -= frames;
  }
  // Settle the streams that ran out during this block.
  RefillAllStreams();
}

void SoundSetRenderSink(SoundRenderSink sink, void* user) {
  gLayer.sink = sink;
  gLayer.sinkUser = user;
}

// ---- call log --------------------------------------------------------------------------------

void SoundSetCallLog(bool on) {
  gLog.on = on;
  gLog.head = 0;
  gLog.count = 0;
}

int SoundDrainCallLog(SoundCallEntry* out, int max) {
  int n = 0;
  while (n < max && gLog.count > 0) {
    out[n++] = gLog.entries[gLog.head];
    gLog.head = (gLog.head + 1) % kSoundCallLogCapacity;
    --gLog.count;
  }
  return n;
}

void SoundSetCallLogNames(int (*sampleSlot)(SoundSampleHandle),
                          int (*streamIndex)(SoundStreamHandle)) {
  gLog.sampleSlot = sampleSlot;
  gLog.streamIndex = streamIndex;
}
