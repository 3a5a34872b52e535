// The one script player of Trevik --replay and trevik-sim: which events a tick sees, and what
// of the tick's input record the script replaces and what it leaves as the shell read it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/game_state.h"
#include "game/shell/script_player.h"
#include "game/sim/radio.h"
#include "platform/vkeys.h"

namespace {

std::vector<SimEvent> Parse(const std::string& text) {
  std::vector<SimEvent> events;
  std::string error;
  EXPECT_TRUE(ParseSimScript(text, &events, &error)) << error;
  return events;
}

// What FillTickInput would have left in the record: a real key held, the live sound layer.
TickInputRecord AsTheShellReadIt(const TickInputRecord& last) {
  TickInputRecord in = last;
  for (auto& k : in.keys) k = 0;
  in.keys[VK_RIGHT] = 1;
  in.starterPlaying = 0;
  in.starterLoaded = 1;
  in.radioTrackEnded = 0;
  return in;
}

class ScriptPlayerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    GameFlow = GameFlowRecord{};
    ResetRadio();
    StartScriptPlayer({}, kScriptClockStartMs);
  }
};

TEST_F(ScriptPlayerTest, EachTickSeesTheScriptsInput) {
  StartScriptPlayer(Parse("0 UP down\n"
                          "1 joy 1000 2000\n"  // in the menu: held for the run
                          "3 joy 3000 4000\n"
                          "3 clock 5000\n"
                          "3 UP up\n"
                          "3 0x25 down\n"
                          "4 joy none\n"
                          "5 sound 1 0 1\n"
                          "6 end\n"),
                    7000);
  struct Row {
    long tick;
    int inGame;
    int up, left, right;
    int joystickConnected;
    unsigned joystickX, joystickY;
    unsigned clockMs;
    int starterPlaying, starterLoaded, radioTrackEnded;
  };
  const Row rows[] = {
      // Keys are the script's alone; the clock runs 20 ms a tick from the start given.
      {0, 0, 1, 0, 0, 0, 0, 0, 7000, 0, 1, 0},
      // The menu reads no stick: the record keeps what it had.
      {1, 0, 1, 0, 0, 0, 0, 0, 7020, 0, 1, 0},
      {2, 1, 1, 0, 0, 1, 1000, 2000, 7040, 0, 1, 0},
      // A clock line sets this tick's count; keys by number as by name.
      {3, 1, 0, 1, 0, 1, 3000, 4000, 5000, 0, 1, 0},
      // No stick: the last position stays.
      {4, 1, 0, 1, 0, 0, 3000, 4000, 5020, 0, 1, 0},
      // Sound observations replace the sound layer's from their tick on.
      {5, 1, 0, 1, 0, 0, 3000, 4000, 5040, 1, 0, 1},
      {6, 1, 0, 1, 0, 0, 3000, 4000, 5060, 1, 0, 1},
      {7, 0, 0, 1, 0, 0, 3000, 4000, 5080, 1, 0, 1},
  };
  TickInputRecord in;
  for (const Row& r : rows) {
    GameFlow.inGame = std::uint8_t(r.inGame);
    in = AsTheShellReadIt(in);
    PlayScriptTick(r.tick, in);
    SCOPED_TRACE("tick " + std::to_string(r.tick));
    EXPECT_EQ(in.keys[VK_UP], r.up);
    EXPECT_EQ(in.keys[VK_LEFT], r.left);
    EXPECT_EQ(in.keys[VK_RIGHT], r.right);
    EXPECT_EQ(in.joystickConnected, r.joystickConnected);
    EXPECT_EQ(in.joystickX, r.joystickX);
    EXPECT_EQ(in.joystickY, r.joystickY);
    EXPECT_EQ(in.clockMs, r.clockMs);
    EXPECT_EQ(ScriptPlayer.clockMs, r.clockMs);
    EXPECT_EQ(in.starterPlaying, r.starterPlaying);
    EXPECT_EQ(in.starterLoaded, r.starterLoaded);
    EXPECT_EQ(in.radioTrackEnded, r.radioTrackEnded);
  }
}

// A script played from a later tick on skips the earlier ticks' events: none of them is
// applied late, and each event is applied once.
TEST_F(ScriptPlayerTest, EventsOfTicksAlreadyPastAreSkipped) {
  StartScriptPlayer(Parse("0 UP down\n1 clock 9000\n1 LEFT down\n3 DOWN down\n"
                          "3 radio-lengths 30000 1250\n4 DOWN up\n"),
                    7000);
  ResetRadio();
  TickInputRecord in;
  PlayScriptTick(3, in);
  EXPECT_EQ(in.keys[VK_UP], 0);
  EXPECT_EQ(in.keys[VK_LEFT], 0);
  EXPECT_EQ(in.keys[VK_DOWN], 1);
  EXPECT_EQ(in.clockMs, 7060u);
  EXPECT_EQ(RadioTrackLengthMs[FirstRadioStation], 30000);
  EXPECT_EQ(RadioTrackLengthMs[FirstRadioStation + 1], 1250);
  RadioTrackLengthMs[FirstRadioStation] = 0;  // the radio measures a track anew
  PlayScriptTick(4, in);
  EXPECT_EQ(in.keys[VK_DOWN], 0);
  EXPECT_EQ(RadioTrackLengthMs[FirstRadioStation], 0);
}

TEST_F(ScriptPlayerTest, TheEndLineNamesTheTickAfterTheLast) {
  EXPECT_EQ(ScriptEndTick(Parse("0 UP down\n120 end\n")), 120);
  EXPECT_EQ(ScriptEndTick(Parse("0 UP down\n")), -1);
}

}  // namespace
