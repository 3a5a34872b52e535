/*
 * Keeps one table of GL texture names per texture set and fills it from bitmap files.
 * LoadTextureList parses a list with ParseTextureList, then for each name picks the file through
 * ListedPicture and hands it to LoadTexture. LoadTexture decodes the bitmap, marks pure-black
 * texels transparent and builds a mipmapped RGBA texture. Both picture lookups pass through
 * LocalizedPicture, which prefers the player's language copy.
 */
#include "game/assets/textures.h"
#include "common/texts.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <sys/stat.h>

#include <string>

#include "common/game_settings.h"
#include "common/game_state.h"
#include "common/language.h"
#include "platform/sys.h"

namespace {
// One capacity per set, in TextureSetId order; InitialTextureSets copies them into a zeroed
// record, so every slot starts at name 0 and not keyed.
constexpr int Capacities[TextureSetCount] = {200, 100, 100, 1, 20, 100, 100};

TextureSetsRecord InitialTextureSets() {
  TextureSetsRecord r{};
  for (int i = 0; i < TextureSetCount; ++i) r.sets[i].capacity = Capacities[i];
  return r;
}
}  // namespace

TextureSetsRecord TextureSets = InitialTextureSets();

// Bounds the slot by the set's own capacity, not by TextureSetMaxCapacity.
std::uint32_t TextureName(TextureSetId set, int slot) {
  int s = static_cast<int>(set);
  if (s < 0 || s >= TextureSetCount) return 0;
  const TextureSet& t = TextureSets.sets[s];
  if (slot < 0 || slot >= t.capacity) return 0;
  return t.names[slot];
}

// Checking the name first keeps an out-of-range slot from reading keyed[], and makes a
// never-loaded slot report false.
bool TextureKeyed(TextureSetId set, int slot) {
  if (TextureName(set, slot) == 0) return false;
  return TextureSets.sets[static_cast<int>(set)].keyed[slot] != 0;
}

// With root "R/" and name "a.gfx", "R/a.gfx" is used only when its localized file exists as a
// regular file; otherwise the name is kept as given.
std::string ListedPicture(const char* name, const std::string& pictureRoot) {
  if (pictureRoot.empty() || name[0] == '/') return name;
  const std::string own = pictureRoot + name;
  struct stat st;
  if (stat(LocalizedPicture(own.c_str()).c_str(), &st) == 0 && S_ISREG(st.st_mode)) return own;
  return name;
}

// A null list name is handled like a list that cannot be opened.
bool LoadTextureList(const char* listFileName, TextureSetId set, const std::string& pictureRoot) {
  std::FILE* file = listFileName ? std::fopen(listFileName, "r") : nullptr;
  if (!file) {
    SysShowMessage(Tr("Nie mogę załadować pliku 'Tekstury.tex'.\nUruchamienie programu zostanie "
                      "teraz zakończone."),
                   Tr("Błąd"));
    QuitRequested = 1;
    return false;
  }
  TextureListContents list;
  const int capacity = TextureSets[set].capacity;
  ParseTextureList(file, capacity, &list);
  std::fclose(file);
  if (list.clamped) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "Plik '%s' wymienia więcej tekstur, niż mieści zestaw (%d); wczytano "
                  "pierwsze %d.",
                  listFileName, capacity, capacity);
    SysShowMessage(text, "Błąd");
  }
  // The slot is the name's position in the list; a name too long to hold leaves its slot as it
  // was.
  for (int i = 0; i < list.count; ++i) {
    if (list.entries[i].tooLong) {
      // Not a name the game can hold: reported like a bitmap that cannot be opened.
      char text[512];
      std::snprintf(text, sizeof text, "Failed to open DIB file %s.\n", list.entries[i].name);
      SysShowMessage(text, "Error");
      continue;
    }
    LoadTexture(ListedPicture(list.entries[i].name, pictureRoot).c_str(), i, set);
  }
  return true;
}

// With language "en", "Dane/a.gfx" becomes "Dane/en/a.gfx" and "a.gfx" becomes "en/a.gfx"; the
// original path is kept when that file is not a regular file.
std::string LocalizedPicture(const char* fileName) {
  std::string path = fileName ? fileName : "";
  const std::string& language = GameSettings.language;
  if (language.empty() || language == kSourceLanguage) return path;
  const size_t slash = path.rfind('/');
  const std::string candidate = slash == std::string::npos
                                    ? language + "/" + path
                                    : path.substr(0, slash + 1) + language + path.substr(slash);
  struct stat st;
  if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return candidate;
  return path;
}

void LoadTexture(const char* fileName, int slot, TextureSetId set) {
  TextureSet& t = TextureSets[set];
  // A slot outside the set is rejected before the file is read.
  if (slot < 0 || slot >= t.capacity) return;
  RgbImage image;
  if (!ReadBmpImage(LocalizedPicture(fileName).c_str(), &image)) return;

  // Each RGB texel gets alpha 0 when it equals ColourKey and 255 otherwise; keyed records whether
  // any texel was cut out.
  const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
  std::vector<std::uint8_t> rgba(pixels * 4);
  std::uint8_t keyed = 0;
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* p = &image.pixels[3 * i];
    std::uint8_t* q = &rgba[4 * i];
    q[0] = p[0];
    q[1] = p[1];
    q[2] = p[2];
    q[3] = (p[0] == ColourKey[0] && p[1] == ColourKey[1] && p[2] == ColourKey[2]) ? 0 : 255;
    keyed |= q[3] == 0;
  }

  // The slot's texture of an earlier load goes before its replacement is made.
  if (t.names[slot] != 0) {
    GLuint old = t.names[slot];
    glDeleteTextures(1, &old);
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  t.names[slot] = name;
  t.keyed[slot] = keyed;
  glBindTexture(GL_TEXTURE_2D, name);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // A filter of 0 leaves GL's default minification filter in place.
  if (GameSettings.textureMinFilter != 0)
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    static_cast<GLint>(GameSettings.textureMinFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // RGBA rows are 4 bytes per texel, so their length is always a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gluBuild2DMipmaps(GL_TEXTURE_2D, 4, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    rgba.data());
}

void ResetTextureSets() { TextureSets = InitialTextureSets(); }
