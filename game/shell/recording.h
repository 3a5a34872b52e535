#pragma once
// Recording a real game as an input script, and playing one back in the window.

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/sim/tick_input.h"
#include "game/sound/sound_bank.h"

// One recording being written (Trevik --record, and the recording of every run): whole lines
// are gathered and written once a second; only changes are written.
struct RecorderRecord {
  std::string path;
  int fd = -1;            // open (and for --record locked) from the start on
  bool started = false;   // emptied and given its header (for --record after the single-instance
                          // check; a run's recording is a new file, started when opened)
  std::string pending;    // whole lines not yet written
  std::size_t kept = 0;   // bytes of whole lines in the file
  long lastTick = -1;     // the last tick whose lines were taken
  std::size_t lines = 0;  // event lines taken
  std::uint8_t keys[256] = {};
  std::uint8_t joystickConnected = 0;
  std::uint32_t joystickX = 0, joystickY = 0;
  bool clockWritten = false;
  std::uint32_t clockBase = 0;  // the clock a replay computes: base + 20 per tick since
  long clockBaseTick = 0;
  int sound = -1;        // the three observations as bits; -1 none written yet
  int lengthCount = -1;  // stations in the last radio-lengths line; -1 none yet
  int lengths[kRadioStreamCount] = {};
};

// The lines of tick `tick`: whatever of `in` changed since the last written. Before the
// reader's limits would pass, the recording ends with its `end` line and a message.
void WriteRecordingChanges(RecorderRecord& r, long tick, const TickInputRecord& in);
// A line (or part of one) added to the pending text.
void RecorderLine(RecorderRecord& r, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Writes the pending lines; a failure is said once on stderr and on screen, the file is cut
// back to its last whole line and closed. False when the recording is closed.
bool WriteRecorderPending(RecorderRecord& r);
// Closes the file; pending lines are dropped.
void CloseRecorder(RecorderRecord& r);

// Trevik --record: opens `path` (a regular file, never through a final symbolic link, locked
// against a second writer) and from the first tick on (after the single-instance check)
// empties it and writes, tick by tick, everything the ticks read from outside (key changes,
// joystick, clock, sound observations, radio track lengths), once a second. False (with
// `error`, one line naming the file) when it cannot be written. A write that fails later, or
// a recording about to pass the reader's limits, is said once on stderr and on screen, and
// the file ends on its last whole line.
bool StartRecording(const std::string& path, std::string* error);
// At the program's end: the `end` line after `ticks` ticks, then the file is closed.
void EndRecording(long ticks);

// Trevik --replay: reads the script (ReadScriptFile; its warnings go to stderr); false (with
// `error`) when it cannot be played. Without an end line it plays to its last line's tick.
bool StartReplay(const std::string& path, std::string* error, long firstTick = 0);
// Whether the replayed script's last line was cut: the program then ends non-zero.
bool ReplayWasCut();

// Whether a replay is playing: started and neither ended nor handed back by Escape.
bool ReplayPlaying();

// The shell's tick input hook while recording or replaying: a replay replaces the tick's
// input with the script's (until Escape is pressed, which ends the playback and reaches the
// game as a run's Escape would; at the script's end the program ends), then a recording
// writes what changed. `tick` counts from 0.
void RecordAndReplayTick(long tick, TickInputRecord& input);
