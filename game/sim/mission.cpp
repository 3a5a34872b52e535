#include "game/sim/mission.h"

#include <cmath>

#include "common/game_settings.h"
#include "common/texts.h"
#include "game/assets/run_files.h"
#include "game/sim/bus.h"
#include "game/sim/doors_lamps.h"
#include "game/sim/tick_input.h"

MissionClockRecord MissionClock;
int TickCounter = 0;
int FramesPerSecond = 0;
int MissionClockTimer = 0;
StopGuideRecord StopGuide;
StopServiceRecord StopService;
PassengersRecord Passengers;
std::uint8_t RunFinished = 0;
float PenaltyPoints = 0.0f;
const char* PenaltyRemark = nullptr;
PenaltyKindsRecord PenaltyKinds;

namespace {

const char* const RemarkFlawless = TrNoop("sWIETNIE, PRZEJECHALES BEZBLEDNIE!!!");
const char* const RemarkAlmost = TrNoop("pRAWIE BEZBLEDNIE, WIECEJ TRENINGU!!!");
const char* const RemarkJob = TrNoop("   nIE WIEM CZY UTRZYMASZ TA PRACE");
const char* const RemarkLicence = TrNoop("      kTO CI DAL PRAWO JAZDY!!!");

bool AnyDoorOpen() { return DoorState.open1 || DoorState.open2 || DoorState.open3; }

// Each open door moves its share: door 1 is narrow (0.01 a tick), doors 2 and 3 wide (0.02).
void MoveShares(float& from, float& to) {
  if (DoorState.open1) {
    from -= 0.01;
    to += 0.01;
  }
  if (DoorState.open2) {
    from -= 0.02;
    to += 0.02;
  }
  if (DoorState.open3) {
    from -= 0.02;
    to += 0.02;
  }
}

void MoveSharesIn(float& a, float& b) {
  if (DoorState.open1) {
    a += 0.01;
    b += 0.01;
  }
  if (DoorState.open2) {
    a += 0.02;
    b += 0.02;
  }
  if (DoorState.open3) {
    a += 0.02;
    b += 0.02;
  }
}

}  // namespace

void MissionClockStep() {
  TickCounter += 1;
  const int second = WallClockSecond();
  // At most one clock second per tick, so a pause freezes the clock instead of skipping; any
  // new second counts, so a clock that goes back never stalls it.
  if (second != MissionClockTimer) {
    MissionClockTimer = second;
    FramesPerSecond = TickCounter;
    TickCounter = 0;
    AdvanceMissionClock();
  }
}

void AdvanceMissionClock() {
  MissionClock.seconds += 1;
  if (MissionClock.seconds == 60) {
    MissionClock.seconds = 0;
    MissionClock.minutes += 1;
  }
  if (MissionClock.minutes == 60) {
    MissionClock.minutes = 0;
    MissionClock.hours += 1;
  }
  if (MissionClock.hours == 24) MissionClock.hours = 0;
}

void StopGuideStep() {
  const int k = StopGuide.nextStop;
  if (k < 0 || k >= StopCapacity) return;
  StopGuide.dx = BusState.posX - StopList.x[k];
  StopGuide.dz = BusState.posZ + StopList.z[k];  // posZ is the negated world z
  // Standing exactly on the stop has no direction: the arrow keeps its last one.
  if (StopGuide.dx != 0 || StopGuide.dz != 0) {
    const double a = std::atan(static_cast<double>(StopGuide.dx / StopGuide.dz)) * 57.29578;
    StopGuide.bearing = StopGuide.dz < 0 ? -a : 180 - a;
  }
  StopGuide.distance =
      std::sqrt(static_cast<double>(StopGuide.dx * StopGuide.dx + StopGuide.dz * StopGuide.dz));
  StopGuide.atStop = StopGuide.distance < 5 ? 1 : 0;
}

void PassengerExchangeStep() {
  StopServiceRecord& s = StopService;
  PassengersRecord& p = Passengers;
  const int k = StopGuide.nextStop;
  const int n = StopList.count;
  if (s.doorsOpened != 1 || StopGuide.atStop != 1 || k > n - 2) return;

  // Alighting turn.
  if (s.alightAllowed == 1 && s.alightTurn == 1) {
    if (p.alighted <= p.toAlight) {
      s.exchanging = 1;
      MoveShares(p.onBoard, p.alighted);
    }
    if (p.alighted >= p.toAlight) {
      s.boardTurn = 1;
      s.alightTurn = 0;
      s.exchanging = 0;
    }
  }
  // Boarding turn.
  if (s.boardTurn == 1) {
    if (p.boarded <= p.toBoard) {
      s.exchanging = 1;
      MoveSharesIn(p.boarded, p.onBoard);
    }
    if (p.boarded >= p.toBoard) {
      s.boardTurn = 0;
      s.alightTurn = 1;
      s.exchanging = 0;
    }
  }
  // Nobody left to alight: straight to boarding.
  if (p.onBoard <= 0 && k < n - 1) {
    p.onBoard = 0;
    s.alightAllowed = 0;
    s.boardTurn = 1;
    s.alightTurn = 0;
    s.exchanging = 0;
  }
  // Terminus: everybody alights, nobody boards.
  if (k >= n - 2) {
    s.alightAllowed = 0;
    s.boardTurn = 0;
    s.alightTurn = 0;
    if (p.onBoard > 0) {
      s.exchanging = 1;
      MoveShares(p.onBoard, p.alighted);
    } else {
      s.exchanging = 0;
    }
  }
}

void EndOfRunTest() {
  // ignitionKeyReady is 0 only between an engine action of S and its release.
  if (Lamps.highBeam == 0 && BusState.ignitionKeyReady == 0 && StopGuide.atStop == 1 &&
      StopGuide.nextStop >= StopList.count - 1 && BusState.velocity == 0) {
    StopService.alightAllowed = 0;
    StopService.boardTurn = 0;
    StopService.alightTurn = 0;
    RunFinished = 1;
  }
}

void DepartureStep() {
  StopServiceRecord& s = StopService;
  if (s.doorsOpened != 1 || AnyDoorOpen()) return;
  s.doorsOpened = 0;
  BusState.gear = BusState.gearAfterStop;
  s.exchanging = 0;
  Passengers.boarded = 0;
  Passengers.alighted = 0;
  // Closing at the stop moves on, complete or not; away from it the halt just ends.
  if (StopGuide.atStop == 1) {
    s.boardTurn = 0;
    s.alightTurn = 1;
    s.alightAllowed = 1;
    if (StopGuide.nextStop < StopList.count - 1) StopGuide.nextStop += 1;
  }
}

void BoardingRockStep() {
  StopServiceRecord& s = StopService;
  if (s.rocking != 1 || StopGuide.atStop != 1) return;
  if (s.rockCycles > s.rockCyclesTarget) {
    s.rockCycleDone = 0;
    s.rocking = 0;
  } else if (s.rockTick < 104) {
    s.rockTick += 1;
    if (BusState.roll >= -0.01 && s.rockDown == 1) {
      BusState.roll -= 0.0002;
    } else {
      s.rockDown = 0;
      if (BusState.roll > 0) {
        s.rockDown = 1;
      } else {
        BusState.roll += 0.0002;
      }
    }
  } else {
    if (s.rockKeepGoing == 0) {
      s.rocking = 0;
      s.rockKeepGoing = 1;
    }
    s.rockTick = 1;
    s.rockCycles += 1;
    s.rockCycleDone = 1;
  }
}

const char* PenaltyReasonText(int kind) {
  switch (kind) {
    case PenaltySpeeding: return Tr("Przekroczenie prędkości");
    case PenaltyDoorsAway: return Tr("Drzwi otwarte poza przystankiem");
    case PenaltyDoorsOnPeople: return Tr("Drzwi zamknięte na pasażerach");
    case PenaltyCollision: return Tr("Kolizja");
    default: return "";
  }
}

namespace {

// Adds one rule's points (in double, as the rules always added them) to the total and, with the
// extras on, to its kind; a kind that carries the total over a whole point becomes the reason
// shown.
void Charge(double points, float PenaltyKindsRecord::*kind, int reason) {
  const float before = PenaltyPoints;
  PenaltyPoints += points;
  if (!ExtrasOn()) return;
  PenaltyKinds.*kind += points;
  if (std::floor(PenaltyPoints) > std::floor(before)) {
    PenaltyKinds.lastReason = reason;
    PenaltyKinds.reasonTicks = PenaltyReasonTicks;
  }
}

}  // namespace

void ChargeCollisionPenalty(float points) {
  Charge(points, &PenaltyKindsRecord::collisions, PenaltyCollision);
}

void PenaltyStep(bool phasesRan) {
  if (ExtrasOn() && PenaltyKinds.reasonTicks > 0) PenaltyKinds.reasonTicks -= 1;
  if (phasesRan) {
    if (BusState.speed * 222.0 > 65) Charge(0.02, &PenaltyKindsRecord::speeding, PenaltySpeeding);
    if (StopGuide.atStop == 0 && AnyDoorOpen())
      Charge(0.02, &PenaltyKindsRecord::doorsAway, PenaltyDoorsAway);
    if (StopService.exchanging == 1 && !AnyDoorOpen())
      Charge(10, &PenaltyKindsRecord::doorsOnPassengers, PenaltyDoorsOnPeople);
  }
  const float p = PenaltyPoints;
  // Values between the bands keep the last remark.
  if (p == 0) {
    PenaltyRemark = RemarkFlawless;
  } else if (p >= 1 && p <= 5) {
    PenaltyRemark = RemarkAlmost;
  } else if (p >= 6 && p <= 10) {
    PenaltyRemark = RemarkJob;
  } else if (p >= 11) {
    PenaltyRemark = RemarkLicence;
  }
}

void LeaveRunMissionReset() {
  Passengers.onBoard = 0;
  Passengers.alighted = 0;
  Passengers.boarded = 0;
  StopGuide.nextStop = 0;
  MissionClock.seconds = 0;
  LeaveRunDoorsReset();
  RunFinished = 0;
}

void ResetMission() {
  MissionClock = MissionClockRecord{};
  TickCounter = 0;
  FramesPerSecond = 0;
  MissionClockTimer = 0;
  StopGuide = StopGuideRecord{};
  StopService = StopServiceRecord{};
  Passengers = PassengersRecord{};
  RunFinished = 0;
  PenaltyPoints = 0.0f;
  PenaltyRemark = nullptr;
  PenaltyKinds = PenaltyKindsRecord{};
}
