// Input scripts written while a game runs and played back in the window.
#include "game/shell/recording.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "common/game_state.h"
#include "common/texts.h"
#include "game/shell/input_script.h"
#include "game/shell/script_player.h"
#include "game/sim/radio.h"
#include "game/sound/sound_bank.h"
#include "platform/sys.h"
#include "platform/vkeys.h"

namespace {

RecorderRecord gRecorder;

// The replay's own rules around the shared player: a real Escape hands the keyboard back, and
// the recording's end ends the program.
struct PlaybackRecord {
  bool active = false;
  long endTick = -1;
  bool toMenu = false;  // started from the title menu's list: its end goes back there
  bool cut = false;     // the script's last line was cut: the program ends non-zero
};
PlaybackRecord gPlayback;

int SecondOf(std::uint32_t ms) { return static_cast<int>(ms * 0.001); }

// Room kept below the size limit: more than any one tick writes.
constexpr std::size_t kTickRoom = 64 * 1024;
constexpr int kNoticeTicks = 50 * 8;

// Said once, on stderr and on screen; the recording ends there.
void StopWithNotice(RecorderRecord& r, const std::string& why, const char* notice) {
  std::fprintf(stderr,
               "Trevik: recording stopped after tick %ld: %s; the file ends on its last "
               "whole line\n",
               r.lastTick, why.c_str());
  ShellNotice.text = notice;
  ShellNotice.ticksLeft = kNoticeTicks;
  CloseRecorder(r);
}

}  // namespace

void RecorderLine(RecorderRecord& r, const char* format, ...) {
  char buf[kScriptMaxLineBytes + 2];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  if (n > 0) r.pending.append(buf, std::size_t(n) < sizeof buf ? std::size_t(n) : 0);
  if (n > 0 && buf[n - 1] == '\n') ++r.lines;
}

void CloseRecorder(RecorderRecord& r) {
  if (r.fd >= 0) close(r.fd);
  r.fd = -1;
  r.pending.clear();
}

// On a failure the file is cut back to its last whole line, which a replay reads to the end
// (a full disk, a file past ulimit -f, an I/O error).
bool WriteRecorderPending(RecorderRecord& r) {
  if (r.fd < 0 || r.pending.empty()) return r.fd >= 0;
  std::size_t written = 0;
  if (SysWriteAll(r.fd, r.pending.data(), r.pending.size(), &written)) {
    r.kept += written;
    r.pending.clear();
    return true;
  }
  const int err = errno;
  // Some of the lines may have gone: keep those that went whole.
  const std::size_t lastNewline = r.pending.rfind('\n', written ? written - 1 : 0);
  if (written > 0 && lastNewline != std::string::npos && lastNewline < written)
    r.kept += lastNewline + 1;
  if (ftruncate(r.fd, off_t(r.kept)) != 0) {
    // Nothing more can be done; the reader stops before a cut last line anyway.
  }
  StopWithNotice(r, r.path + ": " + std::strerror(err),
                 Tr("Nagrywanie przerwane: nie można zapisać pliku"));
  return false;
}

namespace {

// The first tick: the file is emptied only now, after the single-instance check, so a second
// start never touches the first one's recording.
bool BeginFile(RecorderRecord& r) {
  r.started = true;
  if (ftruncate(r.fd, 0) != 0) {
    StopWithNotice(r, r.path + ": " + std::strerror(errno),
                   Tr("Nagrywanie przerwane: nie można zapisać pliku"));
    return false;
  }
  RecorderLine(r,
               "%s: replay with trevik-sim --script FILE (add --bus S for the Urbino, --menu for a "
               "start in the title menu) or Trevik --replay FILE\n",
               kRecorderHeader);
  return WriteRecorderPending(r);
}

}  // namespace

void WriteRecordingChanges(RecorderRecord& r, long tick, const TickInputRecord& in) {
  if (r.fd < 0) return;
  if (!r.started && !BeginFile(r)) return;
  // Before either limit would pass, the recording ends here, readable as ever.
  if (tick >= kScriptMaxTick || r.kept + r.pending.size() + kTickRoom > kScriptMaxBytes ||
      r.lines + kTickRoom / 8 > kScriptMaxEvents) {
    RecorderLine(r, "%ld end\n", tick);
    if (WriteRecorderPending(r))
      StopWithNotice(r,
                     r.path + ": the longest recording a replay reads (24 hours, " +
                         std::to_string(kScriptMaxBytes >> 20) + " MB or " +
                         std::to_string(kScriptMaxEvents) + " lines)",
                     Tr("Nagrywanie zakończone: nagranie osiągnęło limit"));
    return;
  }
  for (int k = 0; k < 256; ++k) {
    if (in.keys[k] == r.keys[k]) continue;
    RecorderLine(r, "%ld 0x%02X %s\n", tick, unsigned(k), in.keys[k] ? "down" : "up");
    r.keys[k] = in.keys[k];
  }
  if (in.joystickConnected != r.joystickConnected ||
      (in.joystickConnected && (in.joystickX != r.joystickX || in.joystickY != r.joystickY))) {
    if (in.joystickConnected)
      RecorderLine(r, "%ld joy %u %u\n", tick, unsigned(in.joystickX), unsigned(in.joystickY));
    else
      RecorderLine(r, "%ld joy none\n", tick);
    r.joystickConnected = in.joystickConnected;
    r.joystickX = in.joystickX;
    r.joystickY = in.joystickY;
  }
  // The ticks read whole seconds only: a clock line whenever the replay's count would
  // fall into another second than the live one.
  const std::uint32_t predicted = r.clockBase + std::uint32_t(20 * (tick - r.clockBaseTick));
  if (!r.clockWritten || SecondOf(predicted) != SecondOf(in.clockMs)) {
    RecorderLine(r, "%ld clock %u\n", tick, unsigned(in.clockMs));
    r.clockWritten = true;
    r.clockBase = in.clockMs;
    r.clockBaseTick = tick;
  }
  const int sound =
      (in.starterPlaying ? 1 : 0) | (in.starterLoaded ? 2 : 0) | (in.radioTrackEnded ? 4 : 0);
  if (sound != r.sound) {
    RecorderLine(r, "%ld sound %d %d %d\n", tick, sound & 1, (sound >> 1) & 1, (sound >> 2) & 1);
    r.sound = sound;
  }
  int count = Radio.lastStation - FirstRadioStation + 1;
  if (count < 0) count = 0;
  if (count > kRadioStreamCount - FirstRadioStation) count = kRadioStreamCount - FirstRadioStation;
  bool same = count == r.lengthCount;
  for (int i = 0; same && i < count; ++i)
    same = r.lengths[i] == RadioTrackLengthMs[FirstRadioStation + i];
  if (!same) {
    RecorderLine(r, "%ld radio-lengths", tick);
    for (int i = 0; i < count; ++i) {
      r.lengths[i] = RadioTrackLengthMs[FirstRadioStation + i];
      RecorderLine(r, " %d", r.lengths[i]);
    }
    RecorderLine(r, "\n");
    r.lengthCount = count;
  }
  r.lastTick = tick;
  // Written once a second, so a crash leaves all but the last second.
  if (tick % 50 == 49) WriteRecorderPending(r);
}

namespace {

void PlayBack(long tick, TickInputRecord& in) {
  // Escape on the keyboard ends the playback; the game sees it as a run's Escape.
  if (in.keys[VK_ESCAPE]) {
    gPlayback.active = false;
    return;
  }
  PlayScriptTick(tick, in);
  // The recording's last tick: the program ends after it, as the live one did (the title
  // menu's list takes its replay back instead).
  if (gPlayback.endTick >= 0 && tick - ScriptPlayer.firstTick + 1 >= gPlayback.endTick) {
    gPlayback.active = false;
    if (!gPlayback.toMenu) QuitRequested = 1;
  }
}

}  // namespace

bool StartRecording(const std::string& path, std::string* error) {
  CloseRecorder(gRecorder);
  gRecorder = RecorderRecord{};
  // Opened now so a bad path ends the start at once, but neither emptied nor written before
  // the first tick. The lock keeps a second copy (another lock folder, another user's game
  // writing there) from ever emptying a file that one writes.
  const int fd = SysOpenRegularFile(path, SysFileWriteKeep, error);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    close(fd);
    *error = path + ": another running game records into it";
    return false;
  }
  gRecorder.path = path;
  gRecorder.fd = fd;
  return true;
}

void EndRecording(long ticks) {
  if (gRecorder.fd < 0) return;
  // A game that ended before its first tick (a second start) leaves the file as it was.
  if (gRecorder.started) {
    RecorderLine(gRecorder, "%ld end\n", ticks);
    WriteRecorderPending(gRecorder);
  }
  CloseRecorder(gRecorder);
}

bool StartReplay(const std::string& path, std::string* error, long firstTick) {
  gPlayback = PlaybackRecord{};
  ScriptFileRecord script;
  if (!ReadScriptFile(path, &script, error)) return false;
  for (const std::string& w : script.warnings) std::fprintf(stderr, "Trevik: %s\n", w.c_str());
  gPlayback.endTick = script.runTicks;
  gPlayback.cut = script.info.cutLine > 0;
  StartScriptPlayer(std::move(script.events), kScriptClockStartMs);
  ScriptPlayer.firstTick = firstTick;
  gPlayback.toMenu = firstTick > 0;
  gPlayback.active = true;
  return true;
}

bool ReplayWasCut() { return gPlayback.cut; }

bool ReplayPlaying() { return gPlayback.active; }

void RecordAndReplayTick(long tick, TickInputRecord& input) {
  if (ShellNotice.ticksLeft > 0) --ShellNotice.ticksLeft;
  if (gPlayback.active) PlayBack(tick, input);
  if (gRecorder.fd >= 0) WriteRecordingChanges(gRecorder, tick, input);
}
