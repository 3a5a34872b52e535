// Any bytes as a sound file: loaded as a sample and opened as a stream through libsndfile,
// played and rendered a little; nothing crashes and memory follows what really decodes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "game/sound/sound_layer.h"
#include "platform/sys.h"

void SysShowMessage(const char*, const char*) {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/trevik-fuzz-sound-" + std::to_string(getpid()) + ".sfx";
  static bool open = [] {
    SoundSetOutput(SoundOutputLoopback);
    return SoundInit(44100, 32);
  }();
  if (!open) __builtin_trap();
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  SoundSampleHandle sample = SoundSampleLoad(path.c_str(), SoundPlayLooped);
  if (sample != 0) {
    if (SoundSampleFrames(sample) <= 0 || SoundSampleRate(sample) <= 0) __builtin_trap();
    SoundPlaySound(1, sample);
    SoundSetFrequency(1, 30000);
    SoundAdvance(20);
    SoundSampleFree(sample);
  }
  SoundStreamHandle stream = SoundStreamOpen(path.c_str(), SoundPlayOnce);
  if (stream != 0) {
    SoundStreamPlay(21, stream);
    SoundAdvance(60);
    const int length = SoundStreamGetLengthMs(stream);
    SoundStreamSetTime(stream, length / 2);
    SoundAdvance(20);
    const int position = SoundStreamGetTime(stream);
    if (position < 0 || length < 0) __builtin_trap();
    SoundStreamClose(stream);
  }
  return 0;
}
