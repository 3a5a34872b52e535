// What the driving phases send to the sound layer: the layer's call log for the cues and
// channel calls, and the loopback output for the starter that must fall silent.
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "drive_fixture.h"
#include "game/shell/frame.h"
#include "game/sound/sound_bank.h"

namespace {

struct Call {
  int kind, a, b;
};
bool operator==(const Call& x, const Call& y) {
  return x.kind == y.kind && x.a == y.a && x.b == y.b;
}
std::ostream& operator<<(std::ostream& os, const Call& c) {
  return os << "{" << c.kind << "," << c.a << "," << c.b << "}";
}

class DriveSoundTest : public DriveFixture {
 protected:
  void SetUp() override {
    DriveFixture::SetUp();
    ResetSoundBank();
    SoundSetCallLog(true);
  }
  void TearDown() override {
    SoundSetCallLog(false);
    ResetSoundBank();
    if (!dir.empty()) {
      unlink((dir + "/starter.wav").c_str());
      rmdir(dir.c_str());
    }
    DriveFixture::TearDown();
  }
  // The calls since the last drain; bank slots are not named without a started bank.
  static std::vector<Call> Drain() {
    SoundCallEntry out[kSoundCallLogCapacity];
    int n = SoundDrainCallLog(out, kSoundCallLogCapacity);
    std::vector<Call> calls;
    for (int i = 0; i < n; ++i)
      calls.push_back({out[i].kind, out[i].a, out[i].kind == SoundCallPlaySound ? 0 : out[i].b});
    return calls;
  }
  static Call Play(int channel) { return {SoundCallPlaySound, channel, 0}; }
  static Call Rate(int channel, int hz) { return {SoundCallSetFrequency, channel, hz}; }
  static Call Stop(int channel) { return {SoundCallStopSound, channel, 0}; }

  // A one-shot tone of `seconds` written to a private folder.
  std::string WriteTone(double seconds) {
    char pattern[] = "/tmp/simdrive-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) return {};
    dir = made;
    std::string path = dir + "/starter.wav";
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return {};
    std::vector<short> pcm(std::size_t(seconds * 22050));
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = short(8000 * std::sin(i * 0.05));
    sf_write_short(f, pcm.data(), sf_count_t(pcm.size()));
    sf_close(f);
    return path;
  }
  std::string dir;
};

TEST_F(DriveSoundTest, StartCuesAndStopCues) {
  TickInput.keys['S'] = 1;
  EngineKeyStep();
  EXPECT_EQ(Drain(), (std::vector<Call>{Play(ChannelStarter)}));
  // The silent starter is replayed on the next tick while 33 ticks are not over.
  EngineKeyStep();
  EXPECT_EQ(Drain(), (std::vector<Call>{Play(ChannelStarter)}));
  for (int i = 0; i < 32; ++i) EngineKeyStep();
  std::vector<Call> calls = Drain();
  ASSERT_GE(calls.size(), 4u);
  // Caught: running loop on channel 0, both pitches at idle.
  const std::vector<Call> caught(calls.end() - 3, calls.end());
  EXPECT_EQ(caught, (std::vector<Call>{Play(ChannelEngine), Rate(ChannelEngine, 4000),
                                       Rate(ChannelEngineLoad, 4000)}));
  TickInput.keys['S'] = 0;
  EngineKeyStep();
  EXPECT_TRUE(Drain().empty());
  ASSERT_EQ(BusState.engineOff, 0);
  // Stop: running loop silenced, stop sound.
  TickInput.keys['S'] = 1;
  EngineKeyStep();
  EXPECT_EQ(Drain(), (std::vector<Call>{Stop(ChannelEngine), Play(EngineStop)}));
}

TEST_F(DriveSoundTest, ThrottleLoadLoopAndPitches) {
  EngineRunning();
  BusState.gear = 0;
  // The load loop is armed only by a tick with Up released (not at program start).
  ThrottleStep();
  EXPECT_EQ(Drain(), (std::vector<Call>{Stop(ChannelEngineLoad)}));
  Hold({VK_UP});
  ThrottleStep();
  const int f1 = BusState.engineFrequency;
  ThrottleStep();
  const int f2 = BusState.engineFrequency;
  // The load loop starts once per press; every step re-pitches both loops.
  EXPECT_EQ(Drain(), (std::vector<Call>{Play(ChannelEngineLoad), Rate(ChannelEngine, f1),
                                        Rate(ChannelEngineLoad, f1), Rate(ChannelEngine, f2),
                                        Rate(ChannelEngineLoad, f2)}));
  Release({VK_UP});
  ThrottleStep();
  ThrottleStep();
  EXPECT_EQ(Drain(), (std::vector<Call>{Stop(ChannelEngineLoad), Stop(ChannelEngineLoad)}));
  // Revs sink with a pitch cue for channel 0 only; the coasting band sends nothing.
  BusState.engineFrequency = 5000;
  KeyReleaseStep();
  CoastingPitchStep();
  EXPECT_EQ(Drain(), (std::vector<Call>{Rate(ChannelEngine, 4800)}));
}

TEST_F(DriveSoundTest, RunningDryPlaysTheStopOnce) {
  EngineRunning();
  BusState.fuel = 0.0001f;
  FuelConsumptionStep();
  EXPECT_EQ(Drain(), (std::vector<Call>{Stop(ChannelEngine), Play(EngineStop)}));
  FuelConsumptionStep();
  EngineKeyStep();
  FuelConsumptionStep();
  EXPECT_TRUE(Drain().empty());
}

TEST_F(DriveSoundTest, EngineCatchesOnlyOnceTheStarterFallsSilent) {
  SoundSetOutput(SoundOutputLoopback);
  ASSERT_TRUE(SoundInit(44100, 32));
  const std::string tone = WriteTone(1.5);  // 75 ticks
  ASSERT_FALSE(tone.empty());
  SoundBank[Starter] = SoundSampleLoad(tone.c_str(), SoundPlayOnce);
  ASSERT_NE(SoundBank[Starter], 0u);
  TickInput.keys['S'] = 1;
  int caughtAt = 0;
  for (int tick = 1; tick <= 120 && caughtAt == 0; ++tick) {
    FillSoundObservations();
    EngineKeyStep();
    SoundAdvance(20);
    if (BusState.ignitionKeyReady == 0) caughtAt = tick;
  }
  // Held far past 34 ticks, the start waits for the starter sound to end.
  EXPECT_GE(caughtAt, 74);
  EXPECT_LE(caughtAt, 78);
  EXPECT_EQ(BusState.engineFrequency, 4000);
  EXPECT_TRUE(SoundIsPlaying(ChannelEngine) || SoundBank[kEngineRunningSlot] == 0);
}

}  // namespace
