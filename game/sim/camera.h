#pragma once
// The main camera (in the bus frame: x right, y up, front toward -z) and the mirror switch.

#include <cstdint>

struct CameraRecord {
  float eyeX = 0;
  float eyeY = 0;
  float targetX = 0;
  float targetZ = 0;
  float offsetZ = 0;            // translation along z after the look-at
  std::uint8_t beamsOnTop = 1;  // high-beam lamps drawn without depth test
};
extern CameraRecord Camera;

// Views drawn per frame: 1 main only, 2 with the left mirror, 3 with both mirrors.
extern std::int32_t RenderPassCount;

// Camera keys F1..F6 (simulation step): preset 1..6; other numbers do nothing.
void SelectCameraPreset(int preset);

enum CameraNudge : int {
  NudgeEyeLeft = 0,    // keypad 7: eye x -0.1
  NudgeEyeRight,       // keypad 9: eye x +0.1
  NudgeTargetLeft,     // keypad 1: target x -1.0
  NudgeTargetRight,    // keypad 3: target x +1.0
  NudgeOffsetForward,  // keypad 8: offsetZ +0.1
  NudgeOffsetBack,     // keypad 2: offsetZ -0.1
};
// Keypad nudges (simulation step), one fixed step per call.
void NudgeCamera(CameraNudge nudge);

// Keypad 5 (simulation step): target x back to 0, eye x chosen by the whole part of offsetZ.
void ResetCameraAim();

// Key L (simulation step): 1, 2, 3, 1, ... views.
void CycleMirrors();
// Escape to the title menu: main view only.
void ResetMirrors();

// Load sequence at every run start: preset 1's eye and target values, targetX 0;
// beamsOnTop stays as it was.
void PlaceRunStartCamera();

// Camera and RenderPassCount back to their program-start values (tests, trevik-sim).
void ResetCamera();
