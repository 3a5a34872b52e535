#pragma once
// Loading a game run: textures, meshes, lists, run files, font, radio tracks.

// Start-up (straight into a run) and the title menu's new game; needs the GL context and
// the settings. Resets the run's start values.
void LoadGameAssets();

// Every record of the asset loaders back to its program-start value (tests).
void ResetAssets();
