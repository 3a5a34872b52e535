// The frame: input record, step, drawing, swap, in that order and nowhere else.
#include "game/shell/frame.h"

#include <GL/gl.h>

#include <cstring>

#include "common/game_settings.h"
#include "common/game_state.h"
#include "game/render/game_frame.h"
#include "game/shell/flow.h"
#include "game/shell/ghost.h"
#include "game/shell/menu.h"
#include "game/shell/pad_buttons.h"
#include "game/shell/results.h"
#include "game/shell/run_recordings.h"
#include "game/sim/bus.h"
#include "game/sim/camera.h"
#include "game/sim/controls.h"
#include "game/sim/radio.h"
#include "game/sound/sound_bank.h"
#include "game/sound/sound_layer.h"
#include "platform/sys.h"

long FramesRun = 0;

namespace {
TickInputHook gTickInputHook = nullptr;
}  // namespace

void SetTickInputHook(TickInputHook hook) { gTickInputHook = hook; }

void FillTickInput() {
  const bool inGame = GameFlow.inGame != 0;
  // The key levels, but a key pressed since the last tick counts as held for this one even
  // if it is up again, and one released since as up even if it is down again: a tap between
  // two ticks is never lost, and the next tick sees the level.
  KeyEdgesRecord& e = KeyEdges;
  for (int k = 0; k < 256; ++k) {
    std::uint8_t level = KeyState[k];
    if (!e.seen[k] && e.pressed[k])
      level = 1;
    else if (e.seen[k] && e.released[k])
      level = 0;
    TickInput.keys[k] = e.seen[k] = level;
    e.pressed[k] = e.released[k] = 0;
  }
  // Only a run reads the stick; a failed read (none connected) keeps the last position.
  if (inGame) {
    std::uint32_t x = TickInput.joystickX;
    std::uint32_t y = TickInput.joystickY;
    TickInput.joystickConnected = SysJoystickPosition(&x, &y) ? 1 : 0;
    if (TickInput.joystickConnected) {
      TickInput.joystickX = x;
      TickInput.joystickY = y;
    }
  }
  // A controller's buttons stand for keys: ours, so not under Klasyczny=1.
  if (ExtrasOn()) ApplyPadButtons(inGame, TickInput);
  TickInput.clockMs = SysTickCount();
  if (inGame) FillSoundObservations();
}

void FillSoundObservations() {
  TickInput.starterPlaying = SoundIsPlaying(ChannelStarter) ? 1 : 0;
  TickInput.starterLoaded = SoundBank[Starter] != 0 ? 1 : 0;
  const SoundStreamHandle radio = CurrentRadioStream();
  TickInput.radioTrackEnded = SoundStreamGetTime(radio) >= SoundStreamGetLengthMs(radio) ? 1 : 0;
}

void GameStep(bool viewsDrawn) {
  SimulationStep();
  WheelTurnStep(viewsDrawn ? RenderPassCount : 0);
}

void RunFrame(FrameDrawing drawing) {
  // The tick is the game's or the menu's as it begins: a run started or left by this step
  // still shows the screen it was started or left from.
  const bool inGame = GameFlow.inGame != 0;
  FillTickInput();
  if (gTickInputHook) gTickInputHook(TickInput);
  RunRecordingTick(TickInput);
  if (inGame) {
    const bool draw = drawing == DrawEveryTick;
    GameStep(draw || drawing == StepAsDrawn);
    const bool restarted = GameFlow.restartRun != 0;
    if (restarted) {
      RestartRun();
      RunRecordingRestarted();
    }
    RunResultTick(true, restarted);
    GhostFrame(RunTicksSoFar());
    if (draw) {
      static const bool memoryKept = (KeepFrameMemory(), true);
      (void)memoryKept;
      DrawGameViews();
      glFlush();
      SysSwapBuffers();
    }
  } else {
    RunResultTick(false, false);
    if (MenuStep()) {
      DrawMenuFrame();
      if (SysHasGLContext()) SysSwapBuffers();
    }
  }
  ++FramesRun;
  if (QuitRequested) {
    QuitRequested = 0;
    Shutdown();
  }
}
