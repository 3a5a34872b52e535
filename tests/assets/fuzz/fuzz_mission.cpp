/*
 * Runs the mission parameters reader on fuzz input through a memory stream; the result is not
 * checked, so only crashes and sanitizer reports count.
 */
#include <cstdio>

#include "game/assets/run_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::FILE* f = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
  if (!f) return 0;
  MissionParametersRecord r{};
  ReadMissionParameters(f, &r);
  std::fclose(f);
  return 0;
}
