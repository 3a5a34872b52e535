#pragma once
// The game frame's drawing: one to three views of the scene, the bus's lamps and the HUD in
// the main view. Reads the state the step left and changes none of it.

// Draws the views of the current state, without the swap (the shell's frame swaps; tests
// and the benchmark call it directly). The wheels show the angles WheelTurnStep set per view.
void DrawGameViews();
// One of them: 0 the main view with the lamps and the HUD, 1 and 2 the mirrors.
void DrawGameView(int pass);

// The window rectangle (x, y, width, height) of the last view pass (0 main, 1 and 2 mirrors)
// where the bus's own body covered the world (the dashboard from the cab, the side in a
// mirror) and the world behind it was not sent; false if none.
bool LastCoverRect(int pass, int rect[4]);

// Start-up (the shell's first game frame does it): lets the heap keep the memory the software
// rasteriser frees each frame, so it is not faulted in again every frame.
void KeepFrameMemory();
