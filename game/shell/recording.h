#pragma once
// Recording a real game as an input script, and playing one back in the window.

#include <cstdint>
#include <cstdio>
#include <string>

#include "game/sim/tick_input.h"
#include "game/sound/sound_bank.h"

// What a recording has written so far, so that only changes are written.
struct RecorderRecord {
  std::FILE* file = nullptr;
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

// The lines of tick `tick` into r.file: whatever of `in` changed since the last written
// (Trevik --record, and the recording of every run).
void WriteRecordingChanges(RecorderRecord& r, long tick, const TickInputRecord& in);

// Trevik --record: opens `path` and writes, tick by tick, everything the ticks read from
// outside (key changes, joystick, clock, sound observations, radio track lengths), flushed
// once a second. False (with `error`) when the file cannot be written.
bool StartRecording(const std::string& path, std::string* error);
// At the program's end: the `end` line after `ticks` ticks, then the file is closed.
void EndRecording(long ticks);

// Trevik --replay: reads the script; false (with `error`) when it cannot be read.
bool StartReplay(const std::string& path, std::string* error);

// Whether a replay is playing: started and neither ended nor handed back by Escape.
bool ReplayPlaying();

// The shell's tick input hook while recording or replaying: a replay replaces the tick's
// input with the script's (until Escape is pressed, which ends the playback and reaches the
// game as a run's Escape would; at the script's end the program ends), then a recording
// writes what changed. `tick` counts from 0.
void RecordAndReplayTick(long tick, TickInputRecord& input);
