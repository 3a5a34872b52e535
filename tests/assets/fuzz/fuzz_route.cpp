/*
 * Fuzzes the route text parser. A rejected text must come with an error message. An accepted one
 * must have zone and phase counts within capacity and a NUL-terminated timetable name. Formatting
 * it and parsing the result again must also give the same zone count and car position.
 */
#include <cmath>
#include <cstring>
#include <string>

#include "common/route_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so the record is neither rebuilt nor cleared between inputs; whatever the parser
  // leaves from a previous run stays in place.
  static RouteRecord r;
  std::string error;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!ParseRouteText(text, "Trasa.txt", &r, &error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (r.zoneCount < 1 || r.zoneCount > kRouteZoneCapacity) __builtin_trap();
  if (r.phaseCount < 1 || r.phaseCount > kRoutePhaseCapacity) __builtin_trap();
  if (std::memchr(r.timetable, 0, kRouteNameCapacity) == nullptr) __builtin_trap();
  // What the reader accepts, the writer writes back to the same record.
  RouteRecord again;
  if (!ParseRouteText(FormatRouteText(r), "again", &again, &error)) __builtin_trap();
  if (again.zoneCount != r.zoneCount || again.carX != r.carX) __builtin_trap();
  return 0;
}
