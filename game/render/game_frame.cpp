#include "game/render/game_frame.h"

float WheelSpinAngle = 0.0f;

void RenderGameFrame() {}
void DrawGameViews() {}
void ResetRender() { WheelSpinAngle = 0.0f; }
