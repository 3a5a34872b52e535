#pragma once
// The game frame's drawing: one to three views of the scene, the bus's lamps and the HUD in
// the main view. Reads the state the step left and changes none of it.

// Draws the views of the current state, without the swap (the shell's frame swaps; tests
// and the benchmark call it directly). The wheels show the angles WheelTurnStep set per view.
void DrawGameViews();

// Start-up (the shell's first game frame does it): lets the heap keep the memory the software
// rasteriser frees each frame, so it is not faulted in again every frame.
void KeepFrameMemory();
