#include "game/sim/doors_lamps.h"

#include "common/texts.h"
#include "game/sim/bus.h"
#include "game/sim/mission.h"
#include "game/sim/tick_input.h"
#include "game/sound/sound_bank.h"
#include "game/sound/sound_layer.h"
#include "platform/vkeys.h"

DoorStateRecord DoorState;
LampsRecord Lamps;

namespace {

const char* const DoorOpenText = TrNoop("otwarte");
const char* const DoorClosedText = TrNoop("zamkniete");

// The leaves run one step past their bound, so an open door rests at 90.75 / 0.3025.
void MoveLeaves(std::uint8_t open, float& swing, float& slide) {
  if (open) {
    if (swing <= 90) swing += 0.75;
    if (slide <= 0.3) slide += 0.0025;
  } else {
    if (swing >= 0) swing -= 0.75;
    if (slide >= 0) slide -= 0.0025;
  }
}

struct DoorRef {
  std::uint8_t& open;
  const char*& text;
  int openKey;
  int closeKey;
  SoundCue openCue;
  SoundCue closeCue;
};

void OpenDoor(DoorRef d) {
  PlaySoundCue(0, d.openCue);
  d.open = 1;
  // A halt begins: the rock starts counting again and neutral is held.
  StopService.rockCycles = 0;
  StopService.rocking = 1;
  StopService.doorsOpened = 1;
  d.text = DoorOpenText;
}

void CloseDoor(DoorRef d) {
  PlaySoundCue(0, d.closeCue);
  // Closing during the rock lets it finish its current cycle only.
  if (StopService.rockCycleDone != 0) StopService.rockKeepGoing = 0;
  d.open = 0;
  d.text = DoorClosedText;
}

// One blink step of an indicator: a change at most once per wall-clock second. Any new
// second counts, so a clock that goes back (a wrapped counter, a recording's clock line)
// never stalls the blinking.
void Blink(std::uint8_t& lit) {
  const int second = WallClockSecond();
  if (second != Lamps.lastBlinkSecond) {
    Lamps.lastBlinkSecond = second;
    PlaySoundCue(0, Indicator);
    lit = !lit;
  }
}

}  // namespace

void DoorLeavesStep() {
  MoveLeaves(DoorState.open1, DoorState.swing1, DoorState.slide1);
  MoveLeaves(DoorState.open2, DoorState.swing2, DoorState.slide2);
  MoveLeaves(DoorState.open3, DoorState.swing3, DoorState.slide3);
}

void DoorKeysStep() {
  DoorRef doors[3] = {
      {DoorState.open1, DoorState.text1, VK_DELETE, VK_INSERT, Door1Open, Door1Close},
      {DoorState.open2, DoorState.text2, VK_END, VK_HOME, Door2Open, Door2Close},
      {DoorState.open3, DoorState.text3, VK_NEXT, VK_PRIOR, Door3Open, Door3Close},
  };
  // Doors work only while the bus stands.
  if (BusState.velocity >= -0.0005 && BusState.velocity <= 0.0005) {
    for (DoorRef& d : doors) {
      if (TickInput.keys[d.openKey] && d.open == 0) OpenDoor(d);
    }
    for (DoorRef& d : doors) {
      if (TickInput.keys[d.closeKey] && d.open == 1) CloseDoor(d);
    }
  }
  // The throttle may only rev the engine until the halt ends.
  if (StopService.doorsOpened == 1) BusState.gear = 1;
}

void HornAndSignalStep() {
  if (TickInput.keys['K'] && Lamps.hornArmed == 1) {
    Lamps.hornArmed = 0;
    PlaySoundCue(0, Horn);
  }
  if (!TickInput.keys['K'] && Lamps.hornArmed == 0) {
    Lamps.hornArmed = 1;
    SoundStopSound(ChannelHorn);
  }
  if (TickInput.keys[VK_SCROLL] && Lamps.signalArmed == 1) {
    Lamps.signalArmed = 0;
    PlaySoundCue(0, Signal);
  }
  if (!TickInput.keys[VK_SCROLL] && Lamps.signalArmed == 0) {
    Lamps.signalArmed = 1;
    SoundStopSound(ChannelSignal);
  }
}

void LampsStep() {
  // Right indicator; while it is on the left one cannot be switched on.
  const std::uint8_t rightWasOn = Lamps.rightIndicatorOn;
  if (rightWasOn == 1) {
    Blink(Lamps.rightIndicatorLit);
    if (BusState.steering < 0) Lamps.rightIndicatorOn = 0;
    Lamps.leftIndicatorOn = 0;
  }
  if (rightWasOn == 0) Lamps.rightIndicatorLit = 0;
  if (KeyPressed(VK_OEM_PERIOD, KeyLatches.fullStop))
    Lamps.rightIndicatorOn = !Lamps.rightIndicatorOn;

  // Left indicator, the mirror image.
  const std::uint8_t leftWasOn = Lamps.leftIndicatorOn;
  if (leftWasOn == 1) {
    Blink(Lamps.leftIndicatorLit);
    Lamps.rightIndicatorOn = 0;
    if (BusState.steering > 0) Lamps.leftIndicatorOn = 0;
  }
  if (leftWasOn == 0) Lamps.leftIndicatorLit = 0;
  if (KeyPressed(VK_OEM_COMMA, KeyLatches.comma)) Lamps.leftIndicatorOn = !Lamps.leftIndicatorOn;

  if (KeyPressed('X', KeyLatches.x)) Lamps.cabin = !Lamps.cabin;
  if (KeyPressed('C', KeyLatches.c)) Lamps.highBeam = !Lamps.highBeam;
}

void LeaveRunDoorsReset() {
  DoorState.open1 = DoorState.open2 = DoorState.open3 = 0;
  DoorState.text1 = DoorState.text2 = DoorState.text3 = DoorClosedText;
}

void ResetDoorsAndLamps() {
  DoorState = DoorStateRecord{};
  Lamps = LampsRecord{};
}
