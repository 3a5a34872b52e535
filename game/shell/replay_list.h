#pragma once
// The title menu's list of the player's recordings (an extra): R opens it over the menu, Up
// and Down choose, Enter plays the chosen recording in the replay viewer as Trevik --replay
// does, Escape closes it. When the replay ends, or Escape hands it back, the title menu
// returns with the player's own settings.

#include <cstdint>
#include <string>
#include <vector>

#include "game/sim/tick_input.h"

// The newest recordings the list shows.
constexpr int kReplayListLength = 10;

// One recording as its name describes it (YYYY-MM-DD_HH-MM-SS_ROUTE_BUS[-n][_najlepszy].txt).
struct ReplayListEntry {
  std::string file;  // the name in replays/
  std::string date;  // YYYY-MM-DD HH:MM
  std::string route;
  char bus = 'V';
  bool best = false;
};
// False for a name that is not a recording's.
bool ParseRecordingName(const std::string& name, ReplayListEntry* out);
// The newest recordings of `folder`, newest first, at most kReplayListLength.
std::vector<ReplayListEntry> NewestRecordings(const std::string& folder);
// The line the list shows for an entry.
std::string ReplayListLine(const ReplayListEntry& entry);

struct ReplayListRecord {
  bool open = false;
  int selection = 0;
  std::vector<ReplayListEntry> entries;
  std::uint8_t held[5] = {1, 1, 1, 1, 1};  // R, Up, Down, Enter, Escape as the last tick saw
};
extern ReplayListRecord ReplayList;

// The menu's step with extras on, before its own input: R opens the list while the menu
// rests; while the list is open it takes the keys (true: the menu reads none this tick).
// Enter on an entry starts its replay.
bool ReplayListStep(const TickInputRecord& input);
// The hint line at the bottom of the menu and, while open, the list's panel (menu frame).
void DrawReplayList();

// Whether a replay started from the list is on, and its end: the title menu comes back.
bool MenuReplayOn();
bool MenuReplayOver();
void EndMenuReplay();

// Back to program start (tests, the headless runner).
void ResetReplayList();
