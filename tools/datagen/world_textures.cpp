#include "tools/datagen/world_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wg {
namespace {

const double kShade[3] = {1.0, 0.84, 0.68};  // sunlit, half-lit and shaded walls

Canvas Noisy(int size, Col a, Col b, int period, int seed, int octaves = 4) {
  Canvas c(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      c.At(x, y) = Mix(
          a, b, Fbm(x * period / double(size), y * period / double(size), period, octaves, seed));
  return c;
}

Canvas Grass(int seed, double light) {
  Canvas c = Noisy(256, Rgb(62, 104, 38), Rgb(118, 150, 62), 8, seed, 5);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      if (Hash2(x, y, seed + 7) > 0.985) c.At(x, y) = c.At(x, y) * 1.25;
  Shade(c, light);
  return c;
}

Canvas AsphaltBase(int seed) {
  Canvas c = Noisy(256, Rgb(70, 72, 76), Rgb(104, 104, 106), 16, seed, 5);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      double h = Hash2(x, y, seed + 3);
      if (h > 0.97)
        c.At(x, y) = c.At(x, y) * 1.25;
      else if (h < 0.03)
        c.At(x, y) = c.At(x, y) * 0.8;
    }
  return c;
}

// Across the road left to right (10 units), along 12 units: edge lines and a dashed centre.
Canvas AsphaltLines() {
  Canvas c = AsphaltBase(11);
  Col paint = Rgb(228, 228, 220);
  FillRect(c, 256 * 0.025, 0, 256 * 0.04, 256, paint, 0.92);
  FillRect(c, 256 * 0.96, 0, 256 * 0.975, 256, paint, 0.92);
  FillRect(c, 256 * 0.4925, 0, 256 * 0.5075, 256 * 0.4, paint, 0.92);
  // tyre-worn darker bands in each lane
  for (double u : {0.17, 0.33, 0.67, 0.83})
    FillRect(c, 256 * (u - 0.04), 0, 256 * (u + 0.04), 256, Rgb(60, 60, 62), 0.18);
  return c;
}

Canvas Zebra() {
  Canvas c = AsphaltBase(12);
  for (int k = 0; k < 9; ++k) {
    double u0 = 256 * (0.06 + k * 0.1);
    FillRect(c, u0, 8, u0 + 256 * 0.05, 248, Rgb(232, 232, 226), 0.95);
  }
  return c;
}

// Across: kerb stone (first 9%) then concrete slabs; along 3.5 units.
Canvas Pavement() {
  Canvas c = Noisy(256, Rgb(150, 148, 140), Rgb(184, 180, 170), 16, 21);
  FillRect(c, 0, 0, 256 * 0.09, 256, Rgb(196, 194, 188));
  Line(c, 256 * 0.09, 0, 256 * 0.09, 256, 2, Rgb(110, 108, 104));
  for (int k = 1; k < 4; ++k)
    Line(c, 256 * 0.09 + k * 58.2, 0, 256 * 0.09 + k * 58.2, 256, 1.5, Rgb(120, 118, 112));
  for (int k = 0; k < 4; ++k) Line(c, 0, k * 64.0, 256, k * 64.0, 1.5, Rgb(120, 118, 112));
  Grain(c, 0.06, 22);
  return c;
}

Canvas Kerb() {
  Canvas c = Noisy(64, Rgb(170, 168, 162), Rgb(206, 204, 198), 4, 23);
  for (int k = 0; k < 64; k += 16) Line(c, k, 0, k, 64, 1, Rgb(120, 118, 114));
  ShadeRamp(c, 1.0, 0.75);
  return c;
}

Canvas Concrete(int seed, Col a, Col b) {
  Canvas c = Noisy(256, a, b, 8, seed, 5);
  for (int k = 0; k <= 256; k += 64) {
    Line(c, k, 0, k, 256, 1.5, a * 0.8);
    Line(c, 0, k, 256, k, 1.5, a * 0.8);
  }
  return c;
}

Canvas ParkingMark() {
  Canvas c = Concrete(31, Rgb(120, 120, 122), Rgb(146, 146, 146));
  Col y = Rgb(236, 196, 40);
  FillRect(c, 6, 6, 250, 16, y);
  FillRect(c, 6, 240, 250, 250, y);
  FillRect(c, 6, 6, 16, 250, y);
  FillRect(c, 240, 6, 250, 250, y);
  TextCentred(c, "BUS", 128, 150, 70, y);
  return c;
}

// One tile: two storeys of three window bays; the style chooses wall and window colours.
Canvas Facade(int style, double shade) {
  static const Col walls[FacadeStyles][2] = {{Rgb(196, 176, 150), Rgb(214, 196, 170)},
                                             {Rgb(168, 84, 64), Rgb(186, 102, 80)},
                                             {Rgb(214, 214, 204), Rgb(232, 232, 224)},
                                             {Rgb(120, 150, 176), Rgb(140, 168, 192)},
                                             {Rgb(222, 196, 110), Rgb(236, 212, 132)}};
  Canvas c = Noisy(256, walls[style][0], walls[style][1], 8, 40 + style);
  if (style == 1) {  // brick courses
    for (int y = 0; y < 256; y += 6) {
      Line(c, 0, y, 256, y, 1, Rgb(150, 140, 130));
      for (int x = (y / 6) % 2 * 8; x < 256; x += 16)
        Line(c, x, y, x, y + 6, 1, Rgb(150, 140, 130));
    }
  }
  for (int floor = 0; floor < 2; ++floor)
    for (int bay = 0; bay < 3; ++bay) {
      double x0 = bay * 85.3 + 20, x1 = x0 + 45;
      double y0 = floor * 128 + 30, y1 = y0 + 64;
      FillRect(c, x0 - 4, y0 - 4, x1 + 4, y1 + 4, Rgb(236, 234, 228));  // frame
      // a lit room behind some windows: warm light under a drawn curtain, by day as by
      // night, when everything else darkens to a glass that is nearly black
      const bool lit = (floor * 3 + bay + style) % 3 == 1;
      for (int y = int(y0); y < int(y1); ++y)
        for (int x = int(x0); x < int(x1); ++x) {
          double t = (y - y0) / (y1 - y0);
          Col glass = Mix(Rgb(150, 180, 200), Rgb(50, 70, 90), t * 0.8 + 0.1);
          if (lit) glass = Mix(Rgb(255, 236, 170), Rgb(250, 196, 110), t);
          if ((x - x0) + (y - y0) * 0.6 > 18 && (x - x0) + (y - y0) * 0.6 < 26)
            glass = glass * (lit ? 1.08 : 1.3);
          c.Set(x, y, glass);
        }
      if (lit) FillRect(c, x0, y0, x1, y0 + 10, Rgb(190, 120, 70));  // the curtain's pelmet
      Line(c, (x0 + x1) / 2, y0, (x0 + x1) / 2, y1, 3, Rgb(236, 234, 228));
      FillRect(c, x0 - 6, y1 + 4, x1 + 6, y1 + 9, Rgb(170, 168, 160));  // sill
      FillRect(c, x0, y1 + 9, x1, y1 + 13, Rgb(0, 0, 0), 0.15);         // its shadow
    }
  Grain(c, 0.05, 50 + style);
  Shade(c, shade);
  return c;
}

// Ground floor: shop windows, a door and a sign board.
Canvas Shopfront(int style, double shade) {
  static const char* signs[FacadeStyles] = {"PIEKARNIA", "APTEKA", "KWIACIARNIA", "KIOSK", "SKLEP"};
  static const Col signCols[FacadeStyles] = {Rgb(160, 40, 30), Rgb(30, 140, 60), Rgb(170, 60, 130),
                                             Rgb(30, 70, 150), Rgb(200, 120, 20)};
  Canvas c = Noisy(256, Rgb(150, 146, 140), Rgb(170, 166, 160), 8, 60 + style);
  FillRect(c, 0, 20, 256, 64, signCols[style]);
  TextCentred(c, signs[style], 128, 54, 30, Rgb(250, 246, 230));
  for (double x0 : {12.0, 150.0}) {
    for (int y = 80; y < 236; ++y)
      for (int x = int(x0); x < int(x0 + 94); ++x) {
        double t = (y - 80) / 156.0;
        // a lit shop inside: bright near the ceiling, the goods darker below
        c.Set(x, y, Mix(Rgb(250, 242, 214), Rgb(176, 150, 112), t));
      }
    FillRect(c, x0 - 4, 76, x0 + 98, 80, Rgb(60, 60, 64));
    FillRect(c, x0 + 10, 200, x0 + 80, 236, Rgb(180, 150, 110), 0.5);  // goods
  }
  FillRect(c, 112, 96, 144, 256, Rgb(90, 64, 44));  // door
  FillRect(c, 116, 104, 140, 180, Rgb(100, 130, 150));
  Grain(c, 0.04, 70 + style);
  Shade(c, shade);
  return c;
}

Canvas Roof(int seed, Col a, Col b) {
  Canvas c = Noisy(128, a, b, 8, seed, 4);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x)
      if (Hash2(x, y, seed) > 0.9) c.At(x, y) = c.At(x, y) * 0.85;
  return c;
}

// A whole tree on a transparent background; the light comes from the upper right.
Canvas Tree(int seed, Col leaf) {
  Canvas c(256, 256, {}, true);
  FillRect(c, 120, 150, 136, 256, Rgb(90, 66, 44));
  Line(c, 128, 190, 100, 150, 6, Rgb(90, 66, 44));
  Line(c, 128, 180, 160, 140, 6, Rgb(90, 66, 44));
  for (int k = 0; k < 420; ++k) {
    double a = Hash2(k, 1, seed) * 2 * M_PI, r = std::sqrt(Hash2(k, 2, seed)) * 96;
    double x = 128 + std::cos(a) * r, y = 104 + std::sin(a) * r * 0.9;
    double light = 0.6 + 0.5 * ((x - 128) / 200.0 - (y - 104) / 180.0) + Hash2(k, 3, seed) * 0.2;
    FillDisc(c, x, y, 8 + Hash2(k, 4, seed) * 10, leaf * light);
  }
  return c;
}

Canvas Bush() {
  Canvas c(128, 64, {}, true);
  for (int k = 0; k < 90; ++k) {
    double x = 10 + Hash2(k, 1, 9) * 108, y = 20 + Hash2(k, 2, 9) * 44;
    FillDisc(c, x, y, 7 + Hash2(k, 3, 9) * 6, Rgb(60, 110, 50) * (0.7 + 0.5 * (1 - y / 64.0)));
  }
  return c;
}

Canvas ShelterGlass() {
  Canvas c(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x)
      c.At(x, y) = Mix(Rgb(190, 214, 222), Rgb(120, 150, 164), y / 128.0);
  Line(c, 20, 128, 70, 0, 6, Rgb(220, 236, 240));
  FillRect(c, 0, 0, 128, 6, Rgb(80, 84, 90));
  FillRect(c, 0, 122, 128, 128, Rgb(80, 84, 90));
  return c;
}

Canvas Poster() {
  Canvas c(128, 256, Rgb(240, 236, 220));
  FillRect(c, 8, 8, 120, 248, Rgb(40, 120, 190));
  FillDisc(c, 64, 90, 40, Rgb(250, 210, 60));
  TextCentred(c, "LATO", 64, 180, 30, Rgb(255, 255, 255));
  TextCentred(c, "W MIEŚCIE", 64, 210, 16, Rgb(255, 255, 255));
  return c;
}

Canvas StopSign() {
  Canvas c(128, 128, {}, true);
  FillDisc(c, 64, 64, 60, Rgb(240, 200, 30));
  Ring(c, 64, 64, 52, 60, Rgb(30, 120, 60));
  TextCentred(c, "A", 64, 92, 80, Rgb(30, 120, 60));
  return c;
}

}  // namespace

Canvas StopNameBoard(const char* name) {
  Canvas c(256, 64, Rgb(30, 60, 130));
  FillRect(c, 0, 0, 256, 4, Rgb(250, 250, 250));
  FillRect(c, 0, 60, 256, 64, Rgb(250, 250, 250));
  double px = 32;
  while (TextWidth(name, px) > 236 && px > 10) px -= 2;
  TextCentred(c, name, 128, 44, px, Rgb(255, 255, 255));
  return c;
}

namespace {

Canvas TimetableBoard() {
  Canvas c(64, 128, Rgb(250, 250, 246));
  FillRect(c, 0, 0, 64, 22, Rgb(200, 30, 30));
  TextCentred(c, "128", 32, 18, 16, Rgb(255, 255, 255));
  for (int k = 0; k < 12; ++k)
    FillRect(c, 6, 30 + k * 8, 6 + 20 + (k * 7) % 30, 33 + k * 8, Rgb(40, 40, 40));
  return c;
}

Canvas Metal(Col a) {
  Canvas c = Noisy(64, a, a * 1.15, 4, 80);
  return c;
}

Canvas SignalHead() {
  // Front of the head: three dark lenses under visors on a black-green box.
  Canvas c(64, 192, Rgb(26, 30, 28));
  Col dim[3] = {Rgb(80, 18, 14), Rgb(86, 70, 12), Rgb(14, 64, 30)};
  for (int k = 0; k < 3; ++k) {
    double cy = 32 + k * 64;
    Ring(c, 32, cy, 24, 29, Rgb(50, 54, 52));
    FillDisc(c, 32, cy, 24, dim[k]);
    FillDisc(c, 26, cy - 8, 6, dim[k] * 1.6);
  }
  return c;
}

// A lit lens: a bright core with a short fall-off; everything else is cut away.
Canvas Glow(Col col) {
  Canvas c(64, 64, {}, true);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32) / 32;
      if (d >= 1) continue;
      double v = d < 0.6 ? 1.0 : 1 - (d - 0.6) / 0.4;
      // drawn solid when blending is off: only the lit lens itself is kept
      if (v < 0.5) continue;
      Col p = Mix(col, Rgb(255, 255, 240), std::max(0.0, 0.5 - d)) * v;
      p = {std::max(p.r, 1 / 255.0), std::max(p.g, 1 / 255.0), std::max(p.b, 1 / 255.0)};
      c.Set(x, y, p);
    }
  return c;
}

Canvas Canopy() {
  Canvas c(128, 128, Rgb(236, 236, 232));
  Grain(c, 0.03, 90);
  return c;
}

Canvas CanopyEdge() {
  Canvas c(256, 32, Rgb(240, 240, 236));
  FillRect(c, 0, 8, 256, 24, Rgb(200, 30, 36));
  TextCentred(c, "TREVOIL", 128, 23, 15, Rgb(255, 255, 255));
  return c;
}

Canvas Pump() {
  Canvas c(64, 128, Rgb(230, 230, 226));
  FillRect(c, 0, 0, 64, 24, Rgb(200, 30, 36));
  FillRect(c, 10, 34, 54, 60, Rgb(30, 40, 40));
  Text(c, "88.8", 14, 54, 14, Rgb(120, 240, 120), false);
  FillRect(c, 8, 70, 22, 110, Rgb(40, 40, 40));
  FillRect(c, 42, 70, 56, 110, Rgb(40, 40, 40));
  ShadeRamp(c, 1.0, 0.8);
  return c;
}

Canvas FuelSign() {
  Canvas c(128, 256, Rgb(240, 240, 236));
  FillRect(c, 0, 0, 128, 60, Rgb(200, 30, 36));
  TextCentred(c, "PALIWO", 64, 42, 24, Rgb(255, 255, 255));
  const char* rows[4][2] = {{"ON", "6.49"}, {"95", "6.59"}, {"98", "7.19"}, {"LPG", "3.09"}};
  for (int k = 0; k < 4; ++k) {
    FillRect(c, 8, 72 + k * 44, 120, 108 + k * 44, Rgb(20, 24, 28));
    Text(c, rows[k][0], 14, 100 + k * 44, 20, Rgb(255, 255, 255));
    Text(c, rows[k][1], 62, 100 + k * 44, 20, Rgb(250, 200, 60));
  }
  return c;
}

Canvas StationShop() {
  Canvas c(256, 128, Rgb(236, 236, 232));
  FillRect(c, 0, 0, 256, 24, Rgb(200, 30, 36));
  TextCentred(c, "SKLEP  24h", 128, 19, 16, Rgb(255, 255, 255));
  for (int y = 34; y < 128; ++y)
    for (int x = 10; x < 246; ++x)
      c.Set(x, y, Mix(Rgb(140, 170, 190), Rgb(50, 64, 76), (y - 34) / 94.0));
  FillRect(c, 110, 40, 146, 128, Rgb(170, 200, 214), 0.6);
  Line(c, 128, 40, 128, 128, 2, Rgb(80, 80, 80));
  return c;
}

Canvas DepotFacade(double shade) {
  Canvas c = Noisy(256, Rgb(160, 80, 60), Rgb(180, 96, 74), 8, 100);
  for (int y = 0; y < 256; y += 8) {
    Line(c, 0, y, 256, y, 1, Rgb(140, 130, 122));
    for (int x = (y / 8) % 2 * 10; x < 256; x += 20) Line(c, x, y, x, y + 8, 1, Rgb(140, 130, 122));
  }
  for (int k = 0; k < 4; ++k) {
    double x0 = 14 + k * 62;
    for (int y = 40; y < 100; ++y)
      for (int x = int(x0); x < int(x0 + 40); ++x)
        c.Set(x, y, Mix(Rgb(150, 176, 190), Rgb(60, 76, 90), (y - 40) / 60.0));
    for (int g = 1; g < 4; ++g) Line(c, x0 + g * 10, 40, x0 + g * 10, 100, 2, Rgb(220, 220, 214));
    Line(c, x0, 70, x0 + 40, 70, 2, Rgb(220, 220, 214));
  }
  Shade(c, shade);
  return c;
}

Canvas DepotGate() {
  Canvas c(256, 256, Rgb(150, 156, 160));
  for (int y = 0; y < 256; y += 16) {
    FillRect(c, 0, y, 256, y + 2, Rgb(110, 114, 118));
    FillRect(c, 0, y + 2, 256, y + 4, Rgb(180, 184, 188));
  }
  for (int y = 30; y < 70; ++y)
    for (int x = 20; x < 236; ++x)
      if ((x - 20) % 54 < 46) c.Set(x, y, Rgb(70, 90, 104));
  FillRect(c, 0, 0, 8, 256, Rgb(230, 190, 40));
  FillRect(c, 248, 0, 256, 256, Rgb(230, 190, 40));
  return c;
}

Canvas DepotSign() {
  Canvas c(512, 64, Rgb(240, 240, 236));
  FillRect(c, 0, 0, 512, 6, Rgb(30, 60, 130));
  FillRect(c, 0, 58, 512, 64, Rgb(30, 60, 130));
  TextCentred(c, "ZAJEZDNIA AUTOBUSOWA", 256, 46, 34, Rgb(30, 60, 130));
  return c;
}

// Colour of the sky at height e of the dome picture: 0 is 12 degrees below the horizon
// (haze), 1 the zenith. Pale only near the horizon: from 14 degrees up, where the top of
// every view lies, it is a deep blue against which the HUD's light-blue top row reads.
Col SkyColour(double e) {
  const double elevation = e * 102 - 12;
  if (elevation < 0) return Mix(Rgb(150, 162, 160), Rgb(206, 220, 232), (elevation + 12) / 12);
  if (elevation < 5) return Mix(Rgb(206, 222, 238), Rgb(118, 160, 216), elevation / 5);
  if (elevation < 14)
    return Mix(Rgb(118, 160, 216), Rgb(26, 58, 132), std::pow((elevation - 5) / 9, 0.8));
  return Mix(Rgb(26, 58, 132), Rgb(14, 32, 92), std::min(1.0, (elevation - 14) / 40));
}

// Sky dome by elevation: bottom row below the horizon (haze), top row the zenith.
Canvas Sky() {
  Canvas c(64, 256);
  for (int y = 0; y < 256; ++y) {
    Col col = SkyColour(1 - y / 255.0);
    for (int x = 0; x < 64; ++x) c.At(x, y) = col;
  }
  return c;
}

Canvas Clouds() {
  Canvas c(512, 512, {}, true);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      double n = Fbm(x / 64.0, y / 64.0, 8, 5, 300);
      double d = n - 0.56;
      if (d <= 0) continue;
      double a = std::min(1.0, d * 9);
      double shadeUp = Fbm(x / 64.0 + 0.08, y / 64.0 + 0.08, 8, 5, 300);
      Col col = Mix(Rgb(176, 186, 200), Rgb(252, 252, 250),
                    std::clamp(0.5 + (n - shadeUp) * 6 + d * 2, 0.0, 1.0));
      c.Blend(x, y, Mix(Rgb(120, 160, 214), col, a), 1.0);
      if (a < 0.35) c.Clear(x, y);
    }
  return c;
}

// The vault seen from above, square over its rim: each point gets the sky colour of its
// elevation from the viewer and the cloud picture as the old separate cloud layer laid it,
// so the sky is filled once instead of twice.
Canvas SkyVault(const Canvas& clouds, int side) {
  Canvas c(side, side);
  const double kTileToPx = double(clouds.w);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // texture t runs up the picture: its bottom row is t = 0
      double s = (x + 0.5) / side, t = 1 - (y + 0.5) / side;
      double wx = (s - 0.5) * 2 * kVaultRadius, wz = (t - 0.5) * 2 * kVaultRadius;
      double r = std::min(std::hypot(wx, wz), kVaultRadius);
      double wy =
          kVaultBase + kVaultHeight * std::sqrt(1 - (r / kVaultRadius) * (r / kVaultRadius));
      double elevation = std::atan2(wy, r) * 180 / M_PI;
      Col sky = SkyColour((elevation + 12) / 102.0);
      // bilinear look-up of the repeating cloud picture; clear pixels add no cloud
      double cs = wx / kCloudTile + 0.5, ct = wz / kCloudTile + 0.5;
      double px = cs * kTileToPx - 0.5, py = (1 - ct) * clouds.h - 0.5;
      int x0 = int(std::floor(px)), y0 = int(std::floor(py));
      double fx = px - x0, fy = py - y0;
      Col sum;
      double cover = 0;
      for (int k = 0; k < 4; ++k) {
        int xi = ((x0 + (k & 1)) % clouds.w + clouds.w) % clouds.w;
        int yi = ((y0 + (k >> 1)) % clouds.h + clouds.h) % clouds.h;
        double wgt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
        if (clouds.Cut(xi, yi)) continue;
        sum = sum + clouds.px[std::size_t(yi) * clouds.w + xi] * wgt;
        cover += wgt;
      }
      Col col = sky;
      if (cover > 0) {
        // the old layer's cut-out edge, softened over a short ramp
        double a = std::clamp((cover - 0.35) / 0.3, 0.0, 1.0);
        // clouds keep low over the horizon, off the deep band behind the HUD
        a *= std::clamp((13 - elevation) / 6, 0.0, 1.0);
        col = Mix(sky, sum * (1.0 / cover), a);
      }
      c.At(x, y) = col;
    }
  return c;
}

Canvas WallPlain(double shade) {
  Canvas c = Noisy(128, Rgb(200, 196, 186), Rgb(220, 216, 206), 8, 120);
  Shade(c, shade);
  return c;
}

Canvas Hedge() {
  Canvas c = Noisy(128, Rgb(46, 90, 40), Rgb(84, 130, 60), 8, 130, 5);
  ShadeRamp(c, 1.1, 0.7);
  return c;
}

// A lamp's glass in its dark housing, an ellipse round (cx, 16) with half axes rx, ry: as
// bright as a picture can be, so at night it still stands out. The underside of the head
// (s along the arm from the post) has it at the outer end; the end face, seen along the
// street, is nearly all glass.
Canvas LampGlass(double cx, double rx, double ry) {
  Canvas c(64, 32, Rgb(70, 74, 80));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      const double d = std::hypot((x + 0.5 - cx) / rx, (y + 0.5 - 16) / ry);
      if (d < 1) c.Set(x, y, Mix(Rgb(255, 252, 236), Rgb(255, 222, 145), d * d));
    }
  return c;
}

}  // namespace

RouteTextures MakeRouteTextures(TexList& L) {
  RouteTextures t{};
  t.grass = L.Add("trawa", Grass(1, 1.0));
  t.grassDark = L.Add("trawa2", Grass(2, 0.86));
  t.asphaltLines = L.Add("jezdnia", AsphaltLines());
  t.asphalt = L.Add("asfalt", AsphaltBase(13));
  t.zebra = L.Add("pasy", Zebra());
  t.pavement = L.Add("chodnik", Pavement());
  t.kerb = L.Add("kraweznik", Kerb());
  t.concrete = L.Add("beton", Concrete(14, Rgb(168, 166, 160), Rgb(196, 194, 188)));
  t.depotFloor = L.Add("plac", Concrete(15, Rgb(120, 120, 122), Rgb(146, 146, 146)));
  t.parkingMark = L.Add("stanowisko", ParkingMark());
  char name[64];
  for (int s = 0; s < FacadeStyles; ++s)
    for (int k = 0; k < 3; ++k) {
      std::snprintf(name, sizeof name, "elewacja%d_%d", s, k);
      t.facade[s][k] = L.Add(name, Facade(s, kShade[k]));
      std::snprintf(name, sizeof name, "parter%d_%d", s, k);
      t.shop[s][k] = L.Add(name, Shopfront(s, kShade[k]));
    }
  t.roof = L.Add("dach", Roof(16, Rgb(88, 86, 84), Rgb(118, 114, 110)));
  t.roofLight = L.Add("dach2", Roof(17, Rgb(140, 136, 128), Rgb(166, 160, 150)));
  t.tree = L.Add("drzewo", Tree(18, Rgb(70, 130, 50)));
  t.treeDark = L.Add("drzewo2", Tree(19, Rgb(50, 104, 52)));
  t.bush = L.Add("krzak", Bush());
  t.shelterGlass = L.Add("wiata_szyba", ShelterGlass());
  t.shelterFrame = L.Add("wiata_rama", Metal(Rgb(70, 78, 88)));
  t.shelterRoof = L.Add("wiata_dach", Metal(Rgb(140, 150, 160)));
  t.poster = L.Add("plakat", Poster());
  t.stopSign = L.Add("znak_przystanek", StopSign());
  t.timetableBoard = L.Add("tablica_rozklad", TimetableBoard());
  t.metal = L.Add("metal", Metal(Rgb(130, 134, 138)));
  t.signalHead = L.Add("sygnalizator", SignalHead());
  t.lampRed = L.Add("swiatlo_czerwone", Glow(Rgb(255, 40, 24)));
  t.lampYellow = L.Add("swiatlo_zolte", Glow(Rgb(255, 190, 20)));
  t.lampGreen = L.Add("swiatlo_zielone", Glow(Rgb(40, 255, 110)));
  t.canopy = L.Add("wiata_stacji", Canopy());
  t.canopyEdge = L.Add("wiata_stacji_pas", CanopyEdge());
  t.pump = L.Add("dystrybutor", Pump());
  t.fuelSign = L.Add("pylon", FuelSign());
  t.shopFront = L.Add("stacja_sklep", StationShop());
  for (int k = 0; k < 3; ++k) {
    std::snprintf(name, sizeof name, "zajezdnia%d", k);
    t.depotFacade[k] = L.Add(name, DepotFacade(kShade[k]));
  }
  t.depotGate = L.Add("brama", DepotGate());
  t.depotSign = L.Add("zajezdnia_napis", DepotSign());
  t.sky = L.Add("niebo", Sky());
  const Canvas clouds = Clouds();
  t.clouds = L.Add("chmury", clouds);
  for (int k = 0; k < 3; ++k) {
    std::snprintf(name, sizeof name, "sciana%d", k);
    t.wallPlain[k] = L.Add(name, WallPlain(kShade[k]));
  }
  t.hedge = L.Add("zywoplot", Hedge());
  t.streetLamp = L.Add("latarnia", LampGlass(48, 14, 12));
  t.lampLens = L.Add("latarnia_klosz", LampGlass(32, 29, 13));
  t.vault = L.Add("sklepienie", SkyVault(clouds, 512));
  return t;
}

}  // namespace wg
