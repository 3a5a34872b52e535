#pragma once
// The replay viewer's label over the frame: what is watched and how (Trevik --replay).

struct ReplayLabelInfo {
  long tick = 0;               // ticks played
  const char* speed = "x1";    // the viewer's speed
  bool paused = false;         // the viewer holds the replay
  bool ownCamera = false;      // the viewer's camera, not the recording's
  const char* note = nullptr;  // a line under the label (what the replay assumes), or none
};

// After the game views, before the swap: "POWTÓRKA", the tick and its time, the speed, the
// camera, and the viewer's keys in one line.
void DrawReplayLabel(const ReplayLabelInfo& info);
