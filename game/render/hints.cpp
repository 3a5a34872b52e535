/*
 * Chooses the one hint line a new driver sees, from the state the step left. CurrentHint drops out
 * when hints or the extras are off, the run is over or paused, or both the hint time and the first
 * stop are past. Otherwise it tries the cases in a fixed order: open doors, engine off, at a stop,
 * neutral gear, standing still, then driving. Hints that name keys go through KeyHint, which
 * returns either the designed text or a text formatted into a static string that its next
 * formatted call overwrites.
 */
#include "game/render/hints.h"

#include <cstdio>
#include <initializer_list>
#include <string>

#include "common/game_settings.h"
#include "common/texts.h"
#include "game/assets/run_files.h"
#include "game/sim/bus.h"
#include "game/sim/controls.h"
#include "game/sim/doors_lamps.h"
#include "game/sim/key_bindings.h"
#include "game/sim/mission.h"

namespace {

// Seconds the mission clock has run since the run's start time, over midnight too.
int RunSeconds() {
  const int now =
      int(MissionClock.hours) * 3600 + int(MissionClock.minutes) * 60 + int(MissionClock.seconds);
  const int start =
      int(MissionParameters.startHour) * 3600 + int(MissionParameters.startMinute) * 60;
  int seconds = now - start;
  // Over midnight the difference goes negative: a start at 23:58 and a clock at 00:01 give 60 -
  // 86280 = -86220, plus 86400 is 180 seconds.
  if (seconds < 0) seconds += 24 * 3600;
  return seconds;
}

// A hint that names keys: its own text while every key it names is the designed one and the
// keyboard labels it so; otherwise `format` with the player's keys, as the layout labels them.
const char* KeyHint(const char* text, const char* format, std::initializer_list<KeyAction> keys) {
  // Holds the formatted text so the returned pointer outlives the call; a caller must use it
  // before the next formatted hint replaces it.
  static std::string shown;
  std::string names[3];
  bool designed = true;
  int n = 0;
  for (KeyAction a : keys) {
    // At most three keys are named. Unfilled names stay empty, and a format with fewer %s leaves
    // the extra arguments unused.
    if (n == 3) break;
    names[n] = ActionKeysText(a);
    // Compares each key's text with the name of the first key in that action's entry.
    if (names[n] != KeyName(KeyActionOf(a).keys[0])) designed = false;
    ++n;
  }
  if (designed) return Tr(text);
  char line[200];
  std::snprintf(line, sizeof line, Tr(format), names[0].c_str(), names[1].c_str(),
                names[2].c_str());
  shown = line;
  return shown.c_str();
}

}  // namespace

const char* CurrentHint() {
  if (!ExtrasOn() || GameSettings.hints == 0 || RunFinished != 0 || GamePaused != 0) return nullptr;
  // Hints end only when the time is up and the first stop is also behind; either one alone keeps
  // them showing.
  if (RunSeconds() >= HintSeconds && StopGuide.nextStop > 0) return nullptr;
  const BusStateRecord& b = BusState;
  // True from the last stop's index on: with five stops, from nextStop 4.
  const bool finalPosition = StopGuide.nextStop >= StopList.count - 1;
  // The halt first: it holds the gear, so the driving hints would mislead.
  if (StopService.doorsOpened == 1) {
    if (StopGuide.atStop == 0)
      return KeyHint(TrNoop("Zamknij drzwi: Insert, Home, Page Up"),
                     TrNoop("Zamknij drzwi: %s, %s, %s"),
                     {KeyAction::Door1Close, KeyAction::Door2Close, KeyAction::Door3Close});
    if (StopService.exchanging == 1) return Tr("Pasażerowie wsiadają i wysiadają, poczekaj");
    return KeyHint(TrNoop("Zamknij drzwi (Insert, Home, Page Up) i jedź dalej"),
                   TrNoop("Zamknij drzwi (%s, %s, %s) i jedź dalej"),
                   {KeyAction::Door1Close, KeyAction::Door2Close, KeyAction::Door3Close});
  }
  if (b.engineOff == 1) {
    if (b.ignitionKeyReady == 0)
      return KeyHint(TrNoop("Silnik zapalił: puść S"), TrNoop("Silnik zapalił: puść %s"),
                     {KeyAction::Engine});
    return KeyHint(TrNoop("Uruchom silnik: przytrzymaj S"),
                   TrNoop("Uruchom silnik: przytrzymaj %s"), {KeyAction::Engine});
  }
  if (StopGuide.atStop == 1) {
    if (b.speed != 0)
      return KeyHint(TrNoop("Hamuj (strzałka w dół) i zatrzymaj się w ramce"),
                     TrNoop("Hamuj (%s) i zatrzymaj się w ramce"), {KeyAction::Brake});
    if (finalPosition)
      return KeyHint(TrNoop("Koniec trasy: wyłącz silnik klawiszem S"),
                     TrNoop("Koniec trasy: wyłącz silnik klawiszem %s"), {KeyAction::Engine});
    return KeyHint(TrNoop("Otwórz drzwi: Delete, End, Page Down"),
                   TrNoop("Otwórz drzwi: %s, %s, %s"),
                   {KeyAction::Door1Open, KeyAction::Door2Open, KeyAction::Door3Open});
  }
  // Gear 1 is neutral.
  if (b.gear == 1)
    return KeyHint(TrNoop("Wrzuć bieg: Q do przodu, Z wstecz"),
                   TrNoop("Wrzuć bieg: %s do przodu, %s wstecz"),
                   {KeyAction::GearForward, KeyAction::GearReverse});
  if (b.speed == 0)
    return KeyHint(TrNoop("Gaz: strzałka w górę, skręt: strzałki w bok"),
                   TrNoop("Gaz: %s, skręt: %s i %s"),
                   {KeyAction::Throttle, KeyAction::SteerLeft, KeyAction::SteerRight});
  if (finalPosition) return Tr("Jedź za strzałką na postój w zajezdni");
  return Tr("Jedź za strzałką do przystanku i stań w żółtej ramce");
}
