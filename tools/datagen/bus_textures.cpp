/*
 * Paints the pictures of one bus model from its BusStyle and registers each with the TexList under
 * a fixed name, handing the returned indices back in a BusTextures. The livery pictures (sides,
 * front, rear, inner wall) turn the style's heights into pixel rows with a local Y lambda. Each
 * lambda's span matches the v range the bus geometry gives that face, so the window, stripe and
 * lamp bands land on the matching parts of the mesh. The other builders draw small self-contained
 * patterns (glass, tyre, instruments, lamp glows, the beam pool) with the canvas kit's fills,
 * lines, discs and text. The builders share no state; MakeBusTextures calls each one in turn.
 */
#include "tools/datagen/bus_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wg {
namespace {

// The side picture covers one window bay from the sill (y 0.3, bottom) to the roof edge.
Canvas Side(const BusStyle& s, bool rightSide) {
  // 256 pixels cover one bay, because the side mesh sets u to z divided by the bay length, so the
  // picture repeats once per bay.
  const int W = 256, H = 512;
  Canvas c(W, H, s.body);
  // Row 0 is the side wall's top (roof - 0.15) and row H is the sill at 0.3, the same span as the
  // side mesh's v. Example for a 3.15 roof: the window top 2.72 lands at (3.0 - 2.72) / 2.7 * 512
  // ≈ 53 and the window bottom 1.25 at ≈ 332.
  auto Y = [&](double y) { return (s.roof - 0.15 - y) / (s.roof - 0.15 - 0.3) * H; };
  FillRect(c, 0, Y(s.roof - 0.15), W, Y(s.winTop + 0.05), s.upper);
  // Skirt band from 0.62 down to the sill; the larger height comes first because it maps to the
  // smaller row.
  FillRect(c, 0, Y(0.62), W, Y(0.3), s.skirt);
  // Stripe from 0.25 to 0.05 below the window's bottom.
  FillRect(c, 0, Y(s.winBottom - 0.05), W, Y(s.winBottom - 0.25), s.stripe);
  // window: dark glass with a soft sky reflection; pillar at the bay edges
  double x0 = 14, x1 = W - 14, y0 = Y(s.winTop), y1 = Y(s.winBottom);
  for (int y = int(y0); y < int(y1); ++y)
    for (int x = int(x0); x < int(x1); ++x) {
      // t runs from 0 on the glass's top row to 1 on its bottom row, fading from the lighter tone
      // to the darker one.
      double t = (y - y0) / (y1 - y0);
      Col g = Mix(Rgb(70, 92, 110), Rgb(24, 30, 38), t);
      // Reflection: a 32-pixel band, 60 pixels in from the glass's left edge on the top row,
      // moving half a pixel right for each row down and brightened by 35%.
      if (std::fabs((x - x0) - (y - y0) * 0.5 - 60) < 16) g = g * 1.35;
      c.Set(x, y, g);
    }
  // Dark frame of 6 rows along the glass's top and bottom, plus a 3-row transom 28% of the way
  // down.
  FillRect(c, x0, y0, x1, y0 + 6, Rgb(30, 30, 32));
  FillRect(c, x0, y1 - 6, x1, y1, Rgb(30, 30, 32));
  FillRect(c, x0 + 4, y0 + (y1 - y0) * 0.28, x1 - 4, y0 + (y1 - y0) * 0.28 + 3, Rgb(30, 30, 32));
  // Only the left picture gets the darker line just above the skirt's top.
  if (!rightSide) Line(c, 0, Y(0.62) - 3, W, Y(0.62) - 3, 2, s.skirt * 0.7);
  // The seeds differ by side, so the grain of the two pictures differs.
  Grain(c, 0.025, 600 + (rightSide ? 1 : 0));
  ShadeRamp(c, 1.04, 0.86);
  return c;
}

Canvas Front(const BusStyle& s) {
  const int W = 512, H = 512;
  Canvas c(W, H, s.body);
  // Rows run from the roof (0) down to the sill at 0.3 (512), the full front height; for a 3.15
  // roof the windscreen bottom 1.15 falls at 2.0 / 2.85 * 512 ≈ 359.
  auto Y = [&](double y) { return (s.roof - y) / (s.roof - 0.3) * H; };
  // Columns: -1.5 maps to 0 and +1.5 to 512. The front mesh's u runs from bus x = +1.5 to -1.5, so
  // column 0 lands on the bus's right side, which is the left as seen from outside.
  auto X = [&](double x) { return (x + 1.5) / 3.0 * W; };
  FillRect(c, 0, 0, W, Y(s.winTop + 0.05), s.upper);
  // destination display
  FillRect(c, X(-1.25), Y(s.roof - 0.08), X(1.25), Y(s.winTop + 0.1), Rgb(20, 20, 22));
  Text(c, "128", X(-1.15), Y(s.winTop + 0.18), 46, Rgb(255, 170, 30));
  Text(c, "ZAJEZDNIA", X(-0.45), Y(s.winTop + 0.2), 36, Rgb(255, 170, 30));
  // windscreen
  double gy0 = Y(s.winTop + 0.05), gy1 = Y(1.15);
  for (int y = int(gy0); y < int(gy1); ++y)
    for (int x = int(X(-1.42)); x < int(X(1.42)); ++x) {
      double t = (y - gy0) / (gy1 - gy0);
      Col g = Mix(Rgb(96, 120, 140), Rgb(30, 38, 48), t);
      // Reflection band 52 pixels wide, centred on column 180 in the top row and moving 0.4 pixels
      // right per row.
      if (std::fabs(x - 180 - (y - gy0) * 0.4) < 26) g = g * 1.3;
      c.Set(x, y, g);
    }
  // Split windscreen: a dark centre post 0.06 wide, only when roundFront is set.
  if (s.roundFront) FillRect(c, X(-0.03), gy0, X(0.03), gy1, Rgb(20, 20, 22));
  FillRect(c, X(-1.5), gy1, X(1.5), gy1 + 10, Rgb(20, 20, 22));
  // grille band, lamps, bumper
  FillRect(c, 0, Y(1.0), W, Y(0.62), s.stripe);
  // sd -1 and +1 draw the mirrored lamp clusters: a 96-pixel housing at ±1.08 with the larger disc
  // toward the centre. The heights 0.76 and 0.84 to 0.92 match where Lamps() puts the headlamp
  // glow (x ±1.08 at 0.76) and the front indicator glow (x ±1.42 at 0.88).
  for (int sd = -1; sd <= 1; sd += 2) {
    double lx = X(sd * 1.08);
    FillRect(c, lx - 48, Y(0.86), lx + 48, Y(0.66), Rgb(40, 42, 46));
    FillDisc(c, lx - sd * 22, Y(0.76), 18, Rgb(230, 232, 236));
    FillDisc(c, lx + sd * 20, Y(0.76), 14, Rgb(210, 214, 220));
    FillRect(c, X(sd * 1.42) - 14, Y(0.92), X(sd * 1.42) + 14, Y(0.84), Rgb(230, 140, 30));
  }
  // Bumper from 0.55 down to the last row.
  FillRect(c, 0, Y(0.55), W, H, Rgb(40, 42, 46));
  FillRect(c, X(-0.35), Y(0.52), X(0.35), Y(0.38), Rgb(240, 240, 240));
  Text(c, "WX 12800", X(-0.3), Y(0.41), 22, Rgb(20, 20, 20));
  Grain(c, 0.02, 610);
  return c;
}

// Uses the same row and column mapping as the front. The rear mesh's u runs from bus x = -1.5 to
// +1.5, so the picture reads correctly from behind.
Canvas Rear(const BusStyle& s) {
  const int W = 512, H = 512;
  Canvas c(W, H, s.body);
  auto Y = [&](double y) { return (s.roof - y) / (s.roof - 0.3) * H; };
  auto X = [&](double x) { return (x + 1.5) / 3.0 * W; };
  FillRect(c, 0, 0, W, Y(s.winTop + 0.05), s.upper);
  FillRect(c, X(-0.6), Y(s.roof - 0.1), X(0.6), Y(s.winTop + 0.12), Rgb(20, 20, 22));
  TextCentred(c, "128", X(0), Y(s.winTop + 0.2), 40, Rgb(255, 170, 30));
  // Rear window from the window top down to 2.0, using the same glass gradient but no reflection.
  for (int y = int(Y(s.winTop)); y < int(Y(2.0)); ++y)
    for (int x = int(X(-1.3)); x < int(X(1.3)); ++x)
      c.Set(x, y,
            Mix(Rgb(70, 90, 106), Rgb(24, 30, 38), (y - Y(s.winTop)) / (Y(2.0) - Y(s.winTop))));
  // engine grille
  for (int k = 0; k < 10; ++k)
    FillRect(c, X(-0.9), Y(1.7) + k * 12, X(0.9), Y(1.7) + k * 12 + 6, s.body * 0.6);
  // Lamp columns at ±1.3: amber from 1.12 to 1.28, red from 0.9 to 1.1, white from 0.76 to 0.88.
  // These are the heights where Lamps() centres the indicator (1.2), brake (1.0) and reversing
  // (0.82) glows.
  for (int sd = -1; sd <= 1; sd += 2) {
    double lx = X(sd * 1.3);
    FillRect(c, lx - 24, Y(1.32), lx + 24, Y(0.72), Rgb(40, 40, 44));
    FillRect(c, lx - 20, Y(1.28), lx + 20, Y(1.12), Rgb(200, 110, 20));
    FillRect(c, lx - 20, Y(1.1), lx + 20, Y(0.9), Rgb(150, 20, 18));
    FillRect(c, lx - 20, Y(0.88), lx + 20, Y(0.76), Rgb(210, 210, 214));
  }
  // Red bar just under the roof, behind the roof-level brake glow that Lamps() places at roof -
  // 0.05.
  FillRect(c, X(-0.3), Y(s.roof - 0.02), X(0.3), Y(s.roof - 0.08), Rgb(150, 20, 18));
  FillRect(c, 0, Y(0.55), W, H, Rgb(40, 42, 46));
  FillRect(c, X(-0.35), Y(0.8), X(0.35), Y(0.66), Rgb(240, 240, 240));
  Text(c, "WX 12800", X(-0.3), Y(0.69), 22, Rgb(20, 20, 20));
  // The style's model plate, right of centre as seen from behind.
  Text(c, s.label, X(0.55), Y(1.85), 20, Rgb(230, 230, 230));
  return c;
}

// Flat colour with grain; each caller passes its own seed, so surfaces in similar colours do not
// share the same grain.
Canvas Plain(Col a, int seed, double grain = 0.04) {
  Canvas c(256, 256, a);
  Grain(c, grain, seed);
  return c;
}

// A door leaf: a 14-pixel dark frame round the glass, a top band in body colour, a frame bar
// across the glass at rows 251 to 261, and a light vertical strip near column 100. The leaf meshes
// put u = 1 at each leaf's hinge edge, so the strip sits beside the hinge on both leaves.
Canvas Leaf(const BusStyle& s) {
  Canvas c(128, 512, Rgb(40, 42, 46));
  for (int y = 24; y < 488; ++y)
    for (int x = 14; x < 114; ++x) {
      if (y > 250 && y < 262) continue;
      double t = (y - 24) / 464.0;
      Col g = Mix(Rgb(84, 106, 124), Rgb(26, 32, 40), t);
      // Reflection band 20 pixels wide near column 40, leaning 0.1 pixel per row.
      if (std::fabs(x - 40 - (y - 24) * 0.1) < 10) g = g * 1.3;
      c.Set(x, y, g);
    }
  FillRect(c, 0, 0, 128, 14, s.body);
  FillRect(c, 100, 300, 108, 380, Rgb(200, 200, 200));
  return c;
}

// The wheel mesh maps this disc onto each wheel face with its centre at (0.5, 0.5) and its edge on
// the tyre's radius. It shows a dark tyre, a ring, the rim, the hub and eight bolts at 45° steps
// on radius 46. A single bar from the centre to the right breaks the symmetry, so a turning wheel
// shows its turn.
Canvas Tyre() {
  Canvas c(256, 256, {}, true);
  FillDisc(c, 128, 128, 127, Rgb(28, 28, 30));
  Ring(c, 128, 128, 70, 76, Rgb(44, 44, 46));
  FillDisc(c, 128, 128, 66, Rgb(170, 172, 178));
  FillDisc(c, 128, 128, 30, Rgb(120, 122, 128));
  for (int k = 0; k < 8; ++k) {
    double a = k * M_PI / 4;
    FillDisc(c, 128 + std::cos(a) * 46, 128 + std::sin(a) * 46, 6, Rgb(60, 60, 64));
  }
  Line(c, 128, 128, 128 + 60, 128, 8, Rgb(140, 142, 148));
  return c;
}

// Chevrons every 16 rows, 16 per picture; the tread strip's v advances half a unit per segment, so
// a 14-segment wheel shows the picture 7 times round.
Canvas Tread() {
  Canvas c(64, 256, Rgb(34, 34, 36));
  for (int y = 0; y < 256; y += 16) {
    Line(c, 8, y, 28, y + 8, 4, Rgb(18, 18, 20));
    Line(c, 56, y, 36, y + 8, 4, Rgb(18, 18, 20));
  }
  return c;
}

// Studs on an 8-pixel grid, with every other row shifted 4 pixels.
Canvas Floor() {
  Canvas c(256, 256, Rgb(84, 86, 92));
  for (int y = 0; y < 256; y += 8)
    for (int x = (y / 8) % 2 * 4; x < 256; x += 8)
      FillDisc(c, x + 2, y + 2, 1.6, Rgb(104, 106, 112));
  return c;
}

// Inner wall: panels below and above, the window band cut out.
Canvas WallIn(const BusStyle& s) {
  Canvas c(256, 512, Rgb(214, 214, 206));
  // Row 0 is the inner ceiling (roof - 0.1) and row 512 the floor at 0.35, the span Interior gives
  // the walls' v. Interior also sets u = z / bay, like the outer sides, so the cut-out lines up
  // with the outer window band.
  auto Y = [&](double y) { return (s.roof - 0.1 - y) / (s.roof - 0.1 - 0.35) * 512; };
  // The window band is cleared everywhere except 10 pixels at each edge, which stay as pillars.
  for (int y = int(Y(s.winTop)); y < int(Y(s.winBottom)); ++y)
    for (int x = 10; x < 246; ++x) c.Clear(x, y);
  FillRect(c, 0, Y(s.winBottom), 256, Y(s.winBottom) + 10, Rgb(120, 120, 124));
  // Darker lower panel from 0.8 down to the floor.
  FillRect(c, 0, Y(0.8), 256, 512, Rgb(120, 124, 132));
  ShadeRamp(c, 0.95, 0.8);
  return c;
}

Canvas Ceiling() {
  Canvas c(256, 256, Rgb(228, 228, 222));
  // Lighter strip, 56 pixels wide, down the middle.
  FillRect(c, 100, 0, 156, 256, Rgb(250, 250, 240));
  Line(c, 0, 0, 256, 0, 3, Rgb(180, 180, 176));
  return c;
}

Canvas Seat(Col fabric, int seed) {
  Canvas c(256, 256, fabric);
  // 40 lighter flecks placed and sized by Hash2 from the seed, so a different seed gives a
  // different pattern.
  for (int k = 0; k < 40; ++k)
    FillDisc(c, Hash2(k, 1, seed) * 256, Hash2(k, 2, seed) * 256, 6 + Hash2(k, 3, seed) * 8,
             fabric * 1.4);
  Grain(c, 0.08, seed);
  return c;
}

Canvas Dash() {
  Canvas c(256, 256, Rgb(84, 88, 96));
  Grain(c, 0.06, 620);
  ShadeRamp(c, 1.15, 0.7);  // light falls on the top edge from the windscreen
  return c;
}

// Speedometer: 0 km/h at the lower left, 1.8 degrees per km/h clockwise.
Canvas Dial() {
  Canvas c(256, 256, {}, true);
  FillDisc(c, 128, 128, 126, Rgb(20, 20, 22));
  Ring(c, 128, 128, 118, 124, Rgb(170, 170, 176));
  for (int v = 0; v <= 140; v += 10) {
    // Angles count counter-clockwise from the right, and the y axis is flipped (128 - sin). So 0
    // km/h at 216° sits lower left, 100 km/h at 36° upper right, and 140 km/h at -36° lower right.
    double a = (216 - 1.8 * v) * M_PI / 180;
    // A tick every 10 km/h; every multiple of 20 gets a longer, thicker tick starting at radius 94
    // and a number at radius 72.
    double r0 = v % 20 == 0 ? 94 : 104;
    Line(c, 128 + std::cos(a) * r0, 128 - std::sin(a) * r0, 128 + std::cos(a) * 114,
         128 - std::sin(a) * 114, v % 20 == 0 ? 5 : 3, Rgb(240, 240, 240));
    if (v % 20 == 0) {
      // t[8] has room for every label up to 140.
      char t[8];
      std::snprintf(t, sizeof t, "%d", v);
      TextCentred(c, t, 128 + std::cos(a) * 72, 128 - std::sin(a) * 72 + 8, 22, Rgb(240, 240, 240));
    }
  }
  // Red dot at 65 km/h on radius 110, among the tick ends.
  double a65 = (216 - 1.8 * 65) * M_PI / 180;
  FillDisc(c, 128 + std::cos(a65) * 110, 128 - std::sin(a65) * 110, 5, Rgb(230, 40, 30));
  TextCentred(c, "km/h", 128, 190, 18, Rgb(200, 200, 200), false);
  return c;
}

// Outer rim ring, a thin inner ring, the hub, and three spokes (left, right and down in the
// picture), drawn onto the 0.6-unit square that Interior centres on kWheelPivot.
Canvas WheelRing() {
  Canvas c(256, 256, {}, true);
  Ring(c, 128, 128, 104, 126, Rgb(36, 36, 40));
  Ring(c, 128, 128, 108, 113, Rgb(56, 56, 60));
  FillDisc(c, 128, 128, 30, Rgb(44, 44, 48));
  Line(c, 128, 128, 24, 128, 18, Rgb(40, 40, 44));
  Line(c, 128, 128, 232, 128, 18, Rgb(40, 40, 44));
  Line(c, 128, 128, 128, 236, 18, Rgb(40, 40, 44));
  TextCentred(c, "T", 128, 138, 24, Rgb(170, 170, 170));
  return c;
}

// A bar from the top row to row 230 with the hub disc at its bottom; the needle quad in Interior
// puts v = 1 at the tip and v = 0.1 just behind the pivot.
Canvas Needle() {
  Canvas c(64, 256, {}, true);
  FillRect(c, 26, 0, 38, 230, Rgb(255, 96, 30));
  FillDisc(c, 32, 230, 20, Rgb(60, 60, 64));
  return c;
}

Canvas DoorLamp(int n) {
  Canvas c(64, 64, Rgb(30, 30, 32));
  FillDisc(c, 32, 32, 28, Rgb(60, 220, 90));
  char t[4];
  // t[4] holds n, which MakeBusTextures passes as 1 to 3.
  std::snprintf(t, sizeof t, "%d", n);
  TextCentred(c, t, 32, 46, 38, Rgb(10, 60, 20));
  return c;
}

Canvas Header(const BusStyle&) {
  Canvas c(512, 64, Rgb(60, 62, 66));
  FillRect(c, 180, 10, 332, 54, Rgb(20, 20, 22));
  TextCentred(c, "128", 256, 46, 34, Rgb(255, 170, 30));
  return c;
}

Canvas Glow(Col col, double core) {
  Canvas c(64, 64, {}, true);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      double dx = (x + 0.5 - 32) / 32, dy = (y + 0.5 - 32) / 32;
      // The edge is shaped between a square and a circle: 0.6 of the larger axis plus 0.4 of the
      // true radius. A diagonal pixel at dx = dy = 0.7 gives 0.42 + 0.396 ≈ 0.82.
      double d = std::max(std::fabs(dx), std::fabs(dy)) * 0.6 + std::hypot(dx, dy) * 0.4;
      if (d >= 1) continue;
      // Full brightness inside core, falling linearly to 0 at d = 1; with the 0.5 cut below, a
      // core of 0.5 keeps pixels out to d = 0.75.
      double v = d < core ? 1.0 : 1 - (d - core) / (1 - core);
      // without blending (alpha-test mode) every kept pixel is drawn solid: keep only the
      // bright part, so the lamp is a crisp lit shape either way
      if (v < 0.5) continue;
      // Inside the core the colour is mixed toward warm white by core - d, so the centre is the
      // whitest; outside the core the mix amount is 0.
      Col p = Mix(col, Rgb(255, 255, 245), std::max(0.0, core - d)) * v;
      // Every channel of a kept pixel is held at 1/255 or above.
      c.Set(x, y, {std::max(p.r, 1 / 255.0), std::max(p.g, 1 / 255.0), std::max(p.b, 1 / 255.0)});
    }
  return c;
}

// The high beams' light on the road, laid over it additively: s across the beam, t from the
// near end (0) to the far end (1). Warm asphalt light, brightest a third of the way out and
// fading to a faint edge, which is also what it shows drawn solid without blending.
Canvas BeamPool() {
  Canvas c(64, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 64; ++x) {
      // s runs from -1 to +1 across the beam; t runs from about 1 on row 0 (the far end) to about
      // 0 on the last row.
      const double s = (x + 0.5) / 64 * 2 - 1, t = 1 - (y + 0.5) / 128;
      // Along the beam: a quarter sine rising to 1 at t = 0.3, then falling as a 1.5 power to 0 at
      // t = 1.
      const double along =
          t < 0.3 ? std::sin(t / 0.3 * M_PI / 2) : 1 - std::pow((t - 0.3) / 0.7, 1.5);
      const double across = std::cos(std::min(1.0, std::fabs(s)) * M_PI / 2);
      // A floor of 0.16 everywhere plus up to 0.5 on the centre line. At t = 0.3 and s = 0 this
      // gives 0.66; at the edges it is 0.16 whatever t is.
      const double v = 0.16 + 0.5 * along * across * across;
      const double grain = 0.92 + 0.16 * Hash2(x, y, 650);
      c.At(x, y) = Rgb(220, 212, 180) * (v * grain);
    }
  return c;
}

}  // namespace

// Adds the pictures under fixed names and keeps the index each Add returns; the bus geometry draws
// with these indices.
BusTextures MakeBusTextures(TexList& L, const BusStyle& s) {
  BusTextures t{};
  t.side = L.Add("bok_prawy", Side(s, true));
  t.sideLeft = L.Add("bok_lewy", Side(s, false));
  t.front = L.Add("przod", Front(s));
  t.rear = L.Add("tyl", Rear(s));
  t.roof = L.Add("dach", Plain(s.upper * 0.9, 630));
  t.roofEdge = L.Add("dach_krawedz", Plain(s.upper * 0.96, 631));
  t.well = L.Add("nadkole", Plain(Rgb(26, 26, 28), 632));
  t.leaf = L.Add("drzwi", Leaf(s));
  t.leafEdge = L.Add("drzwi_krawedz", Plain(Rgb(40, 42, 46), 633));
  t.tyre = L.Add("kolo", Tyre());
  // The hub shares the tyre's picture, so no separate picture is added for it.
  t.hub = t.tyre;
  t.tread = L.Add("bieznik", Tread());
  t.floor = L.Add("podloga", Floor());
  t.wallIn = L.Add("sciana", WallIn(s));
  t.ceiling = L.Add("sufit", Ceiling());
  // Seat fabric follows roundFront, giving each of the two models its own colour.
  t.seat = L.Add("siedzenie", Seat(s.roundFront ? Rgb(40, 70, 140) : Rgb(150, 40, 40), 640));
  t.seatBack = L.Add("oparcie", Plain(Rgb(70, 72, 78), 641));
  t.pole = L.Add("porecz", Plain(Rgb(236, 190, 30), 642, 0.02));
  t.dash = L.Add("deska", Dash());
  t.dashTop = L.Add("deska_gora", Plain(Rgb(66, 70, 76), 643));
  t.dial = L.Add("predkosciomierz", Dial());
  t.wheel = L.Add("kierownica", WheelRing());
  t.needle = L.Add("wskazowka", Needle());
  // Three door lamps, named with suffixes 1 to 3, each showing its own number.
  for (int k = 0; k < 3; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "kontrolka%d", k + 1);
    t.doorLamp[k] = L.Add(name, DoorLamp(k + 1));
  }
  t.partition = L.Add("kabina", Plain(Rgb(150, 154, 160), 644));
  t.header = L.Add("naglowek", Header(s));
  t.grey = L.Add("plastik", Plain(Rgb(110, 112, 118), 645));
  t.glowAmber = L.Add("kierunkowskaz", Glow(Rgb(255, 150, 20), 0.45));
  t.glowRed = L.Add("stop", Glow(Rgb(255, 30, 20), 0.5));
  t.glowWhite = L.Add("cofanie", Glow(Rgb(240, 240, 255), 0.5));
  t.glowHead = L.Add("reflektor", Glow(Rgb(255, 250, 220), 0.55));
  t.beamPool = L.Add("swiatla_droga", BeamPool());
  return t;
}

}  // namespace wg
