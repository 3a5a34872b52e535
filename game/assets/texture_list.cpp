// The texture-list format: a count, then that many whitespace-free bitmap names. No GL here.
#include <cstdio>

#include "game/assets/textures.h"

void ParseTextureList(std::FILE* file, int capacity, TextureListContents* out) {
  out->count = 0;
  out->clamped = false;
  if (capacity > TextureSetMaxCapacity) capacity = TextureSetMaxCapacity;
  int promised = 0;
  if (std::fscanf(file, "%d\n", &promised) != 1 || promised <= 0) return;
  if (promised > capacity) {
    promised = capacity;
    out->clamped = true;
  }
  for (int i = 0; i < promised; ++i) {
    int c = std::getc(file);
    while (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
      c = std::getc(file);
    if (c == EOF) return;  // fewer names than promised: the later slots stay as they are
    TextureListEntry& e = out->entries[i];
    int length = 0;
    while (c != EOF &&
           !(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')) {
      if (length < TextureNameBufferSize - 1) e.name[length] = static_cast<char>(c);
      ++length;
      c = std::getc(file);
    }
    e.tooLong = length >= TextureNameBufferSize;
    e.name[length < TextureNameBufferSize ? length : TextureNameBufferSize - 1] = '\0';
    out->count = i + 1;
  }
}
