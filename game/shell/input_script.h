#pragma once
// Input scripts (trevik-sim, Trevik --record/--replay): one event per line, applied before
// the tick it names (script_player.h plays them).
//   TICK KEY down|up        KEY: LEFT UP ... F1..F12 NUMPAD0..9 A..Z 0..9, or a number (0x26)
//   TICK joy X Y            joystick 0 connected at this position (0..65535)
//   TICK joy none           no joystick from this tick on
//   TICK clock MS           the millisecond count from this tick on (+20 each tick)
//   TICK sound P L E        sound observations from this tick on, each 0 or 1: the starter
//                           still sounds, the starter's sample is loaded, the radio station's
//                           track has ended (a script with one replays them instead of the
//                           sound layer's own)
//   TICK radio-lengths MS…  the radio stations' track lengths, first station first
//   TICK end                the end of a recording: the last tick run is TICK - 1
// '#' starts a comment; blank lines are ignored. A line is whole with its newline only: a
// last line without one (a file cut while it was written) is never read as a value.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum SimEventKind : int {
  SimKeyDown = 1,
  SimKeyUp,
  SimJoystick,
  SimClock,
  SimJoystickNone,
  SimSound,
  SimRadioLengths,
  SimEnd,
};

struct SimEvent {
  long tick = 0;
  int kind = 0;
  int key = 0;                 // virtual-key code
  std::uint32_t x = 0, y = 0;  // joystick
  std::uint32_t clockMs = 0;
  std::uint8_t starterPlaying = 0, starterLoaded = 0, radioTrackEnded = 0;  // sound
  std::vector<int> lengths;                                                 // radio-lengths
};

// Bounds of what a script may hold; the recorder stops before it would pass them.
constexpr std::size_t kScriptMaxLineBytes = 4096;             // one line, without its newline
constexpr std::size_t kScriptMaxBytes = 64u * 1024u * 1024u;  // a whole script
constexpr long kScriptMaxTick = 24L * 3600L * 50L;            // 24 hours of 20 ms ticks
constexpr std::size_t kScriptMaxEvents = 4000000;             // lines with an event

// The recorder's first line begins so.
constexpr char kRecorderHeader[] = "# Trevik recording";

// What the parse saw besides the events.
struct SimScriptInfo {
  bool recorderHeader = false;  // the first line is the recorder's own header
  int cutLine = 0;              // a last line without its newline, not read (its number); 0 none
};

// Virtual-key code of a key name or number; -1 when unknown.
int SimKeyCode(const std::string& name);
// The name a script writes for a virtual-key code (SimKeyCode reads it back): the named keys,
// letters and digits; nullptr for any other code (a script may write its number instead).
const char* SimKeyName(int code);

// Parses a whole script; on the first bad line returns false with `error` naming its number.
// A cut last line is such an error without `info`; with it the events before it are kept,
// and info->cutLine names it.
bool ParseSimScript(const std::string& text, std::vector<SimEvent>* events, std::string* error,
                    SimScriptInfo* info = nullptr);
