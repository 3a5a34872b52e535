#pragma once
// Watching a recording in the window (Trevik --replay): pause, single ticks, speed, a jump
// ahead, a restart from the beginning and a camera of the viewer's own. The viewer's keys
// are fixed (no key binding moves them) and never reach the replayed state: the script
// player feeds the ticks exactly as a plain replay does, whatever the viewer does between
// them, and the viewer's camera is put in place only while a frame is drawn.

#include <cstdint>

#include "game/shell/frame.h"
#include "game/sim/camera.h"

// Speeds the viewer steps through with + and -: x1/4 .. x8; sound follows at x1 only.
constexpr int kReplaySpeedCount = 6;
constexpr int kReplaySpeedNormal = 2;
// Ticks a PageDown jumps ahead: 30 s.
constexpr long kReplayJumpTicks = 1500;

struct ReplayViewerRecord {
  bool active = false;
  bool paused = false;
  int speed = kReplaySpeedNormal;  // index into x1/4, x1/2, x1, x2, x4, x8
  long frames = 0;                 // viewer frames since start (slow speeds tick every n-th)
  bool ownCamera = false;          // F1-F6, the keypad or the free camera chose the view
  CameraRecord camera;             // the viewer's camera, in the bus frame as Camera is
  bool stepWanted = false;         // . or , while paused: one tick
  bool jumpWanted = false;         // PageDown
  bool restartWanted = false;      // Home
  long endTick = -1;               // no tick is run from this one on (-1: none)
  // The caller's frame for one tick: RunFrame, or trevik-sim's with its mixer and trace.
  void (*runTick)(FrameDrawing drawing) = nullptr;
  // Whether the replay still plays (Escape hands the keyboard back); nullptr: always.
  bool (*playing)() = nullptr;
  FrameDrawing stepMode = StepAsDrawn;  // how ticks step (trevik-sim --no-draw: SkipGameDrawing)
  bool drawFrames = true;               // the viewer draws its frames (trevik-sim: shots only)
  bool soundMuted = false;
  const char* note = nullptr;  // what the replay assumes, shown under the label
};
extern ReplayViewerRecord ReplayViewer;

// Trevik --replay, after StartReplay and before the first tick: the viewer takes over the
// main loop's frames. `runTick` runs one tick (nullptr: RunFrame), `playing` says whether the
// replay still plays (nullptr: always). The label carries ReplayAssumption's line.
void StartReplayViewer(void (*runTick)(FrameDrawing drawing), bool (*playing)());

// One due frame of the main loop (50 a second) while the viewer is on: its keys, then as many
// ticks as its speed asks (none while paused), then the frame drawn with its label.
void ReplayViewerFrame();

// The viewer's reaction to a press of `virtualKey` (ReplayViewerFrame reads the keyboard;
// tests call it directly). False for a key the viewer does not use.
bool ReplayViewerPress(int virtualKey);

// The label of the viewer over the frame just drawn (trevik-sim's shots call it too).
void DrawReplayViewerLabel();

// Whether the recording being played lacks anything a replay needs to be exact; the line
// that says what is assumed instead, or nullptr.
const char* ReplayAssumption();

// The viewer off, back to program start (tests).
void ResetReplayViewer();
