#pragma once
// The ghost's bus and its time against the player's, as the shell placed them (an extra).

struct GhostViewRecord {
  bool shown = false;
  float posX = 0, posZ = 0, heading = 0;  // as BusState holds them
  unsigned doors = 0;                     // bit 0-2: doors 1-3 open
  float deltaSeconds = 0;                 // the player's time minus the ghost's at the last stop
  int deltaTicks = 0;                     // ticks the delta still shows
};
extern GhostViewRecord GhostView;

// Each view, in the world frame after the scene: the translucent bus where the ghost is.
void DrawGhostBus();
// After the HUD: "duch: -1.2 s" while a delta shows.
void DrawGhostDelta();
