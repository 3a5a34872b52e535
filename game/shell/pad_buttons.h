#pragma once
// Game-controller buttons (an extra): each becomes the designed virtual key of its action
// before the tick's input is filled, so the tick sees, and a recording stores, only keys.

#include <cstdint>

#include "game/sim/tick_input.h"
#include "platform/sys.h"

struct PadButtonsRecord {
  std::uint32_t held = 0;  // the buttons held at the last tick (bit n: button n)
  bool inGame = false;     // whether the last tick was a run's
  // The virtual keys each held button holds down, resolved at its press; 0 ends.
  std::uint8_t keys[SysPadButtonCount][3] = {};
  int stickKey = 0;  // the menu key the stick holds (up or down), 0 when at rest
  int camera = 0;    // the camera preset last chosen in this run (F1..F6 seen); 0 none yet
};
extern PadButtonsRecord PadButtons;

// With a game controller in use, adds the keys its held buttons stand for to `input`: in a
// run by the bindings in force (KeyBindings), in the title menu by the menu's map (d-pad or
// stick up and down, A Enter, B Escape). A button held from a run into the menu or back
// needs a release first. Nothing without a controller.
void ApplyPadButtons(bool inGame, TickInputRecord& input);
// As ApplyPadButtons, with the buttons and the stick given (tests).
void ApplyPadState(bool inGame, std::uint32_t held, int stickY, TickInputRecord& input);
// Back to program start (tests).
void ResetPadButtons();
