#pragma once
// The tick's input record: everything a tick reads from outside the game, filled by the shell
// once per tick before the step (or by a replay). The simulation and the menu read only this.

#include <cstdint>

struct TickInputRecord {
  std::uint8_t keys[256] = {};         // key levels by virtual-key code: 1 while held
  std::uint8_t joystickConnected = 0;  // a joystick or controller was read this tick
  std::uint32_t joystickX = 0;         // its position, 0..65535, centre 32768; kept when none
  std::uint32_t joystickY = 0;
  std::uint32_t clockMs = 0;         // the system's millisecond count at this tick
  std::uint8_t starterPlaying = 0;   // the starter's channel still sounds
  std::uint8_t starterLoaded = 0;    // the starter's sample is loaded: started, it sounds
  std::uint8_t radioTrackEnded = 0;  // the current station's track has played to its end
};
extern TickInputRecord TickInput;

// Whether `virtualKey` is held in this tick's input.
bool KeyDown(int virtualKey);

// One byte per key that acts once per press: 1 while the key has been seen down.
// The radio keys start set so that a key held since start needs a release first.
// Scroll Lock's latch is Lamps.signalArmed (inverted: 0 = set), kept beside the horn's.
struct KeyLatchesRecord {
  std::uint8_t j = 0;
  std::uint8_t p = 0;
  std::uint8_t r = 0;
  std::uint8_t h = 0;
  std::uint8_t comma = 0;     // left indicator
  std::uint8_t fullStop = 0;  // right indicator
  std::uint8_t c = 0;         // high beams
  std::uint8_t x = 0;         // cab light
  std::uint8_t l = 0;         // mirrors
  std::uint8_t radio1 = 1;    // previous station
  std::uint8_t radio2 = 1;    // current station from its start
  std::uint8_t radio4 = 1;    // next station
};
extern KeyLatchesRecord KeyLatches;  // back to program start with ResetControls

// Press test for the phase that reads `virtualKey`: true on the first tick the key is seen
// down after a tick it was up; sets the latch while down, clears it while up.
bool KeyPressed(int virtualKey, std::uint8_t& latch);

// Whole seconds of TickInput.clockMs: the wall-clock second the lamps, traffic and mission
// clock count by.
int WallClockSecond();

// Back to program start: no key, stick at 0,0, clock 0, nothing playing (tests).
void ResetTickInput();
