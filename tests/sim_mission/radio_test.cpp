// The radio: stations from a folder of mp3 files, the number keys, the advance at a track's
// end, Escape and the rescan of a new run. Real files through the real sound layer.

#include <cstdlib>
#include <string>

#include "game/shell/frame.h"
#include "sim_fixture.h"
#include "sound_fixture.h"

namespace {

class RadioTest : public SimFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    sound.Start();
    radioFolder = sound.folder + "/Radio/";
    ASSERT_EQ(std::system(("mkdir -p '" + radioFolder + "'").c_str()), 0);
    // Names sort A, B, C; the lengths tell the tracks apart.
    MakeTrack("A.mp3", 1.0, 330);
    MakeTrack("B.mp3", 1.5, 440);
    MakeTrack("C.mp3", 2.0, 550);
    ASSERT_TRUE(WriteToneWav(radioFolder + "notes.wav", 0.5, 220));  // not a station
    ClearLatches();
  }
  void TearDown() override {
    sound.Stop();
    SimFixture::TearDown();
  }

  void MakeTrack(const std::string& name, double seconds, double hz) {
    const std::string wav = sound.folder + "/tone.wav";
    ASSERT_TRUE(WriteToneWav(wav, seconds, hz));
    const std::string cmd = "lame --quiet -b 64 '" + wav + "' '" + radioFolder + name + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  // The radio latches start set: one tick with every key up lets them act.
  void ClearLatches() {
    FillSoundObservations();
    RadioStep();
  }
  // One tick with the key down, one with it up; the sound layer advances 20 ms per tick.
  void Press(int key) {
    TickInput.keys[key] = 1;
    Tick();
    TickInput.keys[key] = 0;
    Tick();
  }
  void Tick() {
    FillSoundObservations();
    RadioStep();
    SoundAdvance(20);
  }
  // Index in RadioStreams of the stream last started on the radio channel (-1: none since
  // the last Drain).
  int LastPlayed() {
    int index = -1;
    for (const SoundCallEntry& e : sound.Calls(SoundCallStreamPlay))
      if (e.a == RadioChannel) index = e.b;
    return index;
  }
  bool Rewound(int index) {
    for (const SoundCallEntry& e : sound.Calls(SoundCallStreamSetTime))
      if (e.b == index && e.a == 0) return true;
    return false;
  }
  int LengthMs(int station) { return SoundStreamGetLengthMs(RadioStreams[station]); }

  SoundFixture sound;
  std::string radioFolder;
};

TEST_F(RadioTest, ScanOpensEveryTrackAndPlaysNothing) {
  ScanRadioFolder(radioFolder);
  EXPECT_EQ(Radio.station, 2);
  EXPECT_EQ(Radio.lastStation, 4);
  for (int s = 2; s <= 4; ++s) EXPECT_NE(RadioStreams[s], 0u) << s;
  EXPECT_EQ(RadioStreams[5], 0u);
  EXPECT_NEAR(LengthMs(2), 1000, 100);
  EXPECT_NEAR(LengthMs(3), 1500, 100);
  EXPECT_NEAR(LengthMs(4), 2000, 100);
  for (int i = 0; i < 50; ++i) Tick();
  EXPECT_FALSE(SoundIsPlaying(RadioChannel));
  EXPECT_EQ(Radio.station, 2);
}

TEST_F(RadioTest, KeysOneAndFourWalkTheStations) {
  ScanRadioFolder(radioFolder);
  struct Step {
    int key;
    int station;
    bool plays;  // a station was started from its beginning
  } walk[] = {
      {'4', 3, true}, {'4', 4, true}, {'4', 4, false},
      {'1', 3, true}, {'1', 2, true}, {'1', 2, false},
  };
  for (const Step& s : walk) {
    SCOPED_TRACE(testing::Message() << char(s.key) << " -> " << s.station);
    for (int i = 0; i < 10; ++i) Tick();  // the station plays on a while
    sound.Drain();
    Press(s.key);
    EXPECT_EQ(Radio.station, s.station);
    EXPECT_EQ(LastPlayed(), s.plays ? s.station : -1);
    EXPECT_EQ(Rewound(s.station), s.plays);
    EXPECT_TRUE(SoundIsPlaying(RadioChannel));
  }
}

TEST_F(RadioTest, KeyThreeSilencesAndKeyTwoRestartsEvenTheFirstStation) {
  ScanRadioFolder(radioFolder);
  // Key 2 plays the first station from its start.
  sound.Drain();
  Press('2');
  EXPECT_EQ(LastPlayed(), 2);
  EXPECT_TRUE(SoundIsPlaying(RadioChannel));
  for (int i = 0; i < 20; ++i) Tick();
  const int position = SoundStreamGetTime(RadioStreams[2]);
  EXPECT_GT(position, 300);
  // Key 3 held: silence, on every tick; the track keeps its place.
  TickInput.keys['3'] = 1;
  for (int i = 0; i < 5; ++i) Tick();
  TickInput.keys['3'] = 0;
  EXPECT_FALSE(SoundIsPlaying(RadioChannel));
  EXPECT_NEAR(SoundStreamGetTime(RadioStreams[2]), position, 50);
  Tick();
  EXPECT_FALSE(SoundIsPlaying(RadioChannel));
  // Key 2 restarts it from the beginning.
  sound.Drain();
  Press('2');
  EXPECT_TRUE(Rewound(2));
  EXPECT_TRUE(SoundIsPlaying(RadioChannel));
  EXPECT_LT(SoundStreamGetTime(RadioStreams[2]), 100);
}

TEST_F(RadioTest, FinishedTrackHandsOverToTheNext) {
  ScanRadioFolder(radioFolder);
  Press('2');  // A from its start
  int ticks = 2;
  while (Radio.station == 2 && ticks < 500) {
    Tick();
    ++ticks;
  }
  EXPECT_EQ(Radio.station, 3);
  EXPECT_NEAR(ticks * 20, LengthMs(2), 120);
  EXPECT_TRUE(SoundIsPlaying(RadioChannel));
  // B, then C; after the last track the radio falls silent.
  while (Radio.station == 3 && ticks < 1000) {
    Tick();
    ++ticks;
  }
  EXPECT_EQ(Radio.station, 4);
  for (int i = 0; i < 150; ++i) Tick();
  EXPECT_EQ(Radio.station, 4);
  EXPECT_FALSE(SoundIsPlaying(RadioChannel));
}

TEST_F(RadioTest, EscapeStopsItAndANewRunRescans) {
  ScanRadioFolder(radioFolder);
  Press('4');
  ASSERT_TRUE(SoundIsPlaying(RadioChannel));
  StopRadioStation();
  SoundAdvance(20);
  EXPECT_FALSE(SoundIsPlaying(RadioChannel));
  EXPECT_EQ(Radio.station, 3);  // survives Escape

  // The folder changed before the next run: B gone, D and E added.
  ASSERT_EQ(std::remove((radioFolder + "B.mp3").c_str()), 0);
  MakeTrack("D.mp3", 0.5, 660);
  MakeTrack("E.mp3", 0.5, 770);
  ScanRadioFolder(radioFolder);
  EXPECT_EQ(Radio.station, 2);
  EXPECT_EQ(Radio.lastStation, 5);
  EXPECT_NEAR(LengthMs(3), 2000, 100);  // C now second
  for (int i = 0; i < 50; ++i) Tick();
  EXPECT_FALSE(SoundIsPlaying(RadioChannel));
}

TEST_F(RadioTest, EmptyOrMissingFolderGivesNoStations) {
  for (const std::string& folder : {sound.folder + "/nothing/", sound.folder + "/Dane/"}) {
    SCOPED_TRACE(folder);
    ScanRadioFolder(folder);
    EXPECT_EQ(Radio.lastStation, 1);
    EXPECT_EQ(Radio.station, 2);
    for (int key : {'1', '2', '4'}) Press(key);
    EXPECT_EQ(Radio.station, 2);
    EXPECT_FALSE(SoundIsPlaying(RadioChannel));
  }
}

TEST_F(RadioTest, UnreadableFirstTrackDoesNotStartTheRadio) {
  {
    std::FILE* f = std::fopen((radioFolder + "0broken.mp3").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("not an mp3", f);
    std::fclose(f);
  }
  ScanRadioFolder(radioFolder);
  EXPECT_EQ(Radio.lastStation, 5);
  for (int i = 0; i < 20; ++i) Tick();
  EXPECT_EQ(Radio.station, 2);
  EXPECT_FALSE(SoundIsPlaying(RadioChannel));
  // Key 4 reaches the first readable track.
  Press('4');
  EXPECT_EQ(Radio.station, 3);
  EXPECT_TRUE(SoundIsPlaying(RadioChannel));
}

}  // namespace
