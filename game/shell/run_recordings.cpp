// replays/: a recording of every run, pruned to the last ones and the best.
#include "game/shell/run_recordings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <sstream>

#include "common/game_settings.h"
#include "common/game_state.h"
#include "common/route_file.h"
#include "game/shell/flow.h"
#include "game/shell/frame.h"
#include "game/shell/recording.h"
#include "game/shell/results.h"
#include "platform/sys.h"

namespace {

// Marks the header line; ReadRecordingHeader only looks for it at the start of a line among a
// script's first 20 lines.
constexpr const char* kHeaderPrefix = "# trevik-run:";

// State shared by Open, Close and RunRecordingTick. `wasInGame` holds the previous tick's inGame,
// so a run's start and end can be seen. `restarted` makes the next in-game tick open a new file
// even though `wasInGame` is still true.
struct RunRecordingsRecord {
  bool on = false;
  bool wasInGame = false;
  bool restarted = false;
  RecorderRecord recorder;
  long firstTick = 0;  // FramesRun of the run's first tick
  long ticks = 0;      // ticks written
  std::string path;    // the open recording
};
RunRecordingsRecord gRuns;

// An empty working directory means the current one.
std::string Folder() {
  return (WorkingDirectory.empty() ? std::string(".") : WorkingDirectory) + "/" + kReplaysFolder;
}

// A name's characters kept safe in a file name.
std::string Safe(const std::string& s) {
  // Letters, digits and '-' stay and every other byte becomes '_', so "Trasa 2" gives "Trasa_2".
  // Each byte of a multi-byte letter also becomes '_'. The result holds no spaces, which matters
  // for the header's words.
  std::string out;
  for (char c : s) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
  return out;
}

void Open() {
  const std::string folder = Folder();
  // The result is not checked: if the folder already exists the call simply fails, and any real
  // failure shows up when open fails below.
  mkdir(folder.c_str(), 0755);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  const std::string base = folder + "/" + stamp + "_" + Safe(CurrentRouteName()) + "_" +
                           (BusChoice == Urbino12 ? "S" : "V");
  std::string path = base + ".txt";
  // Never over another file: a new one, written only here.
  int fd = -1;
  // The first try is base.txt, then base-2.txt and so on. O_EXCL makes open fail with EEXIST on an
  // existing name, so no file is ever replaced, and O_NOFOLLOW refuses a link at that name. Any
  // error other than EEXIST ends the search.
  for (int n = 2; n < 100; ++n) {
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) break;
    path = base + "-" + std::to_string(n) + ".txt";
  }
  // The recorder is cleared before the check, so a failed open leaves nothing of the previous
  // run's recorder behind.
  gRuns.recorder = RecorderRecord{};
  if (fd < 0) {
    std::fprintf(stderr, "Trevik: cannot write a recording into %s\n", folder.c_str());
    gRuns.path.clear();
    return;
  }
  gRuns.path = path;
  gRuns.ticks = 0;
  RecorderRecord& r = gRuns.recorder;
  r.path = path;
  r.fd = fd;
  r.started = true;  // a new file of its own: nothing to empty
  // The header goes first so that ReadRecordingHeader finds it within its first 20 lines;
  // WriteRecorderPending puts it on disk at once.
  RecorderLine(r,
               "# Trevik recording of a run: Trevik --replay FILE or trevik-sim --script FILE\n"
               "%s\n",
               RecordingHeaderLine().c_str());
  WriteRecorderPending(r);
}

void Close() {
  RecorderRecord& r = gRuns.recorder;
  if (r.fd < 0) return;
  // The end line carries the number of ticks written, which ReadScriptFile takes as the run's
  // length; without it a replay warns of a cut recording.
  RecorderLine(r, "%ld end\n", gRuns.ticks);
  const bool written = WriteRecorderPending(r);
  CloseRecorder(r);
  if (!written) std::fprintf(stderr, "Trevik: %s could not be written whole\n", gRuns.path.c_str());
  // A run that set a best result keeps its recording for good.
  if (written && LastRunWasBest()) {
    std::string best = gRuns.path;
    // The mark goes before ".txt", so "STAMP_Test_V.txt" becomes "STAMP_Test_V_najlepszy.txt".
    // That is the name BestRecording looks for and PruneRecordings spares. If the rename fails,
    // the file keeps its plain name and can be pruned.
    best.insert(best.size() - 4, kBestMark);
    if (std::rename(gRuns.path.c_str(), best.c_str()) != 0) best = gRuns.path;
  }
  gRuns.path.clear();
  // Pruning after each close keeps the plain recordings at kRunRecordingsKept.
  PruneRecordings(Folder());
}

}  // namespace

std::string RecordingHeaderLine() {
  char line[200];
  std::snprintf(line, sizeof line, "%s route=%s bus=%c Klasyczny=%d Podpowiedzi=%d Kolizje=%d",
                kHeaderPrefix, Safe(CurrentRouteName()).c_str(), BusChoice == Urbino12 ? 'S' : 'V',
                GameSettings.classic, GameSettings.hints, GameSettings.collisions);
  return line;
}

// The first header line found is the only one read. Words without '=' and unknown keys are
// skipped. A bus other than S or V keeps 'V'. Only "1" turns Klasyczny on, and only "0" turns
// Podpowiedzi or Kolizje off.
RecordingHeader ReadRecordingHeader(const std::string& scriptText) {
  RecordingHeader h;
  std::istringstream in(scriptText);
  std::string line;
  for (int n = 0; n < 20 && std::getline(in, line); ++n) {
    if (line.rfind(kHeaderPrefix, 0) != 0) continue;
    std::istringstream words(line.substr(std::string(kHeaderPrefix).size()));
    h.found = true;
    for (std::string w; words >> w;) {
      const std::size_t eq = w.find('=');
      if (eq == std::string::npos) continue;
      const std::string key = w.substr(0, eq), value = w.substr(eq + 1);
      if (key == "route") h.route = value;
      if (key == "bus" && (value == "S" || value == "V")) h.bus = value[0];
      if (key == "Klasyczny") h.classic = value == "1" ? 1 : 0;
      if (key == "Podpowiedzi") h.hints = value == "0" ? 0 : 1;
      if (key == "Kolizje") h.collisions = value == "0" ? 0 : 1;
    }
    break;
  }
  return h;
}

RecordingHeader ReadRecordingHeaderOf(const std::string& path) {
  std::string error;
  const int fd = SysOpenRegularFile(path, SysFileRead, &error);
  if (fd < 0) return RecordingHeader{};
  // Only the first 16384 bytes are read, which is room for the header's lines. A failed read gives
  // empty text, so `found` stays false.
  char head[16384];
  const ssize_t got = read(fd, head, sizeof head);
  close(fd);
  return ReadRecordingHeader(std::string(head, got > 0 ? std::size_t(got) : 0));
}

// Under classic, hints and collisions are forced off and the test route is used, as
// ReadSettingsFrom does for Klasyczny=1. An empty route keeps the one from the settings.
void ApplyRecordingHeader(const RecordingHeader& header) {
  if (!header.found) return;
  GameSettings.classic = header.classic;
  GameSettings.hints = header.classic ? 0 : header.hints;
  // A recording from before collisions existed drove through everything.
  GameSettings.collisions = header.classic ? 0 : header.collisions;
  if (!header.route.empty() && !header.classic) GameSettings.route = header.route;
  if (header.classic) GameSettings.route = kTestRouteName;
}

void RecordRuns(bool on) { gRuns.on = on; }

void RunRecordingTick(const TickInputRecord& input) {
  RunRecordingsRecord& r = gRuns;
  const bool inGame = GameFlow.inGame != 0;
  // With recording off, `wasInGame` is not updated either.
  if (!r.on) return;
  // The close comes before the open, so a file is finished before the next run's file begins.
  if (!inGame && r.wasInGame) Close();
  if (inGame && (!r.wasInGame || r.restarted)) {
    Open();
    r.firstTick = FramesRun;
  }
  r.restarted = false;
  r.wasInGame = inGame;
  // After a failed Open the run goes unrecorded until the next one begins.
  if (!inGame || r.recorder.fd < 0) return;
  WriteRecordingChanges(r.recorder, FramesRun - r.firstTick, input);
  // Ticks count from the run's first tick. After ticks 0 to 499, `ticks` is 500 and Close writes
  // "500 end".
  r.ticks = FramesRun - r.firstTick + 1;
}

void RunRecordingRestarted() {
  Close();
  gRuns.restarted = true;
}

void EndRunRecording() { Close(); }

std::vector<std::string> RecordingNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* d = opendir(folder.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    // Ours only: a date first, a .txt last.
    if (n.size() > 24 && std::isdigit(static_cast<unsigned char>(n[0])) &&
        n.compare(n.size() - 4, 4, ".txt") == 0)
      names.push_back(n);
  }
  closedir(d);
  std::sort(names.begin(), names.end());  // the date and time lead: oldest first
  return names;
}

void PruneRecordings(const std::string& folder) {
  std::vector<std::string> plain;
  for (const std::string& n : RecordingNames(folder))
    if (n.find(kBestMark) == std::string::npos) plain.push_back(n);
  // From the oldest, plain names are removed while more than kRunRecordingsKept remain: 23 plain
  // ones with 20 kept removes the first 3.
  for (std::size_t i = 0; i + kRunRecordingsKept < plain.size(); ++i)
    unlink((folder + "/" + plain[i]).c_str());
}

std::string BestRecording(const std::string& folder, const std::string& route, char bus) {
  const std::string tail = "_" + Safe(route) + "_" + std::string(1, bus) + kBestMark;
  const std::vector<std::string> names = RecordingNames(folder);
  // The scan goes from the end of the sorted list, so the newest best recording of that route and
  // bus is the one returned.
  for (std::size_t i = names.size(); i-- > 0;)
    if (names[i].find(tail) != std::string::npos) return folder + "/" + names[i];
  return "";
}
