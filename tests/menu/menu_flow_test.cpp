// The menu's screens and their tick counts, driven through the frame with real key levels.
#include "tests/menu/menu_fixture.h"

#include <cmath>
#include <cstring>

namespace {

using MenuFlow = MenuFixture;

TEST_F(MenuFlow, IntroFadesLogoThenBackgroundThenButtonsSlideIn) {
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  EXPECT_FALSE(SoundIsPlaying(ChannelMenuMusic));
  // The logo rises and falls; the music starts in the tick the logo is black.
  int logoTicks = TicksUntil([] { return MenuState.fadePicture == 1; }, 1000);
  EXPECT_GE(logoTicks, 399);
  EXPECT_LE(logoTicks, 403);
  EXPECT_TRUE(SoundIsPlaying(ChannelMenuMusic));
  EXPECT_EQ(MenuState.introRunning, 1);
  int backgroundTicks = TicksUntil([] { return MenuState.introRunning == 0; }, 1000);
  EXPECT_GE(backgroundTicks, 199);
  EXPECT_LE(backgroundTicks, 203);
  int intro = logoTicks + backgroundTicks;
  EXPECT_GE(intro, 598);
  EXPECT_LE(intro, 606);
  // Left one step below full brightness.
  EXPECT_FLOAT_EQ(MenuState.fadeLevel, 0.995f);
  EXPECT_EQ(MenuState.fadeRising, 0);
  EXPECT_EQ(MenuState.busy, 0);
  EXPECT_EQ(MenuState.buttonsOffset, 0.0f);

  int slide = TicksUntil([] { return MenuState.buttonsSlideInPending == 0; }, 500);
  EXPECT_EQ(slide, 125);
  EXPECT_GE(MenuState.buttonsOffset, 1.495f);
  EXPECT_EQ(MenuState.busy, 0);
  EXPECT_EQ(MenuState.slideArmed[ButtonsIn], 0);
  for (int s : {ButtonsOut, BackIn, BackOut, PanelIn, PanelOut})
    EXPECT_EQ(MenuState.slideArmed[s], 1);
  EXPECT_FALSE(QuitPosted());
}

TEST_F(MenuFlow, UpAndDownMoveOncePerPressWithoutWrapping) {
  ToMainMenu();
  struct Step {
    int key;
    int expected;
  };
  const Step steps[] = {{VK_UP, 0}, {VK_DOWN, 1}, {VK_DOWN, 2}, {VK_DOWN, 3}, {VK_DOWN, 3},
                        {VK_UP, 2}, {VK_UP, 1},   {VK_UP, 0},   {VK_UP, 0}};
  for (const Step& s : steps) {
    Press(s.key);
    EXPECT_EQ(MenuState.selection, s.expected) << "key " << s.key;
  }
  // A key held for many ticks counts once.
  KeyState[VK_DOWN] = 1;
  Tick(30);
  EXPECT_EQ(MenuState.selection, 1);
  KeyState[VK_DOWN] = 0;
  Tick();
}

TEST_F(MenuFlow, EscapeDoesNothingInTheMenu) {
  ToMainMenu();
  Press(VK_DOWN);
  MenuStateRecord before = MenuState;
  KeyState[VK_ESCAPE] = 1;
  Tick(20);
  KeyState[VK_ESCAPE] = 0;
  Tick();
  EXPECT_EQ(MenuState.selection, before.selection);
  EXPECT_EQ(MenuState.busy, 0);
  for (int a = 0; a < MenuActionCount; ++a) EXPECT_EQ(MenuState.actionChosen[a], 0);
  EXPECT_EQ(GameFlow.inGame, 0);
  EXPECT_FALSE(QuitPosted());
  EXPECT_TRUE(SysHasGLContext());
}

// Opening either info panel and closing it again, with the Part's tick counts.
TEST_F(MenuFlow, InfoPanelsOpenIn105TicksAndCloseIn105) {
  struct Case {
    int item;
    bool about;
  };
  for (const Case& c : {Case{Buses, false}, Case{About, true}}) {
    SCOPED_TRACE(c.about ? "about" : "buses");
    ResetMenu();
    ToMainMenu();
    for (int i = 0; i < c.item; ++i) Press(VK_DOWN);
    KeyState[VK_RETURN] = 1;
    int opening = TicksUntil([] { return MenuState.busy == 0; }, 300);
    KeyState[VK_RETURN] = 0;
    EXPECT_EQ(opening, 105);
    EXPECT_EQ(MenuState.aboutPanelShown, c.about ? 1 : 0);
    EXPECT_EQ(MenuState.busesPanelShown, c.about ? 0 : 1);
    EXPECT_NEAR(MenuState.panelOffset, 1.995f, 0.001f);
    EXPECT_LT(MenuState.panelOffset, 2.0f);
    EXPECT_NEAR(MenuState.buttonsOffset, 0.24f, 0.002f);
    EXPECT_GE(MenuState.backOffset, 1.25f);
    EXPECT_EQ(MenuState.selection, 4);
    EXPECT_EQ(MenuState.firstItem, 4);
    EXPECT_EQ(MenuState.itemCount, 5);

    // Up and Down cannot leave the back button.
    Press(VK_UP);
    EXPECT_EQ(MenuState.selection, 4);
    Press(VK_DOWN);
    EXPECT_EQ(MenuState.selection, 4);

    Press(VK_RETURN);  // Back: this tick and the next one step the group
    int closing = 2 + TicksUntil([] { return MenuState.busy == 0; }, 300);
    EXPECT_EQ(closing, 105);
    EXPECT_EQ(MenuState.selection, 0);
    EXPECT_EQ(MenuState.firstItem, 0);
    EXPECT_EQ(MenuState.itemCount, 4);
    EXPECT_GE(MenuState.buttonsOffset, 1.495f);
    EXPECT_LE(MenuState.backOffset, 0.0f + 1e-5f);
    EXPECT_EQ(MenuState.actionChosen[Back], 0);
  }
}

TEST_F(MenuFlow, EnterPressedDuringAnAnimationChoosesAgainWhenItEnds) {
  ToMainMenu();
  Press(VK_DOWN);
  Press(VK_DOWN);
  Press(VK_RETURN);         // about: the panel starts to open
  KeyState[VK_RETURN] = 1;  // pressed again and held while it opens
  int rest = TicksUntil([] { return MenuState.busy == 0; }, 300);
  EXPECT_EQ(2 + rest, 105);
  EXPECT_EQ(MenuState.enterLatch, 0);  // ignored while busy: the latch stayed clear
  EXPECT_EQ(MenuState.actionChosen[Back], 0);
  Tick();
  EXPECT_EQ(MenuState.enterLatch, 1);
  EXPECT_EQ(MenuState.actionChosen[Back], 1);
  EXPECT_EQ(MenuState.busy, 1);
  // Held on, it does not choose a third time once the panel has closed.
  TicksUntil([] { return MenuState.busy == 0; }, 300);
  Tick(5);
  EXPECT_EQ(MenuState.busy, 0);
  EXPECT_EQ(MenuState.actionChosen[NewGame], 0);
  KeyState[VK_RETURN] = 0;
}

TEST_F(MenuFlow, PanelChosenDuringTheIntroThenBackLeavesAWorkingMenu) {
  for (int item : {int(Buses), int(About)}) {
    SCOPED_TRACE(item);
    ResetMenu();
    GameFlow = GameFlowRecord();
    Tick(50);
    for (int i = 0; i < item; ++i) Press(VK_DOWN);
    Press(VK_RETURN);
    ASSERT_GT(TicksUntil([] { return MenuState.introRunning == 0; }, 1000), 0);
    ASSERT_GT(TicksUntil([] { return MenuState.busy == 0; }, 300), 0);
    Press(VK_RETURN);  // back
    ASSERT_GT(TicksUntil([] { return MenuState.busy == 0; }, 300), 0);
    EXPECT_GE(MenuState.buttonsOffset, 1.4f);
    // New game: its panel arrives and the run starts.
    Press(VK_RETURN);
    EXPECT_GT(TicksUntil([] { return GameFlow.inGame == 1; }, 300), 0);
    EXPECT_FLOAT_EQ(MenuState.panelOffset, 0.0f);
  }
}

TEST_F(MenuFlow, EnterHeldWhileEscapingAGameDoesNotLockTheMenu) {
  ToMainMenu();
  Press(VK_RETURN);
  ASSERT_GT(TicksUntil([] { return GameFlow.inGame == 1; }, 300), 0);
  Tick(10);
  // Enter is down when Escape leaves the run, and still down on the first menu tick.
  KeyState[VK_RETURN] = 1;
  KeyState[VK_ESCAPE] = 1;
  Tick();
  KeyState[VK_ESCAPE] = 0;
  ASSERT_EQ(GameFlow.showMenu, 1);
  Tick();
  KeyState[VK_RETURN] = 0;
  EXPECT_EQ(MenuState.actionChosen[NewGame], 0);
  // The buttons come back and the menu takes the next press.
  EXPECT_GT(TicksUntil([] { return GameFlow.showMenu == 0 && MenuState.busy == 0; }, 300), 0);
  EXPECT_GE(MenuState.buttonsOffset, 1.495f);
  Press(VK_RETURN);
  EXPECT_GT(TicksUntil([] { return GameFlow.inGame == 1; }, 300), 0);
}

TEST_F(MenuFlow, ExitFadesFor199TicksThenEndsTheProgram) {
  ToMainMenu();
  for (int i = 0; i < 3; ++i) Press(VK_DOWN);
  ASSERT_EQ(MenuState.selection, 3);
  KeyState[VK_RETURN] = 1;
  Tick();  // the Enter tick already darkens
  KeyState[VK_RETURN] = 0;
  EXPECT_NEAR(MenuState.fadeLevel, 0.99f, 1e-4f);
  EXPECT_EQ(MenuState.busy, 1);
  // Up and Down still move during the fade.
  Press(VK_UP);
  EXPECT_EQ(MenuState.selection, 2);
  Tick(196);
  EXPECT_FALSE(QuitPosted());
  EXPECT_TRUE(SysHasGLContext());
  EXPECT_GT(MenuState.fadeLevel, 0.0f);
  EXPECT_LT(MenuState.fadeLevel, 0.001f);
  EXPECT_EQ(MenuState.actionChosen[Exit], 1);
  Tick();  // 199 ticks after the Enter tick
  EXPECT_TRUE(QuitPosted());
  EXPECT_FALSE(SysHasGLContext());
  EXPECT_FALSE(SoundIsOpen());
  EXPECT_EQ(RadioStreams[kMenuMusicStream], 0u);
  EXPECT_EQ(MenuState.fadeRising, 1);
  EXPECT_EQ(MenuState.fadePicture, 1);
  // Later ticks have nothing to draw on and do not fail.
  Tick(3);
  EXPECT_FALSE(QuitPosted());
}

TEST_F(MenuFlow, EnterDuringTheIntroIsKeptAndStartsTheGameAfterIt) {
  Tick(50);
  Press(VK_RETURN);
  EXPECT_EQ(MenuState.actionChosen[NewGame], 1);
  TicksUntil([] { return MenuState.introRunning == 0; }, 1000);
  EXPECT_EQ(MenuState.actionChosen[NewGame], 1);
  EXPECT_EQ(GameFlow.inGame, 0);
  // The chosen action starts on the first menu tick after the intro and runs to its end.
  Tick();
  EXPECT_EQ(MenuState.newGamePanelShown, 1);
  EXPECT_GT(MenuState.panelOffset, 0.0f);
  int start = 1 + TicksUntil([] { return GameFlow.inGame == 1; }, 300);
  EXPECT_EQ(start, 106);
  EXPECT_EQ(MenuState.buttonsSlideInPending, 0);
  EXPECT_EQ(MenuState.busy, 0);
}

// Start a game, drive a little, leave with Escape, come back, start again.
TEST_F(MenuFlow, GameStartsInOneTickReturnsAndStartsAgainFromItsStartValues) {
  ToMainMenu();
  KeyState[VK_RETURN] = 1;
  Tick(105);
  KeyState[VK_RETURN] = 0;
  EXPECT_EQ(GameFlow.inGame, 0);
  EXPECT_EQ(MenuState.gameStartRequested, 0);
  EXPECT_TRUE(SoundIsPlaying(ChannelMenuMusic));
  Tick();  // the 106th tick: the panel arrives, the run loads, the game starts
  EXPECT_EQ(GameFlow.inGame, 1);
  EXPECT_EQ(MenuState.newGamePanelShown, 0);
  EXPECT_EQ(MenuState.panelOffset, 0.0f);
  EXPECT_NEAR(MenuState.buttonsOffset, 0.23f, 0.003f);
  EXPECT_EQ(MenuState.gameStartArmed, 0);
  EXPECT_EQ(MenuState.gameStartRequested, 0);
  EXPECT_EQ(MenuState.menuMusicStopped, 1);
  EXPECT_FALSE(SoundIsPlaying(ChannelMenuMusic));
  EXPECT_NE(FontListBase, 0u);
  const BusStateRecord busAtStart = BusState;
  const MissionClockRecord clockAtStart = MissionClock;
  const PassengersRecord passengersAtStart = Passengers;
  const StopGuideRecord guideAtStart = StopGuide;

  // Some of a run goes by: the bus moved, people boarded, the clock ran, a stop was served.
  Tick(20);
  BusState.posX += 40.0f;
  BusState.posZ += 25.0f;
  BusState.heading += 30.0f;
  BusState.fuel -= 3.0f;
  Passengers.onBoard += 7.0f;
  MissionClock.minutes += 3.0f;
  StopGuide.nextStop += 2;
  PlaySoundCue(0, Horn);
  ASSERT_TRUE(SoundIsPlaying(ChannelHorn));

  // Escape in a game started from the menu returns to the menu.
  KeyState[VK_ESCAPE] = 1;
  Tick();
  KeyState[VK_ESCAPE] = 0;
  ASSERT_EQ(GameFlow.inGame, 0);
  ASSERT_EQ(GameFlow.showMenu, 1);
  Tick();  // the first returning tick
  EXPECT_EQ(FontListBase, 0u);
  EXPECT_EQ(MenuState.menuMusicStopped, 0);
  EXPECT_TRUE(SoundIsPlaying(ChannelMenuMusic));
  EXPECT_FALSE(SoundIsPlaying(ChannelHorn));
  EXPECT_EQ(MenuState.busy, 1);
  EXPECT_EQ(MenuState.gameStartArmed, 1);
  // From about 0.23 the buttons need 106 ticks to be back in place.
  int back = 1 + TicksUntil([] { return GameFlow.showMenu == 0; }, 300);
  EXPECT_EQ(back, 106);
  EXPECT_GE(MenuState.buttonsOffset, 1.495f);
  EXPECT_EQ(MenuState.busy, 0);
  EXPECT_EQ(MenuState.selection, 0);  // where it was when the game started

  // The second game starts where the first one did.
  Press(VK_RETURN);
  int second = 2 + TicksUntil([] { return GameFlow.inGame == 1; }, 300);
  EXPECT_EQ(second, 106);
  EXPECT_NE(FontListBase, 0u);
  EXPECT_EQ(BusState.posX, busAtStart.posX);
  EXPECT_EQ(BusState.posZ, busAtStart.posZ);
  EXPECT_EQ(BusState.heading, busAtStart.heading);
  EXPECT_EQ(BusState.velocity, busAtStart.velocity);
  EXPECT_EQ(BusState.fuel, busAtStart.fuel);
  EXPECT_EQ(BusState.engineOff, busAtStart.engineOff);
  EXPECT_EQ(BusState.gear, busAtStart.gear);
  EXPECT_EQ(0, std::memcmp(&Passengers, &passengersAtStart, sizeof Passengers));
  EXPECT_EQ(StopGuide.nextStop, guideAtStart.nextStop);
  EXPECT_EQ(MissionClock.hours, clockAtStart.hours);
  EXPECT_EQ(MissionClock.minutes, clockAtStart.minutes);
  EXPECT_EQ(MissionClock.seconds, clockAtStart.seconds);
}

}  // namespace
