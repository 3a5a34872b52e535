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
// The virtual key a key event reaches the game as: by the key map when one is set.
int SysVirtualKeyOfEvent(const SDL_Keysym& key);
// Turns an SDL event into a window message; false for events the game never sees.
bool SysTranslateEvent(const SDL_Event& e, SysMessage* out);
// Once per quit signal: true the first time it is asked after SIGINT, SIGTERM or SIGHUP.
bool SysTakeQuitSignal();
// The process showing a message box (0: none); a quit signal ends it.
void SysSetMessageBoxChild(int pid);
// Starts the display watcher process once (before SDL starts); nothing when modes are hidden.
void SysStartDisplayWatcher();
// Tells the watcher the desktop mode before a change (it restores it if the game dies), or
// that the desktop mode is back (changed = false).
void SysWatchDisplayMode(bool changed, const SDL_DisplayMode& desktop);
// The off-screen picture of screen mode 1: made once the context is current, presented
// (scaled into the window, aspect kept) right before each buffer swap.
bool SysScaledStart(int width, int height);
void SysScaledPresent(SDL_Window* window);
void SysScaledRebind();  // after the swap: the game draws off screen again
void SysScaledStop();
bool SysScaledActive();
