#pragma once
// A direct start with the V bus as far as the simulation sees it: the program's settings and
// sound bank, then the run's files and start values from the load sequence (without its GL
// parts). The reference driver and the replay of its script both start from here, as
// trevik-sim does, so a script recorded by one replays tick for tick in the others.

#include <cstdint>

#include "game/assets/collision_data.h"
#include "game/assets/run_files.h"
#include "game/shell/flow.h"
#include "game/shell/frame.h"
#include "game/shell/load_sequence.h"
#include "game/shell/settings.h"
#include "game/sim/bus.h"
#include "game/sim/collision.h"
#include "game/sim/controls.h"
#include "game/sim/mission.h"
#include "game/sound/sound_bank.h"
#include "game/sound/sound_layer.h"
#include "platform/sys.h"

// trevik-sim's clock: its start value, then 20 ms per tick.
inline std::uint32_t& ReferenceClock() {
  static std::uint32_t ms = 1000000;
  return ms;
}
inline std::uint32_t ReferenceTickCount() { return ReferenceClock(); }

// Call with the run folder as the current directory. `collisions` sets Kolizje whatever the
// folder's Opcje.ini says (the plain reference drive runs in air, its twin in a solid world).
inline void StartReferenceRun(int collisions = 0) {
  SysSetTickSource(ReferenceTickCount);
  SoundSetOutput(SoundOutputLoopback);
  ReadCommandLine("V");
  WorkingDirectory = SysCurrentDirectory();
  ReadSettings();
  GameSettings.collisions = collisions;
  InitSound();
  SelectRunRoute();
  LoadBusParameters();
  LoadMissionParameters();
  BusState.velocity = 0;
  ApplyMissionStartValues();
  LoadStops();
  ResetCollisions();
  ResetCollisionData();
  if (CollisionsOn()) LoadCollisionData();
  StopGuide.nextStop = 0;
}

// One tick as trevik-sim --no-draw runs it: the clock, the game's own frame without its
// drawing (keys come from KeyState), 20 ms of sound.
inline void ReferenceTick(long tick) {
  ReferenceClock() = 1000000 + 20 * std::uint32_t(tick);
  RunFrame(SkipGameDrawing);
  SoundAdvance(20);
}
