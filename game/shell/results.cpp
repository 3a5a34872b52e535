// Wyniki.csv: the results of finished runs, and the statistics screen's panel of them.
#include "game/shell/results.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "common/game_settings.h"
#include "common/game_state.h"
#include "common/texts.h"
#include "game/assets/route.h"
#include "game/assets/run_files.h"
#include "game/render/results_panel.h"
#include "game/shell/flow.h"
#include "game/sim/collision.h"
#include "game/sim/controls.h"
#include "game/sim/mission.h"

namespace {

// Shared by RunResultTick, WriteRunResult and FillPanel: `keep` comes from KeepResults, `ticks`
// grows only on unpaused ticks of a run, and `written` lets a finished run reach the file at most
// once however many ticks it stays finished.
struct RunResultRecord {
  bool keep = false;     // results are written: the game's runs, trevik-sim --results
  bool inRun = false;    // the last tick was a run's
  long ticks = 0;        // the run's ticks, pauses left out
  bool written = false;  // this run's result is in the file
  RunResult last;        // the run on screen
  bool lastBest = false;
};
RunResultRecord gResults;

// A field with a comma, quote, CR or LF is wrapped in quotes, with its quotes doubled and its line
// breaks turned to spaces, so a written line never breaks (ReadResults splits on '\n'): a"b
// becomes "a""b".
std::string Quoted(const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string out = "\"";
  for (char c : field) {
    if (c == '\r' || c == '\n') c = ' ';
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The fields of one line: commas split, double quotes quote (a doubled one is a quote).
bool SplitLine(const std::string& line, std::vector<std::string>* fields) {
  // Starts with one empty field, so an empty line gives one field and "a,,b" gives three.
  fields->assign(1, std::string());
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields->back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields->back() += c;
      }
    } else if (c == '"' && fields->back().empty()) {
      quoted = true;
    } else if (c == ',') {
      fields->emplace_back();
    } else {
      fields->back() += c;
    }
  }
  // False when the line ends inside an open quote.
  return !quoted;
}

// Accepts only a whole string that parses as a finite, non-negative number; empty text, trailing
// characters, overflow (errno) and inf or nan are refused.
bool Number(const std::string& s, double* out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < 0) return false;
  *out = v;
  return true;
}

// Number's rules plus no fraction and at most 1e9, so the cast to int cannot overflow; "3.0" gives
// 3.
bool Whole(const std::string& s, int* out) {
  double v;
  if (!Number(s, &v) || v != std::floor(v) || v > 1e9) return false;
  *out = int(v);
  return true;
}

std::string Stamp(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[40];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

// NAME-odlozony-DATE.csv beside the file, a free name.
std::string AsideName(const std::string& path) {
  // The .csv ending is dropped and the stamp added, as Wyniki.csv to
  // Wyniki-odlozony-YYYYMMDD-HHMMSS.csv; while that name exists, -2, -3 and so on are tried.
  std::string stem = path;
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".csv") == 0)
    stem.resize(stem.size() - 4);
  const std::string base = stem + "-odlozony-" + Stamp("%Y%m%d-%H%M%S");
  std::string name = base + ".csv";
  struct stat st {};
  for (int n = 2; lstat(name.c_str(), &st) == 0 && n < 1000; ++n)
    name = base + "-" + std::to_string(n) + ".csv";
  return name;
}

// The text after the last slash, or the whole path when there is none.
std::string FileName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "MM-DD HH:MM  points  m:ss.s  stops" for the panel.
void PanelLine(const RunResult& r, char* out, std::size_t size) {
  // A full "YYYY-MM-DD HH:MM:SS" date keeps characters 5 to 15, "MM-DD HH:MM"; a shorter date is
  // shown as stored.
  const std::string when = r.date.size() >= 16 ? r.date.substr(5, 11) : r.date;
  // Points are floored; 125.37 s gives whole 125, minutes 2 and seconds 0.37 + 5 = 5.37, printed "
  // 2:05.4".
  const int whole = int(r.seconds);
  std::snprintf(out, size, "%s %3.0f %s %2d:%04.1f", when.c_str(), std::floor(r.points), Tr("pkt"),
                whole / 60, r.seconds - whole + whole % 60);
}

void FillPanel(const std::vector<RunResult>& all, const std::string& message) {
  ResultsPanelRecord& p = ResultsPanel;
  p = ResultsPanelRecord{};
  p.shown = true;
  const RunResult& r = gResults.last;
  std::snprintf(p.heading, sizeof p.heading, "%s %s, %s", Tr("wyniki:"), r.route.c_str(),
                r.bus.c_str());
  const int best = BestResult(all, r.route, r.bus);
  if (best >= 0) PanelLine(all[std::size_t(best)], p.lines[0], sizeof p.lines[0]);
  const std::vector<int> last = LastResults(all, r.route, r.bus, 3);
  for (std::size_t i = 0; i < last.size(); ++i)
    PanelLine(all[std::size_t(last[i])], p.lines[i + 1], sizeof p.lines[i + 1]);
  std::snprintf(p.message, sizeof p.message, "%s", message.c_str());
  gResults.lastBest = best >= 0 && std::size_t(best) + 1 == all.size();
}

void WriteRunResult() {
  RunResult r;
  r.date = Stamp("%Y-%m-%d %H:%M:%S");
  r.route = CurrentRouteName();
  r.bus = CurrentBusName();
  // Each tick is 0.02 s: 1500 ticks give 30 s.
  r.seconds = double(gResults.ticks) * 0.02;
  // Stops reached are clamped to 0 .. StopList.count.
  r.stops = StopGuide.nextStop < 0 ? 0 : StopGuide.nextStop;
  if (r.stops > StopList.count) r.stops = StopList.count;
  r.points = PenaltyPoints;
  r.speeding = PenaltyKinds.speeding;
  r.doorsAway = PenaltyKinds.doorsAway;
  r.doorsOnPassengers = PenaltyKinds.doorsOnPassengers;
  r.collisions = CollisionsOn() ? CollisionState.count : 0;
  gResults.last = r;
  std::vector<RunResult> all;
  std::string message;
  const std::string path = WorkingDirectory.empty() ? std::string(kResultsFileName)
                                                    : WorkingDirectory + "/" + kResultsFileName;
  // When the file cannot be written the panel still shows this run, kept only in memory, with a
  // message saying so.
  if (!AppendResult(path, r, &all, &message)) {
    std::fprintf(stderr, "Trevik: cannot write %s\n", path.c_str());
    all.push_back(r);
    message = Tr("nie można zapisać wyników");
  }
  FillPanel(all, message);
}

}  // namespace

std::string CurrentRouteName() {
  // The loaded route's name, or the settings' route when none is loaded.
  return RoutePaths.name.empty() ? GameSettings.route : RoutePaths.name;
}

std::string CurrentBusName() { return BusChoice == Urbino12 ? "Urbino 12" : "Volvo 7000"; }

std::string ResultLine(const RunResult& r) {
  char numbers[200];
  std::snprintf(numbers, sizeof numbers, "%.2f,%d,%.1f,%.1f,%.1f,%.1f,%d,%d", r.seconds, r.stops,
                r.points, r.speeding, r.doorsAway, r.doorsOnPassengers, r.collisions,
                kResultsFormat);
  return Quoted(r.date) + "," + Quoted(r.route) + "," + Quoted(r.bus) + "," + numbers;
}

// Missing for no file or an empty one; Damaged or Newer, with `problem` naming the line, for
// anything else wrong. On every result but Fine, `out` is left empty.
ResultsRead ReadResults(const std::string& path, std::vector<RunResult>* out,
                        std::string* problem) {
  out->clear();
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return ResultsRead::Missing;
  if (!S_ISREG(st.st_mode)) {
    *problem = path + ": not a regular file";
    return ResultsRead::Damaged;
  }
  if (st.st_size == 0) return ResultsRead::Missing;
  if (st.st_size > kResultsFileMaxBytes) {
    *problem = path + ": larger than a results file may be";
    return ResultsRead::Damaged;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *problem = path + ": cannot be read";
    return ResultsRead::Damaged;
  }
  std::string text(std::size_t(st.st_size), '\0');
  const std::size_t got = std::fread(&text[0], 1, text.size(), f);
  std::fclose(f);
  // Trimmed to what fread returned, in case fewer bytes arrived than stat reported.
  text.resize(got);
  int number = 0;
  auto fail = [&](ResultsRead kind, const char* why) {
    *problem = path + ": line " + std::to_string(number) + ": " + why;
    out->clear();
    return kind;
  };
  std::size_t at = 0;
  std::vector<std::string> fields;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    // Lines are written with "\r\n"; the CR is dropped so fields do not carry it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > std::size_t(kResultsLineMaxBytes))
      return fail(ResultsRead::Damaged, "too long");
    if (line.find('\0') != std::string::npos) return fail(ResultsRead::Damaged, "a NUL byte");
    // The first line must be exactly the header; nothing above it is skipped.
    if (number == 1) {
      if (line == kResultsHeader) continue;
      // Our columns first and more after them: a later version's file.
      if (line.rfind("date,route,bus,", 0) == 0) return fail(ResultsRead::Newer, "newer format");
      return fail(ResultsRead::Damaged, "not the header of a results file");
    }
    // Blank lines between results are ignored.
    if (line.empty()) continue;
    if (!SplitLine(line, &fields)) return fail(ResultsRead::Damaged, "an open quote");
    int format = 0;
    // Checked before the exact field count, so a file whose format number (the last field) is
    // higher reads as Newer even when it has more columns, and gets set aside rather than called
    // damaged.
    if (fields.size() >= 11 && Whole(fields.back(), &format) && format > kResultsFormat)
      return fail(ResultsRead::Newer, "newer format");
    RunResult r;
    // Exactly 11 fields in ResultLine's order: date, route, bus, seconds, stops, points, three
    // penalty kinds, collisions, format.
    if (fields.size() != 11 || format != kResultsFormat || !Number(fields[3], &r.seconds) ||
        !Whole(fields[4], &r.stops) || !Number(fields[5], &r.points) ||
        !Number(fields[6], &r.speeding) || !Number(fields[7], &r.doorsAway) ||
        !Number(fields[8], &r.doorsOnPassengers) || !Whole(fields[9], &r.collisions))
      return fail(ResultsRead::Damaged, "not a result");
    r.date = fields[0];
    r.route = fields[1];
    r.bus = fields[2];
    out->push_back(r);
  }
  return ResultsRead::Fine;
}

// The existing results end up in `all` with this run last, for the panel. A damaged or newer file
// is renamed aside and a new one begun; if it cannot be renamed nothing is written, `all` holds
// only this run and true is returned with a message.
bool AppendResult(const std::string& path, const RunResult& r, std::vector<RunResult>* all,
                  std::string* message) {
  message->clear();
  std::string problem;
  const ResultsRead read = ReadResults(path, all, &problem);
  if (read == ResultsRead::Damaged || read == ResultsRead::Newer) {
    const std::string aside = AsideName(path);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
      std::fprintf(stderr, "Trevik: %s; it cannot be set aside, so no result is added\n",
                   problem.c_str());
      *message = std::string(Tr("wyniki nie zapisane: plik uszkodzony"));
      all->assign(1, r);
      return true;
    }
    std::fprintf(stderr, "Trevik: %s; kept as %s, a new results file begun\n", problem.c_str(),
                 aside.c_str());
    *message = std::string(read == ResultsRead::Newer ? Tr("wyniki nowszej wersji odłożone: ")
                                                      : Tr("uszkodzone wyniki odłożone: ")) +
               FileName(aside);
    all->clear();
  }
  // Missing or set aside: the header goes first.
  const bool fresh = read != ResultsRead::Fine;
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) return false;
  bool ok = true;
  if (fresh) ok = std::fprintf(f, "%s\r\n", kResultsHeader) > 0;
  ok = ok && std::fprintf(f, "%s\r\n", ResultLine(r).c_str()) > 0;
  // fclose is checked too, since buffered writes can fail there; the run joins `all` only if every
  // write succeeded.
  ok = (std::fclose(f) == 0) && ok;
  if (ok) all->push_back(r);
  return ok;
}

// Fewest whole points wins (12.7 and 12.2 both count as 12), ties go to the shorter time and then
// to the earlier entry; -1 when the route and bus have no result.
int BestResult(const std::vector<RunResult>& all, const std::string& route,
               const std::string& bus) {
  int best = -1;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const RunResult& r = all[i];
    if (r.route != route || r.bus != bus) continue;
    if (best < 0) {
      best = int(i);
      continue;
    }
    const RunResult& b = all[std::size_t(best)];
    const double points = std::floor(r.points), bestPoints = std::floor(b.points);
    if (points < bestPoints || (points == bestPoints && r.seconds < b.seconds)) best = int(i);
  }
  return best;
}

std::vector<int> LastResults(const std::vector<RunResult>& all, const std::string& route,
                             const std::string& bus, int count) {
  std::vector<int> last;
  // Walks from the end, so indices come newest first; `i-- > 0` also covers an empty list.
  for (std::size_t i = all.size(); i-- > 0 && int(last.size()) < count;)
    if (all[i].route == route && all[i].bus == bus) last.push_back(int(i));
  return last;
}

// Called every tick. Leaving the game ends the run; the first tick of a run, or a restart, zeroes
// the count and clears the panel, and a restart's own tick is not counted.
void RunResultTick(bool inGame, bool restarted) {
  RunResultRecord& r = gResults;
  if (!inGame) {
    r.inRun = false;
    return;
  }
  if (!r.inRun || restarted) {
    r.inRun = true;
    r.ticks = 0;
    r.written = false;
    r.lastBest = false;
    ResultsPanel = ResultsPanelRecord{};
    if (restarted) return;
  }
  if (RunFinished != 0) {
    // The result is written once, only when results are kept and extras are on; `written` is set
    // either way so later finished ticks do nothing.
    if (!r.written && r.keep && ExtrasOn()) WriteRunResult();
    r.written = true;
    return;
  }
  if (GamePaused == 0) ++r.ticks;
}

long RunTicksSoFar() { return gResults.ticks; }

void KeepResults(bool on) { gResults.keep = on; }

const RunResult& LastRunResult() { return gResults.last; }

bool LastRunWasBest() { return gResults.lastBest; }

void ResetRunResults() {
  gResults = RunResultRecord{};
  ResultsPanel = ResultsPanelRecord{};
}
