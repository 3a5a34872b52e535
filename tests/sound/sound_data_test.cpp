// The generated sounds as the game will read them: names, formats, lengths, and loops that
// join without a click.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/sys.h"

namespace {

struct Sound {
  int rate = 0;
  int channels = 0;
  std::vector<short> samples;  // interleaved
  double Seconds() const { return channels ? double(samples.size()) / channels / rate : 0.0; }
};

bool Read(const std::string& path, Sound* out) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return false;
  out->rate = info.samplerate;
  out->channels = info.channels;
  out->samples.assign(std::size_t(info.frames) * std::size_t(info.channels), 0);
  sf_count_t got = sf_readf_short(f, out->samples.data(), info.frames);
  sf_close(f);
  out->samples.resize(std::size_t(got) * std::size_t(info.channels));
  return got > 0;
}

std::string Dane(const std::string& rel) { return std::string(TREVIK_RUN_DIR) + "/Dane/" + rel; }

// The step from the last frame back to the first, against the steps inside the sound: a seam
// that is no bigger than the 99.5th percentile of ordinary steps cannot be heard as a click.
void ExpectSeamless(const Sound& s, const std::string& name) {
  for (int c = 0; c < s.channels; ++c) {
    std::vector<int> steps;
    const std::size_t frames = s.samples.size() / std::size_t(s.channels);
    for (std::size_t i = 1; i < frames; ++i)
      steps.push_back(
          std::abs(s.samples[i * s.channels + c] - s.samples[(i - 1) * s.channels + c]));
    std::sort(steps.begin(), steps.end());
    const int typical = steps[steps.size() * 995 / 1000];
    const int seam = std::abs(s.samples[std::size_t(c)] - s.samples[(frames - 1) * s.channels + c]);
    EXPECT_LE(seam, typical) << name << " channel " << c;
  }
}

TEST(SoundData, EffectsAreThereWithSensibleLengths) {
  struct Case {
    const char* file;
    double minSeconds, maxSeconds;
    bool loop;
  } cases[] = {
      {"skrzynia_biegow.sfx", 0.5, 4.0, true}, {"silnik.sfx", 0.5, 4.0, true},
      {"klakson.sfx", 0.2, 3.0, true},         {"silnik_start.sfx", 0.5, 1.0, false},
      {"silnik_stop.sfx", 0.5, 2.5, false},    {"kierunkowskaz.sfx", 0.02, 0.3, false},
      {"sygnal.sfx", 1.0, 2.0, false},         {"hamulec_powietrze.sfx", 0.3, 2.0, false},
      {"drzwi_o.sfx", 0.5, 2.5, false},        {"drzwi_z.sfx", 0.5, 2.5, false},
  };
  for (const Case& c : cases) {
    Sound s;
    ASSERT_TRUE(Read(Dane(std::string("Dzwiek/Volvo7000/") + c.file), &s)) << c.file;
    EXPECT_EQ(s.channels, 1) << c.file;
    EXPECT_GE(s.Seconds(), c.minSeconds) << c.file;
    EXPECT_LE(s.Seconds(), c.maxSeconds) << c.file;
    const int peak =
        std::abs(*std::max_element(s.samples.begin(), s.samples.end(),
                                   [](short a, short b) { return std::abs(a) < std::abs(b); }));
    EXPECT_GT(peak, 8000) << c.file;  // clearly audible, not clipped
    EXPECT_LT(peak, 32767) << c.file;
    if (c.loop) {
      ExpectSeamless(s, c.file);
    } else {
      // One-shots start and stop at rest, so starting or cutting them does not click.
      EXPECT_LT(std::abs(s.samples.front()), 400) << c.file;
      EXPECT_LT(std::abs(s.samples.back()), 400) << c.file;
    }
  }
}

TEST(SoundData, EngineLoopsAreAuthoredForTheGamesChannelRates) {
  for (const char* file : {"skrzynia_biegow.sfx", "silnik.sfx"}) {
    Sound s;
    ASSERT_TRUE(Read(Dane(std::string("Dzwiek/Volvo7000/") + file), &s));
    // At 4000 Hz the loop plays at its own speed: idle.
    EXPECT_EQ(s.rate, 4000) << file;
  }
}

TEST(SoundData, MenuMusicAndRadioTracks) {
  Sound music;
  ASSERT_TRUE(Read(Dane("Menu/muzyka.wav"), &music));
  EXPECT_GE(music.Seconds(), 20.0);
  EXPECT_LE(music.Seconds(), 60.0);
  ExpectSeamless(music, "muzyka.wav");

  const std::vector<std::string> tracks = SysFindFiles(Dane("Radio/"), ".mp3");
  EXPECT_GE(tracks.size(), 3u);
  EXPECT_LE(tracks.size(), 4u);
  for (const std::string& t : tracks) {
    Sound s;
    ASSERT_TRUE(Read(Dane("Radio/" + t), &s)) << t;
    EXPECT_EQ(s.channels, 2) << t;
    EXPECT_GE(s.Seconds(), 20.0) << t;
    EXPECT_LE(s.Seconds(), 40.0) << t;
  }
}

}  // namespace
