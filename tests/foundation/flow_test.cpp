// Command line, tick schedule and viewport of the game's spine.
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <cstring>
#include <vector>

#include "common/game_state.h"
#include "game/shell/flow.h"
#include "platform/sys.h"

TEST(CommandLine, FirstCharacterDecides) {
  struct Case {
    const char* args;
    BusModel bus;
    int inGame, directStart;
  } cases[] = {
      {"S", Urbino12, 1, 1},      {"V", Volvo7000, 1, 1}, {"  Sxyz", Urbino12, 1, 1},
      {"Volvo", Volvo7000, 1, 1}, {"s", Volvo7000, 0, 0}, {"v", Volvo7000, 0, 0},
      {"X", Volvo7000, 0, 0},     {"", Volvo7000, 0, 0},  {nullptr, Volvo7000, 0, 0},
      {"1S", Volvo7000, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args ? c.args : "(none)");
    BusChoice = c.bus == Urbino12 ? Volvo7000 : Urbino12;  // must be overwritten
    GameFlow = GameFlowRecord{};
    GameFlow.inGame = uint8_t(!c.inGame);
    ReadCommandLine(c.args);
    EXPECT_EQ(BusChoice, c.bus);
    EXPECT_EQ(GameFlow.inGame, c.inGame);
    EXPECT_EQ(GameFlow.directStart, c.directStart);
  }
}

namespace {
std::uint64_t gNow = 0;
std::uint64_t FakeCounter() { return gNow; }
std::vector<std::uint64_t> gTickTimes;
std::uint64_t gTickCost = 0;
// A tick that records when it started and then takes gTickCost counter units.
void RecordingTick() {
  gTickTimes.push_back(gNow);
  gNow += gTickCost;
}

// Runs main-loop passes, the counter advancing `step` units between passes, until `until`.
void RunPasses(std::uint64_t until, std::uint64_t step) {
  while (gNow < until) {
    FrameTickerPass(RecordingTick);
    gNow += step;
  }
}
}  // namespace

class TickSchedule : public ::testing::Test {
 protected:
  void SetUp() override {
    gNow = 1000;
    gTickTimes.clear();
    gTickCost = 0;
    SysSetPerformanceCounterSource(FakeCounter, 1000000);  // 1 unit = 1 microsecond
    StartFrameTicker();
  }
  void TearDown() override { SysSetPerformanceCounterSource(nullptr, 0); }
};

TEST_F(TickSchedule, OnTimeTicksRunEvery20ms) {
  EXPECT_EQ(FrameTicker.period, 20000u);
  EXPECT_EQ(FrameTicker.nextTick, 1000);
  RunPasses(1000 + 100000, 100);
  // The first tick waits only for the counter to pass the start reading; then every 20 ms.
  ASSERT_GE(gTickTimes.size(), 5u);
  EXPECT_EQ(gTickTimes[0], 1100u);
  for (size_t i = 1; i < gTickTimes.size(); ++i)
    EXPECT_EQ(gTickTimes[i] - gTickTimes[i - 1], 20000u) << i;
}

TEST_F(TickSchedule, CounterEqualToNextTickDoesNotRun) {
  EXPECT_FALSE(FrameTickerPass(RecordingTick));  // now == nextTick: not strictly greater
  gNow += 1;
  EXPECT_TRUE(FrameTickerPass(RecordingTick));
}

TEST_F(TickSchedule, SeventyMillisecondTickDropsTheMissedOnes) {
  gNow = 1001;
  gTickCost = 70000;  // the first tick takes 70 ms
  ASSERT_TRUE(FrameTickerPass(RecordingTick));
  gTickCost = 0;
  // The very next pass runs the catch-up tick at once...
  EXPECT_TRUE(FrameTickerPass(RecordingTick));
  EXPECT_EQ(gTickTimes[1], 71001u);
  // ...and the schedule restarts 20 ms after the reading taken before that tick.
  EXPECT_EQ(FrameTicker.nextTick, 71001 + 20000);
  EXPECT_FALSE(FrameTickerPass(RecordingTick));
  gNow = 91002;
  EXPECT_TRUE(FrameTickerPass(RecordingTick));
  EXPECT_EQ(gTickTimes.size(), 3u);
}

TEST_F(TickSchedule, ManyMissedTicksNeverBurst) {
  gNow = 1000 + 5 * 1000000;  // five seconds without a pass
  int ran = 0;
  for (int pass = 0; pass < 10; ++pass) ran += FrameTickerPass(RecordingTick);
  EXPECT_EQ(ran, 1);  // one tick, then the schedule starts again from now
  EXPECT_EQ(FrameTicker.nextTick, std::int64_t(gNow) + 20000);
}

TEST_F(TickSchedule, IdleTimeKeepsTheLastMillisecondForAFinerWait) {
  struct Case {
    std::int64_t before;  // microseconds until the next tick is due
    std::uint32_t ms;
  } cases[] = {{20000, 19}, {19999, 18}, {2001, 1}, {2000, 0}, {500, 0}, {0, 0}, {-70000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    gNow = std::uint64_t(FrameTicker.nextTick - c.before);
    EXPECT_EQ(FrameTickerIdleMs(), c.ms);
  }
}

TEST(Viewport, HeightZeroCountsAsOne) {
  ASSERT_TRUE(SysCreateWindow("Trevik", 64, 48, nullptr)) << SysLastError();
  ResizeViewport(640, 0);
  GLfloat m[16];
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  EXPECT_NEAR(m[5] / m[0], 640.0, 0.01);  // aspect = width / 1
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  EXPECT_EQ(vp[2], 640);
  EXPECT_EQ(vp[3], 1);
  GLint mode;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  SysDestroyWindow();
}

TEST(TickCount, CountsFromSystemStartAndCanBeInjected) {
  // Like the system's millisecond count: already far from 0 when a program starts, so timers
  // that start at 0 see a new second on the very first tick.
  std::uint32_t now = SysTickCount();
  EXPECT_GT(now, 1000u);
  SysSetTickSource([]() -> std::uint32_t { return 42; });
  EXPECT_EQ(SysTickCount(), 42u);
  SysSetTickSource(nullptr);
  EXPECT_LT(SysTickCount() - now, 60000u);  // the real count again, not the injected one
}
