#pragma once
// The next stop's marker in the world (extras): a yellow bay painted on the road where the
// bus must stand, and a post with a sign beside its front door. Green while within reach.

// Each view, after the scene, with the world frame entered (depth tested against the scene).
void DrawStopMarker();

// The marker's corners on the road for stop k, world (x, z) pairs in order around the bay:
// where the bus stands with its reference point on the stop, widened by the stop's reach
// (tests, and the drawing).
void StopMarkerBay(int k, float corners[4][2]);
