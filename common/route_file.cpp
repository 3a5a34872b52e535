/*
 * Reads, writes and lists route files. ParseRouteText splits the text into lines and dispatches
 * each on its first word, checking counts, repeats and numbers through small lambdas. It fills a
 * local RouteRecord that reaches the caller only once the required keys, at least one zone and one
 * phase are present. ReadRouteFile bounds the file with stat before reading it. FormatRouteText
 * writes each number as its shortest text that reads back exactly, so parsing its output gives the
 * same record. TestRoute builds the designed route in code, and ListRoutes reads every safely
 * named route folder, with a stop count taken from its timetable.
 */
#include "common/route_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/texts.h"

namespace {

// Cuts to capacity - 1 bytes and always terminates; a name that passed SafeRouteName already fits
// kRouteNameCapacity.
void CopyName(char* to, std::size_t capacity, const std::string& from) {
  std::snprintf(to, capacity, "%s", from.c_str());
}

// Both strings are passed whatever the pattern, so a pattern with one %s ignores b; the buffer
// holds a whole route line plus the message around it, and longer output is cut.
std::string Format(const char* pattern, const std::string& a, const std::string& b = "") {
  char text[kRouteLineMaxBytes + 200];
  std::snprintf(text, sizeof text, pattern, a.c_str(), b.c_str());
  return text;
}

// Accepts only a token of at most 40 characters that strtod consumes wholly, finite and within 1e7
// either way: "1.5m", "nan" and "inf" are refused.
bool ParseDouble(const std::string& token, double* out) {
  if (token.empty() || token.size() > 40) return false;
  char* end = nullptr;
  const double v = std::strtod(token.c_str(), &end);
  if (*end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e7) return false;
  *out = v;
  return true;
}

// Syntax and range are checked in double first, so strtof only ever sees text the double check
// accepted.
bool ParseFloat(const std::string& token, float* out) {
  double check;
  if (!ParseDouble(token, &check)) return false;
  // strtof rounds the text once, as the compiler rounds a float literal.
  *out = std::strtof(token.c_str(), nullptr);
  return true;
}

// A zone's side: a number, or '*' for none.
bool ParseBound(const std::string& token, double open, double* out) {
  // The caller passes -HUGE_VAL for a low side and +HUGE_VAL for a high side, so a '*' side never
  // limits the box.
  if (token == "*") {
    *out = open;
    return true;
  }
  return ParseDouble(token, out);
}

bool ParseFlag(const std::string& token, std::uint8_t* out) {
  if (token != "0" && token != "1") return false;
  *out = token == "1" ? 1 : 0;
  return true;
}

// Shortest fixed-point text that reads back to exactly the same value.
std::string Shortest(double v, bool single) {
  char text[64];
  // Tries 0, 1, 2, ... decimals until the text reads back equal. For 0.1f, "0" fails and "0.1"
  // reads back as the same float. Comparing as float for floats finds this short text rather than
  // the long one the widened double would need.
  for (int decimals = 0; decimals <= 30; ++decimals) {
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    if (single ? std::strtof(text, nullptr) == float(v) : std::strtod(text, nullptr) == v)
      return text;
  }
  // Reached only when 30 decimals are not enough, as with very small magnitudes; 17 significant
  // digits read back to any double exactly.
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}
std::string F(float v) { return Shortest(v, true); }
std::string D(double v) { return Shortest(v, false); }
// Infinite sides print as '*', the form ParseBound turns back into an open side.
std::string Bound(double v) { return std::isinf(v) ? "*" : D(v); }

}  // namespace

bool SafeRouteName(const std::string& name) {
  // Length below kRouteNameCapacity means CopyName never cuts a checked name; only letters,
  // digits, '_', '-' and '.' may reach a path, and "." and ".." are refused outright.
  if (name.empty() || name.size() >= std::size_t(kRouteNameCapacity) || name == "." || name == "..")
    return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

RouteRecord TestRoute() {
  RouteRecord r{};
  CopyName(r.timetable, sizeof r.timetable, "128");
  CopyName(r.line, sizeof r.line, "128");
  CopyName(r.town, sizeof r.town, "Trevik");
  r.length = 0;
  CopyName(r.sky, sizeof r.sky, "Niebo.trevik");
  const char* models[2][3] = {{"CzerwonyA.trevik", "ZoltyA.trevik", "ZielonyA.trevik"},
                              {"CzerwonyB.trevik", "ZoltyB.trevik", "ZielonyB.trevik"}};
  for (int g = 0; g < 2; ++g)
    for (int k = 0; k < 3; ++k) CopyName(r.signalModels[g][k], kRouteNameCapacity, models[g][k]);
  r.carX = 4.2f;
  r.carZ = -20.0f;
  r.carHeading = 180.0f;
  r.carSpeed = 0.1f;
  // Opens the low z side of three zones, so they reach back without limit.
  const double lo = -HUGE_VAL;
  // x0, x1, z0, z1, ramp, start, target, steer, turn start, heading: the designed loop.
  const RouteCarZone zones[] = {
      {-5, 7, -70, -50, 1, 0.2f, 0.3f, SteerNone, 0, 0},
      {-5, 7, -260, -250, 0, 0, 0, SteerSet, 0, 179.0f},
      {-5, 7, lo, -310, 0, 0, 0, SteerSet, 0, 180.0f},
      {-5, 7, lo, -390, 0, 0, 0, SteerSet, 0, 181.0f},
      {-15, 10, lo, -447, 1, 0.1f, 0.05f, SteerTurn, 181.0f, 269.0f},
      {-110, -90, -465, -455, 1, 0.1f, 0.3f, SteerSet, 0, 271.2f},
      {-420, -405, -470, -430, 1, 0.1f, 0.05f, SteerTurn, 271.0f, 0.0f},
      {-420, -405, -430, -380, 1, 0.1f, 0.4f, SteerSet, 0, 0.0f},
      {-430, -390, -56, -40, 1, 0.1f, 0.2f, SteerTurn, 0.0f, 10.0f},
      {-430, -387, 53, 60, 1, 0.1f, 0.03f, SteerTurn, 10.0f, 44.0f},
      {-389, -360, 40, 77, 1, 0.05f, 0.32f, SteerTurn, 44.0f, 90.0f},
      {-55, -10, 30, 77, 1, 0.32f, 0.2f, SteerTurn, 90.0f, 151.0f},
      {-10, 15, -15, 8.7, 0, 0, 0, SteerTurn, 151.0f, 180.0f},
  };
  // Thirteen zones and four phases, both within the record's capacities.
  r.zoneCount = int(sizeof zones / sizeof zones[0]);
  std::copy(std::begin(zones), std::end(zones), r.zones);
  // Switches at seconds 20, 23, 43 and 46; the cycle is 46 s long, and each phase's flags hold
  // from its second until the next.
  const RoutePhase phases[] = {{20, 1, 1, 0}, {23, 0, 0, 1}, {43, 1, 0, 0}, {46, 0, 1, 0}};
  r.phaseCount = 4;
  std::copy(std::begin(phases), std::end(phases), r.phases);
  return r;
}

bool ParseRouteText(const std::string& text, const std::string& fileName, RouteRecord* out,
                    std::string* error) {
  RouteRecord r{};
  // Indexed by Key; SignalA + 1 is SignalB, which once(SignalA + g) relies on.
  bool seen[16] = {};
  enum Key { Town, Line, Timetable, Sky, SignalA, SignalB, Car, Authors, Length };
  // Names by Key for the missing-line message; that message names the two signal groups on its
  // own, so SignalB's slot stays empty.
  static const char* const kKeys[] = {"Miasto", "Linia",    "Rozklad", "Niebo",  "Sygnalizator",
                                      "",       "Samochod", "Autorzy", "Dlugosc"};
  int lineNo = 0;
  // Every error goes through fail, which names the file and the current line and returns false, so
  // each check can return its result directly.
  auto fail = [&](const std::string& why) {
    char head[64];
    std::snprintf(head, sizeof head, "%d", lineNo);
    *error = fileName + Format(Tr(", wiersz %s: %s"), head, why);
    return false;
  };
  if (text.size() > std::size_t(kRouteFileMaxBytes)) return fail(Tr("plik jest za duży"));
  std::size_t at = 0;
  while (at < text.size()) {
    ++lineNo;
    // When the text ends in '\n', at reaches the end and the loop stops, with no empty line after
    // it.
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    // The length is checked before the CR is removed, so a CRLF line holds at most 399 bytes of
    // content.
    if (line.size() > std::size_t(kRouteLineMaxBytes)) return fail(Tr("wiersz jest za długi"));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A NUL, or a CR anywhere but the line's end, is refused.
    if (line.find('\0') != std::string::npos || line.find('\r') != std::string::npos)
      return fail(Tr("niedozwolony znak"));
    std::istringstream words(line);
    std::string key;
    // Blank lines and lines whose first word starts with '#' are skipped; a '#' later in a line is
    // an ordinary word.
    if (!(words >> key) || key[0] == '#') continue;
    std::vector<std::string> v;
    for (std::string w; words >> w;) v.push_back(w);
    // Free text to the end of the line.
    auto rest = [&]() {
      // The first occurrence of key is the key itself, since only blanks can come before the
      // line's first word.
      std::size_t p = line.find(key) + key.size();
      while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
      return line.substr(p);
    };
    auto need = [&](std::size_t n) {
      if (v.size() < n) return fail(Format(Tr("'%s': za mało wartości"), key));
      if (v.size() > n) return fail(Format(Tr("'%s': nadmiarowe dane '%s'"), key, v[n]));
      return true;
    };
    auto once = [&](int k) {
      if (seen[k]) return fail(Format(Tr("'%s' powtórzone"), key));
      seen[k] = true;
      return true;
    };
    auto name = [&](const std::string& w, char* to) {
      if (!SafeRouteName(w)) return fail(Format(Tr("zła nazwa '%s'"), w));
      CopyName(to, kRouteNameCapacity, w);
      return true;
    };
    auto bad = [&](const std::string& w) { return fail(Format(Tr("zła liczba '%s'"), w)); };

    if (key == "Miasto" || key == "Autorzy") {
      const int k = key == "Miasto" ? Town : Authors;
      if (!once(k)) return false;
      const std::string t = rest();
      // Autorzy may be empty, leaving attribution as ""; Miasto may not.
      if (k == Town && t.empty()) return fail(Format(Tr("'%s': za mało wartości"), key));
      // Text longer than kRouteTextCapacity - 1 bytes is cut without an error.
      CopyName(k == Town ? r.town : r.attribution, kRouteTextCapacity, t);
    } else if (key == "Linia" || key == "Rozklad" || key == "Niebo") {
      const int k = key == "Linia" ? Line : key == "Rozklad" ? Timetable : Sky;
      if (!once(k) || !need(1)) return false;
      if (!name(v[0], k == Line ? r.line : k == Timetable ? r.timetable : r.sky)) return false;
    } else if (key == "Dlugosc") {
      if (!once(Length) || !need(1)) return false;
      // Zero is allowed; FormatRouteText then leaves the line out, and the zeroed record reads it
      // back as 0.
      if (!ParseFloat(v[0], &r.length) || r.length < 0) return bad(v[0]);
    } else if (key == "Sygnalizator") {
      // The group is checked before once, so "Sygnalizator C" fails on the group rather than as a
      // repeat.
      if (v.empty() || (v[0] != "A" && v[0] != "B"))
        return fail(Format(Tr("'%s': grupa A lub B"), key));
      const int g = v[0] == "A" ? 0 : 1;
      // need(4) counts the group letter too: the group, then three model names.
      if (!once(SignalA + g) || !need(4)) return false;
      for (int k = 0; k < 3; ++k)
        if (!name(v[1 + k], r.signalModels[g][k])) return false;
    } else if (key == "Samochod") {
      if (!once(Car) || !need(4)) return false;
      float* f[] = {&r.carX, &r.carZ, &r.carHeading, &r.carSpeed};
      for (int k = 0; k < 4; ++k)
        if (!ParseFloat(v[k], f[k])) return bad(v[k]);
    } else if (key == "Strefa") {
      // The capacity check comes before parsing, so a 33rd zone fails even if its text is valid.
      if (r.zoneCount >= kRouteZoneCapacity) return fail(Tr("za dużo stref"));
      if (v.size() < 4) return fail(Format(Tr("'%s': za mało wartości"), key));
      RouteCarZone z{};
      double* b[] = {&z.x0, &z.x1, &z.z0, &z.z1};
      for (int k = 0; k < 4; ++k)
        if (!ParseBound(v[k], k % 2 == 0 ? -HUGE_VAL : HUGE_VAL, b[k])) return bad(v[k]);
      std::size_t i = 4;
      bool any = false;
      while (i < v.size()) {
        const std::string& what = v[i];
        // Each option word takes n values after it: Predkosc two (start, target), Kierunek one
        // (heading), Skret two (turn start, target heading).
        const std::size_t n = what == "Predkosc"   ? 2
                              : what == "Kierunek" ? 1
                              : what == "Skret"    ? 2
                                                   : 0;
        if (n == 0) return fail(Format(Tr("'%s': nadmiarowe dane '%s'"), key, what));
        // The last value sits at index i + n, which must exist: with seven words and Predkosc at
        // 4, the values are 5 and 6, and 6 >= 7 is false, so it passes.
        if (i + n >= v.size()) return fail(Format(Tr("'%s': za mało wartości"), what));
        // Kierunek and Skret share the steer slot, so giving both, or either twice, counts as a
        // repeat.
        if ((what == "Predkosc" && z.ramp) || (what != "Predkosc" && z.steer != SteerNone))
          return fail(Format(Tr("'%s' powtórzone"), what));
        if (what == "Predkosc") {
          z.ramp = 1;
          if (!ParseFloat(v[i + 1], &z.rampStart)) return bad(v[i + 1]);
          if (!ParseFloat(v[i + 2], &z.rampTarget)) return bad(v[i + 2]);
        } else if (what == "Kierunek") {
          z.steer = SteerSet;
          if (!ParseFloat(v[i + 1], &z.heading)) return bad(v[i + 1]);
        } else {
          z.steer = SteerTurn;
          if (!ParseFloat(v[i + 1], &z.turnStart)) return bad(v[i + 1]);
          if (!ParseFloat(v[i + 2], &z.heading)) return bad(v[i + 2]);
        }
        any = true;
        i += n + 1;
      }
      // A zone with only its four bounds and no option is refused.
      if (!any) return fail(Format(Tr("'%s': za mało wartości"), key));
      r.zones[r.zoneCount++] = z;
    } else if (key == "Faza") {
      if (r.phaseCount >= kRoutePhaseCapacity) return fail(Tr("za dużo faz"));
      if (!need(4)) return false;
      RoutePhase p{};
      double second;
      // Seconds are whole, from 1 to 3600, and strictly rising, so the last phase holds the
      // largest second, the cycle's length; "20.0" passes as 20.
      if (!ParseDouble(v[0], &second) || second != std::floor(second) || second < 1 ||
          second > 3600 || (r.phaseCount > 0 && second <= r.phases[r.phaseCount - 1].second))
        return bad(v[0]);
      p.second = int(second);
      // The order on the line is yellow, red A, green A, each written as 0 or 1.
      std::uint8_t* flags[] = {&p.yellow, &p.redA, &p.greenA};
      for (int k = 0; k < 3; ++k)
        if (!ParseFlag(v[1 + k], flags[k])) return bad(v[1 + k]);
      r.phases[r.phaseCount++] = p;
    } else if (key == "Lampa") {
      if (r.lampCount >= kRouteLampCapacity) return fail(Tr("za dużo lamp"));
      if (!need(4)) return false;
      RouteLamp l{};
      if (v[0] != "A" && v[0] != "B") return fail(Format(Tr("'%s': grupa A lub B"), key));
      l.group = v[0] == "A" ? 0 : 1;
      float* f[] = {&l.x, &l.z, &l.heading};
      for (int k = 0; k < 3; ++k)
        if (!ParseFloat(v[1 + k], f[k])) return bad(v[1 + k]);
      r.lamps[r.lampCount++] = l;
    } else {
      return fail(Format(Tr("nieznane słowo '%s'"), key));
    }
  }
  // Missing-line errors name the line after the last, since no line of the file holds the fault.
  ++lineNo;
  // Required keys are checked in this order and only the first missing one is reported; Dlugosc
  // and Autorzy are optional.
  for (int k : {Town, Line, Timetable, Sky, SignalA, SignalB, Car}) {
    if (seen[k]) continue;
    const std::string what = k == SignalB   ? "Sygnalizator B"
                             : k == SignalA ? "Sygnalizator A"
                                            : kKeys[k];
    return fail(Format(Tr("brak wiersza '%s'"), what));
  }
  if (r.zoneCount == 0) return fail(Format(Tr("brak wiersza '%s'"), "Strefa"));
  if (r.phaseCount == 0) return fail(Format(Tr("brak wiersza '%s'"), "Faza"));
  *out = r;
  return true;
}

bool ReadRouteFile(const std::string& path, RouteRecord* out, std::string* error) {
  struct stat st;
  // stat follows symbolic links, so a link to a regular route file is accepted.
  if (stat(path.c_str(), &st) != 0) {
    *error = Format(Tr("Nie mogę załadować pliku '%s'."), path);
    return false;
  }
  if (!S_ISREG(st.st_mode) || st.st_size > kRouteFileMaxBytes) {
    *error = Format(Tr("Plik '%s' nie jest zwykłym plikiem trasy."), path);
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  // Reads up to one byte past the limit, so a file that grew after stat comes out over the limit
  // and fails ParseRouteText's size check rather than being read in part.
  std::string text(std::size_t(kRouteFileMaxBytes) + 1, '\0');
  in.read(&text[0], std::streamsize(text.size()));
  // gcount trims the buffer to the bytes actually read, so a short or empty file leaves no
  // trailing NULs.
  text.resize(std::size_t(in.gcount()));
  return ParseRouteText(text, path, out, error);
}

// Lines are written in a fixed order of their own, and the parser accepts keys in any order;
// Dlugosc and Autorzy appear only when set.
std::string FormatRouteText(const RouteRecord& r) {
  std::string t = "# Trasa Trevika (docs/world/route-file.md)\n";
  t += std::string("Miasto ") + r.town + "\n";
  t += std::string("Linia ") + r.line + "\n";
  t += std::string("Rozklad ") + r.timetable + "\n";
  if (r.length > 0) t += "Dlugosc " + F(r.length) + "\n";
  if (r.attribution[0]) t += std::string("Autorzy ") + r.attribution + "\n";
  t += std::string("Niebo ") + r.sky + "\n";
  t += "# grupa, modele lamp: czerwona, zolta, zielona\n";
  for (int g = 0; g < 2; ++g) {
    t += std::string("Sygnalizator ") + (g == 0 ? "A" : "B");
    for (int k = 0; k < 3; ++k) t += std::string(" ") + r.signalModels[g][k];
    t += "\n";
  }
  for (int i = 0; i < r.lampCount; ++i) {
    const RouteLamp& l = r.lamps[i];
    t += std::string("Lampa ") + (l.group == 0 ? "A" : "B") + " " + F(l.x) + " " + F(l.z) + " " +
         F(l.heading) + "\n";
  }
  t += "# sekunda cyklu, zolte, czerwone A, zielone A\n";
  for (int i = 0; i < r.phaseCount; ++i) {
    const RoutePhase& p = r.phases[i];
    char line[64];
    // Even the widest int and three flags fit the 64-byte line.
    std::snprintf(line, sizeof line, "Faza %d %d %d %d\n", p.second, p.yellow, p.redA, p.greenA);
    t += line;
  }
  t += "# x, z, kierunek, predkosc na starcie programu\n";
  t += "Samochod " + F(r.carX) + " " + F(r.carZ) + " " + F(r.carHeading) + " " + F(r.carSpeed) +
       "\n";
  // The header comment lists the option words in the order each zone writes them.
  t += "# x od, x do, z od, z do (* bez granicy), potem Predkosc, Kierunek, Skret\n";
  for (int i = 0; i < r.zoneCount; ++i) {
    const RouteCarZone& z = r.zones[i];
    t += "Strefa " + Bound(z.x0) + " " + Bound(z.x1) + " " + Bound(z.z0) + " " + Bound(z.z1);
    if (z.ramp) t += " Predkosc " + F(z.rampStart) + " " + F(z.rampTarget);
    if (z.steer == SteerSet) t += " Kierunek " + F(z.heading);
    if (z.steer == SteerTurn) t += " Skret " + F(z.turnStart) + " " + F(z.heading);
    t += "\n";
  }
  return t;
}

std::vector<RouteSummary> ListRoutes(const std::string& dataDir) {
  std::vector<RouteSummary> found;
  std::error_code ec;
  std::filesystem::directory_iterator it(dataDir + "/Trasy", ec);
  // Any error ends the scan quietly and keeps the routes found so far; a missing Trasy folder
  // gives an empty list.
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Names are checked before they are used in paths, so a folder with spaces or other characters
    // is skipped, as is one whose route file fails to read or parse.
    if (!SafeRouteName(name) || !it->is_directory(ec)) continue;
    RouteSummary s;
    s.name = name;
    std::string error;
    if (!ReadRouteFile(dataDir + "/Trasy/" + name + "/" + kRouteFileName, &s.route, &error))
      continue;
    // -1 stays when the stop file is missing, not a regular file, or lacks a readable count.
    s.stopCount = -1;
    const std::string stops = dataDir + "/Rozklady/" + s.route.timetable + "/Przystanki.roz";
    struct stat st;
    if (stat(stops.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      if (std::FILE* f = std::fopen(stops.c_str(), "r")) {
        int count = 0;
        // the last entry is where the bus parks after the terminus, not a stop
        if (std::fscanf(f, "%d", &count) == 1 && count >= 0) s.stopCount = std::max(0, count - 1);
        std::fclose(f);
      }
    }
    found.push_back(s);
  }
  // Sorted by name, since the directory gives its entries in no set order.
  std::sort(found.begin(), found.end(),
            [](const RouteSummary& a, const RouteSummary& b) { return a.name < b.name; });
  return found;
}
