#pragma once
// The title menu: intro fade, sliding buttons, info panels, game start, return from a game,
// exit fade. The shell's frame runs its step, then draws it.

#include <cstdint>

// Menu items and the actions Enter chooses on them; also the index of actionChosen.
enum MenuAction : int { NewGame = 0, Buses = 1, About = 2, Exit = 3, Back = 4 };
constexpr int MenuActionCount = 5;

// The six fixed-step animations; also the index of slideArmed.
enum MenuSlide : int { ButtonsIn = 0, ButtonsOut, BackIn, BackOut, PanelIn, PanelOut };
constexpr int MenuSlideCount = 6;

// FadeStep modes.
enum MenuFadeMode : int { FadeIntro = 0, FadeExit = 1 };

struct MenuStateRecord {
  int selection = 0;           // highlighted item: 0 new game, 1 buses, 2 about, 3 exit, 4 back
  int firstItem = 0;           // lowest selectable item: 0 main menu, 4 with a panel open
  int itemCount = 4;           // one past the highest selectable item: 4 main menu, 5 with a panel
  std::uint8_t downLatch = 1;  // a key counts once per press; cleared when seen released
  std::uint8_t upLatch = 1;
  std::uint8_t enterLatch = 0;
  std::uint8_t actionChosen[MenuActionCount] = {0, 0, 0, 0, 0};  // set by Enter, by MenuAction
  std::uint8_t busy = 0;                   // an action is being animated: Enter is ignored
  float buttonsOffset = 0.0f;              // rightward shift of the four buttons; 1.495 = in place
  float backOffset = 0.0f;                 // rightward shift of the back button; 1.25 = in place
  float panelOffset = 0.0f;                // leftward shift of the info panel; 2.0 = centred
  std::uint8_t buttonsSlideInPending = 1;  // the buttons still slide in after the intro
  std::uint8_t slideArmed[MenuSlideCount] = {1, 1, 1, 1, 1, 1};  // by MenuSlide
  std::uint8_t aboutPanelShown = 0;
  std::uint8_t busesPanelShown = 0;
  std::uint8_t newGamePanelShown = 0;
  float fadeLevel = 0.0f;               // brightness of the fade picture, 0 black to 1 full
  std::uint8_t fadeRising = 1;          // 1 while the fade brightens, 0 while it darkens
  int fadePicture = 0;                  // 0 logo (menu picture 0), 1 background (menu picture 1)
  std::uint8_t introRunning = 1;        // the intro fade owns the screen
  std::uint8_t introShown = 1;          // the intro owned the screen when this tick began
  std::uint8_t gameStartArmed = 1;      // a game may be started from the menu
  std::uint8_t gameStartRequested = 0;  // the new-game panel has arrived: start the game
  std::uint8_t menuMusicStopped = 1;    // music was stopped for a game; restart on return
};
extern MenuStateRecord MenuState;

// The menu's step, once per tick while no run is on (the shell's frame): input from
// TickInput, slides, fades, the game start and the exit. False once the exit sequence has
// released the context: nothing more to draw.
bool MenuStep();
// Called by MenuStep each menu tick: Up/Down/Enter from TickInput into the selection, the
// latches and the chosen actions.
void ReadMenuInput();
// Called by MenuStep: advances one slide by one step while it runs and is armed.
void SlideStep(MenuSlide slide);
// Called by MenuStep: one step of the intro or exit fade (DrawMenuFrame draws the picture).
void FadeStep(MenuFadeMode mode);
// Called once by StartGraphics after the menu pictures are loaded: display lists 22-27.
void CompileMenuLists();
// Draws the menu as the last step left it, without the swap (the shell's frame swaps;
// screenshots: tests and the headless runner read the back buffer afterwards).
void DrawMenuFrame();
// The frame, after a game step that asked for it (GameFlow.restartRun, the pause menu): the
// run starts afresh as a new game from the menu does, without the menu.
void RestartRun();
// Puts MenuState back to its program-start values (tests, the headless runner).
void ResetMenu();
