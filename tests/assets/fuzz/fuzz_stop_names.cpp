/*
 * Reads stop names from fuzz input through a memory stream and traps if the count leaves
 * 0..StopCapacity, or if any of the first `count` names lacks a NUL within StopNameCapacity bytes.
 */
#include <cstdio>
#include <cstring>

#include "game/assets/run_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::FILE* f = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
  if (!f) return 0;
  // Static, so it is not cleared between inputs.
  static StopNamesRecord r;
  ReadStopNames(f, &r);
  if (r.count < 0 || r.count > StopCapacity) __builtin_trap();
  for (int k = 0; k < r.count; ++k)
    if (std::memchr(r.name[k], 0, StopNameCapacity) == nullptr) __builtin_trap();
  std::fclose(f);
  return 0;
}
