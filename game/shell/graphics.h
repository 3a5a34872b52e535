#pragma once
// Graphics start-up: sound bank, assets or menu pictures, fixed GL state, lighting, and the
// display mode last of all.

// Called once by the window's creation handler, with the GL context current.
void StartGraphics();
// Switches the display to the configured mode, if the display offers it.
void ChangeDisplayMode();
// Ambient-only lighting, bright by day and dim at night.
void SetupLighting();
