#pragma once
// Doors, lamps and the acoustic signals of the driven bus: phases of SimulationStep.

#include <cstdint>

// The three passenger doors. Leaves swing toward 90 / slide toward 0.3 while open.
struct DoorStateRecord {
  std::uint8_t open1 = 0, open2 = 0, open3 = 0;
  float swing1 = 0.0f, swing2 = 0.0f, swing3 = 0.0f;
  float slide1 = 0.0f, slide2 = 0.0f, slide3 = 0.0f;
  const char* text1 = "zamkniete";  // "otwarte" / "zamkniete", for the debug block
  const char* text2 = "zamkniete";
  const char* text3 = "zamkniete";
};
extern DoorStateRecord DoorState;

// Switchable lamps and the horn/signal latches. brake and reverse are written by the bus
// phases; the rest here.
struct LampsRecord {
  std::uint8_t rightIndicatorOn = 0, leftIndicatorOn = 0;
  std::uint8_t rightIndicatorLit = 0, leftIndicatorLit = 0;
  int lastBlinkSecond = 0;  // wall-clock second of the last blink change, both sides
  std::uint8_t highBeam = 0;
  std::uint8_t cabin = 0;
  std::uint8_t brake = 0;
  std::uint8_t reverse = 0;
  std::uint8_t hornArmed = 1;    // 0 while the horn sounds (K held)
  std::uint8_t signalArmed = 0;  // 0 while the warning signal sounds (Scroll Lock held)
};
extern LampsRecord Lamps;

// Phase 12 of SimulationStep: every door's leaves move one step.
void DoorLeavesStep();
// Phase 26 of SimulationStep: door keys (only while the bus stands), then neutral is held
// while a halt lasts.
void DoorKeysStep();
// Phase 28 of SimulationStep: horn (K) and door-closing warning (Scroll Lock) while held.
void HornAndSignalStep();
// Phase 31 of SimulationStep: indicators, cab light, high beams.
void LampsStep();
// Called by LeaveRunMissionReset when Escape leaves a run: all doors closed, texts "zamkniete".
void LeaveRunDoorsReset();
// Program-start values of DoorState and Lamps (tests). The key latches are ResetControls'.
void ResetDoorsAndLamps();
