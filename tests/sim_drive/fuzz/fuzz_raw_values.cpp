// Any bytes as raw bus, mission and stop values plus a key pattern: the simulation steps
// through them without undefined behaviour (float-to-int overflow included).
#include <cstdint>
#include <cstring>

#include "platform/vkeys.h"
#include "tests/common/sim_records_reset.h"

namespace {
// Keys the driving phases read; one bit each in a tick's pattern byte pair.
const int kKeys[16] = {VK_UP,     VK_DOWN,   VK_LEFT, VK_RIGHT, 'S', 'Q',       'A', 'Z',
                       VK_DELETE, VK_INSERT, VK_END,  VK_HOME,  'K', VK_SCROLL, 'C', VK_NEXT};

template <typename T>
void Take(const std::uint8_t*& data, std::size_t& size, T* out) {
  if (size < sizeof(T)) return;
  std::memcpy(out, data, sizeof(T));
  data += sizeof(T);
  size -= sizeof(T);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ResetSimulationRecords();
  TickInput.clockMs = 100000;
  Take(data, size, &BusParameters);
  Take(data, size, &MissionParameters);
  std::uint8_t stops = 0;
  Take(data, size, &stops);
  StopList.count = stops % (StopCapacity + 1);
  for (int i = 0; i < StopList.count; ++i) {
    Take(data, size, &StopList.x[i]);
    Take(data, size, &StopList.z[i]);
  }
  BusState.posX = MissionParameters.startX;
  BusState.posZ = MissionParameters.startZ;
  BusState.heading = MissionParameters.startHeading;
  BusState.fuel = MissionParameters.startFuel;
  // Each pair of bytes holds the keys of one stretch; the low bits of a third its length.
  while (size >= 3) {
    const unsigned keys = unsigned(data[0]) | unsigned(data[1]) << 8;
    const int ticks = 1 + data[2] % 64;
    data += 3;
    size -= 3;
    for (int k = 0; k < 16; ++k) TickInput.keys[kKeys[k]] = (keys >> k) & 1;
    for (int t = 0; t < ticks; ++t) {
      TickInput.clockMs += 20;
      SimulationStep();
    }
  }
  return 0;
}
