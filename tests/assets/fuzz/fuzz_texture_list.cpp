#include <cstdio>
#include <cstring>

#include "game/assets/textures.h"

static TextureListContents list;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the set's capacity, so small sets get clamped too.
  const int capacity = 1 + data[0] % TextureSetMaxCapacity;
  std::FILE* f = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
  if (!f) return 0;
  ParseTextureList(f, capacity, &list);
  std::fclose(f);
  if (list.count < 0 || list.count > capacity) __builtin_trap();
  for (int i = 0; i < list.count; ++i)
    if (std::strlen(list.entries[i].name) >= TextureNameBufferSize) __builtin_trap();
  return 0;
}
