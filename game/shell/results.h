#pragma once
// The player's kept results (an extra): each finished run adds a line to Wyniki.csv in the
// run folder, a plain comma-separated file a spreadsheet opens, and the statistics screen
// shows the best and the last three results of the same route and bus.

#include <string>
#include <vector>

// The results file in the run folder.
constexpr const char* kResultsFileName = "Wyniki.csv";
// The first line of a results file; the last column names the format of each line.
constexpr const char* kResultsHeader =
    "date,route,bus,time_s,stops,points,speeding,doors_away,doors_on_passengers,collisions,"
    "format";
constexpr int kResultsFormat = 1;
// A results file larger than this, or a line longer, is not ours: set aside.
constexpr long kResultsFileMaxBytes = 8l << 20;
constexpr int kResultsLineMaxBytes = 512;

struct RunResult {
  std::string date;    // local time of the end, YYYY-MM-DD HH:MM:SS
  std::string route;   // CurrentRouteName()
  std::string bus;     // "Volvo 7000" or "Urbino 12"
  double seconds = 0;  // from the run's start to its end, pauses left out
  int stops = 0;       // stops served
  double points = 0, speeding = 0, doorsAway = 0, doorsOnPassengers = 0;
  int collisions = 0;
};

// The route of the current run: its name in results and recordings ("Test": the one route).
std::string CurrentRouteName();
// The bus of the current run as results name it.
std::string CurrentBusName();

// One line of the file for `r` (no line end); fields holding a comma or quote are quoted.
std::string ResultLine(const RunResult& r);

enum class ResultsRead { Fine, Missing, Damaged, Newer };
// Reads a results file: its lines into `out`; `problem` says which line is wrong and why.
ResultsRead ReadResults(const std::string& path, std::vector<RunResult>* out, std::string* problem);

// Appends `r` to the file at `path` (made with its header when missing). A damaged file or
// one of a newer format is renamed first (to NAME-odlozony-DATE.csv, never overwriting) and a
// new file begun; `message` then says so (empty otherwise). `all` receives every result the
// file holds afterwards. False when the line could not be written.
bool AppendResult(const std::string& path, const RunResult& r, std::vector<RunResult>* all,
                  std::string* message);

// The index of the best result of `route` and `bus` in `all` (fewest points, then the
// shortest time; the earlier of equals), -1 if none; and up to three of the latest, newest
// first.
int BestResult(const std::vector<RunResult>& all, const std::string& route, const std::string& bus);
std::vector<int> LastResults(const std::vector<RunResult>& all, const std::string& route,
                             const std::string& bus, int count);

// The frame's call after each tick: counts the run's ticks, and when the run has just ended
// (the statistics screen) writes its result and fills the statistics screen's panel, if
// results are kept. `restarted`: the tick started the run afresh.
void RunResultTick(bool inGame, bool restarted);
// Ticks of the current run so far, pauses left out (the ghost follows them).
long RunTicksSoFar();
// Whether runs write results (the extras on, not while a replay is watched; trevik-sim
// --results). Off until the program turns it on.
void KeepResults(bool on);
// The result of the run on screen, and whether this run (until the next begins) set the best
// result of its route and bus.
const RunResult& LastRunResult();
bool LastRunWasBest();

// Back to program start (tests).
void ResetRunResults();
