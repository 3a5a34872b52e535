// make_osm_town OUT.osm [--size METRES] [--buildings N] [--seed S]: writes a synthetic
// OpenStreetMap extract of a town (see osm_town.h) for timing the route import, loading and
// drawing of a whole town; prints what it holds.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/osm_town/osm_town.h"

namespace {

// Prints why the arguments were rejected, then the usage. It returns 2 as the exit status, apart
// from the 1 of a write failure.
int Usage(const char* why) {
  std::fprintf(stderr,
               "make_osm_town: %s\nusage: make_osm_town OUT.osm [--size METRES] "
               "[--buildings N] [--seed S]\n",
               why);
  return 2;
}

// Accepts only text parsed whole as a number within [lo, hi]. Trailing characters ("12m"), empty
// text and overflow fail, and so does NaN, because every comparison with NaN is false.
bool Number(const char* text, double lo, double hi, double* out) {
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text, &end);
  if (errno != 0 || end == text || *end != '\0' || !(v >= lo && v <= hi)) return false;
  *out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  osm_town::TownOptions options;
  const char* out = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    double v = 0;
    if (a == "--size" || a == "--buildings" || a == "--seed") {
      if (i + 1 >= argc) return Usage((a + " needs a value").c_str());
      const char* value = argv[++i];
      if (a == "--size") {
        if (!Number(value, 100, 10000, &v)) return Usage("--size is 100 to 10000 metres");
        options.size = v;
      } else if (a == "--buildings") {
        // "2.5" passes Number but 2.5 != 2.0, so it is rejected as not a whole number.
        if (!Number(value, 0, 1e6, &v) || v != double(int(v)))
          return Usage("--buildings is a whole number 0 to 1000000");
        options.buildings = int(v);
      } else {
        // The bound makes the conversion to uint32_t stay in range before the whole-number test.
        if (!Number(value, 0, 4294967295.0, &v) || v != double(std::uint32_t(v)))
          return Usage("--seed is a whole number 0 to 4294967295");
        options.seed = std::uint32_t(v);
      }
    } else if (!a.empty() && a[0] == '-') {
      return Usage(("unknown option " + a).c_str());
    } else if (out) {
      return Usage("one output file only");
    } else {
      out = argv[i];
    }
  }
  if (!out) return Usage("no output file");
  osm_town::TownSummary s;
  const std::string text = osm_town::MakeTown(options, &s);
  std::FILE* f = std::fopen(out, "w");
  // A failed open, a short write and a failed close are all reported, with errno from the call
  // that failed.
  if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "make_osm_town: %s: cannot write: %s\n", out, std::strerror(errno));
    return 1;
  }
  std::printf(
      "%s: %.0f x %.0f m, %d roads, %d buildings, %d trees, %d stops, %d signals, %d fuel, "
      "line of %d ways (%.0f m) and %d stops\n",
      out, options.size, options.size, s.roads, s.buildings, s.trees, s.stops, s.signals, s.fuel,
      s.lineWays, s.lineLength, s.lineStops);
  return 0;
}
