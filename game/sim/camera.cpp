// Main camera presets, nudges and the mirror switch.
#include "game/sim/camera.h"

CameraRecord Camera;
std::int32_t RenderPassCount = 1;

namespace {

struct CameraPreset {
  float offsetZ, eyeY, targetZ, eyeX;
  std::uint8_t beamsOnTop;
};

// F1 cab, F2 behind, F3 bumper, F4 roof, F5 ahead looking back, F6 driver's side.
constexpr CameraPreset kPresets[6] = {
    {5, 1.6f, -40, -0.75f, 1}, {-14, 4, -100, 0, 0}, {7, 0.5f, -100, 0, 1},
    {0, 4, -100, 0, 0},        {20, 3, 100, 0, 0},   {0, 1.7f, -50, -0.9f, 0},
};

}  // namespace

void SelectCameraPreset(int preset) {
  if (preset < 1 || preset > 6) return;
  const CameraPreset& p = kPresets[preset - 1];
  Camera.offsetZ = p.offsetZ;
  Camera.eyeY = p.eyeY;
  Camera.targetZ = p.targetZ;
  Camera.eyeX = p.eyeX;
  Camera.beamsOnTop = p.beamsOnTop;
}

void NudgeCamera(CameraNudge nudge) {
  switch (nudge) {
    case NudgeEyeLeft: Camera.eyeX -= 0.1; break;
    case NudgeEyeRight: Camera.eyeX += 0.1; break;
    case NudgeTargetLeft: Camera.targetX -= 1.0; break;
    case NudgeTargetRight: Camera.targetX += 1.0; break;
    case NudgeOffsetForward: Camera.offsetZ += 0.1; break;
    case NudgeOffsetBack: Camera.offsetZ -= 0.1; break;
  }
}

void ResetCameraAim() {
  Camera.targetX = 0;
  // Only the whole part of the offset picks the eye: 0 is the roof/side view, 5 the cab.
  int whole = int(Camera.offsetZ);
  if (whole == 0) {
    Camera.eyeX = -0.9;
  } else if (whole == 5) {
    Camera.eyeX = -0.75;
  } else {
    Camera.eyeX = 0;
  }
}

void CycleMirrors() {
  RenderPassCount = RenderPassCount + 1;
  if (RenderPassCount >= 4) RenderPassCount = 1;
}

void ResetMirrors() { RenderPassCount = 1; }

void PlaceRunStartCamera() {
  Camera.offsetZ = 5.0;
  Camera.eyeY = 1.6;
  Camera.targetZ = -40.0;
  Camera.eyeX = -0.75;
  Camera.targetX = 0;
}

void ResetCamera() {
  Camera = CameraRecord();
  RenderPassCount = 1;
}
