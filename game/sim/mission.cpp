#include "game/sim/mission.h"

#include "game/sim/doors_lamps.h"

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
std::uint8_t StepRanThisFrame = 0;

void MarkSimulationStepRan() { StepRanThisFrame = 1; }
void AdvanceMissionClock() {}
void AddClockSecond() {}
void StopGuideStep() {}
void PassengerExchangeStep() {}
void EndOfRunTest() {}
void DepartureStep() {}
void BoardingRockStep() {}
double EvaluatePenalties() { return 0.0; }
void LeaveRunMissionReset() {
  Passengers.onBoard = Passengers.alighted = Passengers.boarded = 0.0f;
  StopGuide.nextStop = 0;
  MissionClock.seconds = 0.0f;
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
  StepRanThisFrame = 0;
}
