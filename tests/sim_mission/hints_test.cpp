// The hint line follows what the driver has done: engine, gear, the way to the stop, the
// halt; it goes after the first minutes once a stop is served, and with Podpowiedzi=0 or
// Klasyczny=1.

#include <string>
#include <vector>

#include "common/game_settings.h"
#include "common/settings_file.h"
#include "common/texts.h"
#include "game/render/hints.h"
#include "game/sim/key_bindings.h"
#include "sim_fixture.h"

namespace {

// Starts the mission at 6:40 with the clock at the same time and the bus at posX 300, away from
// the stops, then runs StopGuideStep so the guide state matches that position before any case sets
// its own fields.
class Hints : public SimFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    // The hint rules read GameSettings.hints and GameSettings.classic, so each test begins from
    // the defaults rather than from what an earlier test left behind.
    ResetGameSettings();
    SetStops(4);
    MissionParameters.startHour = 6;
    MissionParameters.startMinute = 40;
    MissionClock.hours = 6;
    MissionClock.minutes = 40;
    BusState.posX = 300;  // away from the stops
    StopGuideStep();
  }
  void TearDown() override {
    // Put the settings back so the hints=0 and classic=1 cases do not leak into later tests.
    ResetGameSettings();
    SimFixture::TearDown();
  }
  // CurrentHint gives nullptr when no hint is shown, and building a std::string from a null
  // pointer is undefined, so the null becomes "(none)"; a missing hint then shows up readably in
  // the failure message.
  static std::string Hint() {
    const char* h = CurrentHint();
    return h ? h : "(none)";
  }
};

TEST_F(Hints, FollowTheDriversSteps) {
  struct Case {
    const char* what;
    int engineOff, keyReady, gear;
    float speed;
    bool atStop;
    int doorsOpened, exchanging;
    const char* hint;
  } cases[] = {
      {"start", 1, 1, 1, 0, false, 0, 0, "Uruchom silnik: przytrzymaj S"},
      {"caught", 1, 0, 1, 0, false, 0, 0, "Silnik zapalił: puść S"},
      {"running", 0, 1, 1, 0, false, 0, 0, "Wrzuć bieg: Q do przodu, Z wstecz"},
      {"in gear", 0, 1, 0, 0, false, 0, 0, "Gaz: strzałka w górę, skręt: strzałki w bok"},
      {"driving", 0, 1, 0, 0.1f, false, 0, 0,
       "Jedź za strzałką do przystanku i stań w żółtej ramce"},
      {"arriving", 0, 1, 0, 0.05f, true, 0, 0, "Hamuj (strzałka w dół) i zatrzymaj się w ramce"},
      {"standing", 0, 1, 0, 0, true, 0, 0, "Otwórz drzwi: Delete, End, Page Down"},
      {"exchange", 0, 1, 1, 0, true, 1, 1, "Pasażerowie wsiadają i wysiadają, poczekaj"},
      {"done", 0, 1, 1, 0, true, 1, 0, "Zamknij drzwi (Insert, Home, Page Up) i jedź dalej"},
      {"open away", 0, 1, 1, 0, false, 1, 0, "Zamknij drzwi: Insert, Home, Page Up"},
  };
  // Every row writes each field the hint reads, so a result depends only on its own row and not on
  // the one before. For example, "exchange" and "done" differ only in exchanging, 1 against 0.
  for (const Case& c : cases) {
    BusState.engineOff = c.engineOff;
    BusState.ignitionKeyReady = c.keyReady;
    BusState.gear = c.gear;
    BusState.speed = c.speed;
    StopGuide.atStop = c.atStop;
    StopService.doorsOpened = c.doorsOpened;
    StopService.exchanging = c.exchanging;
    EXPECT_EQ(Hint(), c.hint) << c.what;
  }
}

// Keys bound in [Klawisze] are the ones the hints name.
TEST_F(Hints, NameTheBoundKeys) {
  SettingsFile f;
  // Bindings the hints never name (Debug, Lusterka, RadioPoprzednia) are mixed in. Drzwi1Otworz=1
  // rebinds only the first door, so the door hint becomes "1, End, Page Down".
  f.lines = {"[Klawisze]",   "Silnik=E", "BiegPrzod=W",  "Gaz=I",          "Lewo=J",
             "Debug=F9",     "Prawo=L",  "Lusterka=F10", "Drzwi1Otworz=1", "RadioPoprzednia=F11",
             "Hamulec=Space"};
  std::vector<std::string> problems;
  KeyBindings = ParseKeyBindings(f, "Opcje.ini", &problems);
  // problems[0] is streamed only when the assertion fails, and then problems has an entry.
  ASSERT_TRUE(problems.empty()) << problems[0];
  const struct {
    int engineOff, keyReady, gear;
    float speed;
    bool atStop;
    const char* hint;
  } cases[] = {
      {1, 1, 1, 0, false, "Uruchom silnik: przytrzymaj E"},
      {1, 0, 1, 0, false, "Silnik zapalił: puść E"},
      {0, 1, 1, 0, false, "Wrzuć bieg: W do przodu, Z wstecz"},
      {0, 1, 0, 0, false, "Gaz: I, skręt: J i L"},
      {0, 1, 0, 0.05f, true, "Hamuj (spacja) i zatrzymaj się w ramce"},
      {0, 1, 0, 0, true, "Otwórz drzwi: 1, End, Page Down"},
  };
  for (const auto& c : cases) {
    BusState.engineOff = c.engineOff;
    BusState.ignitionKeyReady = c.keyReady;
    BusState.gear = c.gear;
    BusState.speed = c.speed;
    StopGuide.atStop = c.atStop;
    EXPECT_EQ(Hint(), c.hint);
  }
  // Later tests expect the default S, Q and Z keys again.
  KeyBindings = DefaultKeyBindings();
}

// In English the hints are English, with the default keys and with the player's own.
TEST_F(Hints, SpeakThePlayersLanguage) {
  std::string error;
  ASSERT_TRUE(LoadTextCatalog(TREVIK_CATALOG_DIR "/en.po", &error)) << error;
  BusState.engineOff = 1;
  BusState.ignitionKeyReady = 1;
  EXPECT_EQ(Hint(), "Start the engine: hold S");
  BusState.engineOff = 0;
  BusState.gear = 1;
  EXPECT_EQ(Hint(), "Put it in gear: Q forward, Z reverse");
  SettingsFile f;
  f.lines = {"[Klawisze]", "Silnik=E", "BiegPrzod=W"};
  std::vector<std::string> problems;
  // Bindings parsed after the catalog is loaded still reach the English text. Reverse is not
  // rebound, so it stays Z.
  KeyBindings = ParseKeyBindings(f, "Opcje.ini", &problems);
  EXPECT_EQ(Hint(), "Put it in gear: W forward, Z reverse");
  BusState.engineOff = 1;
  EXPECT_EQ(Hint(), "Start the engine: hold E");
  KeyBindings = DefaultKeyBindings();
  UnloadTextCatalog();
}

// At 44 minutes with one stop served the hint stays, and at 45 it goes. At 50 with no stop served
// it stays. Hints=0 or classic=1 hide it at any time.
TEST_F(Hints, GoAfterTheFirstMinutesOnceAStopIsServed) {
  const struct {
    float minutes;
    int nextStop, hints, classic;
    bool shown;
  } cases[] = {
      {40, 0, 1, 0, true}, {44, 1, 1, 0, true},  {45, 1, 1, 0, false},
      {50, 0, 1, 0, true}, {40, 0, 0, 0, false}, {40, 0, 1, 1, false},
  };
  for (const auto& c : cases) {
    MissionClock.minutes = c.minutes;
    StopGuide.nextStop = c.nextStop;
    GameSettings.hints = c.hints;
    GameSettings.classic = c.classic;
    EXPECT_EQ(CurrentHint() != nullptr, c.shown)
        << c.minutes << " min, stop " << c.nextStop << ", hints " << c.hints;
  }
}

}  // namespace
