#pragma once
// The screen flow: one call per due tick; the title menu or, in a run, the game frame.
void MenuTick();
