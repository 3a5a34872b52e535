#pragma once
// The shell's spine: key levels, the tick schedule, window handling and the orderly exit.

#include <cstdint>
#include <string>

// Key levels by Windows virtual-key code: 1 while held. Written by MainWindowProc, copied
// into the tick's input record before each step.
extern std::uint8_t KeyState[256];

// What happened to each key since the last tick's input was filled, so that a tap between
// two ticks still counts: set by MainWindowProc, taken and cleared by FillTickInput. seen is
// what the last tick saw.
struct KeyEdgesRecord {
  std::uint8_t pressed[256] = {};
  std::uint8_t released[256] = {};
  std::uint8_t seen[256] = {};
};
extern KeyEdgesRecord KeyEdges;

// The current directory at start; the settings file is looked up in it.
extern std::string WorkingDirectory;

struct FrameTickerRecord {
  std::uint32_t period = 0;   // performance-counter units per tick (frequency / 50)
  std::int64_t nextTick = 0;  // a tick runs when the counter is strictly greater
};
extern FrameTickerRecord FrameTicker;

// Command-line rule: only the first character of the argument text counts, case-sensitively.
// Sets BusChoice and GameFlow.
void ReadCommandLine(const char* argumentText);

// Reads the counter frequency into FrameTicker.period and the counter into nextTick.
void StartFrameTicker();
// One pass of the main loop once no message is waiting: runs `tick` at most once.
// Returns whether it ran.
bool FrameTickerPass(void (*tick)());
// Whole milliseconds the loop may sleep while the next tick is not due, one kept back for a
// finer wait; 0 once it is due within two.
std::uint32_t FrameTickerIdleMs();

// The window's message handler.
long MainWindowProc(int kind, std::uint32_t wParam, std::uint32_t lParam);
// Viewport and the 45-degree start-up projection for a client area.
void ResizeViewport(int width, int height);
// The one orderly exit (a failed load, Escape in a direct start, the window's close, the
// menu's exit fade): desktop mode back, font lists deleted, sound released, GL context
// deleted, quit message posted.
void Shutdown();

// The whole program: the eight start-up steps and the main loop; returns the exit code.
int TrevikMain(int argc, char** argv);
