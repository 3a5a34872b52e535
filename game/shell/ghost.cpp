// The ghost: a recorded run's path, computed headless before the run and followed per tick.
#include "game/shell/ghost.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/game_state.h"
#include "game/render/ghost_bus.h"
#include "game/shell/input_script.h"
#include "game/shell/run_recordings.h"
#include "game/shell/script_player.h"
#include "game/sim/bus.h"
#include "game/sim/doors_lamps.h"
#include "game/sim/mission.h"

extern char** environ;

namespace {

struct GhostRecord {
  std::vector<GhostPoint> path;
  std::vector<long> stopTicks;  // the ghost's tick at which it had served k+1 stops
  int lastStop = -1;            // the player's StopGuide.nextStop at the last frame
};
GhostRecord gGhost;

// Seconds the time against the ghost shows after a stop.
constexpr int kDeltaShowTicks = 250;

std::string ProgramFolder() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  path[n] = '\0';
  std::string s(path);
  const std::size_t slash = s.rfind('/');
  return slash == std::string::npos ? "." : s.substr(0, slash);
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void NoteStops() {
  gGhost.stopTicks.clear();
  int served = gGhost.path.empty() ? 0 : gGhost.path[0].nextStop;
  for (std::size_t t = 0; t < gGhost.path.size(); ++t)
    while (gGhost.path[t].nextStop > served) {
      ++served;
      gGhost.stopTicks.push_back(long(t));
    }
}

}  // namespace

std::string GhostPathLine(long tick) {
  const unsigned doors =
      (DoorState.open1 ? 1u : 0u) | (DoorState.open2 ? 2u : 0u) | (DoorState.open3 ? 4u : 0u);
  char line[160];
  std::snprintf(line, sizeof line, "%ld %.9g %.9g %.9g %u %d %d", tick, double(BusState.posX),
                double(BusState.posZ), double(BusState.heading), doors, StopGuide.nextStop,
                GameFlow.inGame ? 1 : 0);
  return line;
}

bool ParseGhostPath(const std::string& text, std::vector<GhostPoint>* path, std::string* error) {
  path->clear();
  std::istringstream in(text);
  std::string line;
  int number = 0;
  bool started = false;
  while (std::getline(in, line)) {
    ++number;
    if (line.size() > 200) {
      *error = "line " + std::to_string(number) + ": too long";
      return false;
    }
    long tick;
    double x, z, heading;
    unsigned doors;
    int stop, inGame;
    char rest;
    if (std::sscanf(line.c_str(), "%ld %lf %lf %lf %u %d %d %c", &tick, &x, &z, &heading, &doors,
                    &stop, &inGame, &rest) != 7) {
      *error = "line " + std::to_string(number) + ": not a point of a path";
      path->clear();
      return false;
    }
    // The path begins with the recording's first run tick.
    if (!started && !inGame) continue;
    started = true;
    GhostPoint p;
    p.posX = float(x);
    p.posZ = float(z);
    p.heading = float(heading);
    p.doors = std::uint8_t(doors & 7);
    p.nextStop = stop;
    p.inGame = std::uint8_t(inGame ? 1 : 0);
    path->push_back(p);
  }
  return true;
}

bool LoadGhost(const std::string& recording, const std::string& runDir, char bus,
               std::string* error) {
  ResetGhost();
  std::ifstream in(recording, std::ios::binary);
  if (!in) {
    *error = "cannot read " + recording;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<SimEvent> events;
  if (!ParseSimScript(text.str(), &events, error)) {
    *error = recording + ": " + *error;
    return false;
  }
  // Without an end line, a few seconds past the last event.
  long ticks = ScriptEndTick(events);
  if (ticks < 0) ticks = (events.empty() ? 0 : events.back().tick) + 250;
  char pathFile[] = "/tmp/trevik-ghost-XXXXXX";
  const int fd = mkstemp(pathFile);
  if (fd < 0) {
    *error = "cannot make a temporary file";
    return false;
  }
  close(fd);
  const std::string sim = ProgramFolder() + "/trevik-sim";
  // A run's recording names its own bus; an older one drives the player's.
  const RecordingHeader header = ReadRecordingHeader(text.str());
  const std::string busLetter(1, header.found ? header.bus : bus == 'S' ? 'S' : 'V');
  const std::string tickText = std::to_string(ticks);
  const char* argv[] = {
      sim.c_str(), "--run-dir",      runDir.c_str(), "--bus",    busLetter.c_str(),
      "--ticks",   tickText.c_str(), "--no-draw",    "--script", recording.c_str(),
      "--path",    pathFile,         nullptr};
  // Headless whatever the player's desktop: no window, no sound device, no message box.
  std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                  "TREVIK_HEADLESS=1"};
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0 &&
        std::strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0 && std::strncmp(*e, "TREVIK_HEADLESS=", 16))
      env.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  pid_t pid = 0;
  int status = 0;
  if (posix_spawn(&pid, sim.c_str(), nullptr, nullptr, const_cast<char* const*>(argv),
                  envp.data()) != 0 ||
      waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::remove(pathFile);
    *error = "the headless replay of " + recording + " failed";
    return false;
  }
  const std::string path = ReadAll(pathFile);
  std::remove(pathFile);
  if (!ParseGhostPath(path, &gGhost.path, error)) {
    *error = "the path of " + recording + ": " + *error;
    return false;
  }
  NoteStops();
  return true;
}

const std::vector<GhostPoint>& GhostPath() { return gGhost.path; }

void GhostFrame(long runTick) {
  GhostViewRecord& v = GhostView;
  if (gGhost.path.empty() || !GameFlow.inGame) {
    v.shown = false;
    gGhost.lastStop = -1;
    return;
  }
  // At its end the ghost stays where its run ended.
  // After n ticks of the run the ghost stands where its run stood after n ticks.
  std::size_t at = runTick < 1 ? 0 : std::size_t(runTick - 1);
  if (at >= gGhost.path.size()) at = gGhost.path.size() - 1;
  const GhostPoint& p = gGhost.path[at];
  v.shown = true;
  v.posX = p.posX;
  v.posZ = p.posZ;
  v.heading = p.heading;
  v.doors = p.doors;
  if (v.deltaTicks > 0) --v.deltaTicks;
  const int stop = StopGuide.nextStop;
  if (gGhost.lastStop >= 0 && stop > gGhost.lastStop && stop >= 1 &&
      std::size_t(stop) <= gGhost.stopTicks.size()) {
    // Path point t is where the ghost stood after t + 1 ticks.
    const long ghostTicks = gGhost.stopTicks[std::size_t(stop - 1)] + 1;
    v.deltaSeconds = float(double(runTick - ghostTicks) * 0.02);
    v.deltaTicks = kDeltaShowTicks;
  }
  gGhost.lastStop = stop;
}

void ResetGhost() {
  gGhost = GhostRecord{};
  GhostView = GhostViewRecord{};
}
