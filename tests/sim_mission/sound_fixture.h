#pragma once
// The sound bank on the loopback output, in a private folder holding generated bus samples,
// with the layer's call log on: tests read which channels were played and stopped.

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/sound/sound_bank.h"
#include "game/sound/sound_layer.h"

// Writes a mono 16-bit WAV tone of `seconds`.
inline bool WriteToneWav(const std::string& path, double seconds, double hz) {
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  const int frames = static_cast<int>(seconds * info.samplerate);
  std::vector<short> data(frames);
  for (int i = 0; i < frames; ++i)
    data[i] = static_cast<short>(8000 * std::sin(2 * M_PI * hz * i / info.samplerate));
  sf_write_short(f, data.data(), frames);
  sf_close(f);
  return true;
}

class SoundFixture {
 public:
  // Makes the private folder, the bus samples in it, and starts the bank there.
  void Start() {
    char pattern[] = "/tmp/trevik_sim_mission_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    previousDir = cwd;
    ASSERT_EQ(chdir(folder.c_str()), 0);
    ASSERT_EQ(std::system("mkdir -p Dane/Dzwiek/Volvo7000 Dane/Menu"), 0);
    const char* names[] = {"skrzynia_biegow",   "drzwi_o",     "drzwi_z",       "klakson",
                           "silnik_start",      "silnik_stop", "kierunkowskaz", "sygnal",
                           "hamulec_powietrze", "silnik"};
    for (const char* n : names)
      ASSERT_TRUE(WriteToneWav(std::string("Dane/Dzwiek/Volvo7000/") + n + ".sfx", 1.0, 220));
    ResetSoundBank();
    SoundSetOutput(SoundOutputLoopback);
    InitSound();
    ASSERT_TRUE(SoundIsOpen());
    SoundSetCallLog(true);
  }
  void Stop() {
    SoundSetCallLog(false);
    ResetSoundBank();
    if (!previousDir.empty()) (void)chdir(previousDir.c_str());
    if (!folder.empty()) (void)std::system(("rm -rf '" + folder + "'").c_str());
  }
  // Forgets what was logged so far.
  void Drain() {
    Collect();
    entries.clear();
  }
  // Channels started with a sample, in order, since the last Drain.
  std::vector<int> Plays() { return Channels(SoundCallPlaySound); }
  // Channels stopped, in order, since the last Drain.
  std::vector<int> Stops() { return Channels(SoundCallStopSound); }
  // Every logged call of a kind since the last Drain.
  std::vector<SoundCallEntry> Calls(int kind) {
    Collect();
    std::vector<SoundCallEntry> out;
    for (const SoundCallEntry& e : entries)
      if (e.kind == kind) out.push_back(e);
    return out;
  }

  std::string folder;

 private:
  void Collect() {
    SoundCallEntry buffer[kSoundCallLogCapacity];
    int n;
    while ((n = SoundDrainCallLog(buffer, kSoundCallLogCapacity)) > 0)
      entries.insert(entries.end(), buffer, buffer + n);
  }
  std::vector<int> Channels(int kind) {
    std::vector<int> out;
    for (const SoundCallEntry& e : Calls(kind)) out.push_back(e.a);
    return out;
  }
  std::vector<SoundCallEntry> entries;
  std::string previousDir;
};
