#include "game/assets/textures.h"

TextureSetsRecord TextureSets;

std::uint32_t TextureName(TextureSetId, int) { return 0; }
bool LoadTextureList(const char*, TextureSetId) { return true; }
void LoadTexture(const char*, int, TextureSetId) {}
bool ReadBmpImage(const char*, RgbImage*) { return false; }
void ParseTextureList(std::FILE*, int, TextureListContents* out) { out->count = 0; }
BmpResult DecodeBmpImage(const std::uint8_t*, std::size_t, RgbImage*) {
  return BmpResult::ConversionError;
}
void DeleteTextureSet(TextureSetId) {}
void ResetTextureSets() {}
