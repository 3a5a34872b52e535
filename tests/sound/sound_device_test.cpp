// Device output in real time: OpenAL Soft's wave-file writer stands in for a sound card, so the
// streaming thread has to keep a stream fed while the mixer runs on its own.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "game/sound/sound_layer.h"
#include "tests/sound/sound_test_util.h"

namespace {

TempFolder* gFolder = nullptr;

std::string OutputWav() { return gFolder->path + "/out.wav"; }

TEST(SoundDevice, StreamingThreadFeedsAStreamToItsEnd) {
  SoundSetOutput(SoundOutputDevice);
  SoundSetDriver(1000);  // beyond the list: the default device
  ASSERT_TRUE(SoundInit(44100, 32));
  const std::string wav = gFolder->path + "/tone.wav";
  WriteToneWav(wav, 44100, 500.0, 1.0);  // longer than the stream's buffer queue
  SoundStreamHandle st = SoundStreamOpen(wav.c_str(), SoundPlayOnce);
  ASSERT_NE(st, 0u);
  EXPECT_EQ(SoundStreamGetLengthMs(st), 1000);
  SoundStreamPlay(21, st);
  EXPECT_TRUE(SoundIsPlaying(21));

  // Generous deadline: the machine may be busy; the stream only has to get there.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int lastTime = 0;
  bool advanced = false;
  while (SoundIsPlaying(21) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int now = SoundStreamGetTime(st);
    EXPECT_GE(now, lastTime);
    if (now > 0) advanced = true;
    lastTime = now;
  }
  EXPECT_TRUE(advanced);
  EXPECT_FALSE(SoundIsPlaying(21));
  EXPECT_GE(SoundStreamGetTime(st), 1000);
  SoundClose();

  // The whole second went out to the device.
  SF_INFO info{};
  SNDFILE* f = sf_open(OutputWav().c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr);
  std::vector<float> frames(std::size_t(info.frames) * std::size_t(info.channels));
  sf_readf_float(f, frames.data(), info.frames);
  sf_close(f);
  int loud = 0;
  for (sf_count_t i = 0; i < info.frames; ++i)
    if (std::fabs(frames[std::size_t(i * info.channels)]) > 0.05f) ++loud;
  EXPECT_GT(loud, info.samplerate * 9 / 10 / 3);  // peaks of a 500 Hz tone over ~1 s
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  TempFolder folder;
  gFolder = &folder;
  // Must be in place before the first OpenAL call of the process.
  const std::string conf = folder.path + "/alsoft.conf";
  std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << OutputWav() << "\n";
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  const int rc = RUN_ALL_TESTS();
  // Ending with the library open and the streaming thread busy must still exit cleanly.
  const std::string wav = folder.path + "/exit.wav";
  WriteToneWav(wav, 44100, 300.0, 3.0);
  SoundSetOutput(SoundOutputDevice);
  if (!SoundInit(44100, 32)) return 1;
  SoundStreamPlay(21, SoundStreamOpen(wav.c_str(), SoundPlayLooped));
  if (!SoundIsPlaying(21)) return 1;
  return rc;
}
