// Performance counter and millisecond tick count, each replaceable for tests.
#include "platform/sys.h"

#include <chrono>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;
std::uint32_t (*gTickSource)() = nullptr;
std::uint64_t (*gCounter)() = nullptr;
std::uint64_t gCounterFrequency = 0;
}  // namespace

std::uint64_t SysPerformanceCounter() {
  if (gCounter) return gCounter();
  return std::uint64_t(
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
          .count());
}

std::uint64_t SysPerformanceFrequency() {
  if (gCounter) return gCounterFrequency;
  return 1000000000ull;
}

std::uint32_t SysTickCount() {
  if (gTickSource) return gTickSource();
  // Milliseconds since the system started (the monotonic clock's epoch), wrapping after
  // 49.7 days, so the first second of a run already differs from the timers' start value 0.
  return std::uint32_t(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
          .count());
}

void SysSetTickSource(std::uint32_t (*source)()) { gTickSource = source; }

void SysSetPerformanceCounterSource(std::uint64_t (*counter)(), std::uint64_t frequency) {
  gCounter = counter;
  gCounterFrequency = frequency;
}

void SysSleepMicroseconds(std::uint32_t microseconds) {
  std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}
