#include "game/sim/doors_lamps.h"

DoorStateRecord DoorState;
LampsRecord Lamps;

void DoorLeavesStep() {}
void DoorKeysStep() {}
void HornAndSignalStep() {}
void LampsStep() {}
void LeaveRunDoorsReset() {
  DoorState.open1 = DoorState.open2 = DoorState.open3 = 0;
  DoorState.text1 = DoorState.text2 = DoorState.text3 = "zamkniete";
}
void ResetDoorsAndLamps() {
  DoorState = DoorStateRecord{};
  Lamps = LampsRecord{};
}
