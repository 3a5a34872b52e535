#pragma once
// The one frame of the main loop: fill the tick's input record, step (the title menu's or the
// game's), draw what the step left, swap, and end the program if the tick asked for it.

#include "game/sim/tick_input.h"

enum FrameDrawing : int {
  DrawEveryTick = 0,    // the program and trevik-sim
  SkipGameDrawing = 1,  // trevik-sim --no-draw: game ticks step only (the menu still draws)
  StepAsDrawn = 2,      // game ticks step as drawn ones do (the wheels turn per view) but the
                        // caller draws, or not: the replay viewer
};

// Called by RunFrame first: the key levels from KeyState, with a tap between two ticks seen
// for one tick (KeyEdges), and in a run the joystick, then the
// clock and, in a run, whether the starter still sounds and the radio's track has ended.
void FillTickInput();
// FillTickInput's observation of the sound layer alone (tests that set the keys themselves).
void FillSoundObservations();

// Called by RunFrame right after FillTickInput, before the step: a recording reads the
// record, a script's player (Trevik --replay, trevik-sim) overwrites it. nullptr: none.
using TickInputHook = void (*)(TickInputRecord& input);
void SetTickInputHook(TickInputHook hook);

// Frames RunFrame has completed since start: the number of the tick being run.
extern long FramesRun;

// One due tick (the main loop, trevik-sim, tests): input, step, drawing, swap; at its end the
// orderly exit when QuitRequested was set.
void RunFrame(FrameDrawing drawing = DrawEveryTick);

// The game's step within RunFrame: SimulationStep, then the wheels' turn for each view the
// frame will draw (`viewsDrawn` false: none).
void GameStep(bool viewsDrawn);
