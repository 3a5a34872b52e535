// The replay viewer: the main loop's frames while Trevik --replay plays a recording.
#include "game/shell/replay_viewer.h"

#include <GL/gl.h>

#include <vector>

#include "common/game_state.h"
#include "common/texts.h"
#include "game/assets/font.h"
#include "game/assets/run_files.h"
#include "game/render/game_frame.h"
#include "game/render/replay_label.h"
#include "game/shell/flow.h"
#include "game/shell/load_sequence.h"
#include "game/shell/menu.h"
#include "game/shell/script_player.h"
#include "game/sim/bus.h"
#include "game/sim/controls.h"
#include "game/sim/doors_lamps.h"
#include "game/sim/mission.h"
#include "game/sim/pause_menu.h"
#include "game/sim/radio.h"
#include "game/sim/tick_input.h"
#include "game/sim/traffic.h"
#include "game/sound/sound_bank.h"
#include "game/sound/sound_layer.h"
#include "platform/sys.h"
#include "platform/vkeys.h"

ReplayViewerRecord ReplayViewer;

namespace {

const char* const kSpeedNames[kReplaySpeedCount] = {"x1/4", "x1/2", "x1", "x2", "x4", "x8"};
// Ticks per frame for x1 and faster; the slow speeds tick every 4th and 2nd frame.
const int kTicksPerFrame[kReplaySpeedCount] = {1, 1, 1, 2, 4, 8};
const int kFramesPerTick[kReplaySpeedCount] = {4, 2, 1, 1, 1, 1};

// Every record a tick reads or writes, as it stood before the run's first tick: Home puts
// them back and the script player starts again, so the replay runs from its beginning.
struct ReplaySnapshotRecord {
  bool taken = false;
  long framesRun = 0;
  TickInputRecord tickInput;
  KeyLatchesRecord keyLatches;
  DoorStateRecord doorState;
  LampsRecord lamps;
  OtherCarRecord otherCar;
  CarSteeringStateRecord carSteering;
  TrafficLightsRecord trafficLights;
  HudFlagsRecord hudFlags;
  std::uint8_t gamePaused = 0;
  JoystickPositionRecord joystick;
  MissionClockRecord missionClock;
  int tickCounter = 0, framesPerSecond = 0, missionClockTimer = 0;
  StopGuideRecord stopGuide;
  StopServiceRecord stopService;
  PassengersRecord passengers;
  std::uint8_t runFinished = 0;
  float penaltyPoints = 0;
  const char* penaltyRemark = nullptr;
  PenaltyKindsRecord penaltyKinds;
  CameraRecord camera;
  std::int32_t renderPassCount = 1;
  BusStateRecord busState;
  std::uint32_t randomState = 1;
  float wheelSpin = 0;
  float wheelViews[3][3] = {};
  PauseMenuRecord pauseMenu;
  RadioRecord radio;
  std::vector<int> radioLengths;
  GameFlowRecord gameFlow;
  BusModel busChoice = Volvo7000;
  MenuStateRecord menuState;
  ScriptPlayerRecord scriptPlayer;
  BusParametersRecord busParameters;
  MissionParametersRecord missionParameters;
  StopListRecord stopList;
  StopNamesRecord stopNames;
};
ReplaySnapshotRecord gSnapshot;

void TakeSnapshot() {
  ReplaySnapshotRecord& s = gSnapshot;
  s.taken = true;
  s.framesRun = FramesRun;
  s.tickInput = TickInput;
  s.keyLatches = KeyLatches;
  s.doorState = DoorState;
  s.lamps = Lamps;
  s.otherCar = OtherCar;
  s.carSteering = CarSteeringState;
  s.trafficLights = TrafficLights;
  s.hudFlags = HudFlags;
  s.gamePaused = GamePaused;
  s.joystick = JoystickPosition;
  s.missionClock = MissionClock;
  s.tickCounter = TickCounter;
  s.framesPerSecond = FramesPerSecond;
  s.missionClockTimer = MissionClockTimer;
  s.stopGuide = StopGuide;
  s.stopService = StopService;
  s.passengers = Passengers;
  s.runFinished = RunFinished;
  s.penaltyPoints = PenaltyPoints;
  s.penaltyRemark = PenaltyRemark;
  s.penaltyKinds = PenaltyKinds;
  s.camera = Camera;
  s.renderPassCount = RenderPassCount;
  s.busState = BusState;
  s.randomState = RandomState;
  s.wheelSpin = WheelSpinAngle;
  for (int v = 0; v < 3; ++v)
    for (int w = 0; w < 3; ++w) s.wheelViews[v][w] = WheelViewAngles[v][w];
  s.pauseMenu = PauseMenu;
  s.radio = Radio;
  s.radioLengths.assign(RadioTrackLengthMs, RadioTrackLengthMs + kRadioStreamCount);
  s.gameFlow = GameFlow;
  s.busChoice = BusChoice;
  s.menuState = MenuState;
  s.scriptPlayer = ScriptPlayer;
  s.busParameters = BusParameters;
  s.missionParameters = MissionParameters;
  s.stopList = StopList;
  s.stopNames = StopNames;
}

void RestoreSnapshot() {
  const ReplaySnapshotRecord& s = gSnapshot;
  FramesRun = s.framesRun;
  TickInput = s.tickInput;
  KeyLatches = s.keyLatches;
  DoorState = s.doorState;
  Lamps = s.lamps;
  OtherCar = s.otherCar;
  CarSteeringState = s.carSteering;
  TrafficLights = s.trafficLights;
  HudFlags = s.hudFlags;
  GamePaused = s.gamePaused;
  JoystickPosition = s.joystick;
  MissionClock = s.missionClock;
  TickCounter = s.tickCounter;
  FramesPerSecond = s.framesPerSecond;
  MissionClockTimer = s.missionClockTimer;
  StopGuide = s.stopGuide;
  StopService = s.stopService;
  Passengers = s.passengers;
  RunFinished = s.runFinished;
  PenaltyPoints = s.penaltyPoints;
  PenaltyRemark = s.penaltyRemark;
  PenaltyKinds = s.penaltyKinds;
  Camera = s.camera;
  RenderPassCount = s.renderPassCount;
  BusState = s.busState;
  RandomState = s.randomState;
  WheelSpinAngle = s.wheelSpin;
  for (int v = 0; v < 3; ++v)
    for (int w = 0; w < 3; ++w) WheelViewAngles[v][w] = s.wheelViews[v][w];
  PauseMenu = s.pauseMenu;
  Radio = s.radio;
  for (int i = 0; i < kRadioStreamCount; ++i) RadioTrackLengthMs[i] = s.radioLengths[i];
  GameFlow = s.gameFlow;
  BusChoice = s.busChoice;
  MenuState = s.menuState;
  ScriptPlayer = s.scriptPlayer;
  BusParameters = s.busParameters;
  MissionParameters = s.missionParameters;
  StopList = s.stopList;
  StopNames = s.stopNames;
}

// Home: everything heard stops and every radio track goes back to its start, as before the
// first tick, then the records of that moment come back.
void RestartFromBeginning() {
  if (!gSnapshot.taken) return;
  for (int channel = 0; channel < SoundGetMaxChannels(); ++channel) SoundStopSound(channel);
  for (SoundStreamHandle stream : RadioStreams)
    if (stream) {
      SoundStreamStop(stream);
      SoundStreamSetTime(stream, 0);
    }
  // Back in the menu since: the run's pictures and font come back first.
  if (!GameFlow.inGame && gSnapshot.gameFlow.inGame) {
    DeleteFont();
    LoadGameAssets();
  }
  RestoreSnapshot();
}

// The viewer's own camera: the view the recording showed, then changed by `change`.
template <typename Change>
void ChangeViewerCamera(Change change) {
  ReplayViewerRecord& v = ReplayViewer;
  if (!v.ownCamera) v.camera = Camera;
  v.ownCamera = true;
  const CameraRecord recorded = Camera;
  Camera = v.camera;
  change();
  v.camera = Camera;
  Camera = recorded;
}

void RunTick() {
  ReplayViewerRecord& v = ReplayViewer;
  if (!gSnapshot.taken && GameFlow.inGame) TakeSnapshot();
  const FrameDrawing drawing = GameFlow.inGame ? v.stepMode : DrawEveryTick;
  if (v.runTick)
    v.runTick(drawing);
  else
    RunFrame(drawing);
}

bool Playing() { return !ReplayViewer.playing || ReplayViewer.playing(); }

bool MayTick() {
  const ReplayViewerRecord& v = ReplayViewer;
  if (v.endTick >= 0 && FramesRun >= v.endTick) return false;
  return SysHasGLContext() && Playing();
}

// Level keys, once per drawn frame while held: the keypad nudges and the free camera.
void ReadHeldKeys() {
  struct Held {
    int key;
    CameraNudge nudge;
  };
  static constexpr Held kNudges[] = {
      {VK_NUMPAD7, NudgeEyeLeft},       {VK_NUMPAD9, NudgeEyeRight},
      {VK_NUMPAD1, NudgeTargetLeft},    {VK_NUMPAD3, NudgeTargetRight},
      {VK_NUMPAD8, NudgeOffsetForward}, {VK_NUMPAD2, NudgeOffsetBack},
  };
  for (const Held& h : kNudges)
    if (KeyState[h.key]) ChangeViewerCamera([&] { NudgeCamera(h.nudge); });
  // The free camera: arrows move the eye beside and along the bus, Page Up and End raise and
  // lower it; the aim follows the eye sideways.
  const float side = (KeyState[VK_RIGHT] ? 0.2f : 0.0f) - (KeyState[VK_LEFT] ? 0.2f : 0.0f);
  const float along = (KeyState[VK_DOWN] ? 0.3f : 0.0f) - (KeyState[VK_UP] ? 0.3f : 0.0f);
  const float up = (KeyState[VK_PRIOR] ? 0.1f : 0.0f) - (KeyState[VK_END] ? 0.1f : 0.0f);
  if (side != 0 || along != 0 || up != 0)
    ChangeViewerCamera([&] {
      Camera.eyeX += side;
      Camera.targetX += side;
      Camera.offsetZ -= along;
      Camera.eyeY += up;
    });
}

void ReadKeys() {
  // Escape ends the playback in the next tick: a paused replay runs that one.
  if (KeyEdges.pressed[VK_ESCAPE] || KeyState[VK_ESCAPE]) {
    ReplayViewer.paused = false;
    ReplayViewer.speed = kReplaySpeedNormal;
  }
  for (int k = 0; k < 256; ++k) {
    if (!KeyEdges.pressed[k]) continue;
    // A viewer's key is the viewer's alone; the recording's own keys come from the script.
    if (ReplayViewerPress(k)) KeyEdges.pressed[k] = 0;
  }
  ReadHeldKeys();
}

void DrawFrame() {
  if (!SysHasGLContext()) return;
  if (GameFlow.inGame) {
    const CameraRecord recorded = Camera;
    if (ReplayViewer.ownCamera) Camera = ReplayViewer.camera;
    DrawGameViews();
    Camera = recorded;
  } else {
    DrawMenuFrame();
  }
  DrawReplayViewerLabel();
  glFlush();
  SysSwapBuffers();
}

}  // namespace

const char* ReplayAssumption() {
  for (const SimEvent& e : ScriptPlayer.events)
    if (e.kind == SimSound) return nullptr;
  return Tr("brak obserwacji dźwięku: przyjęto dźwięk gry");
}

void StartReplayViewer(void (*runTick)(FrameDrawing drawing), bool (*playing)()) {
  ReplayViewer = ReplayViewerRecord{};
  gSnapshot = ReplaySnapshotRecord{};
  ReplayViewer.active = true;
  ReplayViewer.runTick = runTick;
  ReplayViewer.playing = playing;
  ReplayViewer.note = ReplayAssumption();
}

bool ReplayViewerPress(int virtualKey) {
  ReplayViewerRecord& v = ReplayViewer;
  switch (virtualKey) {
    case 'P': v.paused = !v.paused; return true;
    case VK_OEM_PERIOD:
    case VK_OEM_COMMA:
      if (v.paused)
        v.stepWanted = true;
      else
        v.paused = true;
      return true;
    case VK_OEM_PLUS:
    case VK_ADD:
      if (v.speed + 1 < kReplaySpeedCount) ++v.speed;
      return true;
    case VK_OEM_MINUS:
    case VK_SUBTRACT:
      if (v.speed > 0) --v.speed;
      return true;
    case VK_NEXT: v.jumpWanted = true; return true;
    case VK_HOME: v.restartWanted = true; return true;
    case VK_BACK: v.ownCamera = false; return true;  // the recording's camera again
    case VK_NUMPAD5: ChangeViewerCamera([] { ResetCameraAim(); }); return true;
    default: break;
  }
  if (virtualKey >= VK_F1 && virtualKey <= VK_F1 + 5) {
    ChangeViewerCamera([&] { SelectCameraPreset(virtualKey - VK_F1 + 1); });
    return true;
  }
  return false;
}

void ReplayViewerFrame() {
  ReplayViewerRecord& v = ReplayViewer;
  // Escape handed the keyboard back: the run goes on as a live one.
  if (!Playing()) {
    if (v.soundMuted) SoundSetMuted(v.soundMuted = false);
    if (v.runTick)
      v.runTick(DrawEveryTick);
    else
      RunFrame();
    return;
  }
  ReadKeys();
  if (v.restartWanted) {
    v.restartWanted = false;
    RestartFromBeginning();
  }
  long ticks = 0;
  if (v.jumpWanted) {
    ticks = kReplayJumpTicks;
  } else if (v.paused) {
    ticks = v.stepWanted ? 1 : 0;
  } else if (v.frames % kFramesPerTick[v.speed] == 0) {
    ticks = kTicksPerFrame[v.speed];
  }
  v.jumpWanted = v.stepWanted = false;
  const bool mute = v.paused || v.speed != kReplaySpeedNormal;
  if (mute != v.soundMuted) SoundSetMuted(v.soundMuted = mute);
  bool menuDrew = false;
  for (long i = 0; i < ticks && MayTick(); ++i) {
    menuDrew = !GameFlow.inGame;
    RunTick();
  }
  ++v.frames;
  // A menu tick has drawn and swapped its own frame.
  if (v.drawFrames && !menuDrew) DrawFrame();
}

void DrawReplayViewerLabel() {
  const ReplayViewerRecord& v = ReplayViewer;
  if (!v.active || !Playing()) return;
  ReplayLabelInfo info;
  info.tick = FramesRun;
  info.speed = kSpeedNames[v.speed];
  info.paused = v.paused;
  info.ownCamera = v.ownCamera;
  info.note = v.note;
  DrawReplayLabel(info);
}

void ResetReplayViewer() {
  ReplayViewer = ReplayViewerRecord{};
  gSnapshot = ReplaySnapshotRecord{};
}
