// Camera presets, nudges, aim reset and the mirror switch, directly and through the keys.
#include "drive_fixture.h"

namespace {

using CameraTest = DriveFixture;

// Every preset writes fixed values for offset, eye height, target distance, eye side and the beams
// flag, and leaves targetX alone.
TEST_F(CameraTest, PresetsSetTheirValuesAndKeepTargetX) {
  struct Case {
    int preset;
    float offsetZ, eyeY, targetZ, eyeX;
    int beamsOnTop;
  };
  const Case cases[] = {
      {1, 5, 1.6f, -40, -0.75f, 1}, {2, -14, 4, -100, 0, 0}, {3, 7, 0.5f, -100, 0, 1},
      {4, 0, 4, -100, 0, 0},        {5, 20, 3, 100, 0, 0},   {6, 0, 1.7f, -50, -0.9f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preset);
    Camera = CameraRecord();
    Camera.targetX = 3.0f;
    // The beams flag is set to the opposite of the expected value, so the check proves the preset
    // wrote it.
    Camera.beamsOnTop = c.beamsOnTop ? 0 : 1;
    SelectCameraPreset(c.preset);
    EXPECT_EQ(Camera.offsetZ, c.offsetZ);
    EXPECT_EQ(Camera.eyeY, c.eyeY);
    EXPECT_EQ(Camera.targetZ, c.targetZ);
    EXPECT_EQ(Camera.eyeX, c.eyeX);
    EXPECT_EQ(Camera.beamsOnTop, c.beamsOnTop);
    EXPECT_EQ(Camera.targetX, 3.0f);
  }
  // Numbers outside 1..6 change nothing.
  const CameraRecord before = Camera;
  SelectCameraPreset(0);
  SelectCameraPreset(7);
  EXPECT_EQ(Camera.offsetZ, before.offsetZ);
  EXPECT_EQ(Camera.eyeX, before.eyeX);
}

TEST_F(CameraTest, ResetCameraAimChoosesEyeByWholeOffset) {
  struct Case {
    float offsetZ;
    float eyeX;
  };
  // Truncation toward zero: 5.9 is still the cab, 4.95 is not; -0.5 and 0.99 count as 0.
  const Case cases[] = {{0, -0.9f},     {0.99f, -0.9f}, {-0.5f, -0.9f}, {5, -0.75f},
                        {5.9f, -0.75f}, {4.95f, 0},     {7, 0},         {-14, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offsetZ);
    Camera.offsetZ = c.offsetZ;
    Camera.eyeX = 2.5f;
    Camera.targetX = -4.0f;
    ResetCameraAim();
    EXPECT_EQ(Camera.eyeX, c.eyeX);
    EXPECT_EQ(Camera.targetX, 0.0f);
    EXPECT_EQ(Camera.offsetZ, c.offsetZ);
  }
}

TEST_F(CameraTest, RoofPresetAimLikeSideView) {
  // Preset 4's offset is 0, so the reset picks the side-view eye of preset 6.
  SelectCameraPreset(4);
  ResetCameraAim();
  EXPECT_EQ(Camera.eyeX, -0.9f);
  // Nudged from 5 up to about 5.9, the cab eye is still chosen.
  SelectCameraPreset(1);
  for (int i = 0; i < 9; ++i) NudgeCamera(NudgeOffsetForward);
  EXPECT_NEAR(Camera.offsetZ, 5.9f, 1e-5);
  ResetCameraAim();
  EXPECT_EQ(Camera.eyeX, -0.75f);
}

TEST_F(CameraTest, NudgesStepEachField) {
  struct Case {
    CameraNudge nudge;
    // A pointer to member lets one loop step and check any field.
    float CameraRecord::*field;
    double step;
  };
  const Case cases[] = {
      {NudgeEyeLeft, &CameraRecord::eyeX, -0.1},
      {NudgeEyeRight, &CameraRecord::eyeX, 0.1},
      {NudgeTargetLeft, &CameraRecord::targetX, -1.0},
      {NudgeTargetRight, &CameraRecord::targetX, 1.0},
      {NudgeOffsetForward, &CameraRecord::offsetZ, 0.1},
      {NudgeOffsetBack, &CameraRecord::offsetZ, -0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.nudge));
    Camera = CameraRecord();
    Camera.*c.field = 2.0f;
    NudgeCamera(c.nudge);
    // The expected value is the double sum rounded once to float, compared exactly.
    EXPECT_EQ(Camera.*c.field, float(2.0 + c.step));
  }
}

TEST_F(CameraTest, MirrorsCycleAndReset) {
  EXPECT_EQ(RenderPassCount, 1);
  // Each call advances the pass count 1, 2, 3 and back to 1; ResetMirrors returns it to 1 from
  // anywhere.
  CycleMirrors();
  EXPECT_EQ(RenderPassCount, 2);
  CycleMirrors();
  EXPECT_EQ(RenderPassCount, 3);
  CycleMirrors();
  EXPECT_EQ(RenderPassCount, 1);
  CycleMirrors();
  ResetMirrors();
  EXPECT_EQ(RenderPassCount, 1);
}

TEST_F(CameraTest, RunStartCameraKeepsBeamsOnTop) {
  SelectCameraPreset(2);  // beams drawn with depth test
  Camera.targetX = 5;
  // The result matches preset 1's values with the aim reset, but the beams flag keeps the 0 that
  // preset 2 set instead of taking preset 1's 1.
  PlaceRunStartCamera();
  EXPECT_EQ(Camera.offsetZ, 5.0f);
  EXPECT_EQ(Camera.eyeY, 1.6f);
  EXPECT_EQ(Camera.targetZ, -40.0f);
  EXPECT_EQ(Camera.eyeX, -0.75f);
  EXPECT_EQ(Camera.targetX, 0.0f);
  EXPECT_EQ(Camera.beamsOnTop, 0);
}

TEST_F(CameraTest, CameraKeysThroughTheStep) {
  // Two presets held: the higher one wins.
  Hold({VK_F2, VK_F5});
  SimulationStep();
  EXPECT_EQ(Camera.offsetZ, 20.0f);
  EXPECT_EQ(Camera.targetZ, 100.0f);
  Release({VK_F2, VK_F5});
  // Keypad 8 held repeats every tick, without limit.
  Hold({VK_NUMPAD8});
  Steps(10);
  Release({VK_NUMPAD8});
  // Ten ticks of 0.1 take preset 5's offset from 20 to about 21.
  EXPECT_NEAR(Camera.offsetZ, 21.0f, 1e-4);
  // Keypad 3 then 5 in the same tick: the aim reset comes last.
  Hold({VK_NUMPAD3, VK_NUMPAD5});
  SimulationStep();
  Release({VK_NUMPAD3, VK_NUMPAD5});
  // The aim reset zeroes targetX after keypad 3 has moved it.
  EXPECT_EQ(Camera.targetX, 0.0f);
}

TEST_F(CameraTest, KeyLThreeTimesBackToMainView) {
  Press('L');
  EXPECT_EQ(RenderPassCount, 2);
  // Held L acts once.
  Hold({'L'});
  // L acts only on the tick it goes down, so five held ticks advance the count once.
  Steps(5);
  Release({'L'});
  SimulationStep();
  EXPECT_EQ(RenderPassCount, 3);
  Press('L');
  // A third distinct press wraps the count back to the single main pass.
  EXPECT_EQ(RenderPassCount, 1);
}

}  // namespace
