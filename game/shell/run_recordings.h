#pragma once
// Every run recorded (an extra, [Dodatki] Nagrywaj): from its first tick each run is written
// as a recording into replays/ of the run folder, named by date, route and bus; the last 20
// are kept and every one that set a best result. A recording's header notes the route, the
// bus and the settings that change the simulation, so a replay needs nothing more.

#include <string>
#include <vector>

#include "game/sim/tick_input.h"

// The folder of the recordings in the run folder, and how many plain ones are kept.
constexpr const char* kReplaysFolder = "replays";
constexpr int kRunRecordingsKept = 20;
// The mark in the name of a recording whose run set a best result: never removed.
constexpr const char* kBestMark = "_najlepszy";

// What a recording's header says; `found` false for a recording without one (older ones
// and hand-made scripts replay with today's rules).
struct RecordingHeader {
  bool found = false;
  std::string route;
  char bus = 'V';  // S or V
  int classic = 0;
  int hints = 1;
  int collisions = 0;  // absent: a recording made before the world was solid
};
// The header line for the current run and settings.
std::string RecordingHeaderLine();
// Reads the header among a script's comment lines.
RecordingHeader ReadRecordingHeader(const std::string& scriptText);
// The header in the first lines of a script file (a regular file); not found when unreadable.
RecordingHeader ReadRecordingHeaderOf(const std::string& path);
// Puts the header's settings over the ones read from Opcje.ini (after ReadSettings).
void ApplyRecordingHeader(const RecordingHeader& header);

// Whether runs are recorded: the game sets it from [Dodatki] Nagrywaj (off in a replay).
void RecordRuns(bool on);
// The frame's call with each tick's input, before the step: a run's first tick opens its
// recording, each of its ticks writes what changed, a tick outside a run closes it.
void RunRecordingTick(const TickInputRecord& input);
// The frame's call when a tick started the run afresh: that run's recording ends.
void RunRecordingRestarted();
// At the program's end: the open recording ends.
void EndRunRecording();

// The names of replays/ in `folder` in the order they were made (oldest first).
std::vector<std::string> RecordingNames(const std::string& folder);
// Removes the oldest plain recordings beyond kRunRecordingsKept; best ones stay.
void PruneRecordings(const std::string& folder);
// The newest best recording of `route` and `bus` in `folder`; empty if none.
std::string BestRecording(const std::string& folder, const std::string& route, char bus);
