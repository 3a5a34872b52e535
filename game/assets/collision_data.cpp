/*
 * Reads a route's collision outlines from text into the global CollisionWorld, and the bus body
 * rectangle into BusBody. ReadCollisionText checks each line and stores the points of all outlines
 * in the shared x/z arrays, together with each outline's bounding box. It then sizes one grid over
 * all boxes, and BuildGrid fills two cell tables from it, one for solid outlines and one for road
 * outlines. CollisionCandidates walks the cells a query box covers and uses the per-outline seen
 * stamps against the query counter so that each outline is listed once. LoadCollisionData resets
 * both globals first, so a failed read leaves nothing solid.
 */
#include "game/assets/collision_data.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/game_state.h"
#include "game/assets/route.h"

CollisionWorldRecord CollisionWorld;
BusBodyRecord BusBody;

namespace {

// Any coordinate whose magnitude reaches this is rejected, so the starting box extremes can never
// remain as real bounds.
constexpr float kFarthest = 1.0e6f;  // no coordinate of a town lies further out
// Cap on columns times rows; the cell size doubles until the grid fits under it.
constexpr long kMostCells = 4000000;

// Writes "name, wiersz N: why" (cut at 255 characters) into error and returns false, so that
// callers can return it directly.
bool Fail(std::string* error, const char* name, int line, const char* why) {
  char text[256];
  std::snprintf(text, sizeof text, "%s, wiersz %d: %s", name, line, why);
  *error = text;
  return false;
}

// Counts each outline into every cell its box meets, then lists them (one CSR table).
void BuildGrid(CollisionWorldRecord* w, bool road, std::vector<int>* start,
               std::vector<int>* items) {
  const long cells = long(w->columns) * w->rows;
  // Counts go into slot cell+1, so after the prefix sum, start[c]..start[c+1] is cell c's range;
  // for example, counts 2,0,1 become 0,2,2,3.
  start->assign(std::size_t(cells + 1), 0);
  auto span = [&](const CollisionOutline& o, int* c0, int* c1, int* r0, int* r1) {
    *c0 = std::clamp(int((o.minX - w->originX) / w->cell), 0, w->columns - 1);
    *c1 = std::clamp(int((o.maxX - w->originX) / w->cell), 0, w->columns - 1);
    *r0 = std::clamp(int((o.minZ - w->originZ) / w->cell), 0, w->rows - 1);
    *r1 = std::clamp(int((o.maxZ - w->originZ) / w->cell), 0, w->rows - 1);
  };
  for (const CollisionOutline& o : w->outlines) {
    // Each call lists one kind only, so solid and road outlines get separate tables.
    if ((o.road != 0) != road) continue;
    int c0, c1, r0, r1;
    span(o, &c0, &c1, &r0, &r1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) (*start)[std::size_t(long(r) * w->columns + c + 1)] += 1;
  }
  for (long i = 0; i < cells; ++i) (*start)[std::size_t(i + 1)] += (*start)[std::size_t(i)];
  items->assign(std::size_t(start->back()), 0);
  // A per-cell write cursor; within a cell, outlines end up in ascending index order.
  std::vector<int> fill(start->begin(), start->end() - 1);
  for (int k = 0; k < int(w->outlines.size()); ++k) {
    const CollisionOutline& o = w->outlines[std::size_t(k)];
    if ((o.road != 0) != road) continue;
    int c0, c1, r0, r1;
    span(o, &c0, &c1, &r0, &r1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        (*items)[std::size_t(fill[std::size_t(long(r) * w->columns + c)]++)] = k;
  }
}

// Whether every point lies on one side of every edge (points on an edge's line aside).
bool Convex(const float* xs, const float* zs, int n) {
  // Stays 0 until the first non-collinear point fixes the turning direction, so both clockwise and
  // counter-clockwise outlines pass.
  int sign = 0;
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    for (int k = 0; k < n; ++k) {
      // Cross product of edge i→j with point k, in double. For the square (0,0),(1,0),(1,1),(0,1),
      // edge 0→1 and point (1,1) give 1·1−0·0 = 1.
      const double cross = (double(xs[j]) - xs[i]) * (double(zs[k]) - zs[i]) -
                           (double(zs[j]) - zs[i]) * (double(xs[k]) - xs[i]);
      // Points on the edge's line, including its own ends, say nothing about the side; if every
      // point is collinear, the result is true.
      if (cross == 0) continue;
      const int s = cross > 0 ? 1 : -1;
      if (sign == 0) sign = s;
      if (s != sign) return false;
    }
  }
  return true;
}

bool OpenRegular(const char* path, std::FILE** file) {
  struct stat st;
  *file = nullptr;
  // Only regular files are opened; a directory or device by that name counts as missing.
  if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *file = std::fopen(path, "r");
  return *file != nullptr;
}

}  // namespace

bool ReadCollisionText(std::FILE* file, const char* name, CollisionWorldRecord* out,
                       std::string* error) {
  *out = CollisionWorldRecord{};
  CollisionWorldRecord w;
  // Two extra bytes for the newline and the NUL; longer lines are caught below.
  char line[CollisionLineLength + 2];
  int lineNumber = 0;
  float minX = kFarthest, minZ = kFarthest, maxX = -kFarthest, maxZ = -kFarthest;
  while (std::fgets(line, sizeof line, file)) {
    ++lineNumber;
    const std::size_t length = std::strlen(line);
    // fgets stopped at a NUL byte at the very start of the line.
    if (length == 0) return Fail(error, name, lineNumber, "znak NUL w wierszu");
    // Without a newline before end of file, fgets split the line, so it was too long.
    if (length > CollisionLineLength || (line[length - 1] != '\n' && !std::feof(file)))
      return Fail(error, name, lineNumber, "wiersz za długi");
    const char* p = line;
    while (*p == ' ' || *p == '\t') ++p;
    // Comment and blank lines are skipped but still counted, so error line numbers match the file.
    if (*p == '#' || *p == '\n' || *p == '\r' || *p == '\0') continue;
    char kind[32];
    int used = 0, count = 0;
    // %n gives the characters consumed, so the point parsing resumes right after the count.
    const bool named = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z');
    if (!named || std::sscanf(p, "%31s %d%n", kind, &count, &used) != 2)
      return Fail(error, name, lineNumber, "oczekiwano rodzaju i liczby punktów");
    if (count < 3 || count > CollisionMaxPoints)
      return Fail(error, name, lineNumber, "liczba punktów poza 3..16");
    if (int(w.outlines.size()) >= CollisionMaxOutlines)
      return Fail(error, name, lineNumber, "za dużo obrysów");
    p += used;
    CollisionOutline o;
    // The points are appended, so an outline is the slice first..first+count of x and z.
    o.first = int(w.x.size());
    o.count = count;
    // Only the kind word jezdnia marks a road; any other word is solid.
    o.road = std::strcmp(kind, "jezdnia") == 0 ? 1 : 0;
    o.minX = o.minZ = kFarthest;
    o.maxX = o.maxZ = -kFarthest;
    for (int i = 0; i < count; ++i) {
      float x = 0, z = 0;
      if (std::sscanf(p, "%f %f%n", &x, &z, &used) != 2)
        return Fail(error, name, lineNumber, "brak współrzędnych punktu");
      if (!std::isfinite(x) || !std::isfinite(z) || std::fabs(x) >= kFarthest ||
          std::fabs(z) >= kFarthest)
        return Fail(error, name, lineNumber, "współrzędna poza zakresem");
      p += used;
      w.x.push_back(x);
      w.z.push_back(z);
      o.minX = std::min(o.minX, x);
      o.maxX = std::max(o.maxX, x);
      o.minZ = std::min(o.minZ, z);
      o.maxZ = std::max(o.maxZ, z);
    }
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    // Text left after the declared points fails the line rather than being ignored.
    if (*p != '\0') return Fail(error, name, lineNumber, "nadmiarowe wartości");
    // Non-convex outlines are kept, only flagged.
    o.convex = Convex(&w.x[std::size_t(o.first)], &w.z[std::size_t(o.first)], count);
    minX = std::min(minX, o.minX);
    maxX = std::max(maxX, o.maxX);
    minZ = std::min(minZ, o.minZ);
    maxZ = std::max(maxZ, o.maxZ);
    (o.road ? w.roads : w.solids) += 1;
    w.outlines.push_back(o);
  }
  if (std::ferror(file)) return Fail(error, name, lineNumber, "błąd odczytu");
  // An empty file still gets a unit box, so the grid has cells and queries stay valid.
  if (w.outlines.empty()) {
    minX = minZ = 0;
    maxX = maxZ = 1;
  }
  // Cells grow with a town so huge that the table would not fit; queries stay near constant.
  w.originX = minX - 1;
  w.originZ = minZ - 1;
  while ((long((maxX - w.originX) / w.cell) + 2) * (long((maxZ - w.originZ) / w.cell) + 2) >
         kMostCells)
    w.cell *= 2;
  w.columns = int((maxX - w.originX) / w.cell) + 2;
  w.rows = int((maxZ - w.originZ) / w.cell) + 2;
  BuildGrid(&w, false, &w.solidStart, &w.solidItems);
  BuildGrid(&w, true, &w.roadStart, &w.roadItems);
  // All stamps start at 0 and the first query uses 1, so nothing counts as already seen.
  w.seen.assign(w.outlines.size(), 0);
  w.loaded = true;
  static std::uint32_t generations = 0;
  // Skips 0 on wrap-around, since 0 means no world.
  if (++generations == 0) generations = 1;
  w.generation = generations;
  *out = std::move(w);
  return true;
}

void ReadBusBody(std::FILE* file, BusBodyRecord* out) {
  float length = 0, width = 0, offset = 0;
  // With fewer than three numbers read, the record keeps its values.
  if (std::fscanf(file, "%f %f %f", &length, &width, &offset) != 3) return;
  // Written negated so that NaN values also fail; the offset must keep the centre within half a
  // length of the position.
  if (!(length >= 1 && length <= 40 && width >= 0.5f && width <= 6 &&
        std::fabs(offset) <= length / 2))
    return;
  out->length = length;
  out->width = width;
  out->offset = offset;
}

void LoadCollisionData() {
  ResetCollisionData();
  const std::string routePath = RouteFilePath("Kolizje.txt");
  const char* routeFile = routePath.c_str();
  std::FILE* file = nullptr;
  if (!OpenRegular(routeFile, &file)) {
    std::fprintf(stderr, "Trevik: %s: brak pliku; nic nie jest twarde\n", routeFile);
  } else {
    std::string error;
    if (!ReadCollisionText(file, routeFile, &CollisionWorld, &error))
      std::fprintf(stderr, "Trevik: %s; nic nie jest twarde\n", error.c_str());
    std::fclose(file);
  }
  const char* bodyFile = BusChoice == Volvo7000 ? "Dane/Autobusy/Volvo7000/Obrys.busa"
                                                : "Dane/Autobusy/Urbino12/Obrys.busa";
  // Set after the reset and before the file, so valid file values still override it.
  if (BusChoice == Urbino12) BusBody.offset = 1.025f;
  if (OpenRegular(bodyFile, &file)) {
    ReadBusBody(file, &BusBody);
    std::fclose(file);
  }
}

bool CollisionCellRange(float minX, float minZ, float maxX, float maxZ, int* c0, int* c1, int* r0,
                        int* r1) {
  const CollisionWorldRecord& w = CollisionWorld;
  // The negated comparisons reject NaN bounds as well as inverted boxes.
  if (!w.loaded || w.columns <= 0 || !(minX <= maxX) || !(minZ <= maxZ)) return false;
  const float lastX = w.originX + w.cell * w.columns, lastZ = w.originZ + w.cell * w.rows;
  // A box wholly outside the grid covers no cells; partial overlaps are clamped below.
  if (maxX < w.originX || maxZ < w.originZ || minX > lastX || minZ > lastZ) return false;
  *c0 = std::clamp(int((minX - w.originX) / w.cell), 0, w.columns - 1);
  *c1 = std::clamp(int((maxX - w.originX) / w.cell), 0, w.columns - 1);
  *r0 = std::clamp(int((minZ - w.originZ) / w.cell), 0, w.rows - 1);
  *r1 = std::clamp(int((maxZ - w.originZ) / w.cell), 0, w.rows - 1);
  return true;
}

int CollisionCandidates(float minX, float minZ, float maxX, float maxZ, bool road, int* out,
                        int capacity) {
  CollisionWorldRecord& w = CollisionWorld;
  int c0, c1, r0, r1;
  if (!CollisionCellRange(minX, minZ, maxX, maxZ, &c0, &c1, &r0, &r1)) return 0;
  const std::vector<int>& start = road ? w.roadStart : w.solidStart;
  const std::vector<int>& items = road ? w.roadItems : w.solidItems;
  // On wrap-around the stamps are cleared, so that old stamps cannot equal the new query.
  if (++w.query == 0) {
    std::fill(w.seen.begin(), w.seen.end(), 0u);
    w.query = 1;
  }
  int n = 0;
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      const long cell = long(r) * w.columns + c;
      for (int i = start[std::size_t(cell)]; i < start[std::size_t(cell + 1)]; ++i) {
        const int k = items[std::size_t(i)];
        if (w.seen[std::size_t(k)] == w.query) continue;
        w.seen[std::size_t(k)] = w.query;
        const CollisionOutline& o = w.outlines[std::size_t(k)];
        // Sharing a cell does not mean the boxes meet, so the exact box test is done here.
        if (o.maxX < minX || o.minX > maxX || o.maxZ < minZ || o.minZ > maxZ) continue;
        // Beyond capacity, matches are stamped but dropped, so the returned count never exceeds
        // capacity.
        if (n < capacity) out[n++] = k;
      }
    }
  return n;
}

void ResetCollisionData() {
  CollisionWorld = CollisionWorldRecord{};
  BusBody = BusBodyRecord{};
}
