// The sound bank on the generated data set: slots, channel map, cues and start-up failures,
// heard through the loopback output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/shell/settings.h"
#include "game/sound/sound_bank.h"
#include "platform/sys.h"
#include "tests/sound/sound_test_util.h"

namespace {

// Milliseconds in one game tick, so Ticks(25) renders half a second and Ticks(250) renders five
// seconds.
constexpr int kTick = 20;
// Holds every message Hook receives, as "caption|text". SetUp empties it, so each test counts only
// the messages its own start-up showed.
std::vector<std::string> gMessages;

// SetUp installs this in place of the message box, so tests can check how many messages start-up
// shows and their exact wording.
void Hook(const char* caption, const char* text) {
  gMessages.push_back(std::string(caption) + "|" + text);
}

class SoundBankTest : public ::testing::Test {
 protected:
  // The bank and settings are reset first so no slot or driver choice carries over from the
  // previous test. The working folder is saved because tests chdir into the run folder or a temp
  // folder. Loopback output is chosen before any InitSound so the mix reaches Capture.
  void SetUp() override {
    ResetSoundBank();
    ResetGameSettings();
    gMessages.clear();
    SysSetMessageHook(Hook);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    oldDir = cwd;
    SoundSetOutput(SoundOutputLoopback);
  }
  void TearDown() override {
    // The render sink is removed before the bank is released so Capture is not fed after its test.
    // The folder is restored last so later tests resolve relative paths from the same place.
    SoundSetRenderSink(nullptr, nullptr);
    ResetSoundBank();
    SysSetMessageHook(nullptr);
    ASSERT_EQ(chdir(oldDir.c_str()), 0);
  }
  // Starts the bank in the run folder, where Dane/ is.
  void StartInRunFolder() {
    // InitSound loads by relative path, so the chdir must come first. Capture is installed only
    // once the library is open.
    ASSERT_EQ(chdir(TREVIK_RUN_DIR), 0);
    InitSound();
    capture.Install();
  }
  // For example, Ticks(3) asks Capture for 60 ms of mixed output.
  std::vector<float> Ticks(int n) { return capture.Render(n * kTick); }
  // Scans channels from 0 upward, so the result is in ascending order and an empty vector means
  // nothing is playing.
  std::vector<int> PlayingChannels() {
    std::vector<int> on;
    for (int c = 0; c < kSoundChannels; ++c)
      if (SoundIsPlaying(c)) on.push_back(c);
    return on;
  }

  std::string oldDir;
  Capture capture;
};

TEST_F(SoundBankTest, StartUpLoadsEverySlotAndTheMenuMusic) {
  StartInRunFolder();
  // If start-up showed a message, the failure output prints the first one.
  EXPECT_TRUE(gMessages.empty()) << gMessages.front();
  for (int slot = 0; slot < kSoundBankSlots; ++slot) EXPECT_NE(SoundBank[slot], 0u) << slot;
  // Each door has its own copy of the shared file.
  EXPECT_NE(SoundBank[1], SoundBank[8]);
  // Slots 1, 8 and 10 must hold three distinct handles rather than share one.
  EXPECT_NE(SoundBank[8], SoundBank[10]);
  ASSERT_NE(RadioStreams[kMenuMusicStream], 0u);
  // The menu music must last between 20 and 60 seconds. MenuMusicPlaysOnItsChannelAndLoops relies
  // on it being longer than 100 ms.
  const int music = SoundStreamGetLengthMs(RadioStreams[kMenuMusicStream]);
  EXPECT_GE(music, 20000);
  EXPECT_LE(music, 60000);

  // Release must zero every slot and the music handle, and close the library.
  ReleaseSound();
  for (int slot = 0; slot < kSoundBankSlots; ++slot) EXPECT_EQ(SoundBank[slot], 0u) << slot;
  EXPECT_EQ(RadioStreams[kMenuMusicStream], 0u);
  EXPECT_FALSE(SoundIsOpen());
  ReleaseSound();  // twice is harmless
}

TEST_F(SoundBankTest, EachPlayCueSoundsOnItsOwnChannel) {
  StartInRunFolder();
  // Each cue number is expected to equal its channel number: PlayingChannels must be exactly
  // {cue}.
  const int cues[] = {Door1Open, Door1Close, Horn,       Starter,   EngineStop, Indicator,
                      Signal,    Door2Open,  Door2Close, Door3Open, Door3Close, AirBrake};
  for (int cue : cues) {
    // The first argument, 12345, does not change which channel plays for these cues.
    PlaySoundCue(12345, cue);
    EXPECT_EQ(PlayingChannels(), std::vector<int>{cue}) << cue;
    EXPECT_GT(Peak(Ticks(3)), 0.01f) << cue;
    // The cue's channel is stopped before the next cue, so PlayingChannels never holds more than
    // the channel under test.
    SoundStopSound(cue);
  }
  // EngineRunning is the exception: it sounds on ChannelEngine rather than on a channel equal to
  // its number.
  PlaySoundCue(0, EngineRunning);
  EXPECT_EQ(PlayingChannels(), std::vector<int>{ChannelEngine});
  EXPECT_GT(Peak(Ticks(3)), 0.01f);
}

TEST_F(SoundBankTest, NumbersOutsideTheTableDoNothing) {
  StartInRunFolder();
  // These values cover gaps in the table, negatives and a value far beyond it. None of them may
  // start any channel.
  for (int cue : {14, 98, 100, -1, 12 + 1000, -99}) {
    PlaySoundCue(8000, cue);
    EXPECT_TRUE(PlayingChannels().empty()) << cue;
  }
  // Pitch cues only re-pitch; they never start a channel.
  PlaySoundCue(8000, EnginePitch);
  // Two ticks with a peak below 1e-4 confirm that no hidden voice started.
  PlaySoundCue(8000, LoadPitch);
  EXPECT_TRUE(PlayingChannels().empty());
  EXPECT_LT(Peak(Ticks(2)), 1e-4f);
}

TEST_F(SoundBankTest, DoorCueRestartsItsChannelAndDoorsSoundTogether) {
  StartInRunFolder();
  // Gives the door sample's length in milliseconds. For example, 33075 frames at 22050 Hz gives
  // 1500 ms.
  const int doorMs = SoundSampleFrames(SoundBank[1]) * 1000 / SoundSampleRate(SoundBank[1]);
  PlaySoundCue(0, Door1Open);
  // 25 ticks × 20 ms = 500 ms.
  Ticks(25);                   // half a second in
  PlaySoundCue(0, Door1Open);  // starts over
  // Door 2 sounds on channel 8 while door 1 plays; both must be heard together.
  PlaySoundCue(0, Door2Open);
  // With doorMs 1500 this is 60 ticks, so the total time is 1700 ms. The first play ended at 1500
  // ms, while the restart, begun at 500 ms, still has 300 ms left.
  Ticks((doorMs - 300) / kTick);  // past the first play's end, before the restart's end
  EXPECT_TRUE(SoundIsPlaying(1));
  EXPECT_TRUE(SoundIsPlaying(8));
  // Another 400 ms passes the 300 ms the restarted plays had left, so both channels must be over.
  Ticks(20);
  EXPECT_FALSE(SoundIsPlaying(1));
  EXPECT_FALSE(SoundIsPlaying(8));
}

TEST_F(SoundBankTest, EnginePitchDoublesTheEngineFundamental) {
  StartInRunFolder();
  // The data test checks that the engine loop is authored at 4000 Hz, so EnginePitch 4000 plays it
  // at its own speed.
  PlaySoundCue(4000, EngineRunning);
  PlaySoundCue(4000, EnginePitch);
  // Five ticks let the new rate take hold before one second is measured.
  Ticks(5);
  const double idle = PeakHz(Ticks(50), 44100, 40.0, 400.0, 1.0);
  PlaySoundCue(8000, EnginePitch);
  Ticks(5);
  const double doubled = PeakHz(Ticks(50), 44100, 40.0, 400.0, 1.0);
  EXPECT_NEAR(idle, 90.0, 5.0);  // a diesel idling
  // 8000 Hz is twice 4000 Hz, so the fundamental must double: about 90 Hz to about 180 Hz.
  EXPECT_NEAR(doubled / idle, 2.0, 0.05);
  // EngineRunning again restarts the loop at its own rate.
  PlaySoundCue(0, EngineRunning);
  Ticks(5);
  EXPECT_TRUE(SoundIsPlaying(ChannelEngine));
  EXPECT_NEAR(PeakHz(Ticks(50), 44100, 40.0, 400.0, 1.0), idle, 1.0);
}

TEST_F(SoundBankTest, LoopsKeepPlayingAndOneShotsEnd) {
  StartInRunFolder();
  PlaySoundCue(0, EngineRunning);
  // The horn is a loop in the data set, while the indicator is a one-shot of at most 0.3 s.
  PlaySoundCue(0, Horn);
  // There is no cue for the engine-load loop here, so its slot is played directly on its channel.
  SoundPlaySound(ChannelEngineLoad, SoundBank[kEngineLoadSlot]);
  PlaySoundCue(0, Indicator);
  // After five seconds only the three loops may remain; the indicator must have ended on its own.
  Ticks(250);  // five seconds
  EXPECT_EQ(PlayingChannels(), (std::vector<int>{ChannelEngine, ChannelHorn, ChannelEngineLoad}));
  SoundStopSound(ChannelHorn);
  SoundStopSound(ChannelEngineLoad);
  SoundStopSound(ChannelEngine);
  // One tick is allowed for any stop fade, then the next tick must be silent.
  Ticks(1);
  EXPECT_LT(Peak(Ticks(1)), 1e-4f);
}

TEST_F(SoundBankTest, MenuMusicPlaysOnItsChannelAndLoops) {
  StartInRunFolder();
  SoundStreamHandle music = RadioStreams[kMenuMusicStream];
  SoundStreamPlay(ChannelMenuMusic, music);
  EXPECT_GT(Rms(Ticks(50)), 0.01f);
  const int length = SoundStreamGetLengthMs(music);
  // Seeks to 100 ms before the end. Ten ticks (200 ms) later, a looping stream must have wrapped
  // to about 100 ms.
  SoundStreamSetTime(music, length - 100);
  Ticks(10);
  EXPECT_TRUE(SoundIsPlaying(ChannelMenuMusic));
  EXPECT_NEAR(SoundStreamGetTime(music), 100, 2);
}

TEST_F(SoundBankTest, NoOutputShowsTheMessageOnceAndRunsSilent) {
  // With no output, start-up fails and must report it through the hook.
  SoundSetOutput(SoundOutputNone);
  StartInRunFolder();
  ASSERT_EQ(gMessages.size(), 1u);
  EXPECT_EQ(gMessages[0], "Błąd|Inicjalizacja dźwięku zakończyła się niepowodzeniem!");
  for (int slot = 0; slot < kSoundBankSlots; ++slot) EXPECT_EQ(SoundBank[slot], 0u);
  EXPECT_EQ(RadioStreams[kMenuMusicStream], 0u);
  // Every cue from -1 to 100 must do nothing while no sound is open.
  for (int cue = -1; cue <= 100; ++cue) PlaySoundCue(4000, cue);
  SoundStreamPlay(ChannelMenuMusic, RadioStreams[kMenuMusicStream]);
  EXPECT_TRUE(PlayingChannels().empty());
  // The empty handle reports time 0.
  EXPECT_EQ(SoundStreamGetTime(RadioStreams[kMenuMusicStream]), 0);
  SoundAdvance(kTick);
  ReleaseSound();
  // Releasing after a failed start shows no further message.
  EXPECT_EQ(gMessages.size(), 1u);
}

// A player's run (not headless) shows the box at the first start of a version only; the hook
// stands in for the box.
TEST_F(SoundBankTest, NoOutputMessageGreetsOncePerVersion) {
  // The caller's setting is saved so it can be restored after the test.
  const char* headless = std::getenv("TREVIK_HEADLESS");
  const std::string wasHeadless = headless ? headless : "";
  // Without this variable the run counts as a player's run, where the message box may appear.
  unsetenv("TREVIK_HEADLESS");
  SoundSetOutput(SoundOutputNone);
  TempFolder run;
  ASSERT_EQ(chdir(run.path.c_str()), 0);
  // Two start-ups in the same run folder. Only the first may show the message; the second finds it
  // already shown for this version.
  InitSound();
  ReleaseSound();
  InitSound();
  ReleaseSound();
  if (!wasHeadless.empty()) setenv("TREVIK_HEADLESS", wasHeadless.c_str(), 1);
  ASSERT_EQ(gMessages.size(), 1u);
  EXPECT_EQ(gMessages[0], "Błąd|Inicjalizacja dźwięku zakończyła się niepowodzeniem!");
  // The first start-up leaves Komunikaty.txt in the run folder.
  EXPECT_EQ(access((run.path + "/Komunikaty.txt").c_str(), F_OK), 0);
}

TEST_F(SoundBankTest, MissingSoundFilesLeaveEmptySlotsWithoutAMessage) {
  // An empty temp folder holds none of the bank's files.
  TempFolder empty;
  ASSERT_EQ(chdir(empty.path.c_str()), 0);
  InitSound();
  // The library still opens and no message appears; missing files only leave slots at 0.
  EXPECT_TRUE(SoundIsOpen());
  EXPECT_TRUE(gMessages.empty());
  for (int slot = 0; slot < kSoundBankSlots; ++slot) EXPECT_EQ(SoundBank[slot], 0u);
  for (int cue = -1; cue <= 100; ++cue) PlaySoundCue(4000, cue);
  EXPECT_TRUE(PlayingChannels().empty());
}

TEST_F(SoundBankTest, DriverBeyondTheListUsesTheDefaultDevice) {
  // Device output: whatever this machine has. Either it starts on the default device or it
  // reports the failure once; an absurd index must not make things worse than index 0.
  SoundSetOutput(SoundOutputDevice);
  ASSERT_EQ(chdir(TREVIK_RUN_DIR), 0);
  // Driver 0 is tried first to learn whether this machine's default device works at all.
  GameSettings.soundDriver = 0;
  InitSound();
  const bool defaultWorks = SoundIsOpen();
  ReleaseSound();
  gMessages.clear();
  // 1000 is beyond any device list. The outcome must match driver 0's, including its message
  // count.
  GameSettings.soundDriver = 1000;
  InitSound();
  EXPECT_EQ(SoundIsOpen(), defaultWorks);
  EXPECT_EQ(gMessages.size(), defaultWorks ? 0u : 1u);
  ReleaseSound();
  // Puts back the loopback output the other tests use.
  SoundSetOutput(SoundOutputLoopback);
}

}  // namespace
