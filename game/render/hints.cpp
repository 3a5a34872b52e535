#include "game/render/hints.h"

#include "common/game_settings.h"
#include "common/texts.h"
#include "game/assets/run_files.h"
#include "game/sim/bus.h"
#include "game/sim/controls.h"
#include "game/sim/doors_lamps.h"
#include "game/sim/mission.h"

namespace {

// Seconds the mission clock has run since the run's start time, over midnight too.
int RunSeconds() {
  const int now =
      int(MissionClock.hours) * 3600 + int(MissionClock.minutes) * 60 + int(MissionClock.seconds);
  const int start =
      int(MissionParameters.startHour) * 3600 + int(MissionParameters.startMinute) * 60;
  int seconds = now - start;
  if (seconds < 0) seconds += 24 * 3600;
  return seconds;
}

}  // namespace

const char* CurrentHint() {
  if (!ExtrasOn() || GameSettings.hints == 0 || RunFinished != 0 || GamePaused != 0) return nullptr;
  if (RunSeconds() >= HintSeconds && StopGuide.nextStop > 0) return nullptr;
  const BusStateRecord& b = BusState;
  const bool finalPosition = StopGuide.nextStop >= StopList.count - 1;
  // The halt first: it holds the gear, so the driving hints would mislead.
  if (StopService.doorsOpened == 1) {
    if (StopGuide.atStop == 0) return Tr("Zamknij drzwi: Insert, Home, Page Up");
    if (StopService.exchanging == 1) return Tr("Pasażerowie wsiadają i wysiadają, poczekaj");
    return Tr("Zamknij drzwi (Insert, Home, Page Up) i jedź dalej");
  }
  if (b.engineOff == 1) {
    if (b.ignitionKeyReady == 0) return Tr("Silnik zapalił: puść S");
    return Tr("Uruchom silnik: przytrzymaj S");
  }
  if (StopGuide.atStop == 1) {
    if (b.speed != 0) return Tr("Hamuj (strzałka w dół) i zatrzymaj się w ramce");
    if (finalPosition) return Tr("Koniec trasy: wyłącz silnik klawiszem S");
    return Tr("Otwórz drzwi: Delete, End, Page Down");
  }
  if (b.gear == 1) return Tr("Wrzuć bieg: Q do przodu, Z wstecz");
  if (b.speed == 0) return Tr("Gaz: strzałka w górę, skręt: strzałki w bok");
  if (finalPosition) return Tr("Jedź za strzałką na postój w zajezdni");
  return Tr("Jedź za strzałką do przystanku i stań w żółtej ramce");
}
