#include "game/assets/geometry.h"
#include "common/texts.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "common/game_settings.h"
#include "platform/sys.h"

RouteMesh Plansza;
ModelMesh ModelZew, ModelWew, Swiatlostop, Swiatlowsteczne, SwiatlokierL, SwiatlokierP,
    Swiatlodrogowe, KoloprzednieL, KoloprzednieP, Kolatylnie, Standrzwi, DrzwiA, DrzwiB;
VehicleModels F125;
ModelMesh Niebo, ZoltyA, ZoltyB, CzerwonyA, CzerwonyB, ZielonyA, ZielonyB, Rozklad, Wskazniki;

int RouteTriangleLimit() { return ExtrasOn() ? RouteMeshCapacity : MeshCapacity; }

namespace {

// The arrays of a mesh of either size and how many triangles a load may fill.
struct MeshRef {
  float* vertices;
  float* texCoords;
  std::int32_t* textureIndex;
  std::int32_t* triangleCount;
  int limit;
};

template <int Capacity>
MeshRef RefOf(MeshArrays<Capacity>& m, int limit) {
  return MeshRef{m.vertices, m.texCoords, m.textureIndex, &m.triangleCount, limit};
}

// The count as the reading rules leave it: above the limit cut to it, below 0 raised to 0.
bool ClampCount(const MeshRef& mesh) {
  bool fits = true;
  if (*mesh.triangleCount > mesh.limit) {
    *mesh.triangleCount = mesh.limit;
    fits = false;
  }
  if (*mesh.triangleCount < 0) *mesh.triangleCount = 0;
  return fits;
}

// The reading rules, conversion by conversion, on any text.
bool ReadConversions(const MeshRef& mesh, std::FILE* file) {
  // A failed count read leaves the previous count, which was already bounded.
  std::fscanf(file, "%d\n", mesh.triangleCount);
  const bool fits = ClampCount(mesh);

  char line[256];
  for (int i = 0; i < *mesh.triangleCount; ++i) {
    // The free line before the first record, then the rest of each record's line.
    if (!std::fgets(line, sizeof line, file) && std::feof(file)) break;
    float* v = &mesh.vertices[9 * i];
    float* t = &mesh.texCoords[6 * i];
    // Values are stored as they are converted: a broken record keeps what it had.
    int got = std::fscanf(file, "%f %f %f %f %f %f %f %f %f %f %f %f %f %f %f %d", &v[0], &v[1],
                          &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &t[0], &t[1], &t[2],
                          &t[3], &t[4], &t[5], &mesh.textureIndex[i]);
    // Past the end nothing more can be read; the remaining triangles keep their contents.
    if (got == EOF) break;
  }
  return fits;
}

// The same rules, faster, for text whose numbers are all plain: a decimal float is
// [+-]digits[.digits][e[+-]digits] followed by white space or the end, an integer at most 9
// digits. It stops at the first thing that is not plain ("unsure"); everything it stored up
// to there the conversions store alike, so they can then read the file again from its start.
class PlainReader {
 public:
  explicit PlainReader(std::FILE* file) : file_(file) { Next(); }

  enum Outcome { Done, Unsure };

  Outcome Read(const MeshRef& mesh, bool* fits) {
    SkipSpace();
    std::int32_t count;
    if (!Integer(&count)) return Unsure;
    *mesh.triangleCount = count;
    *fits = ClampCount(mesh);
    SkipSpace();
    for (int i = 0; i < *mesh.triangleCount; ++i) {
      // What fgets takes: up to 255 characters, through the line's end.
      for (int n = 0; n < 255 && c_ != EOF;) {
        const int was = c_;
        Next();
        ++n;
        if (was == '\n') break;
      }
      float* v = &mesh.vertices[9 * i];
      float* t = &mesh.texCoords[6 * i];
      for (int j = 0; j < 15; ++j) {
        SkipSpace();
        if (c_ == EOF) return Done;  // the conversions end the reading here too
        if (!Float(j < 9 ? &v[j] : &t[j - 9])) return Unsure;
      }
      SkipSpace();
      if (c_ == EOF) return Done;
      if (!Integer(&mesh.textureIndex[i])) return Unsure;
    }
    return Done;
  }

 private:
  void Next() { c_ = getc_unlocked(file_); }
  static bool Space(int c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
  }
  static bool Digit(int c) { return c >= '0' && c <= '9'; }
  void SkipSpace() {
    while (Space(c_)) Next();
  }
  // Appends the current character to the token; false when the token grows too long.
  bool Take() {
    if (length_ + 1 >= int(sizeof token_)) return false;
    token_[length_++] = char(c_);
    Next();
    return true;
  }

  bool Integer(std::int32_t* out) {
    bool negative = false;
    if (c_ == '+' || c_ == '-') {
      negative = c_ == '-';
      Next();
    }
    std::int32_t value = 0;
    int digits = 0;
    for (; Digit(c_); Next()) {
      if (++digits > 9) return false;
      value = value * 10 + (c_ - '0');
    }
    if (digits == 0) return false;
    *out = negative ? -value : value;
    return true;
  }

  bool Float(float* out) {
    length_ = 0;
    bool negative = false;
    if (c_ == '+' || c_ == '-') {
      negative = c_ == '-';
      if (!Take()) return false;
    }
    std::uint64_t mantissa = 0;
    int digits = 0, significant = 0, fraction = 0;
    auto digit = [&](bool afterPoint) {
      if (mantissa != 0 || c_ != '0') ++significant;
      if (significant <= 18) {
        mantissa = mantissa * 10 + std::uint64_t(c_ - '0');
        if (afterPoint) ++fraction;
      } else if (!afterPoint) {
        --fraction;  // a digit too many to keep counts as a power of ten
      }
      ++digits;
      return Take();
    };
    while (Digit(c_))
      if (!digit(false)) return false;
    if (c_ == '.') {
      if (!Take()) return false;
      while (Digit(c_))
        if (!digit(true)) return false;
    }
    if (digits == 0) return false;
    int exponent = 0;
    if (c_ == 'e' || c_ == 'E') {
      if (!Take()) return false;
      bool below = false;
      if (c_ == '+' || c_ == '-') {
        below = c_ == '-';
        if (!Take()) return false;
      }
      int expDigits = 0;
      for (; Digit(c_); ++expDigits) {
        if (exponent < 10000) exponent = exponent * 10 + (c_ - '0');
        if (!Take()) return false;
      }
      if (expDigits == 0) return false;
      if (below) exponent = -exponent;
    }
    if (c_ != EOF && !Space(c_)) return false;
    // Both factors exact in a float: one rounding, the one strtof makes.
    static const float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                    1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    const int power = exponent - fraction;
    float value;
    if (mantissa <= (1u << 24) && power >= -10 && power <= 10) {
      value = power >= 0 ? float(mantissa) * kPowers[power] : float(mantissa) / kPowers[-power];
      if (negative) value = -value;
    } else {
      token_[length_] = '\0';
      value = std::strtof(token_, nullptr);
    }
    *out = value;
    return true;
  }

  std::FILE* file_;
  int c_ = EOF;
  char token_[64];
  int length_ = 0;
};

bool ReadMesh(const MeshRef& mesh, std::FILE* file) {
  const long start = std::ftell(file);
  const std::lconv* numbers = std::localeconv();
  if (start >= 0 && std::strcmp(numbers->decimal_point, ".") == 0) {
    bool fits = true;
    flockfile(file);
    const PlainReader::Outcome outcome = PlainReader(file).Read(mesh, &fits);
    funlockfile(file);
    if (outcome == PlainReader::Done) return fits;
    std::clearerr(file);
    if (std::fseek(file, start, SEEK_SET) != 0) return false;
  }
  return ReadConversions(mesh, file);
}

bool LoadMesh(const MeshRef& mesh, const char* fileName) {
  char text[512];
  std::FILE* file = std::fopen(fileName, "r");
  if (!file) {
    std::snprintf(text, sizeof text, Tr("Nie mogę załadować pliku '%s'."), fileName);
    SysShowMessage(text, Tr("Błąd"));
    return false;
  }
  bool fits = ReadMesh(mesh, file);
  std::fclose(file);
  if (!fits) {
    std::snprintf(text, sizeof text,
                  Tr("Plik '%s' ma więcej niż %d trójkątów; wczytano pierwsze %d."), fileName,
                  mesh.limit, mesh.limit);
    SysShowMessage(text, Tr("Błąd"));
  }
  return true;
}

}  // namespace

bool ReadGeometryStream(ModelMesh& mesh, std::FILE* file) {
  return ReadMesh(RefOf(mesh, MeshCapacity), file);
}

bool ReadGeometryStream(RouteMesh& mesh, std::FILE* file) {
  return ReadMesh(RefOf(mesh, RouteTriangleLimit()), file);
}

bool LoadGeometryFile(ModelMesh& mesh, const char* fileName) {
  return LoadMesh(RefOf(mesh, MeshCapacity), fileName);
}

bool LoadGeometryFile(RouteMesh& mesh, const char* fileName) {
  return LoadMesh(RefOf(mesh, RouteTriangleLimit()), fileName);
}

void ResetMeshes() {
  std::memset(&Plansza, 0, sizeof Plansza);
  ModelMesh* all[] = {&ModelZew,      &ModelWew,     &Swiatlostop,    &Swiatlowsteczne,
                      &SwiatlokierL,  &SwiatlokierP, &Swiatlodrogowe, &KoloprzednieL,
                      &KoloprzednieP, &Kolatylnie,   &Standrzwi,      &DrzwiA,
                      &DrzwiB,        &F125.Model,   &Niebo,          &ZoltyA,
                      &ZoltyB,        &CzerwonyA,    &CzerwonyB,      &ZielonyA,
                      &ZielonyB,      &Rozklad,      &Wskazniki};
  for (ModelMesh* m : all) std::memset(m, 0, sizeof *m);
}
