#pragma once
// Loading a game run: textures, meshes, lists, run files, font, radio tracks.

// Start-up (straight into a run) and the title menu's new game; needs the GL context and
// the settings. Resets the run's start values.
void LoadGameAssets();

// The settings' route (Trasa, --route; the test route under Klasyczny=1) becomes the run's,
// or the test route when it cannot be played (said in a message); the first time in the
// program the other car and the lamps take the route's start. LoadGameAssets calls it first.
void SelectRunRoute();

// The run's start from the mission file: bus position, heading and fuel, clock hours and
// minutes. LoadGameAssets calls it right after reading the mission file.
void ApplyMissionStartValues();

// Every record of the asset loaders back to its program-start value (tests).
void ResetAssets();
