#pragma once
// Cab instruments, the flat overlay and the on-screen texts of the main view.

// Game frame, main view only, after the bus lamps: speedometer needle and steering wheel.
void DrawCabInstruments();
// Game frame, after DrawCabInstruments: stop-guide dial and arrow, timetable card.
void DrawOverlay();
// Game frame, after DrawOverlay: top row, debug block, statistics, penalty line, pause,
// key help. Applies the penalty rules through EvaluatePenalties.
void DrawHudTexts();
