#pragma once
// The sound bank: library start-up, samples, cues.

// Starts the sound library and loads the samples and the menu music.
void InitSound();
// Stops everything and releases the sound library; harmless when it never started.
void ReleaseSound();
