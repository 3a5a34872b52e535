#pragma once
// The mission: clock, guidance to the next stop, passengers, halts, end of run, penalties.

#include <cstdint>

struct MissionClockRecord {
  float hours = 0.0f;    // set from the mission file at load
  float minutes = 0.0f;  // set from the mission file at load
  float seconds = 0.0f;
};
extern MissionClockRecord MissionClock;

// Ticks counted in the current wall-clock second.
extern int TickCounter;
// Ticks of the last completed wall-clock second (debug block).
extern int FramesPerSecond;
// Wall-clock second of the last clock advance.
extern int MissionClockTimer;

struct StopGuideRecord {
  int nextStop = 0;  // index of the stop to serve next
  float dx = 0.0f;   // BusState.posX - stop x
  float dz = 0.0f;   // BusState.posZ + stop z (posZ is the negated world z)
  float distance = 0.0f;
  float bearing = 0.0f;     // degrees, for the HUD arrow
  std::uint8_t atStop = 0;  // 1 while distance < 5
};
extern StopGuideRecord StopGuide;

struct StopServiceRecord {
  std::uint8_t doorsOpened = 0;  // a halt is in progress
  std::uint8_t exchanging = 0;   // passengers are moving right now
  std::uint8_t alightAllowed = 1;
  std::uint8_t alightTurn = 1;
  std::uint8_t boardTurn = 0;
  std::uint8_t rocking = 0;
  int rockCycles = 0;
  int rockCyclesTarget = 0;  // drawn by the forward throttle
  int rockTick = 1;          // tick within the 104-tick cycle
  std::uint8_t rockDown = 1;
  std::uint8_t rockKeepGoing = 1;
  std::uint8_t rockCycleDone = 1;
};
extern StopServiceRecord StopService;

// Fractional while doors are open: passengers move in hundredths.
struct PassengersRecord {
  float onBoard = 0.0f;
  float alighted = 0.0f;  // at this halt
  float boarded = 0.0f;   // at this halt
  float toAlight = 0.0f;  // for the next halt, drawn by the forward throttle
  float toBoard = 0.0f;
};
extern PassengersRecord Passengers;

// 1 once the run is over: the simulation stands still and the statistics show.
extern std::uint8_t RunFinished;
// Never reset while the program runs: points add up over all runs.
extern float PenaltyPoints;
// One of the four verdict texts; null until the first evaluation.
extern const char* PenaltyRemark;

// Extras only: the penalty points by kind (they add up to PenaltyPoints gained under the
// extras) and the reason of the last whole point, for the HUD's reason line and the
// statistics.
enum PenaltyKind : int {
  PenaltyNone = 0,
  PenaltySpeeding = 1,       // faster than 65 km/h
  PenaltyDoorsAway = 2,      // doors open away from a stop
  PenaltyDoorsOnPeople = 3,  // doors closed on passengers
  PenaltyCollision = 4,      // the bus hit something solid (Kolizje=1)
};
struct PenaltyKindsRecord {
  float speeding = 0.0f;
  float doorsAway = 0.0f;
  float doorsOnPassengers = 0.0f;
  float collisions = 0.0f;
  int lastReason = PenaltyNone;  // kind that last carried the total over a whole point
  int reasonTicks = 0;           // ticks the reason line still shows
};
extern PenaltyKindsRecord PenaltyKinds;
// The collision step: a knock's points, as their own kind.
void ChargeCollisionPenalty(float points);
// Ticks a penalty reason stays on the screen.
constexpr int PenaltyReasonTicks = 200;
// The reason line's text of a kind, through Tr(); empty for PenaltyNone.
const char* PenaltyReasonText(int kind);

// Phase 10 of SimulationStep: counts the tick; once a wall-clock second has passed, takes
// the frame count and advances the clock by one second (AdvanceMissionClock).
void MissionClockStep();
// Called by MissionClockStep: one second more on MissionClock, rolling over at 24 h.
void AdvanceMissionClock();
// Phase 14 of SimulationStep: bearing and distance to the next stop, atStop.
void StopGuideStep();
// Phase 23 of SimulationStep: alighting and boarding at the stop, the terminus.
void PassengerExchangeStep();
// Phase 24 of SimulationStep: standing at the final position with the high beams off on an
// engine action of S ends the run.
void EndOfRunTest();
// Phase 25 of SimulationStep: all doors closed after a halt ends it (next stop if at one).
void DepartureStep();
// Phase 27 of SimulationStep: the body rocks while passengers board.
void BoardingRockStep();
// The end of SimulationStep, every game tick: applies the penalty rules when the phases ran
// (`phasesRan`), then chooses PenaltyRemark. With the extras on it also counts the points
// by kind and names the reason whenever the total crosses a whole point. The HUD shows
// floor(PenaltyPoints).
void PenaltyStep(bool phasesRan);
// Escape from a run (SimulationStep phase 6): passengers, next stop, clock seconds, doors
// and their texts, RunFinished.
void LeaveRunMissionReset();
// Program-start values of every record here (tests).
void ResetMission();
