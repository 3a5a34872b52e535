#pragma once
// The game frame's drawing: one to three views of the scene, the bus's lamps and the HUD in
// the main view. Reads the state the step left and changes none of it.

// Draws the views of the current state, without the swap (the shell's frame swaps; tests
// and the benchmark call it directly). The wheels show the angles WheelTurnStep set per view.
void DrawGameViews();
// One of them: 0 the main view with the lamps and the HUD, 1 and 2 the mirrors.
void DrawGameView(int pass);

// The window rectangle (x, y, width, height) of the last view pass (1 and 2, the mirrors) where
// the bus's own side covered the world and the world behind it was not sent; false if none
// (and always for the main view, 0).
bool LastCoverRect(int pass, int rect[4]);

// Whether the mirrors look for the body's cover (on at start); the render bench turns them off
// to measure what they save.
void UseMirrorCovers(bool on);

// Start-up (the shell's first game frame does it): lets the heap keep the memory the software
// rasteriser frees each frame, so it is not faulted in again every frame.
void KeepFrameMemory();
