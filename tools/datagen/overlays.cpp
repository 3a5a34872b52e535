// The flat overlay models: the stop-guide dial with its arrow, and the timetable card of
// line 128. Both live in the 5 x 3.75 overlay space, origin bottom left.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/texts.h"
#include "tools/datagen/generators.h"
#include "tools/datagen/layout.h"
#include "tools/datagen/mesh_kit.h"
#include "tools/datagen/tex_kit.h"

namespace wg {
namespace {

// The dial's centre in overlay space, near the top-left corner of the 5 x 3.75 area. The bezel
// quad (half-side 0.29) and the arrow quad (half-side 0.21) are both centred here.
const double kPivotX = 0.3, kPivotY = 3.175;

// The bezel: drawn over the arrow, so its middle is cut away.
Canvas DialBezel() {
  // The canvas starts fully cut out. Blend only makes a pixel opaque where a shape covers at least
  // half of it, so the middle, inside radius 100, stays see-through.
  Canvas c(256, 256, {}, true);
  Ring(c, 128, 128, 100, 126, Rgb(36, 40, 46));
  Ring(c, 128, 128, 104, 110, Rgb(200, 204, 210));
  // There are 24 ticks, 15 degrees (pi/12) apart. Ticks k = 0, 6, 12 and 18 start at radius 112
  // and are 4 wide; the rest start at 116 and are 2 wide. All end at 124. Because canvas y grows
  // downward, x = sin and y = -cos put k = 0 straight up.
  for (int k = 0; k < 24; ++k) {
    double a = k * M_PI / 12;
    double r0 = k % 6 == 0 ? 112 : 116;
    Line(c, 128 + std::sin(a) * r0, 128 - std::cos(a) * r0, 128 + std::sin(a) * 124,
         128 - std::cos(a) * 124, k % 6 == 0 ? 4 : 2, Rgb(230, 230, 230));
  }
  // A triangle with its apex at y = 2, on the dial's top edge.
  FillPolygon(c, {128, 2, 118, 18, 138, 18}, Rgb(250, 200, 40));  // straight-ahead mark
  return c;
}

Canvas DialLabel() {
  Canvas c(256, 48, Rgb(36, 40, 46));
  TextCentred(c, Tr("PRZYSTANEK"), 128, 34, 26, Rgb(230, 230, 230));
  return c;
}

// White arrow pointing up; the game tints it red or green.
Canvas Arrow() {
  Canvas c(256, 256, {}, true);
  // Flat x, y pairs. The tip is at (128, 14), the head spans x 50..206 at y 112, and the shaft
  // spans x 100..156 down to y 236.
  std::vector<double> shape = {128, 14, 206, 112, 156, 112, 156, 236, 100, 236, 100, 112, 50, 112};
  FillPolygon(c, shape, Rgb(250, 250, 250));
  // Only opaque pixels are darkened, so the cut-out background stays cut.
  for (int y = 0; y < 256; ++y)
    for (int x = 128; x < 256; ++x)
      if (!c.Cut(x, y)) c.At(x, y) = c.At(x, y) * 0.82;  // the right half in shade
  return c;
}

// The card: the line's number and direction on a red band, then a row for each stop.
Canvas CardPicture(const std::string& lineName, const std::string& direction,
                   const std::vector<CardRow>& rows) {
  Canvas c(256, 512, Rgb(248, 246, 238));
  FillRect(c, 0, 0, 256, 70, Rgb(200, 30, 30));
  char title[64];
  // Tr supplies the format with one %s. The result is cut off at 63 characters.
  std::snprintf(title, sizeof title, Tr("LINIA %s"), lineName.c_str());
  TextCentred(c, title, 128, 34, 26, Rgb(255, 255, 255));
  TextCentred(c, direction, 128, 58, 15, Rgb(255, 255, 255), false);
  FillRect(c, 0, 508, 256, 512, Rgb(200, 30, 30));
  // ten rows fit as they are; more come closer and smaller
  const int step = rows.size() > 10 ? std::max(8, int(380 / rows.size())) : 40;
  const double size = std::min(18.0, step * 0.45);
  int y = 100;
  for (const CardRow& row : rows) {
    Text(c, row.time, 14, y, size, Rgb(30, 30, 30));
    Text(c, row.name, 76, y, size, Rgb(30, 30, 30), false);
    // A 1 px rule sits 10/40 of a step under each row's baseline; at a 40 px step that is 10 px
    // below.
    FillRect(c, 14, y + 10 * step / 40, 242, y + 10 * step / 40 + 1, Rgb(180, 176, 168));
    y += step;
  }
  // The footer baseline at 490 lies just above the bottom red band, which spans 508..512.
  Text(c, Tr("dni robocze"), 14, 490, 14, Rgb(120, 40, 40), false);
  return c;
}

// `minutes` is the start time in minutes after midnight. Each row adds travel and a halt to it.
Canvas TimetableCard(const std::string& lineName, const std::vector<StopSite>& stops,
                     double minutes) {
  const TownLayout& L = Town();
  // departures spread by the distance driven, a halt taking about a minute
  double lastS = L.depotS;
  char line[64];
  std::vector<CardRow> rows;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    // This is the forward distance along the loop, wrapping past its end. With length 2000, the
    // last stop at s = 1900 and this stop at s = 100, it gives 200.
    double d = std::fmod(stops[i].s - lastS + L.length, L.length);
    // Travel counts 300 units of s per minute, plus one minute for the halt. Stops 600 apart add 3
    // + 1 = 4 minutes.
    minutes += d / 300.0 + 1.0;
    lastS = stops[i].s;
    // The time is cut to whole minutes and shown as H:MM, with hours not wrapped at 24. For
    // example, 400 becomes "6:40".
    int m = int(minutes);
    std::snprintf(line, sizeof line, "%d:%02d", m / 60, m % 60);
    rows.push_back({line, stops[i].name});
  }
  return CardPicture(lineName, Tr("kierunek: Zajezdnia"), rows);
}

}  // namespace
}  // namespace wg

namespace {
// The card picture is written as a single size into Dane/Rozklady/<folder>. Its quad spans x
// 3.3..4.9 and y 0.3..3.3 on the right of the overlay space, facing +z.
bool WriteCard(const std::string& root, const std::string& folder, const wg::Canvas& picture) {
  using namespace wg;
  TexList card;
  card.root = root;
  card.folder = "Dane/Rozklady/" + folder;
  card.twoSizes = false;
  int face = card.Add("rozklad", picture);
  Mesh k;
  k.QuadST({3.3, 0.3, 0}, {4.9, 0.3, 0}, {4.9, 3.3, 0}, {3.3, 3.3, 0}, 0, 0, 1, 1, face, {0, 0, 1});
  // The texture list is written before the return. WriteTrevik is on the left of &&, so both files
  // are attempted even if one fails.
  bool ok = card.Write();
  return WriteTrevik(root + "/Dane/Rozklady/" + folder + "/Rozklad.trevik", k) && ok;
}
}  // namespace

bool WriteTimetableCard(const std::string& root, const std::string& folder,
                        const std::string& lineName, const std::vector<wg::StopSite>& stops,
                        double startMinutes) {
  return WriteCard(root, folder, wg::TimetableCard(lineName, stops, startMinutes));
}

bool WriteCardFiles(const std::string& root, const std::string& folder, const std::string& lineName,
                    const std::string& terminus, const std::vector<CardRow>& rows) {
  char direction[160];
  std::snprintf(direction, sizeof direction, Tr("kierunek: %s"), terminus.c_str());
  return WriteCard(root, folder, wg::CardPicture(lineName, direction, rows));
}

// Only the picture is written, into a per-language subfolder; no model is produced.
bool WriteCardPicture(const std::string& root, const std::string& folder,
                      const std::string& lineName, const std::string& terminus,
                      const std::vector<CardRow>& rows, const std::string& language) {
  char direction[160];
  std::snprintf(direction, sizeof direction, Tr("kierunek: %s"), terminus.c_str());
  return wg::WritePicture(root + "/Dane/Rozklady/" + folder + "/" + language + "/rozklad.gfx",
                          wg::CardPicture(lineName, direction, rows));
}

bool WriteTimetableCardPicture(const std::string& root, const std::string& folder,
                               const std::string& lineName, const std::vector<wg::StopSite>& stops,
                               double startMinutes, const std::string& language) {
  using namespace wg;
  return WritePicture(root + "/Dane/Rozklady/" + folder + "/" + language + "/rozklad.gfx",
                      TimetableCard(lineName, stops, startMinutes));
}

// Three quads share one mesh in this order: the bezel, the label strip, then the arrow.
bool GenerateOverlays(const std::string& root) {
  using namespace wg;
  V3 toViewer{0, 0, 1};
  TexList guide;
  guide.root = root;
  guide.folder = "Dane/Wskazniki";
  guide.twoSizes = false;
  int bezel = guide.Add("tarcza", DialBezel());
  int label = guide.Add("napis", DialLabel());
  int arrow = guide.Add("strzalka", Arrow());
  Mesh w;
  const double r = 0.29;
  w.QuadST({kPivotX - r, kPivotY - r, 0}, {kPivotX + r, kPivotY - r, 0},
           {kPivotX + r, kPivotY + r, 0}, {kPivotX - r, kPivotY + r, 0}, 0, 0, 1, 1, bezel,
           toViewer);
  // The label strip sits just under the bezel, from 0.39 to 0.295 below the pivot.
  w.QuadST({kPivotX - r, kPivotY - r - 0.1, 0}, {kPivotX + r, kPivotY - r - 0.1, 0},
           {kPivotX + r, kPivotY - r - 0.005, 0}, {kPivotX - r, kPivotY - r - 0.005, 0}, 0, 0, 1, 1,
           label, toViewer);
  // At 0.21 the arrow stays inside the bezel's cut-away middle, whose radius is 0.29 * 100 / 128,
  // about 0.227.
  const double a = 0.21;
  w.QuadST({kPivotX - a, kPivotY - a, 0}, {kPivotX + a, kPivotY - a, 0},
           {kPivotX + a, kPivotY + a, 0}, {kPivotX - a, kPivotY + a, 0}, 0, 0, 1, 1, arrow,
           toViewer);

  bool ok = guide.Write();
  ok = WriteTrevik(root + "/Dane/Wskazniki/Wskazniki.trevik", w) && ok;
  ok = WriteTimetableCard(root, "128", "128", Town().stops, 6 * 60 + 40) && ok;
  return ok;
}

// Only the pictures that carry text are redone per language. Because of &&, the card is skipped if
// the label fails to write.
bool GenerateOverlayPictures(const std::string& root, const std::string& language) {
  using namespace wg;
  return WritePicture(root + "/Dane/Wskazniki/" + language + "/napis.gfx", DialLabel()) &&
         WriteTimetableCardPicture(root, "128", "128", Town().stops, 6 * 60 + 40, language);
}
