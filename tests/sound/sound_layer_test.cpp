// The sound layer through the real OpenAL Soft loopback output: what a channel plays, for how
// long, at what rate, and how streams keep time.
#include <gtest/gtest.h>

#include <sndfile.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/sound/sound_bank.h"
#include "game/sound/sound_layer.h"
#include "platform/sys.h"
#include "tests/sound/sound_test_util.h"

namespace {

// Milliseconds per tick. Stream positions below are expected to move by this much on each rendered
// tick.
constexpr int kTick = 20;

class SoundLayerTest : public ::testing::Test {
 protected:
  // Each test gets a cleared bank and a loopback library at 44100 Hz with 32 channels, feeding
  // Capture. Two tones go into the fixture's folder: 0.1 s of 440 Hz at 22050 Hz (2205 frames) and
  // 0.5 s of 100 Hz at 8000 Hz.
  void SetUp() override {
    ResetSoundBank();
    SoundSetOutput(SoundOutputLoopback);
    ASSERT_TRUE(SoundInit(44100, 32));
    capture.Install();
    // With an empty path, File() would give names directly under the root folder.
    ASSERT_FALSE(folder.path.empty());
    WriteToneWav(File("tone440.wav"), 22050, 440.0, 0.1);
    WriteToneWav(File("tone100_8k.wav"), 8000, 100.0, 0.5);
  }
  void TearDown() override {
    // The sink and call log are switched off and the bank is cleared so nothing carries into the
    // next test.
    SoundSetRenderSink(nullptr, nullptr);
    SoundSetCallLog(false);
    ResetSoundBank();
  }
  // For example, File("tone.wav") gives folder.path + "/tone.wav".
  std::string File(const char* name) const { return folder.path + "/" + name; }
  // Runs whole ticks.
  std::vector<float> Ticks(int n) { return capture.Render(n * kTick); }

  // Members are built before SetUp runs, so the folder exists by the time the tones are written.
  TempFolder folder;
  Capture capture;
};

TEST_F(SoundLayerTest, OneShotEndsAfterItsLengthLoopedKeepsPlaying) {
  SoundSampleHandle once = SoundSampleLoad(File("tone440.wav").c_str(), SoundPlayOnce);
  SoundSampleHandle loop = SoundSampleLoad(File("tone440.wav").c_str(), SoundPlayLooped);
  ASSERT_NE(once, 0u);
  ASSERT_NE(loop, 0u);
  EXPECT_EQ(SoundSampleRate(once), 22050);
  // 0.1 s × 22050 Hz = 2205 frames.
  EXPECT_EQ(SoundSampleFrames(once), 2205);

  SoundPlaySound(1, once);
  // 40 ms is well inside the 100 ms sample.
  std::vector<float> first = Ticks(2);
  EXPECT_TRUE(SoundIsPlaying(1));
  EXPECT_GT(Rms(first), 0.05f);
  // The sample is 22050 Hz but the output is 44100 Hz. Playback must keep the pitch at 440 Hz.
  EXPECT_NEAR(ZeroCrossingHz(first, 44100), 440.0, 5.0);
  Ticks(4);  // 120 ms in all: the 100 ms sample is over
  EXPECT_FALSE(SoundIsPlaying(1));
  // The tick after the end must be silent.
  EXPECT_LT(Peak(Ticks(1)), 1e-4f);

  SoundPlaySound(2, loop);
  // 50 ticks is one second, ten times the sample's length; the loop must still play.
  Ticks(50);
  EXPECT_TRUE(SoundIsPlaying(2));
  EXPECT_GT(Rms(Ticks(1)), 0.05f);
}

TEST_F(SoundLayerTest, StopSilencesWithinOneTick) {
  SoundSampleHandle loop = SoundSampleLoad(File("tone440.wav").c_str(), SoundPlayLooped);
  SoundPlaySound(3, loop);
  Ticks(3);
  SoundStopSound(3);
  // A stopped channel must report not playing at once, before any further rendering.
  EXPECT_FALSE(SoundIsPlaying(3));
  std::vector<float> tick = Ticks(1);
  // A de-click fade may take the first few ms; the rest of the tick is silent.
  EXPECT_LT(Peak(tick, tick.size() / 2), 1e-4f);
  EXPECT_LT(Peak(Ticks(1)), 1e-4f);
}

TEST_F(SoundLayerTest, PlayOnAChannelReplacesItsSoundAndLeavesOthers) {
  WriteToneWav(File("tone880.wav"), 22050, 880.0, 1.0);
  SoundSampleHandle low = SoundSampleLoad(File("tone440.wav").c_str(), SoundPlayLooped);
  SoundSampleHandle high = SoundSampleLoad(File("tone880.wav").c_str(), SoundPlayLooped);
  SoundPlaySound(5, low);
  Ticks(2);
  // Playing on a busy channel replaces its sound. Only 880 Hz may be heard afterwards.
  SoundPlaySound(5, high);
  std::vector<float> replaced = Ticks(10);
  EXPECT_NEAR(ZeroCrossingHz(replaced, 44100), 880.0, 5.0);

  // Another channel mixes in without cutting channel 5.
  SoundPlaySound(6, low);
  Ticks(1);
  EXPECT_TRUE(SoundIsPlaying(5));
  EXPECT_TRUE(SoundIsPlaying(6));
  SoundStopSound(5);
  // With channel 5 stopped, only channel 6's 440 Hz remains.
  EXPECT_NEAR(ZeroCrossingHz(Ticks(10), 44100), 440.0, 5.0);
}

TEST_F(SoundLayerTest, FrequencySetsTheChannelRateInHzAndPlayResetsIt) {
  SoundSampleHandle s = SoundSampleLoad(File("tone100_8k.wav").c_str(), SoundPlayLooped);
  ASSERT_EQ(SoundSampleRate(s), 8000);
  struct Case {
    int hz;
    double expected;
  } cases[] = {{8000, 100.0}, {16000, 200.0}, {4000, 50.0}, {30000, 375.0}};
  SoundPlaySound(0, s);
  for (const Case& c : cases) {
    SoundSetFrequency(0, c.hz);
    // One tick lets the new rate take hold before 25 ticks (500 ms) are measured.
    Ticks(1);
    EXPECT_NEAR(ZeroCrossingHz(Ticks(25), 44100), c.expected, c.expected * 0.02) << c.hz;
  }
  // Playing again starts at the sample's own rate; a rate of 0 or below changes nothing.
  SoundPlaySound(0, s);
  // Both calls must be ignored, leaving the 8000 Hz that the replay set.
  SoundSetFrequency(0, 0);
  SoundSetFrequency(0, -500);
  Ticks(1);
  EXPECT_NEAR(ZeroCrossingHz(Ticks(25), 44100), 100.0, 2.0);
}

TEST_F(SoundLayerTest, EmptyStaleAndOutOfRangeArgumentsDoNothing) {
  SoundSampleHandle s = SoundSampleLoad(File("tone440.wav").c_str(), SoundPlayLooped);
  SoundSampleFree(s);
  // A new sample may take the freed slot; the old handle must not reach it.
  SoundSampleHandle t = SoundSampleLoad(File("tone440.wav").c_str(), SoundPlayLooped);
  ASSERT_NE(t, 0u);
  EXPECT_NE(t, s);
  // The bad handles are: empty, stale, a large value, and t with only its top bit changed. None
  // may reach t's sample.
  const SoundSampleHandle bad[] = {0u, s, 0x7FFFFFFFu, t | 0x80000000u};
  for (SoundSampleHandle h : bad) {
    SoundPlaySound(1, h);
    // Freeing a bad handle must not free t; the final SoundPlaySound(1, t) shows t survived.
    SoundSampleFree(h);
    EXPECT_EQ(SoundSampleRate(h), 0);
  }
  // 32 is the first channel past the 32 that SoundInit opened.
  for (int channel : {-1, 32, 1000}) {
    SoundPlaySound(channel, t);
    SoundSetFrequency(channel, 8000);
    SoundStopSound(channel);
    EXPECT_FALSE(SoundIsPlaying(channel));
  }
  // The list includes t, a sample handle, which must not work as a stream.
  for (SoundStreamHandle h : {0u, t, 0x80000001u}) {
    SoundStreamPlay(21, h);
    SoundStreamStop(h);
    SoundStreamSetTime(h, 100);
    SoundStreamClose(h);
    EXPECT_EQ(SoundStreamGetTime(h), 0);
    EXPECT_EQ(SoundStreamGetLengthMs(h), 0);
  }
  for (int c = 0; c < 32; ++c) EXPECT_FALSE(SoundIsPlaying(c)) << c;
  EXPECT_LT(Peak(Ticks(2)), 1e-4f);
  // After all the bad calls, the valid handle still plays.
  SoundPlaySound(1, t);
  EXPECT_TRUE(SoundIsPlaying(1));
}

TEST_F(SoundLayerTest, MissingOrUnreadableFilesGiveEmptyHandles) {
  {
    FILE* f = std::fopen(File("junk.sfx").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The file begins with a RIFF tag but holds no sound data.
    std::fputs("RIFF this is no sound at all", f);
    std::fclose(f);
  }
  // The folder path itself is a directory; opening it as sound must fail too.
  for (const std::string& path : {File("nothing.wav"), File("junk.sfx"), folder.path}) {
    EXPECT_EQ(SoundSampleLoad(path.c_str(), SoundPlayOnce), 0u) << path;
    EXPECT_EQ(SoundStreamOpen(path.c_str(), SoundPlayLooped), 0u) << path;
  }
  // A null path must give an empty handle.
  EXPECT_EQ(SoundSampleLoad(nullptr, SoundPlayOnce), 0u);
}

namespace {
// Writes `frames` of a quiet stereo tone (or silence) as FLAC at 44100 Hz; when `claimedFrames`
// is set, the stream header then claims that many frames instead.
void WriteFlac(const std::string& path, long frames, long claimedFrames = 0, bool silent = false) {
  // 16-bit stereo FLAC is written in blocks of 4410 frames (0.1 s). The last write is cut to what
  // is left; for example, 2000 frames is one write of 2000.
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  SNDFILE* sf = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
  std::vector<short> block(2 * 4410);
  if (!silent)
    for (size_t i = 0; i < block.size(); ++i) block[i] = short(1000 * std::sin(i * 0.05));
  for (long done = 0; done < frames; done += 4410)
    sf_writef_short(sf, block.data(), std::min<long>(4410, frames - done));
  sf_close(sf);
  // With no claimed count, the file stays exactly as libsndfile wrote it.
  if (claimedFrames == 0) return;
  // STREAMINFO follows "fLaC" and its 4-byte block header; the total is the low 36 bits of
  // the big-endian 64-bit word at its byte 10.
  FILE* f = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  unsigned char word[8];
  ASSERT_EQ(std::fseek(f, 8 + 10, SEEK_SET), 0);
  ASSERT_EQ(std::fread(word, 1, 8, f), 8u);
  std::uint64_t v = 0;
  // Assembles the eight bytes as a big-endian number.
  for (unsigned char b : word) v = v << 8 | b;
  // Keeps the top 28 bits and puts claimedFrames in the low 36. The claim must fit in 36 bits;
  // 44100 × 599 = 26415900 does.
  v = (v & ~((std::uint64_t(1) << 36) - 1)) | std::uint64_t(claimedFrames);
  // Writes the word back big-endian, last byte first.
  for (int i = 7; i >= 0; --i, v >>= 8) word[i] = (unsigned char)(v & 0xFF);
  ASSERT_EQ(std::fseek(f, 8 + 10, SEEK_SET), 0);
  ASSERT_EQ(std::fwrite(word, 1, 8, f), 8u);
  std::fclose(f);
}

// ru_maxrss is the process's peak resident size, which on Linux is in kilobytes. It never falls,
// so a difference across one call shows only a new peak.
long PeakResidentKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// Keeps only the most recent message; each call overwrites it.
std::string gShown;
void KeepMessage(const char* caption, const char* text) {
  gShown = std::string(caption) + ": " + text;
}
}  // namespace

TEST_F(SoundLayerTest, LyingLengthInTheHeaderCostsOnlyWhatTheFileHolds) {
  // A small FLAC whose header claims 599 s of stereo sound: 106 MB if the claim were trusted.
  const std::string path = File("lying.sfx");
  // Only 2000 real frames are written, but the header claims 599 seconds.
  WriteFlac(path, 2000, 44100L * 599);
  SF_INFO info{};
  SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(sf, nullptr);
  sf_close(sf);
  // Proves that libsndfile reads the patched header, so the load below really faces the lying
  // length.
  ASSERT_EQ(info.frames, 44100L * 599) << "the header's claim did not take";
  const long before = PeakResidentKb();
  SoundSampleHandle h = SoundSampleLoad(path.c_str(), SoundPlayOnce);
  const long grownKb = PeakResidentKb() - before;
  ASSERT_NE(h, 0u);
  // The frame count must reflect what decoded, not what the header claimed.
  EXPECT_EQ(SoundSampleFrames(h), 2000);
  EXPECT_LT(grownKb, 16 * 1024);
  SoundPlaySound(1, h);
  // The 2000 decoded frames must be audible.
  EXPECT_GT(Rms(Ticks(1)), 0.005f);
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// This test is left out of AddressSanitizer and ThreadSanitizer builds, which reserve large
// address ranges that an RLIMIT_AS cap would break.
TEST_F(SoundLayerTest, SampleBeyondTheMemoryLimitIsAMessageAndAnEmptySlot) {
  // A true 9-minute FLAC of silence needs 95 MB; the process may grow by only 4 MB.
  const long frames = 44100L * 540;
  const std::string path = File("long.sfx");
  WriteFlac(path, frames, 0, true);
  // Forking confines the address-space cap to the child, so the parent can load the file
  // afterwards.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SysSetMessageHook(KeepMessage);
    long pages = 0;
    // The first field of statm is the process's total size in pages. The cap is that size plus 4
    // MB.
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
      std::fclose(f);
    }
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (4u << 20);
    // Exit code 3 means the cap could not be set, so the result would prove nothing.
    if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
    SoundSampleHandle h = SoundSampleLoad(path.c_str(), SoundPlayOnce);
    if (h != 0) {
      // The frame count goes to stderr to help diagnose a load that should have failed.
      std::fprintf(stderr, "frames %d\n", SoundSampleFrames(h));
      _exit(1);
    }
    // Exit code 0 only if the last message begins with the expected caption and text.
    _exit(gShown.find("Błąd: Brak pamięci na dźwięk ") == 0 ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A signal here means the child crashed under the cap instead of failing the load.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: loaded anyway, 2: no message, 3: no limit";
  // Without the limit the same file loads whole.
  SoundSampleHandle h = SoundSampleLoad(path.c_str(), SoundPlayOnce);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(SoundSampleFrames(h), frames);
}
#endif

TEST_F(SoundLayerTest, ClosedOrFailedLibraryIsHarmless) {
  SoundSampleHandle s = SoundSampleLoad(File("tone440.wav").c_str(), SoundPlayLooped);
  SoundClose();
  EXPECT_FALSE(SoundIsOpen());
  // s was loaded before the close; after it, playing it must do nothing.
  SoundPlaySound(1, s);  // stale after close
  EXPECT_FALSE(SoundIsPlaying(1));
  EXPECT_EQ(SoundSampleLoad(File("tone440.wav").c_str(), SoundPlayOnce), 0u);
  EXPECT_EQ(SoundStreamOpen(File("tone440.wav").c_str(), SoundPlayOnce), 0u);
  // A closed library reports zero channels.
  EXPECT_EQ(SoundGetMaxChannels(), 0);
  SoundAdvance(kTick);

  SoundSetOutput(SoundOutputNone);
  // With no output, SoundInit fails and the library stays closed.
  EXPECT_FALSE(SoundInit(44100, 32));
  EXPECT_FALSE(SoundIsPlaying(0));
  SoundSetOutput(SoundOutputLoopback);
  // Reopening afterwards must work and give the full 32 channels.
  ASSERT_TRUE(SoundInit(44100, 32));
  EXPECT_EQ(SoundGetMaxChannels(), 32);
  EXPECT_GT(SoundGetMaxSamples(), 14);
}

// Streams keep time by what was rendered: 20 ms a tick, whatever the machine.
class SoundStreamTest : public SoundLayerTest {
 protected:
  // Adds a two-second 330 Hz tone, as both WAV and MP3.
  void SetUp() override {
    SoundLayerTest::SetUp();
    WriteToneWav(File("tone.wav"), 44100, 330.0, 2.0);
    ASSERT_TRUE(LameEncode(File("tone.wav"), File("tone.mp3"))) << "lame";
  }
};

TEST_F(SoundStreamTest, Mp3LengthAndPositionFollowTheTicks) {
  SoundStreamHandle st = SoundStreamOpen(File("tone.mp3").c_str(), SoundPlayOnce);
  ASSERT_NE(st, 0u);
  // The MP3's length must be within 30 ms of the tone's two seconds.
  EXPECT_NEAR(SoundStreamGetLengthMs(st), 2000, 30);
  EXPECT_EQ(SoundStreamGetTime(st), 0);
  SoundStreamPlay(21, st);
  EXPECT_TRUE(SoundIsPlaying(21));
  int previous = SoundStreamGetTime(st);
  for (int tick = 0; tick < 30; ++tick) {
    Ticks(1);
    const int now = SoundStreamGetTime(st);
    // Each rendered tick must move the position by 20 ms, give or take 1.
    EXPECT_NEAR(now - previous, kTick, 1) << tick;
    previous = now;
  }
  EXPECT_NEAR(ZeroCrossingHz(Ticks(5), 44100), 330.0, 4.0);

  SoundStreamSetTime(st, 0);
  // A seek must show at once, before any further rendering.
  EXPECT_NEAR(SoundStreamGetTime(st), 0, 1);
  Ticks(1);
  EXPECT_NEAR(SoundStreamGetTime(st), kTick, 1);
  SoundStreamSetTime(st, 1500);
  EXPECT_NEAR(SoundStreamGetTime(st), 1500, 1);

  // Single play: at its end it stops and reports a position at its length.
  Ticks(30);
  EXPECT_FALSE(SoundIsPlaying(21));
  EXPECT_GE(SoundStreamGetTime(st), SoundStreamGetLengthMs(st));
  EXPECT_LT(Peak(Ticks(1)), 1e-4f);
  // Played again it starts over.
  SoundStreamPlay(21, st);
  Ticks(5);
  // Five ticks from the restart give 100 ms.
  EXPECT_NEAR(SoundStreamGetTime(st), 5 * kTick, 1);
}

TEST_F(SoundStreamTest, LoopingStreamWrapsAndStopKeepsItsPlace) {
  SoundStreamHandle st = SoundStreamOpen(File("tone.mp3").c_str(), SoundPlayLooped);
  ASSERT_NE(st, 0u);
  const int length = SoundStreamGetLengthMs(st);
  SoundStreamPlay(21, st);
  Ticks(110);  // 2200 ms
  EXPECT_TRUE(SoundIsPlaying(21));
  // A looping stream wraps, so with length 2000, 2200 ms of play gives 200 ms.
  EXPECT_NEAR(SoundStreamGetTime(st), 2200 - length, 2);
  EXPECT_GT(Rms(Ticks(1)), 0.05f);

  SoundStreamStop(st);
  EXPECT_FALSE(SoundIsPlaying(21));
  // Stop keeps the position, rendering does not move it, and a later play resumes from it.
  const int kept = SoundStreamGetTime(st);
  EXPECT_LT(Peak(Ticks(2), 441), 1e-4f);
  EXPECT_EQ(SoundStreamGetTime(st), kept);
  SoundStreamPlay(21, st);
  Ticks(1);
  EXPECT_NEAR(SoundStreamGetTime(st), kept + kTick, 1);
}

TEST_F(SoundStreamTest, SameCallsRenderTheSameSoundOnEveryRun) {
  // Each run reopens the library and replays one schedule. Channel 0's rate rises 200 Hz a tick
  // from 4000, the stream seeks to 1900 ms at tick 20, and channel 0 stops at tick 40.
  auto run = [this]() {
    SoundClose();
    EXPECT_TRUE(SoundInit(44100, 32));
    capture.Clear();
    SoundSampleHandle s = SoundSampleLoad(File("tone100_8k.wav").c_str(), SoundPlayLooped);
    SoundStreamHandle st = SoundStreamOpen(File("tone.mp3").c_str(), SoundPlayLooped);
    SoundPlaySound(0, s);
    SoundStreamPlay(21, st);
    std::vector<int> playing;
    for (int tick = 0; tick < 60; ++tick) {
      SoundSetFrequency(0, 4000 + tick * 200);
      if (tick == 20) SoundStreamSetTime(st, 1900);
      if (tick == 40) SoundStopSound(0);
      Ticks(1);
      // The state code is 3 when both play, 2 when only the sample plays, 1 when only the stream
      // plays and 0 when neither does.
      playing.push_back(SoundIsPlaying(0) * 2 + SoundIsPlaying(21));
      playing.push_back(SoundStreamGetTime(st));
    }
    return std::make_pair(capture.mono, playing);
  };
  const auto first = run();
  const auto second = run();
  EXPECT_EQ(first.second, second.second);
  ASSERT_EQ(first.first.size(), second.first.size());
  // Exact float equality, so the two renders must match to the bit.
  EXPECT_TRUE(first.first == second.first);  // bit for bit
  EXPECT_GT(Rms(first.first), 0.05f);
}

TEST_F(SoundStreamTest, StreamAndSampleTakeEachOthersChannel) {
  SoundStreamHandle a = SoundStreamOpen(File("tone.mp3").c_str(), SoundPlayLooped);
  SoundStreamHandle b = SoundStreamOpen(File("tone.wav").c_str(), SoundPlayLooped);
  SoundSampleHandle s = SoundSampleLoad(File("tone440.wav").c_str(), SoundPlayLooped);
  SoundStreamPlay(21, a);
  Ticks(5);
  SoundStreamPlay(21, b);  // replaces a, which stops and keeps its place
  Ticks(5);
  // Stream a was replaced after 5 ticks and keeps 100 ms. Stream b then played 5 ticks.
  EXPECT_EQ(SoundStreamGetTime(a), 5 * kTick);
  EXPECT_EQ(SoundStreamGetTime(b), 5 * kTick);
  SoundPlaySound(21, s);  // a sample replaces the stream
  Ticks(5);
  // The sample took channel 21, so b's position stays frozen.
  EXPECT_EQ(SoundStreamGetTime(b), 5 * kTick);
  EXPECT_NEAR(ZeroCrossingHz(Ticks(5), 44100), 440.0, 5.0);
  SoundStreamPlay(21, a);  // and a stream the sample
  Ticks(5);
  EXPECT_NEAR(ZeroCrossingHz(Ticks(5), 44100), 330.0, 5.0);
  SoundStreamClose(a);
  // Closing the stream that is playing on 21 stops the channel, and the closed handle reports
  // length 0.
  EXPECT_FALSE(SoundIsPlaying(21));
  EXPECT_EQ(SoundStreamGetLengthMs(a), 0);
  EXPECT_LT(Peak(Ticks(2), 441), 1e-4f);
}

TEST_F(SoundLayerTest, CallLogRecordsBankNamesAndDropsTheOldestWhenFull) {
  // The bank's start-up names the handles (no Dane files here: its own slots stay empty).
  SoundClose();
  InitSound();
  ASSERT_TRUE(SoundIsOpen());
  // Test handles are placed straight into slot 12 and radio entry 5 so the log can name them.
  SoundBank[12] = SoundSampleLoad(File("tone440.wav").c_str(), SoundPlayOnce);
  RadioStreams[5] = SoundStreamOpen(File("tone440.wav").c_str(), SoundPlayLooped);
  SoundSetCallLog(true);
  // AirBrake is expected to log a play of slot 12 on channel 12.
  PlaySoundCue(0, AirBrake);
  // EnginePitch is expected to log channel 0's frequency set to the value passed, 4321.
  PlaySoundCue(4321, EnginePitch);
  SoundStopSound(3);
  SoundStreamPlay(21, RadioStreams[5]);
  SoundStreamSetTime(RadioStreams[5], 0);
  SoundStreamStop(RadioStreams[5]);
  SoundCallEntry out[16];
  // Six calls are logged. For stream calls, b is the handle's RadioStreams index (5), not the raw
  // handle.
  ASSERT_EQ(SoundDrainCallLog(out, 16), 6);
  const SoundCallEntry expected[] = {
      {SoundCallPlaySound, 12, 12}, {SoundCallSetFrequency, 0, 4321}, {SoundCallStopSound, 3, 0},
      {SoundCallStreamPlay, 21, 5}, {SoundCallStreamSetTime, 0, 5},   {SoundCallStreamStop, 0, 5}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(out[i].kind, expected[i].kind) << i;
    EXPECT_EQ(out[i].a, expected[i].a) << i;
    EXPECT_EQ(out[i].b, expected[i].b) << i;
  }
  // Draining empties the log.
  EXPECT_EQ(SoundDrainCallLog(out, 16), 0);

  // Ten entries more than capacity. The ten oldest (b from 0 to 9) are dropped, so the log holds b
  // from 10 up to capacity + 9.
  for (int i = 0; i < kSoundCallLogCapacity + 10; ++i) SoundSetFrequency(0, i);
  std::vector<SoundCallEntry> all(kSoundCallLogCapacity + 10);
  ASSERT_EQ(SoundDrainCallLog(all.data(), int(all.size())), kSoundCallLogCapacity);
  EXPECT_EQ(all[0].b, 10);
  EXPECT_EQ(all[kSoundCallLogCapacity - 1].b, kSoundCallLogCapacity + 9);

  SoundSetCallLog(false);
  SoundStopSound(1);
  // Once logging is off, calls add nothing.
  EXPECT_EQ(SoundDrainCallLog(out, 16), 0);
}

}  // namespace
