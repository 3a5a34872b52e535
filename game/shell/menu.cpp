// The title menu and the flow between menu and game. Every movement is a fixed step per
// tick; the menu draws in screen coordinates (identity matrices) with the current colour,
// which only the fade sets.
#include "game/shell/menu.h"

#include <GL/gl.h>

#include "common/game_settings.h"
#include "common/game_state.h"
#include "game/assets/display_lists.h"
#include "game/assets/font.h"
#include "game/assets/textures.h"
#include "game/shell/flow.h"
#include "game/shell/load_sequence.h"
#include "game/shell/replay_list.h"
#include "game/sim/controls.h"
#include "game/sim/tick_input.h"
#include "game/sound/sound_bank.h"
#include "platform/sys.h"
#include "platform/vkeys.h"

MenuStateRecord MenuState;

namespace {

// Menu pictures by slot of the Menu texture set.
enum MenuPicture : int {
  PictureLogo = 0,
  PictureBackground = 1,
  PictureNewGameLit = 2,
  PictureNewGame = 3,
  PictureBusesLit = 4,
  PictureBuses = 5,
  PictureAboutLit = 6,
  PictureAbout = 7,
  PictureExitLit = 8,
  PictureExit = 9,
  PictureAboutPanel = 10,
  PictureBusesPanel = 11,
  PictureNewGamePanel = 12,
};

// Pictures of the buttons on lists 23-26, by selection (4 = the back button is selected).
const int kButtonPictures[5][4] = {
    {PictureNewGameLit, PictureBuses, PictureAbout, PictureExit},
    {PictureNewGame, PictureBusesLit, PictureAbout, PictureExit},
    {PictureNewGame, PictureBuses, PictureAboutLit, PictureExit},
    {PictureNewGame, PictureBuses, PictureAbout, PictureExitLit},
    {PictureNewGame, PictureBuses, PictureAbout, PictureExit},
};

const DisplayListId kButtonLists[4] = {
    DisplayListId::MenuNewGameButton, DisplayListId::MenuBusesButton,
    DisplayListId::MenuAboutButton, DisplayListId::MenuExitButton};

// Rectangles of lists 22-27: left, right, bottom, top in screen coordinates.
struct MenuRect {
  DisplayListId list;
  float left, right, bottom, top;
};
const MenuRect kMenuRects[6] = {
    {DisplayListId::MenuBackground, -1.0f, 1.0f, -1.0f, 1.0f},
    {DisplayListId::MenuNewGameButton, -2.18f, -1.26f, 0.2f, 0.3f},
    {DisplayListId::MenuBusesButton, -2.18f, -1.26f, 0.05f, 0.15f},
    {DisplayListId::MenuAboutButton, -2.18f, -1.5f, -0.1f, 0.0f},
    {DisplayListId::MenuExitButton, -2.18f, -1.44f, -0.25f, -0.15f},
    {DisplayListId::MenuPanel, 1.1f, 2.9f, -0.8f, 0.4f},
};

const float kFadeStep = 0.005f;

// Once the exit sequence has released the context, the rest of the tick draws nothing.
bool CanDraw() { return SysHasGLContext(); }

void DrawPicture(DisplayListId list, int picture) {
  if (!CanDraw()) return;
  glBindTexture(GL_TEXTURE_2D, TextureName(TextureSetId::Menu, picture));
  glCallList(ListNumber(list));
}

// Shifted copy of a list, the model-view matrix restored afterwards.
void DrawPictureShifted(DisplayListId list, int picture, float dx, float dy) {
  if (!CanDraw()) return;
  glPushMatrix();
  glTranslatef(dx, dy, 0.0f);
  DrawPicture(list, picture);
  glPopMatrix();
}

bool Chosen(MenuAction action) { return MenuState.actionChosen[action] != 0; }

// Ends a slide: it disarms itself and arms the others, and the running action is over.
void EndSlide(MenuSlide slide) {
  for (int i = 0; i < MenuSlideCount; ++i) MenuState.slideArmed[i] = (i == slide) ? 0 : 1;
  // Exit stays chosen: its fade runs until the program ends.
  MenuState.actionChosen[NewGame] = 0;
  MenuState.actionChosen[Buses] = 0;
  MenuState.actionChosen[About] = 0;
  MenuState.actionChosen[Back] = 0;
  MenuState.busy = 0;
}

void PlayMenuMusic() { SoundStreamPlay(ChannelMenuMusic, RadioStreams[kMenuMusicStream]); }

// Panel opening for the about and buses items.
void OpenInfoPanel(bool about) {
  MenuState.busy = 1;
  MenuState.aboutPanelShown = about ? 1 : 0;
  MenuState.busesPanelShown = about ? 0 : 1;
  SlideStep(PanelIn);
  SlideStep(BackIn);
  SlideStep(ButtonsOut);
  MenuState.itemCount = 5;
  MenuState.firstItem = 4;
}

void StartGame() {
  MenuState.gameStartArmed = 0;
  MenuState.gameStartRequested = 0;
  if (ExtrasOn()) StartRunAfresh();
  LoadGameAssets();
  GameFlow.inGame = 1;
  MenuState.newGamePanelShown = 0;
  MenuState.panelOffset = 0.0f;
  SoundStreamStop(RadioStreams[kMenuMusicStream]);
  MenuState.menuMusicStopped = 1;
}

}  // namespace

void RestartRun() {
  GameFlow.restartRun = 0;
  // The run's sounds stop as they do on the way back to the menu.
  for (int channel = 0; channel <= 11; ++channel) SoundStopSound(channel);
  DeleteFont();
  StartRunAfresh();
  LoadGameAssets();
  GameFlow.inGame = 1;
}

namespace {

// The fade picture in grey fadeLevel; the colour stays current for the rest of the frame.
void DrawFadePicture() {
  if (!CanDraw()) return;
  glColor3f(MenuState.fadeLevel, MenuState.fadeLevel, MenuState.fadeLevel);
  DrawPicture(DisplayListId::MenuBackground,
              MenuState.fadePicture == 1 ? PictureBackground : PictureLogo);
}

void BeginMenuFrame() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void DrawButtonsAndPanels() {
  if (!CanDraw()) return;
  int selection = MenuState.selection;
  if (selection < 0 || selection > 4) selection = 4;  // nothing highlighted
  for (int i = 0; i < 4; ++i)
    DrawPictureShifted(kButtonLists[i], kButtonPictures[selection][i], MenuState.buttonsOffset,
                       0.0f);

  DrawPictureShifted(DisplayListId::MenuExitButton, PictureExitLit, MenuState.backOffset, -0.7f);

  if (MenuState.aboutPanelShown) {
    // This one picture sits a hair high on its texture: pulled down along t for this draw.
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glTranslatef(0.0f, -0.0004f, 0.0f);
    glMatrixMode(GL_MODELVIEW);
    DrawPictureShifted(DisplayListId::MenuPanel, PictureAboutPanel, -MenuState.panelOffset, 0.0f);
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
  }
  if (MenuState.busesPanelShown)
    DrawPictureShifted(DisplayListId::MenuPanel, PictureBusesPanel, -MenuState.panelOffset, 0.0f);
  if (MenuState.newGamePanelShown)
    DrawPictureShifted(DisplayListId::MenuPanel, PictureNewGamePanel, -MenuState.panelOffset, 0.0f);
}

}  // namespace

void ResetMenu() {
  MenuState = MenuStateRecord();
  ResetReplayList();
}

void ReadMenuInput() {
  if (TickInput.keys[VK_DOWN] && !MenuState.downLatch) {
    MenuState.downLatch = 1;
    MenuState.selection += 1;
  }
  if (TickInput.keys[VK_UP]) {
    if (!MenuState.upLatch) {
      MenuState.selection -= 1;
      MenuState.upLatch = 1;
    }
  } else {
    MenuState.upLatch = 0;
  }
  if (!TickInput.keys[VK_DOWN]) MenuState.downLatch = 0;

  if (MenuState.selection < MenuState.firstItem) MenuState.selection = MenuState.firstItem;
  if (MenuState.selection >= MenuState.itemCount) MenuState.selection = MenuState.itemCount - 1;

  if (TickInput.keys[VK_RETURN]) {
    // While busy the latch stays clear, so a held Enter chooses again once the action is over.
    // The way back from a game is busy from its first tick on (step 8 only marks it later in
    // the tick): a choice there would fight the buttons' slide-in for ever.
    if (!MenuState.enterLatch && !MenuState.busy && !GameFlow.showMenu) {
      MenuState.enterLatch = 1;
      if (MenuState.selection >= 0 && MenuState.selection < MenuActionCount)
        MenuState.actionChosen[MenuState.selection] = 1;
    }
  } else {
    MenuState.enterLatch = 0;
  }
}

void SlideStep(MenuSlide slide) {
  if (slide < 0 || slide >= MenuSlideCount || !MenuState.slideArmed[slide]) return;
  switch (slide) {
    case ButtonsIn:
      if (MenuState.buttonsOffset < 1.495f) {
        MenuState.buttonsOffset += 0.012f;
        if (MenuState.buttonsOffset >= 1.495f) {
          MenuState.buttonsSlideInPending = 0;
          GameFlow.showMenu = 0;
          EndSlide(slide);
        }
      }
      break;
    case ButtonsOut:
      if (MenuState.buttonsOffset > 0.0f) {
        MenuState.buttonsOffset -= 0.012f;
        if (MenuState.buttonsOffset <= 0.0f) EndSlide(slide);
      }
      break;
    case BackIn:
      if (MenuState.backOffset < 1.25f) {
        MenuState.backOffset += 0.012f;
        if (MenuState.backOffset >= 1.25f) EndSlide(slide);
      }
      break;
    case BackOut:
      if (MenuState.backOffset > 0.0f) {
        MenuState.backOffset -= 0.012f;
        if (MenuState.backOffset <= 0.0f) EndSlide(slide);
      }
      break;
    case PanelIn:
      if (MenuState.panelOffset < 2.0f) {
        MenuState.panelOffset += 0.019f;
        if (MenuState.panelOffset >= 2.0f) {
          if (Chosen(NewGame)) MenuState.gameStartRequested = 1;
          EndSlide(slide);
        }
      }
      break;
    case PanelOut:
      if (MenuState.panelOffset > 0.0f) {
        MenuState.panelOffset -= 0.019f;
        if (MenuState.panelOffset <= 0.0f) {
          MenuState.aboutPanelShown = 0;
          MenuState.busesPanelShown = 0;
          EndSlide(slide);
        }
      }
      break;
  }
}

void FadeStep(MenuFadeMode mode) {
  if (mode == FadeExit) {
    if (MenuState.fadeLevel > 0.0f && !MenuState.fadeRising) {
      MenuState.fadeLevel -= kFadeStep;
      if (MenuState.fadeLevel <= 0.0f) {
        MenuState.fadeRising = 1;
        MenuState.fadePicture = 1;
        Shutdown();  // the menu's exit ends as every orderly exit does
      }
    }
  } else {
    bool straightToLowering = false;
    if (MenuState.fadeLevel < 1.0f && MenuState.fadeRising) {
      MenuState.fadeLevel += kFadeStep;
      if (MenuState.fadeLevel >= 1.0f) {
        MenuState.fadeRising = 0;
        if (MenuState.fadePicture == 1) {
          // The background is full: the intro is over, left one step below full.
          MenuState.fadeLevel = 1.0f;
          MenuState.introRunning = 0;
          straightToLowering = true;
        }
      }
    }
    if ((straightToLowering || MenuState.fadeLevel > 0.0f) && !MenuState.fadeRising) {
      MenuState.fadeLevel -= kFadeStep;
      if (MenuState.fadeLevel <= 0.0f) {
        // The logo is black: the background follows, with the music.
        MenuState.fadeRising = 1;
        MenuState.fadePicture = 1;
        PlayMenuMusic();
      }
    }
  }
}

void CompileMenuLists() {
  for (const MenuRect& r : kMenuRects) {
    glNewList(ListNumber(r.list), GL_COMPILE);
    glBegin(GL_TRIANGLES);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(r.left, r.top, -1.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(r.left, r.bottom, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(r.right, r.bottom, -1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(r.left, r.top, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(r.right, r.bottom, -1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(r.right, r.top, -1.0f);
    glEnd();
    glEndList();
  }
}

void DrawMenuFrame() {
  if (!CanDraw()) return;
  BeginMenuFrame();
  glDisable(GL_LIGHTING);
  if (MenuState.introShown) {
    DrawFadePicture();
  } else {
    // The background keeps the colour the last fade left; the fade then draws over it.
    DrawPicture(DisplayListId::MenuBackground, PictureBackground);
    if (Chosen(Exit)) DrawFadePicture();
    DrawButtonsAndPanels();
    // The list of recordings and its key: an extra.
    if (ExtrasOn()) DrawReplayList();
  }
  glEnable(GL_LIGHTING);
  glFlush();
}

bool MenuStep() {
  // No context: the program is on its way out and there is nothing to draw on.
  if (!SysHasGLContext()) return false;

  // 2. With extras on, the list of recordings takes the keys while it is open.
  if (!(ExtrasOn() && ReplayListStep(TickInput))) ReadMenuInput();
  MenuState.introShown = MenuState.introRunning;

  if (MenuState.introRunning) {
    // 3. The intro owns the screen.
    FadeStep(FadeIntro);
  } else {
    // 5. Exit: everything darkens while the buttons leave.
    if (Chosen(Exit)) {
      MenuState.busy = 1;
      FadeStep(FadeExit);
      SlideStep(ButtonsOut);
    }
    // 6. The buttons still have to come in after the intro. An action chosen during the
    // intro takes their place: it moves the buttons itself, and stepping both ways in one
    // tick would end its own slide at once and drop the player's choice. The buttons are put
    // in place first: slides that start from anywhere else end out of step (a later Back
    // stops them short, and New game's panel then never arrives).
    if (MenuState.buttonsSlideInPending) {
      if (Chosen(NewGame) || Chosen(Buses) || Chosen(About)) {
        MenuState.buttonsSlideInPending = 0;
        MenuState.buttonsOffset = 1.495f;
      } else {
        MenuState.busy = 1;
        SlideStep(ButtonsIn);
      }
    }

    // 7. New game: the panel comes in, and the game starts within the tick it arrives.
    if (Chosen(NewGame)) {
      MenuState.busy = 1;
      MenuState.newGamePanelShown = 1;
      MenuState.aboutPanelShown = 0;
      MenuState.busesPanelShown = 0;
      SlideStep(PanelIn);
      SlideStep(ButtonsOut);
      if (MenuState.gameStartArmed && MenuState.gameStartRequested) StartGame();
    }

    // 8. Back from a game: repeated every tick until the buttons are in.
    if (GameFlow.showMenu) {
      DeleteFont();
      if (MenuState.menuMusicStopped) {
        MenuState.menuMusicStopped = 0;
        PlayMenuMusic();
        for (int channel = 0; channel <= 11; ++channel) SoundStopSound(channel);
      }
      MenuState.busy = 1;
      MenuState.gameStartArmed = 1;
      MenuState.gameStartRequested = 0;
      MenuState.newGamePanelShown = 0;
      SlideStep(ButtonsIn);
    }

    // 9, 10. Info panels.
    if (Chosen(About)) OpenInfoPanel(true);
    if (Chosen(Buses)) OpenInfoPanel(false);

    // 11. Back to the main menu.
    if (Chosen(Back)) {
      MenuState.busy = 1;
      SlideStep(BackOut);
      SlideStep(PanelOut);
      SlideStep(ButtonsIn);
      MenuState.selection = 0;
      MenuState.itemCount = 4;
      MenuState.firstItem = 0;
    }
  }
  return true;
}
