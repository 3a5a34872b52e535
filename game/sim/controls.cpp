// The game screen's key map and the simulation step: one fixed order of phases per tick,
// since several phases read what an earlier one wrote in the same tick.
#include "game/sim/controls.h"

#include "common/game_settings.h"
#include "common/game_state.h"
#include "game/sim/bus.h"
#include "game/sim/camera.h"
#include "game/sim/collision.h"
#include "game/sim/doors_lamps.h"
#include "game/sim/engine.h"
#include "game/sim/mission.h"
#include "game/sim/pause_menu.h"
#include "game/sim/radio.h"
#include "game/sim/tick_input.h"
#include "game/sim/traffic.h"
#include "platform/vkeys.h"

HudFlagsRecord HudFlags;
std::uint8_t GamePaused = 0;
JoystickPositionRecord JoystickPosition;

namespace {

// The stick as the shell read it for this tick; a failed read (no joystick) keeps the last
// position, all zero if none ever came, except in joystick control, where no controller reads
// as the centre, so a missing or pulled stick never drives the bus.
void PollJoystick() {
  JoystickPosition.connected = TickInput.joystickConnected;
  if (JoystickPosition.connected) {
    JoystickPosition.x = TickInput.joystickX;
    JoystickPosition.y = TickInput.joystickY;
  } else if (GameSettings.joystick == 1) {
    JoystickPosition.x = 32768;
    JoystickPosition.y = 32768;
  }
}

// Camera keys: every held key acts once per tick, in this order, so the last preset wins.
void CameraKeys() {
  for (int preset = 1; preset <= 6; ++preset)
    if (KeyDown(VK_F1 + preset - 1)) SelectCameraPreset(preset);
  if (KeyDown(VK_NUMPAD7)) NudgeCamera(NudgeEyeLeft);
  if (KeyDown(VK_NUMPAD9)) NudgeCamera(NudgeEyeRight);
  if (KeyDown(VK_NUMPAD1)) NudgeCamera(NudgeTargetLeft);
  if (KeyDown(VK_NUMPAD3)) NudgeCamera(NudgeTargetRight);
  if (KeyDown(VK_NUMPAD8)) NudgeCamera(NudgeOffsetForward);
  if (KeyDown(VK_NUMPAD2)) NudgeCamera(NudgeOffsetBack);
  if (KeyDown(VK_NUMPAD5)) ResetCameraAim();
}

}  // namespace

void LeaveRunForMenu() {
  StopRadioStation();
  BusState.ignitionKeyReady = 1;
  BusState.engineOff = 1;
  BusState.throttleLocked = 1;
  BusState.velocity = 0;
  ResetMirrors();
  // Passengers, next stop, clock seconds, doors and their texts, RunFinished.
  LeaveRunMissionReset();
  GameFlow.inGame = 0;
  GameFlow.showMenu = 1;
  RunFinished = 0;
}

namespace {

// The step's fixed order of phases; false when the pause or the statistics stop it early.
bool RunPhases() {
  PollJoystick();
  if (KeyPressed('J', KeyLatches.j)) {
    HudFlags.keyHelp = 0;
    HudFlags.debugInfo = !HudFlags.debugInfo;
  }
  const bool extras = ExtrasOn();
  if (!extras && KeyPressed('P', KeyLatches.p)) GamePaused = !GamePaused;
  if (KeyPressed('R', KeyLatches.r)) HudFlags.timetable = !HudFlags.timetable;
  if (KeyPressed('H', KeyLatches.h)) {
    HudFlags.debugInfo = 0;
    HudFlags.keyHelp = !HudFlags.keyHelp;
  }
  if (extras) {
    // P and Escape open the pause menu instead.
    PauseMenuStep();
  } else if (KeyDown(VK_ESCAPE)) {
    // The rest of the step still runs after Escape, so a halt in progress ends this tick.
    if (GameFlow.directStart == 1) {
      QuitRequested = 1;
    } else {
      LeaveRunForMenu();
    }
  }
  if (GamePaused == 1 || RunFinished == 1) return false;

  OtherCarTick();
  // Until a controller is connected the arrow keys steer, as in keyboard control.
  if (GameSettings.joystick == 1 && JoystickPosition.connected) {
    // Signed offsets from the centre; the keyboard limit does not apply to the stick.
    const std::int64_t dx = std::int64_t(JoystickPosition.x) - 32768;
    const std::int64_t dy = std::int64_t(JoystickPosition.y) - 32768;
    BusState.steering = dx * 0.000012;
    const float stickPedal = dy * 0.00000001;
    JoystickDriveStep(stickPedal);
  } else {
    KeyboardSteeringStep();
  }
  MissionClockStep();
  BodyRollStep();
  DoorLeavesStep();
  KeyReleaseStep();
  StopGuideStep();
  FuelStationStep();
  CoastingStep();
  CoastingPitchStep();
  SteeringCentringStep();
  BrakeStep();
  ThrottleStep();
  GearKeysStep();
  BusCollisionStep();
  FuelConsumptionStep();
  PassengerExchangeStep();
  EndOfRunTest();
  DepartureStep();
  DoorKeysStep();
  BoardingRockStep();
  HornAndSignalStep();
  EngineKeyStep();
  SpeedStep();
  LampsStep();
  CameraKeys();
  TrafficLightsStep();
  if (KeyPressed('L', KeyLatches.l)) CycleMirrors();
  RadioStep();
  return true;
}

}  // namespace

void SimulationStep() {
  // Only a tick whose phases really ran is charged: not a paused one, not the statistics.
  PenaltyStep(RunPhases());
}

void StartRunAfresh() {
  StopRadioStation();
  ResetBus();
  ResetWheels();
  ResetEngine();
  ResetControls();
  ResetPauseMenu();
  ResetCamera();
  ResetDoorsAndLamps();
  ResetTraffic();
  ResetCollisions();
  ResetMission();
  ResetRadio();
}

void ResetControls() {
  HudFlags = HudFlagsRecord();
  GamePaused = 0;
  JoystickPosition = JoystickPositionRecord();
  KeyLatches = KeyLatchesRecord();
}
