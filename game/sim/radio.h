#pragma once
// The bus radio: the player's mp3 files as stations on one channel.

#include <cstdint>
#include <string>

#include "game/sound/sound_layer.h"

struct RadioRecord {
  int station = 1;      // index into RadioStreams of the current station
  int lastStation = 0;  // highest index the last scan filled
};
extern RadioRecord Radio;

// Length of each station's track in ms, read when the folder is scanned (0: unreadable).
extern int RadioTrackLengthMs[];

// Every station plays on this channel; starting one replaces the last.
constexpr int RadioChannel = 21;
// Stations live in RadioStreams[2 .. 101].
constexpr int FirstRadioStation = 2;
constexpr int MaxRadioStation = 101;

// Called by LoadGameAssets as its last step: opens every "*.mp3" of the folder (used as a
// prefix, so it ends with a separator) as a station, in name order; nothing plays.
void ScanRadioFolder(const std::string& folder);
// The current station's stream (0 when none): the shell observes its end for TickInput.
SoundStreamHandle CurrentRadioStream();
// Phase 35 of SimulationStep: keys 1 to 4 and the advance at a track's end.
void RadioStep();
// Escape from a run (SimulationStep phase 6): stops the current station.
void StopRadioStation();
// Program-start values of Radio (tests). The key latches are ResetControls'.
void ResetRadio();
