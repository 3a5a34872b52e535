#pragma once
// The game frame: one simulation step, then one to three views of the scene, the bus's
// lamps and the HUD in the main view, then the swap.

// Roll angle shared by all wheels, in degrees; never wrapped, never reset by a run.
extern float WheelSpinAngle;

// Screen flow, once per tick while a run is in progress: step, draw, flush, swap.
void RenderGameFrame();

// Draws the views of the current state without stepping the simulation or swapping
// (RenderGameFrame's drawing part; tests and the benchmark call it directly).
void DrawGameViews();
// One of them: 0 the main view with the lamps and the HUD, 1 and 2 the mirrors.
void DrawGameView(int pass);

// WheelSpinAngle back to its program-start value (tests, trevik-sim).
void ResetRender();

// Start-up (RenderGameFrame's first call does it): lets the heap keep the memory the software
// rasteriser frees each frame, so it is not faulted in again every frame.
void KeepFrameMemory();
