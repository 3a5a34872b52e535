#pragma once
// Scenery shared by the menu pictures, the options picture and the icon: a city at dusk,
// city buses from the side and from the front, a stop sign and the test route's map.

#include "tools/datagen/media_pictures_canvas.h"

namespace pictures {

enum class BusLivery { Volvo, Urbino };

// Sky, skyline with lit windows, pavement and road over the whole canvas (w x h).
void DrawCityScene(Canvas& c, int w, int h, unsigned seed);
// A bus seen from its left side, front to the right; (x, groundY) is the rear end on the
// road, `length` its length in pixels.
void DrawBusSide(Canvas& c, float x, float groundY, float length, BusLivery livery);
// A bus seen from the front, centred on cx with its body centre at cy; `width` in pixels.
void DrawBusFront(Canvas& c, float cx, float cy, float width, BusLivery livery);
// A stop post with its sign standing on (x, groundY).
void DrawBusStop(Canvas& c, float x, float groundY);
// The test route as a line map inside the rectangle.
void DrawRouteMap(Canvas& c, float x0, float y0, float x1, float y1);

}  // namespace pictures
