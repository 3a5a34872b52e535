#pragma once
// Cab instruments, the flat overlay and the on-screen texts of the main view.

// Game frame, main view only, after the bus lamps: speedometer needle and steering wheel.
void DrawCabInstruments();
// Game frame, after DrawCabInstruments: stop-guide dial and arrow, timetable card.
void DrawOverlay();
// Game frame, after DrawOverlay: top row, debug block, statistics, penalty line, pause,
// key help. Shows the points and the remark the step's penalty rules left.
void DrawHudTexts();

// The extras' versions of DrawOverlay and DrawHudTexts (these call them when the extras are
// on): a layout that keeps clear of the mirrors, drawn after them.
void DrawExtrasOverlay();
void DrawExtrasHudTexts();
// The debug block (key J) at the left edge, in the current colour.
void DrawDebugBlock();
