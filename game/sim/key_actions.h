#pragma once
// Every action of the game screen and the keys that trigger it: one table that the key help
// lists (and that key bindings will later change).

enum class KeyAction : int {
  Throttle,
  Brake,
  SteerLeft,
  SteerRight,
  GearForward,
  GearNeutral,
  GearReverse,
  Engine,
  Door1Open,
  Door2Open,
  Door3Open,
  Door1Close,
  Door2Close,
  Door3Close,
  Horn,
  DoorSignal,
  RightIndicator,
  LeftIndicator,
  HighBeam,
  CabLight,
  CameraCab,
  CameraRear,
  CameraBumper,
  CameraRoof,
  CameraFront,
  CameraInside,
  Mirrors,
  EyeLeft,
  EyeRight,
  TargetLeft,
  TargetRight,
  CameraForward,
  CameraBack,
  CameraReset,
  RadioPrevious,
  RadioRestart,
  RadioStop,
  RadioNext,
  Timetable,
  KeyHelp,
  DebugInfo,
  Pause,
  Leave,
};

// The groups the key help shows the actions under, in table order.
enum class KeyGroup : int { Driving, Doors, Signals, Camera, Radio, Game };

constexpr int MaxKeysPerAction = 3;

struct KeyActionEntry {
  KeyAction action;
  KeyGroup group;
  const char* text;            // what the action does, Polish, shown through Tr()
  int keys[MaxKeysPerAction];  // default virtual keys; 0 ends the list
};

// The table, one entry per action in KeyAction order.
const KeyActionEntry* KeyActionTable();
int KeyActionCount();
// The entry of one action.
const KeyActionEntry& KeyActionOf(KeyAction action);
// A group's heading, through Tr().
const char* KeyGroupName(KeyGroup group);
// The name a player reads on the key ("Q", "F1", "Delete", "num 7"); "?" for a key without
// a name.
const char* KeyName(int virtualKey);
