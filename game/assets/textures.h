#pragma once
// Texture sets: bitmaps (.gfx, Windows BMP) turned into GL textures, black cut out.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum class TextureSetId : int {
  Route = 0,       // capacity 200
  Bus = 1,         // 100
  TrafficCar = 2,  // 100
  Font = 3,        // 1
  Menu = 4,        // 20
  Guide = 5,       // 100
  Timetable = 6,   // 100
};
constexpr int TextureSetCount = 7;
constexpr int TextureSetMaxCapacity = 200;

// Fixed-capacity table of GL texture names; slot 0 value = never loaded (draws untextured).
struct TextureSet {
  int capacity;
  std::uint32_t names[TextureSetMaxCapacity];
  std::uint8_t keyed[TextureSetMaxCapacity];  // 1: the picture has cut-out (colour-key) texels
};

struct TextureSetsRecord {
  TextureSet sets[TextureSetCount];
  TextureSet& operator[](TextureSetId id) { return sets[static_cast<int>(id)]; }
  const TextureSet& operator[](TextureSetId id) const { return sets[static_cast<int>(id)]; }
};
extern TextureSetsRecord TextureSets;

// Texture name in a slot, 0 for a slot outside the set (drawing code binds it directly).
std::uint32_t TextureName(TextureSetId set, int slot);
// Whether the texture in a slot has cut-out texels; false for a slot outside the set.
bool TextureKeyed(TextureSetId set, int slot);

// Pure black is the one transparent colour of every texture.
constexpr std::uint8_t ColourKey[3] = {0, 0, 0};

// A decoded bitmap: R,G,B bytes, rows packed without padding, bottom row first.
struct RgbImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> pixels;
};

// Loads every bitmap named in a list file into `set`, slot by slot from 0. A missing list
// shows the "Tekstury.tex" box and runs Shutdown; returns false then (callers stop loading).
// Names are relative to the run folder; with a `pictureRoot` (a player's route: its folder,
// ending in '/') a relative name is read there first when that picture exists, so a player's
// route may hold pictures of its own beside the installed ones it names.
bool LoadTextureList(const char* listFileName, TextureSetId set,
                     const std::string& pictureRoot = std::string());
// The picture a list's name stands for, as LoadTextureList reads it.
std::string ListedPicture(const char* name, const std::string& pictureRoot);

// Loads one bitmap into one slot (lists, the font, the menu pictures). A bitmap that cannot
// be read leaves the slot unchanged. Needs a current GL context.
void LoadTexture(const char* fileName, int slot, TextureSetId set);
// The picture to read for `fileName` in the player's language: DIR/CODE/NAME when that file
// exists (pictures with text, painted per language by the data generator), else the file.
std::string LocalizedPicture(const char* fileName);

// Reads a BMP file (with or without its 14-byte file header) into *out as 24-bit RGB. On
// failure shows its own "Error" box and returns false.
bool ReadBmpImage(const char* fileName, RgbImage* out);

// The texture-list format without GL (tests, fuzzing): a count and that many names.
constexpr int TextureNameBufferSize = 200;
struct TextureListEntry {
  char name[TextureNameBufferSize];
  bool tooLong;  // a name of 200 characters or more: loads as an unreadable bitmap
};
struct TextureListContents {
  int count = 0;         // names read, at most the capacity given
  bool clamped = false;  // the file promised more names than the set holds
  TextureListEntry entries[TextureSetMaxCapacity];
};
void ParseTextureList(std::FILE* file, int capacity, TextureListContents* out);

// Decoder behind ReadBmpImage, on bytes in memory (tests, fuzzing); no message shown.
enum class BmpResult { Ok, UnknownFormat, ConversionError, OutOfMemory };
BmpResult DecodeBmpImage(const std::uint8_t* data, std::size_t size, RgbImage* out);

// All slots back to 0, capacities set; GL names are forgotten, not deleted (ResetAssets).
void ResetTextureSets();
