/*
 * Paints the shared scenery onto a Canvas: a dusk city, a bus from the side and from the front, a
 * stop post and a route map. The two bus views take their paint from one livery lookup, and Window
 * draws every pane, windscreen and door leaf. Sizes derive from the arguments, except the stop
 * post and route map, which use fixed pixel sizes. Each function paints back to front, so later
 * fills cover earlier ones.
 */
#include "tools/datagen/media_pictures_scenery.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

// body is the main paint, bodyDark the lower end of the front's gradient, upper the roof band,
// stripe the band under the windows and skirt the lower panel and bumper.
struct LiveryColours {
  Colour body, bodyDark, upper, stripe, skirt;
};

// The liveries the buses wear in the game: the Urbino yellow with a red band, the Volvo
// blue under a white roof band with a yellow one.
LiveryColours Colours(BusLivery livery) {
  // Any livery other than Urbino gets the Volvo colours.
  if (livery == BusLivery::Urbino)
    return {Hex(0xECBA1C), Hex(0xA8820E), Hex(0xF0ECE2), Hex(0xC42824), Hex(0x3C3E42)};
  return {Hex(0x1E56AA), Hex(0x123A78), Hex(0xF4F4F0), Hex(0xFABE1E), Hex(0x282C34)};
}

const Colour kGlassTop = Hex(0x3A5877);
const Colour kGlassBottom = Hex(0x0F1C2B);
const Colour kTyre = Hex(0x151515);
const Colour kRim = Hex(0xA7B0BA);

// Glass gradient, then a pale 10% quad leaning left. Its top spans 15% to 45% of the width and its
// bottom spans -10% to 20%, so for a 40 px pane the bottom runs from x0-4 to x0+8, slightly past
// the left edge.
void Window(Canvas& c, float x0, float y0, float x1, float y1, float r) {
  c.FillRoundRectGradient(x0, y0, x1, y1, r, kGlassTop, kGlassBottom);
  // A sky reflection across the pane.
  float w = x1 - x0, h = y1 - y0;
  c.FillPolygon(
      {{x0 + w * 0.15f, y0}, {x0 + w * 0.45f, y0}, {x0 + w * 0.2f, y1}, {x0 - w * 0.1f, y1}},
      Hex(0xBFD6EE), 0.10f);
  (void)h;
}

// Concentric discs: tyre, rim at 0.62r, hub at 0.5r, eight bolts 45 degrees apart on a circle of
// 0.36r, and a cap at 0.16r. For r 10, the bolts sit 3.6 px from the centre.
void Wheel(Canvas& c, float cx, float cy, float r) {
  c.FillEllipse(cx, cy, r, r, kTyre);
  c.FillEllipse(cx, cy, r * 0.62f, r * 0.62f, kRim);
  c.FillEllipse(cx, cy, r * 0.5f, r * 0.5f, Hex(0x6F7882));
  for (int i = 0; i < 8; ++i) {
    float a = 6.2831853f * float(i) / 8.0f;
    c.FillEllipse(cx + std::cos(a) * r * 0.36f, cy + std::sin(a) * r * 0.36f, r * 0.06f, r * 0.06f,
                  Hex(0xD5DBE1));
  }
  c.FillEllipse(cx, cy, r * 0.16f, r * 0.16f, Hex(0x3A4048));
}

}  // namespace

// The horizon is at 74% of the height (497.28 for h 672). The far skyline, tower and near skyline
// are drawn in that order, so nearer shapes cover farther ones. The ground then starts at the
// horizon.
void DrawCityScene(Canvas& c, int w, int h, unsigned seed) {
  const float W = float(w), H = float(h);
  const float horizon = H * 0.74f;
  // Dusk sky: deep blue above, warm near the horizon.
  c.VerticalGradient(0, 0, W, H * 0.45f, Hex(0x0A1633), Hex(0x2B3D75));
  c.VerticalGradient(0, H * 0.45f, W, horizon, Hex(0x2B3D75), Hex(0xE98B45));
  c.Glow(W * 0.72f, horizon - H * 0.02f, W * 0.33f, Hex(0xFFC070), 0.55f);
  c.FillEllipse(W * 0.72f, horizon - H * 0.05f, W * 0.035f, W * 0.035f, Hex(0xFFE2A8), 0.95f);
  PictureRandom rnd(seed);
  // A few stars high up.
  for (int i = 0; i < 60; ++i) {
    // Stars land only in the top 30%; the int casts drop the fraction to pick a pixel.
    float sx = rnd.Range(0, W), sy = rnd.Range(0, H * 0.3f);
    c.Blend(int(sx), int(sy), Hex(0xDCE6FF), rnd.Range(0.2f, 0.7f));
  }
  // Far skyline, hazy.
  for (float x = -20; x < W;) {
    float bw = rnd.Range(W * 0.03f, W * 0.08f);
    float bh = rnd.Range(H * 0.08f, H * 0.26f);
    c.FillRect(x, horizon - bh, x + bw, horizon, Hex(0x4A4C7E), 0.85f);
    x += bw + rnd.Range(-4, 6);
  }
  // A television tower on the far left.
  float tx = W * 0.14f;
  // The shaft is 14 px wide at the base and 4 px at the top, 46% of the height tall. These pixel
  // widths do not scale with w.
  c.FillPolygon({{tx - 7, horizon},
                 {tx - 2, horizon - H * 0.46f},
                 {tx + 2, horizon - H * 0.46f},
                 {tx + 7, horizon}},
                Hex(0x3A3C66));
  c.FillEllipse(tx, horizon - H * 0.38f, 16, 9, Hex(0x3A3C66));
  c.Line(tx, horizon - H * 0.46f, tx, horizon - H * 0.53f, 2, Hex(0x3A3C66));
  c.FillEllipse(tx, horizon - H * 0.53f, 3, 3, Hex(0xFF4040));
  // Near skyline with lit windows.
  for (float x = -10; x < W;) {
    float bw = rnd.Range(W * 0.05f, W * 0.11f);
    float bh = rnd.Range(H * 0.10f, H * 0.34f);
    Colour wall = Mix(Hex(0x161A33), Hex(0x23284A), rnd.Range(0, 1));
    float top = horizon - bh;
    c.FillRect(x, top, x + bw, horizon, wall);
    // About one building in three gets a 10 px roof block over 30% to 45% of its width.
    if (rnd.Next() % 3 == 0) c.FillRect(x + bw * 0.3f, top - 10, x + bw * 0.45f, top, wall);
    // cell is 1.25% of the width (11.925 for w 954). Windows are 0.6 x 0.8 cell on a 1.2 x 1.5
    // cell pitch. Rows stop before crossing 4 px above the horizon, and columns stop before 0.4
    // cell from the right wall.
    float cell = W * 0.0125f;
    for (float wy = top + cell; wy + cell * 0.8f < horizon - 4; wy += cell * 1.5f)
      for (float wx = x + cell * 0.6f; wx + cell * 0.6f < x + bw - cell * 0.4f; wx += cell * 1.2f) {
        // 38 rolls in 100 light a window. Only lit windows draw an extra random shade, so later
        // buildings' values depend on earlier outcomes.
        unsigned roll = rnd.Next() % 100;
        if (roll < 38)
          c.FillRect(wx, wy, wx + cell * 0.6f, wy + cell * 0.8f,
                     Mix(Hex(0xFFD27A), Hex(0xFFF1C4), rnd.Range(0, 1)), 0.9f);
        else
          c.FillRect(wx, wy, wx + cell * 0.6f, wy + cell * 0.8f, Hex(0x2E3560), 0.8f);
      }
    x += bw + rnd.Range(2, 14);
  }
  // Pavement, kerb, road with a lane line.
  c.VerticalGradient(0, horizon, W, horizon + H * 0.06f, Hex(0x5A5D68), Hex(0x454852));
  c.FillRect(0, horizon + H * 0.06f, W, horizon + H * 0.07f, Hex(0xB9BCC4));
  c.VerticalGradient(0, horizon + H * 0.07f, W, H, Hex(0x30333C), Hex(0x1A1C22));
  for (float x = 10; x < W; x += W * 0.12f)
    c.FillRect(x, H * 0.905f, x + W * 0.06f, H * 0.915f, Hex(0xDCDCD2), 0.85f);
  // Street lamps along the pavement.
  for (float x = W * 0.08f; x < W; x += W * 0.3f) {
    c.FillRect(x - 2, horizon - H * 0.2f, x + 2, horizon + H * 0.03f, Hex(0x2A2D38));
    c.FillRect(x - 2, horizon - H * 0.2f, x + 26, horizon - H * 0.195f, Hex(0x2A2D38));
    c.Glow(x + 22, horizon - H * 0.19f, 60, Hex(0xFFD890), 0.5f);
    c.FillEllipse(x + 22, horizon - H * 0.19f, 6, 3, Hex(0xFFF2C8));
  }
}

// Everything scales with L. H = L/4, wheelR = 0.17H, and the body bottom sits 0.55 wheelR above
// the road. For L 600: H 150, wheelR 25.5, bottom = groundY - 14.025.
void DrawBusSide(Canvas& c, float x, float groundY, float L, BusLivery livery) {
  LiveryColours col = Colours(livery);
  const float H = L * 0.25f;
  const float wheelR = H * 0.17f;
  const float bottom = groundY - wheelR * 0.55f;
  const float top = bottom - H;
  // Shadow on the road.
  c.FillEllipse(x + L * 0.5f, groundY + 2, L * 0.52f, wheelR * 0.35f, Hex(0x05070A), 0.55f);
  // Body, lighter upper band, darker skirt.
  c.FillRoundRect(x, top, x + L, bottom, H * 0.09f, col.body);
  c.FillRoundRect(x + 2, top + 1, x + L - 2, top + H * 0.16f, H * 0.08f, col.upper);
  c.FillRect(x + 1, bottom - H * 0.16f, x + L - 1, bottom - H * 0.02f, col.skirt);
  // The coloured band under the windows.
  c.FillRect(x + 1, top + H * 0.6f, x + L - 1, top + H * 0.68f, col.stripe);
  // Air conditioning on the roof.
  c.FillRoundRect(x + L * 0.38f, top - H * 0.07f, x + L * 0.62f, top + 2, 4, Hex(0xD4D8DE));
  // Side windows, one pane between every two pillars.
  const float wy0 = top + H * 0.2f, wy1 = top + H * 0.56f;
  // Fractions of L from the rear. The doors below fill the gaps at 0.29, 0.48 and 0.83, and the
  // windscreen takes 0.93 to the front.
  float panes[][2] = {
      {0.03f, 0.11f}, {0.12f, 0.28f}, {0.39f, 0.47f}, {0.58f, 0.71f}, {0.72f, 0.82f}};
  for (auto& p : panes) Window(c, x + L * p[0], wy0, x + L * p[1], wy1, 4);
  // Windscreen at the front.
  Window(c, x + L * 0.93f, top + H * 0.12f, x + L - 3, bottom - H * 0.32f, 6);
  // Doors: glass leaves in a frame, reaching down to the skirt.
  float doors[][2] = {{0.29f, 0.38f}, {0.48f, 0.57f}, {0.83f, 0.92f}};
  // The dark frame runs from 4 px above the window line to 3 px above the body bottom. The two
  // leaves are split at the middle with a 3 px gap.
  for (auto& d : doors) {
    float d0 = x + L * d[0], d1 = x + L * d[1];
    c.FillRect(d0, wy0 - 4, d1, bottom - 3, Hex(0x2A2F36));
    float mid = (d0 + d1) * 0.5f;
    Window(c, d0 + 3, wy0, mid - 1.5f, bottom - 8, 2);
    Window(c, mid + 1.5f, wy0, d1 - 3, bottom - 8, 2);
  }
  // Destination display above the windscreen.
  c.FillRoundRect(x + L * 0.80f, top + H * 0.04f, x + L * 0.99f, top + H * 0.15f, 3, Hex(0x11151A));
  c.Text(Face::MonoBold, H * 0.095f, x + L * 0.815f, top + H * 0.132f, "TREVIK", Hex(0xFFB020));
  // Lamps.
  c.FillRoundRect(x + L - 6, bottom - H * 0.27f, x + L + 1, bottom - H * 0.18f, 2, Hex(0xFFF4C8));
  c.Glow(x + L, bottom - H * 0.22f, H * 0.3f, Hex(0xFFE8A0), 0.35f);
  c.FillRoundRect(x - 1, bottom - H * 0.36f, x + 5, bottom - H * 0.22f, 2, Hex(0xE0202A));
  // Wheel arches and wheels.
  const float axles[] = {0.19f, 0.76f};
  for (float a : axles) {
    float ax = x + L * a;
    c.FillEllipse(ax, bottom - H * 0.02f, wheelR * 1.25f, wheelR * 1.15f, Hex(0x1C1F24));
    Wheel(c, ax, groundY - wheelR, wheelR);
  }
  // Fleet number on the skirt.
  c.Text(Face::SansBold, H * 0.1f, x + L * 0.6f, bottom - H * 0.045f,
         livery == BusLivery::Urbino ? "1012" : "7000", Hex(0xF1E9D8));
}

// The body is centred on (cx, cy), with height 1.05 times w; for the icon's w of 136 that gives h
// 142.8. Mirrors and wheels are drawn before the body, so it covers their inner ends.
void DrawBusFront(Canvas& c, float cx, float cy, float w, BusLivery livery) {
  LiveryColours col = Colours(livery);
  const float h = w * 1.05f;
  const float x0 = cx - w * 0.5f, x1 = cx + w * 0.5f;
  const float y0 = cy - h * 0.5f, y1 = cy + h * 0.5f;
  // Mirrors on their arms.
  c.Line(x0 + 4, y0 + h * 0.16f, x0 - w * 0.1f, y0 + h * 0.12f, w * 0.025f, Hex(0x202428));
  c.Line(x1 - 4, y0 + h * 0.16f, x1 + w * 0.1f, y0 + h * 0.12f, w * 0.025f, Hex(0x202428));
  c.FillRoundRect(x0 - w * 0.14f, y0 + h * 0.1f, x0 - w * 0.07f, y0 + h * 0.3f, 3, Hex(0x202428));
  c.FillRoundRect(x1 + w * 0.07f, y0 + h * 0.1f, x1 + w * 0.14f, y0 + h * 0.3f, 3, Hex(0x202428));
  // Wheels peeking out below.
  c.FillRoundRect(x0 + w * 0.06f, y1 - h * 0.04f, x0 + w * 0.2f, y1 + h * 0.05f, 4, kTyre);
  c.FillRoundRect(x1 - w * 0.2f, y1 - h * 0.04f, x1 - w * 0.06f, y1 + h * 0.05f, 4, kTyre);
  // Body.
  c.FillRoundRectGradient(x0, y0, x1, y1, w * 0.08f, Mix(col.body, Hex(0xFFFFFF), 0.12f),
                          col.bodyDark);
  // Destination display and windscreen.
  c.FillRoundRect(x0 + w * 0.08f, y0 + h * 0.05f, x1 - w * 0.08f, y0 + h * 0.15f, 4, Hex(0x11151A));
  c.CentredText(Face::MonoBold, h * 0.075f, cx, y0 + h * 0.127f, "TREVIK", Hex(0xFFB020));
  Window(c, x0 + w * 0.06f, y0 + h * 0.18f, x1 - w * 0.06f, y0 + h * 0.6f, w * 0.04f);
  // The centre pillar splits the windscreen into two panes.
  c.Line(cx, y0 + h * 0.18f, cx, y0 + h * 0.6f, w * 0.015f, Hex(0x1A1E24));
  // The white roof band and the coloured band under the windscreen.
  c.FillRect(x0 + w * 0.03f, y0 + h * 0.01f, x1 - w * 0.03f, y0 + h * 0.045f, col.upper);
  c.FillRect(x0 + w * 0.01f, y0 + h * 0.62f, x1 - w * 0.01f, y0 + h * 0.66f, col.stripe);
  // Bumper, grille and lamps.
  c.FillRect(x0 + w * 0.02f, y1 - h * 0.16f, x1 - w * 0.02f, y1 - h * 0.05f, col.skirt);
  // Four grille bars start at 68%, 71.5%, 75% and 78.5% of the height, each 1.5% tall.
  for (int i = 0; i < 4; ++i) {
    float gy = y0 + h * (0.68f + 0.035f * float(i));
    c.FillRect(cx - w * 0.2f, gy, cx + w * 0.2f, gy + h * 0.015f, Hex(0x2A2D33));
  }
  // side takes -1 then +1, mirroring a headlamp at 0.36w from the centre. Its glow is drawn first,
  // with an amber indicator below.
  for (int side = -1; side <= 1; side += 2) {
    float lx = cx + float(side) * w * 0.36f;
    c.Glow(lx, y0 + h * 0.74f, w * 0.16f, Hex(0xFFF0B8), 0.45f);
    c.FillRoundRect(lx - w * 0.08f, y0 + h * 0.7f, lx + w * 0.08f, y0 + h * 0.78f, 4,
                    Hex(0xFFF6D8));
    c.FillRoundRect(lx - w * 0.07f, y0 + h * 0.8f, lx + w * 0.07f, y0 + h * 0.83f, 2,
                    Hex(0xFFA020));
  }
}

void DrawBusStop(Canvas& c, float x, float groundY) {
  c.FillRect(x - 3, groundY - 150, x + 3, groundY, Hex(0x8E969F));
  // The round yellow-green stop sign with its letter.
  c.FillEllipse(x, groundY - 160, 24, 24, Hex(0x1F7A3A));
  c.FillEllipse(x, groundY - 160, 20, 20, Hex(0xF5D21C));
  c.CentredText(Face::SansBold, 26, x, groundY - 151, "A", Hex(0x1F7A3A));
  // Timetable board.
  c.FillRoundRect(x + 4, groundY - 118, x + 32, groundY - 80, 2, Hex(0xF1EEE4));
  for (int i = 0; i < 5; ++i)
    c.FillRect(x + 8, groundY - 112 + float(i) * 6, x + 28, groundY - 110 + float(i) * 6,
               Hex(0x55606B));
}

// Grid lines every 55 px from 30 px in. The route rectangle is inset 12% per side, and each leg
// overshoots 4 px so the corners join. The top leg stops 40 px short and a diagonal cuts the
// corner to 40 px down the right side.
void DrawRouteMap(Canvas& c, float x0, float y0, float x1, float y1) {
  c.FillRoundRect(x0, y0, x1, y1, 16, Hex(0x203452));
  // Street grid behind the route.
  for (float gx = x0 + 30; gx < x1; gx += 55) c.FillRect(gx, y0 + 8, gx + 2, y1 - 8, Hex(0x2C4468));
  for (float gy = y0 + 30; gy < y1; gy += 55) c.FillRect(x0 + 8, gy, x1 - 8, gy + 2, Hex(0x2C4468));
  // The loop of the route: down the right side, west along the bottom, up the left, back east.
  float l = x0 + (x1 - x0) * 0.12f, r = x0 + (x1 - x0) * 0.88f;
  float t = y0 + (y1 - y0) * 0.12f, b = y0 + (y1 - y0) * 0.88f;
  const Colour route = Hex(0xFFB81C);
  c.Line(r, t, r, b, 8, route);
  c.Line(r + 4, b, l - 4, b, 8, route);
  c.Line(l, b + 4, l, t - 4, 8, route);
  c.Line(l - 4, t, r - 40, t, 8, route);
  c.Line(r - 40, t, r, t + 40, 8, route);
  // Stops along it.
  const Point stops[] = {{r, t + 90},  {r, b - 70}, {(l + r) * 0.5f, b},
                         {l, b - 100}, {l, t + 80}, {(l + r) * 0.45f, t}};
  for (const Point& s : stops) {
    c.FillEllipse(s.x, s.y, 11, 11, Hex(0xF1E9D8));
    c.FillEllipse(s.x, s.y, 6, 6, Hex(0xC8202B));
  }
  // The signalled junction.
  c.FillRoundRect(r + 14, (t + b) * 0.5f - 20, r + 30, (t + b) * 0.5f + 20, 4, Hex(0x111418));
  c.FillEllipse(r + 22, (t + b) * 0.5f - 10, 5, 5, Hex(0xE0302A));
  c.FillEllipse(r + 22, (t + b) * 0.5f + 10, 5, 5, Hex(0x2FCB5A));
}

}  // namespace pictures
