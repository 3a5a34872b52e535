#include "game/shell/pad_buttons.h"

#include <cstring>

#include "game/sim/bus.h"
#include "game/sim/doors_lamps.h"
#include "game/sim/key_bindings.h"
#include "platform/vkeys.h"

PadButtonsRecord PadButtons;

namespace {
constexpr int kButtonA = 0, kButtonB = 1, kButtonDpUp = 11, kButtonDpDown = 12;
// Stick travel past which the menu reads up or down: half way.
constexpr int kStickMenuTravel = 16384;

int Add(std::uint8_t* keys, int n, int key) {
  if (n < 3 && key != 0) keys[n++] = std::uint8_t(key);
  return n;
}

// The keys a button pressed now stands for in a run.
void ResolveInRun(int button, std::uint8_t* keys) {
  const int action = ActionOfButton(KeyBindings, button);
  if (action < 0) return;
  const int gearForward = BindingVirtualKey(int(KeyAction::GearForward));
  const int gearNeutral = BindingVirtualKey(int(KeyAction::GearNeutral));
  const int gearReverse = BindingVirtualKey(int(KeyAction::GearReverse));
  const int gear = BusState.gear;  // 0 forward, 1 neutral, 2 reverse
  switch (action) {
    case BindGearUp: Add(keys, 0, gear == 2 ? gearNeutral : gearForward); return;
    case BindGearDown: Add(keys, 0, gear == 0 ? gearNeutral : gearReverse); return;
    case BindDoorsToggle: {
      const bool allClosed = !DoorState.open1 && !DoorState.open2 && !DoorState.open3;
      const KeyAction first = allClosed ? KeyAction::Door1Open : KeyAction::Door1Close;
      for (int d = 0; d < 3; ++d) Add(keys, d, BindingVirtualKey(int(first) + d));
      return;
    }
    case BindCameraNext: {
      const int next = PadButtons.camera % 6 + 1;
      Add(keys, 0, BindingVirtualKey(int(KeyAction::CameraCab) + next - 1));
      return;
    }
    default: Add(keys, 0, BindingVirtualKey(action)); return;
  }
}

// The keys a button pressed now stands for in the title menu.
void ResolveInMenu(int button, std::uint8_t* keys) {
  switch (button) {
    case kButtonDpUp: Add(keys, 0, VK_UP); return;
    case kButtonDpDown: Add(keys, 0, VK_DOWN); return;
    case kButtonA: Add(keys, 0, VK_RETURN); return;
    case kButtonB: Add(keys, 0, VK_ESCAPE); return;
    default: return;
  }
}
}  // namespace

void ApplyPadButtons(bool inGame, TickInputRecord& input) {
  std::uint32_t held = 0;
  int stickY = 0;
  if (!SysControllerButtons(&held, &stickY)) {
    held = 0;
    stickY = 0;
  }
  ApplyPadState(inGame, held, stickY, input);
}

void ApplyPadState(bool inGame, std::uint32_t held, int stickY, TickInputRecord& input) {
  PadButtonsRecord& p = PadButtons;
  const bool switched = inGame != p.inGame;
  if (switched) {
    // Whatever is held carries nothing into the other screen; a new run starts its cameras.
    std::memset(p.keys, 0, sizeof p.keys);
    p.stickKey = 0;
    p.camera = 0;
  }
  for (int b = 0; b < SysPadButtonCount; ++b) {
    const bool down = (held >> b) & 1u;
    const bool wasDown = (p.held >> b) & 1u;
    if (!down) {
      std::memset(p.keys[b], 0, sizeof p.keys[b]);
    } else if (!wasDown) {
      std::memset(p.keys[b], 0, sizeof p.keys[b]);
      if (inGame)
        ResolveInRun(b, p.keys[b]);
      else
        ResolveInMenu(b, p.keys[b]);
    }
    for (std::uint8_t k : p.keys[b])
      if (k != 0) input.keys[k] = 1;
  }
  // The stick holds up or down in the menu like the d-pad; the menu steps once per push.
  p.stickKey = inGame                        ? 0
               : stickY <= -kStickMenuTravel ? VK_UP
               : stickY >= kStickMenuTravel  ? VK_DOWN
                                             : 0;
  if (p.stickKey != 0) input.keys[p.stickKey] = 1;
  p.held = held;
  p.inGame = inGame;
  // The camera the run shows, whichever way it was chosen, is where "next" goes on from.
  if (inGame)
    for (int c = 1; c <= 6; ++c)
      if (input.keys[BindingVirtualKey(int(KeyAction::CameraCab) + c - 1)]) p.camera = c;
}

void ResetPadButtons() { PadButtons = PadButtonsRecord(); }
