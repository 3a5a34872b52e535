// The one interpreter of input scripts, shared by the program's replay and trevik-sim.
#include "game/shell/script_player.h"

#include <cstring>
#include <utility>

#include "common/game_state.h"
#include "game/sim/radio.h"
#include "game/sound/sound_bank.h"
#include "platform/sys.h"

// The one player's state, reset by StartScriptPlayer and advanced by PlayScriptTick.
ScriptPlayerRecord ScriptPlayer;

namespace {

void Apply(ScriptPlayerRecord& p, long tick, const SimEvent& e) {
  switch (e.kind) {
    // The key is masked to 0..255, so it always falls inside keys[256].
    case SimKeyDown: p.keys[e.key & 0xFF] = 1; break;
    case SimKeyUp: p.keys[e.key & 0xFF] = 0; break;
    case SimJoystick:
      p.joystickConnected = 1;
      p.joystickX = e.x;
      p.joystickY = e.y;
      break;
    case SimJoystickNone: p.joystickConnected = 0; break;
    case SimClock:
      p.clockBase = e.clockMs;
      // Later ticks count 20 ms each from this tick's clock value.
      p.clockBaseTick = tick;
      break;
    case SimSound:
      p.soundReplayed = true;
      p.starterPlaying = e.starterPlaying;
      p.starterLoaded = e.starterLoaded;
      p.radioTrackEnded = e.radioTrackEnded;
      break;
    case SimRadioLengths:
      for (std::size_t i = 0; i < e.lengths.size(); ++i)
        if (FirstRadioStation + int(i) < kRadioStreamCount)
          RadioTrackLengthMs[FirstRadioStation + int(i)] = e.lengths[i];
      break;
    default: break;  // the end line is the caller's
  }
}

}  // namespace

void StartScriptPlayer(std::vector<SimEvent> events, std::uint32_t clockStartMs) {
  // Everything is reset, including `next` and `firstTick`, so a new script starts from its first
  // event.
  ScriptPlayer = ScriptPlayerRecord{};
  ScriptPlayer.events = std::move(events);
  ScriptPlayer.clockBase = clockStartMs;
  ScriptPlayer.clockMs = clockStartMs;
}

void PlayScriptTick(long tick, TickInputRecord& input) {
  ScriptPlayerRecord& p = ScriptPlayer;
  tick -= p.firstTick;
  // Events before `tick` are passed over without being applied. With a start at tick 5, the events
  // of ticks 0 to 4 are skipped.
  for (; p.next < p.events.size() && p.events[p.next].tick <= tick; ++p.next)
    if (p.events[p.next].tick == tick) Apply(p, tick, p.events[p.next]);
  std::memcpy(input.keys, p.keys, sizeof input.keys);
  // The menu never reads the stick; a run without one keeps the last position.
  if (GameFlow.inGame) {
    input.joystickConnected = p.joystickConnected;
    input.joystickX = p.joystickX;
    input.joystickY = p.joystickY;
  }
  // A clock line saying 5000 at tick 10 gives 5060 at tick 13.
  p.clockMs = p.clockBase + std::uint32_t(20 * (tick - p.clockBaseTick));
  input.clockMs = p.clockMs;
  // Until a sound line comes, `input` keeps what the sound layer wrote.
  if (p.soundReplayed) {
    input.starterPlaying = p.starterPlaying;
    input.starterLoaded = p.starterLoaded;
    input.radioTrackEnded = p.radioTrackEnded;
  }
}

long ScriptEndTick(const std::vector<SimEvent>& events) {
  for (const SimEvent& e : events)
    if (e.kind == SimEnd) return e.tick;
  return -1;
}

bool ReadScriptFile(const std::string& path, ScriptFileRecord* out, std::string* error) {
  *out = ScriptFileRecord{};
  std::string text;
  if (!SysReadRegularFile(path, kScriptMaxBytes, &text, error)) return false;
  if (!ParseSimScript(text, &out->events, error, &out->info)) {
    *error = path + ": " + *error;
    return false;
  }
  const long end = ScriptEndTick(out->events);
  const long last = out->events.empty() ? -1 : out->events.back().tick;
  // Without an end line, the last event's tick plus one is used: a last event at tick 299 gives
  // 300, and an empty script gives 0.
  out->runTicks = end >= 0 ? end : last + 1;
  if (out->info.cutLine > 0)
    out->warnings.push_back(path + ": line " + std::to_string(out->info.cutLine) +
                            " has no newline (cut while written): played up to the line "
                            "before it");
  if (end < 0 && out->info.recorderHeader)
    out->warnings.push_back(path + ": no end line, a recording cut short (by a crash?): played " +
                            std::to_string(out->runTicks) + " ticks, to its last line");
  return true;
}
