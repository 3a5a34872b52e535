// The game's joystick: the first connected game controller (SDL's mappings, the
// SDL_GAMECONTROLLERCONFIG variable, an optional gamecontrollerdb.txt) or plain joystick,
// picked up when plugged in and released when pulled out, read as x and y in 0..65535.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/sys_internal.h"

namespace {
bool gStarted = false;
bool gAvailable = false;
SDL_GameController* gController = nullptr;
SDL_Joystick* gJoystick = nullptr;  // the controller's own joystick, or a plain one
int gDeadZone = 32767 * 8 / 100;
bool gOverride = false;
bool gOverridePresent = false;
std::uint32_t gOverrideX = 0, gOverrideY = 0;
bool gMappingsRead = false;
std::unordered_map<std::string, std::string> gMappings;  // GUID -> this platform's line
std::set<std::string> gMappingsAdded;

void Start() {
  if (gStarted) return;
  gStarted = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  gAvailable = true;
  // Read by polling each tick: no joystick events pile up in the window's queue.
  SDL_JoystickEventState(SDL_IGNORE);
  SDL_GameControllerEventState(SDL_IGNORE);
}

// Mappings a player adds: beside the program, then in the folder it runs in (which wins).
void ReadMappings() {
  if (gMappingsRead) return;
  gMappingsRead = true;
  const std::string beside = SysProgramDirectory() + "/gamecontrollerdb.txt";
  const std::string here = SysCurrentDirectory() + "/gamecontrollerdb.txt";
  std::string error;
  for (const std::string& path : {beside, here}) {
    if (&path != &beside && here == beside) break;
    if (!SysReadControllerMappings(path, &gMappings, &error) && !error.empty())
      std::fprintf(stderr, "Trevik: %s; its controller mappings are not used\n", error.c_str());
  }
}

// A GUID as the mapping files are matched: the checksum SDL puts into bytes 2 and 3 is no
// part of a device's identity (the files leave it 0), and `version` false also drops the
// version bytes, as SDL does when no line names the exact version.
std::string MappingKey(std::string guid, bool version) {
  if (guid.size() != 32) return guid;
  guid.replace(4, 4, "0000");
  if (!version) guid.replace(24, 4, "0000");
  return guid;
}

// Only the mappings of the devices connected go to SDL, each once: SDL's own file reader adds
// every line, at a cost growing with the square of their count.
void AddMappingsOfConnected(int count) {
  ReadMappings();
  for (int i = 0; i < count; ++i) {
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(i), guid, sizeof guid);
    auto line = gMappings.find(MappingKey(guid, true));
    if (line == gMappings.end()) line = gMappings.find(MappingKey(guid, false));
    if (line == gMappings.end() || !gMappingsAdded.insert(guid).second) continue;
    // The line under the device's own GUID, so SDL matches it exactly.
    const std::string mapping = std::string(guid) + line->second.substr(line->second.find(','));
    SDL_GameControllerAddMapping(mapping.c_str());
  }
}

void Release() {
  if (gController)
    SDL_GameControllerClose(gController);
  else if (gJoystick)
    SDL_JoystickClose(gJoystick);
  gController = nullptr;
  gJoystick = nullptr;
}

// The first device that opens, by SDL's device order.
void OpenFirst() {
  const int count = SDL_NumJoysticks();
  if (count > 0) AddMappingsOfConnected(count);
  for (int i = 0; i < count && !gJoystick; ++i) {
    if (SDL_IsGameController(i)) {
      gController = SDL_GameControllerOpen(i);
      if (gController) gJoystick = SDL_GameControllerGetJoystick(gController);
    } else {
      gJoystick = SDL_JoystickOpen(i);
    }
  }
}

// A stick axis with the dead zone cut out of its middle and the rest stretched to full travel.
int StickAxis(int v) {
  if (v > gDeadZone) return int(long(v - gDeadZone) * 32767 / (32767 - gDeadZone));
  if (v < -gDeadZone) return int(long(v + gDeadZone) * 32768 / (32768 - gDeadZone));
  return 0;
}

// A trigger or pedal (0 at rest .. 32767) likewise, scaled to 0..full.
int PedalAxis(int v, int full) {
  if (v <= gDeadZone) return 0;
  return int(long(v - gDeadZone) * full / (32767 - gDeadZone));
}

std::uint32_t FromStick(int v) { return std::uint32_t(32768 + StickAxis(v)); }

// Brings the devices' state up to date and opens the first one; false when none is there.
bool Poll() {
  Start();
  if (!gAvailable) return false;
  SDL_GameControllerUpdate();  // also finds devices plugged in or pulled out
  if (gJoystick && !SDL_JoystickGetAttached(gJoystick)) Release();
  if (!gJoystick) {
    OpenFirst();
    if (!gJoystick) return false;
    SDL_GameControllerUpdate();  // a controller reads its triggers only from its first update
  }
  return true;
}
}  // namespace

void SysSetJoystickDeadZone(int percent) {
  if (percent < 0) percent = 0;
  if (percent > 90) percent = 90;
  gDeadZone = 32767 * percent / 100;
}

void SysOverrideJoystick(bool present, std::uint32_t x, std::uint32_t y) {
  gOverride = true;
  gOverridePresent = present;
  gOverrideX = x;
  gOverrideY = y;
}

void SysClearJoystickOverride() { gOverride = false; }

bool SysJoystickPosition(std::uint32_t* x, std::uint32_t* y) {
  if (gOverride) {
    if (!gOverridePresent) return false;
    *x = gOverrideX;
    *y = gOverrideY;
    return true;
  }
  if (!Poll()) return false;

  if (!gController) {
    *x = FromStick(SDL_JoystickGetAxis(gJoystick, 0));
    *y = FromStick(SDL_JoystickNumAxes(gJoystick) > 1 ? SDL_JoystickGetAxis(gJoystick, 1) : 0);
    return true;
  }
  // The left stick's x, which a wheel's mapping gives its steering axis.
  *x = FromStick(SDL_GameControllerGetAxis(gController, SDL_CONTROLLER_AXIS_LEFTX));
  if (SDL_GameControllerHasAxis(gController, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) &&
      SDL_GameControllerHasAxis(gController, SDL_CONTROLLER_AXIS_TRIGGERLEFT)) {
    // Throttle pulls toward 0, brake toward 65535, as the stick's forward and back would.
    int throttle =
        PedalAxis(SDL_GameControllerGetAxis(gController, SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 32768);
    int brake =
        PedalAxis(SDL_GameControllerGetAxis(gController, SDL_CONTROLLER_AXIS_TRIGGERLEFT), 32767);
    *y = std::uint32_t(32768 - throttle + brake);
  } else {
    *y = FromStick(SDL_GameControllerGetAxis(gController, SDL_CONTROLLER_AXIS_LEFTY));
  }
  return true;
}

bool SysJoystickConnected() {
  std::uint32_t x, y;
  return SysJoystickPosition(&x, &y);
}

bool SysReadControllerMappings(const std::string& path,
                               std::unordered_map<std::string, std::string>* mappings,
                               std::string* error) {
  error->clear();
  if (access(path.c_str(), F_OK) != 0) return false;  // none there: nothing to say
  std::string text;
  if (!SysReadRegularFile(path, kControllerMappingsMaxBytes, &text, error)) return false;
  std::unordered_map<std::string, std::string> found;
  int lines = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (++lines > kControllerMappingsMaxLines) {
      *error = path + ": more than " + std::to_string(kControllerMappingsMaxLines) + " lines";
      return false;
    }
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t comma = line.find(',');
    if (line.empty() || line[0] == '#' || comma == std::string::npos) continue;
    // A line for another system names it; one without a platform is for every system.
    const std::size_t platform = line.find("platform:");
    if (platform != std::string::npos && line.compare(platform + 9, 6, "Linux,") != 0 &&
        line.compare(platform + 9, std::string::npos, "Linux") != 0)
      continue;
    found[MappingKey(line.substr(0, comma), true)] = line;
  }
  for (auto& m : found) (*mappings)[m.first] = std::move(m.second);
  return true;
}

bool SysControllerButtons(std::uint32_t* held, int* stickY) {
  if (gOverride) return false;
  if (!Poll() || !gController) return false;
  std::uint32_t bits = 0;
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX && b < 32; ++b)
    if (SDL_GameControllerGetButton(gController, SDL_GameControllerButton(b))) bits |= 1u << b;
  *held = bits;
  *stickY = SDL_GameControllerGetAxis(gController, SDL_CONTROLLER_AXIS_LEFTY);
  return true;
}
