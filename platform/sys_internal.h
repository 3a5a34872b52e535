#pragma once
// Shared between the platform layer's own files (and its tests); never included by the game.
#include <SDL.h>
#include "platform/sys.h"

// Starts SDL's video and event subsystems once; false with SysLastError set when impossible.
bool SysEnsureVideo();
// The game window, or nullptr.
SDL_Window* SysSdlWindow();
// Windows virtual-key code for an SDL key, 0 for keys the game does not know.
int SysVirtualKeyFromSdl(SDL_Keycode key);
// Turns an SDL event into a window message; false for events the game never sees.
bool SysTranslateEvent(const SDL_Event& e, SysMessage* out);
// The off-screen picture of screen mode 1: made once the context is current, presented
// (scaled into the window, aspect kept) right before each buffer swap.
bool SysScaledStart(int width, int height);
void SysScaledPresent(SDL_Window* window);
void SysScaledRebind();  // after the swap: the game draws off screen again
void SysScaledStop();
bool SysScaledActive();
