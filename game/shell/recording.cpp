// Input scripts written while a game runs and played back in the window.
#include "game/shell/recording.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "common/game_state.h"
#include "game/shell/input_script.h"
#include "game/shell/script_player.h"
#include "game/sim/radio.h"
#include "game/sound/sound_bank.h"
#include "platform/vkeys.h"

namespace {

RecorderRecord gRecorder;

// The replay's own rules around the shared player: a real Escape hands the keyboard back, and
// the recording's end ends the program.
struct PlaybackRecord {
  bool active = false;
  long endTick = -1;
};
PlaybackRecord gPlayback;

int SecondOf(std::uint32_t ms) { return static_cast<int>(ms * 0.001); }

}  // namespace

void WriteRecordingChanges(RecorderRecord& r, long tick, const TickInputRecord& in) {
  for (int k = 0; k < 256; ++k) {
    if (in.keys[k] == r.keys[k]) continue;
    std::fprintf(r.file, "%ld 0x%02X %s\n", tick, unsigned(k), in.keys[k] ? "down" : "up");
    r.keys[k] = in.keys[k];
  }
  if (in.joystickConnected != r.joystickConnected ||
      (in.joystickConnected && (in.joystickX != r.joystickX || in.joystickY != r.joystickY))) {
    if (in.joystickConnected)
      std::fprintf(r.file, "%ld joy %u %u\n", tick, unsigned(in.joystickX), unsigned(in.joystickY));
    else
      std::fprintf(r.file, "%ld joy none\n", tick);
    r.joystickConnected = in.joystickConnected;
    r.joystickX = in.joystickX;
    r.joystickY = in.joystickY;
  }
  // The ticks read whole seconds only: a clock line whenever the replay's count would
  // fall into another second than the live one.
  const std::uint32_t predicted = r.clockBase + std::uint32_t(20 * (tick - r.clockBaseTick));
  if (!r.clockWritten || SecondOf(predicted) != SecondOf(in.clockMs)) {
    std::fprintf(r.file, "%ld clock %u\n", tick, unsigned(in.clockMs));
    r.clockWritten = true;
    r.clockBase = in.clockMs;
    r.clockBaseTick = tick;
  }
  const int sound =
      (in.starterPlaying ? 1 : 0) | (in.starterLoaded ? 2 : 0) | (in.radioTrackEnded ? 4 : 0);
  if (sound != r.sound) {
    std::fprintf(r.file, "%ld sound %d %d %d\n", tick, sound & 1, (sound >> 1) & 1,
                 (sound >> 2) & 1);
    r.sound = sound;
  }
  int count = Radio.lastStation - FirstRadioStation + 1;
  if (count < 0) count = 0;
  if (count > kRadioStreamCount - FirstRadioStation) count = kRadioStreamCount - FirstRadioStation;
  bool same = count == r.lengthCount;
  for (int i = 0; same && i < count; ++i)
    same = r.lengths[i] == RadioTrackLengthMs[FirstRadioStation + i];
  if (!same) {
    std::fprintf(r.file, "%ld radio-lengths", tick);
    for (int i = 0; i < count; ++i) {
      r.lengths[i] = RadioTrackLengthMs[FirstRadioStation + i];
      std::fprintf(r.file, " %d", r.lengths[i]);
    }
    std::fputc('\n', r.file);
    r.lengthCount = count;
  }
  // Flushed once a second, so a crash leaves all but the last second.
  if (tick % 50 == 49) std::fflush(r.file);
}

namespace {

void PlayBack(long tick, TickInputRecord& in) {
  // Escape on the keyboard ends the playback; the game sees it as a run's Escape.
  if (in.keys[VK_ESCAPE]) {
    gPlayback.active = false;
    return;
  }
  PlayScriptTick(tick, in);
  // The recording's last tick: the program ends after it, as the live one did.
  if (gPlayback.endTick >= 0 && tick + 1 >= gPlayback.endTick) {
    gPlayback.active = false;
    QuitRequested = 1;
  }
}

}  // namespace

bool StartRecording(const std::string& path, std::string* error) {
  gRecorder = RecorderRecord{};
  gRecorder.file = std::fopen(path.c_str(), "w");
  if (!gRecorder.file) {
    *error = "cannot write " + path;
    return false;
  }
  std::fprintf(gRecorder.file,
               "# Trevik recording: replay with trevik-sim --script FILE (add --bus S for the "
               "Urbino, --menu for a start in the title menu) or Trevik --replay FILE\n");
  std::fflush(gRecorder.file);
  return true;
}

void EndRecording(long ticks) {
  if (!gRecorder.file) return;
  std::fprintf(gRecorder.file, "%ld end\n", ticks);
  std::fclose(gRecorder.file);
  gRecorder.file = nullptr;
}

bool StartReplay(const std::string& path, std::string* error) {
  gPlayback = PlaybackRecord{};
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<SimEvent> events;
  if (!ParseSimScript(text.str(), &events, error)) {
    *error = path + ": " + *error;  // the line's number alone does not say which file
    return false;
  }
  gPlayback.endTick = ScriptEndTick(events);
  StartScriptPlayer(std::move(events), kScriptClockStartMs);
  gPlayback.active = true;
  return true;
}

bool ReplayPlaying() { return gPlayback.active; }

void RecordAndReplayTick(long tick, TickInputRecord& input) {
  if (gPlayback.active) PlayBack(tick, input);
  if (gRecorder.file) WriteRecordingChanges(gRecorder, tick, input);
}
