#pragma once
// Playing an input script into the tick's input record: the one player behind Trevik --replay
// and trevik-sim. Each calls PlayScriptTick from the frame's tick-input hook, so a script
// reaches the game exactly where the keyboard, the stick, the clock and the sound layer do.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/shell/input_script.h"
#include "game/sim/tick_input.h"

// The clock of tick 0 when neither a clock line nor trevik-sim --clock-start says otherwise.
constexpr std::uint32_t kScriptClockStartMs = 1000000;

struct ScriptPlayerRecord {
  std::vector<SimEvent> events;  // in tick order (ParseSimScript sorts them)
  std::size_t next = 0;          // the first event not yet reached
  long firstTick = 0;            // the program's tick that plays the script's tick 0
  std::uint8_t keys[256] = {};   // key levels the script has set
  std::uint8_t joystickConnected = 0;
  std::uint32_t joystickX = 0, joystickY = 0;     // the last position; kept through "joy none"
  std::uint32_t clockBase = kScriptClockStartMs;  // the clock at clockBaseTick, +20 per tick
  long clockBaseTick = 0;
  std::uint32_t clockMs = kScriptClockStartMs;  // the last tick played's; the start before
  bool soundReplayed = false;  // a sound line came: its observations replace the layer's
  std::uint8_t starterPlaying = 0, starterLoaded = 0, radioTrackEnded = 0;
};
extern ScriptPlayerRecord ScriptPlayer;

// Before the first tick: the script's events, and the clock of tick 0.
void StartScriptPlayer(std::vector<SimEvent> events, std::uint32_t clockStartMs);

// The tick-input hook's work for tick `tick` (ticks counted from 0, played in order): applies
// the events of this tick (those of earlier ticks are skipped, as a late start would), then
// writes into `input` the keys, the stick (in a run only, as FillTickInput reads it), the
// clock and, once the script has any, the sound observations. Radio-lengths lines set
// RadioTrackLengthMs at once.
void PlayScriptTick(long tick, TickInputRecord& input);

// The tick of a script's end line; -1 when it has none.
long ScriptEndTick(const std::vector<SimEvent>& events);

// A script file as the players read it.
struct ScriptFileRecord {
  std::vector<SimEvent> events;
  SimScriptInfo info;
  long runTicks = 0;  // its end line's tick; without one, up to and with its last line's tick
  std::vector<std::string> warnings;  // one line each for stderr, naming the file
};
// Reads `path` (a regular file of at most kScriptMaxBytes) and parses it. False with `error`
// (naming the file, and the line when one is bad) when it cannot be played at all. A cut last
// line or a recording without its end line still plays, with a warning; after a cut one the
// program ends non-zero.
bool ReadScriptFile(const std::string& path, ScriptFileRecord* out, std::string* error);
