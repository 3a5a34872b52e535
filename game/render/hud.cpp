#include "game/render/hud.h"

void DrawCabInstruments() {}
void DrawOverlay() {}
void DrawHudTexts() {}
