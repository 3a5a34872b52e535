#pragma once
// The pause menu drawn over the frozen run (an extra; see game/sim/pause_menu.h).

// Game frame, main view, after the HUD texts: the menu while it is open and the key help is
// not shown over it.
void DrawPauseMenu();
