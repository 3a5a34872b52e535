// Any bytes as a trevik-sim script: parsing never crashes, and what it accepts is well formed.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sim/sim_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<SimEvent> events;
  std::string error;
  if (ParseSimScript(text, &events, &error)) {
    long last = -1;
    for (const SimEvent& e : events) {
      if (e.tick < last) __builtin_trap();  // sorted by tick
      last = e.tick;
      if ((e.kind == SimKeyDown || e.kind == SimKeyUp) && (e.key <= 0 || e.key > 255))
        __builtin_trap();
    }
  } else if (error.rfind("line ", 0) != 0 || !events.empty()) {
    __builtin_trap();
  }
  // As the players read files: a cut last line keeps what came before it, never a value of it.
  SimScriptInfo info;
  if (ParseSimScript(text, &events, &error, &info)) {
    if (info.cutLine > 0 && (size == 0 || data[size - 1] == '\n')) __builtin_trap();
    for (const SimEvent& e : events)
      if (e.tick < 0 || e.tick > kScriptMaxTick) __builtin_trap();
  } else if (error.rfind("line ", 0) != 0 || !events.empty()) {
    __builtin_trap();
  }
  return 0;
}
