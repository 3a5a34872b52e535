// Window-system keys become virtual-key messages; system keys never reach KeyState.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/shell/flow.h"
#include "game/shell/frame.h"
#include "game/sim/tick_input.h"
#include "platform/sys_internal.h"
#include "platform/vkeys.h"

namespace {
SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

// Translates and dispatches like the main loop does.
void Deliver(const SDL_Event& e) {
  SysMessage m;
  if (SysTranslateEvent(e, &m)) MainWindowProc(m.kind, m.wParam, m.lParam);
}
}  // namespace

TEST(Keys, EveryGameKeyMapsToItsVirtualKeyCode) {
  struct {
    SDL_Keycode sym;
    int vk;
  } table[] = {
      {SDLK_j, 0x4A},          {SDLK_p, 0x50},        {SDLK_r, 0x52},      {SDLK_h, 0x48},
      {SDLK_ESCAPE, 0x1B},     {SDLK_LEFT, 0x25},     {SDLK_UP, 0x26},     {SDLK_RIGHT, 0x27},
      {SDLK_DOWN, 0x28},       {SDLK_q, 0x51},        {SDLK_a, 0x41},      {SDLK_z, 0x5A},
      {SDLK_s, 0x53},          {SDLK_DELETE, 0x2E},   {SDLK_END, 0x23},    {SDLK_PAGEDOWN, 0x22},
      {SDLK_INSERT, 0x2D},     {SDLK_HOME, 0x24},     {SDLK_PAGEUP, 0x21}, {SDLK_k, 0x4B},
      {SDLK_SCROLLLOCK, 0x91}, {SDLK_COMMA, 0xBC},    {SDLK_PERIOD, 0xBE}, {SDLK_c, 0x43},
      {SDLK_x, 0x58},          {SDLK_F1, 0x70},       {SDLK_F6, 0x75},     {SDLK_F12, 0x7B},
      {SDLK_KP_7, 0x67},       {SDLK_KP_9, 0x69},     {SDLK_KP_1, 0x61},   {SDLK_KP_3, 0x63},
      {SDLK_KP_8, 0x68},       {SDLK_KP_2, 0x62},     {SDLK_KP_5, 0x65},   {SDLK_l, 0x4C},
      {SDLK_1, 0x31},          {SDLK_2, 0x32},        {SDLK_3, 0x33},      {SDLK_4, 0x34},
      {SDLK_RETURN, 0x0D},     {SDLK_KP_ENTER, 0x0D}, {SDLK_SPACE, 0x20},
  };
  for (const auto& t : table) {
    SCOPED_TRACE(SDL_GetKeyName(t.sym));
    SysMessage m;
    ASSERT_TRUE(SysTranslateEvent(Key(SDL_KEYDOWN, t.sym), &m));
    EXPECT_EQ(m.kind, SYS_MSG_KEYDOWN);
    EXPECT_EQ(int(m.wParam), t.vk);
    ASSERT_TRUE(SysTranslateEvent(Key(SDL_KEYUP, t.sym), &m));
    EXPECT_EQ(m.kind, SYS_MSG_KEYUP);
    EXPECT_EQ(int(m.wParam), t.vk);
  }
}

TEST(Keys, LevelsInKeyStateWithRepeatAndSystemKeys) {
  std::memset(KeyState, 0, sizeof KeyState);
  Deliver(Key(SDL_KEYDOWN, SDLK_UP));
  EXPECT_EQ(KeyState[VK_UP], 1);
  // Auto-repeat: more key downs, the level stays 1.
  for (int i = 0; i < 5; ++i) Deliver(Key(SDL_KEYDOWN, SDLK_UP, KMOD_NONE, 1));
  EXPECT_EQ(KeyState[VK_UP], 1);
  Deliver(Key(SDL_KEYUP, SDLK_UP));
  EXPECT_EQ(KeyState[VK_UP], 0);

  // Alt+key, Alt itself and F10 are system keys.
  Deliver(Key(SDL_KEYDOWN, SDLK_s, KMOD_LALT));
  Deliver(Key(SDL_KEYDOWN, SDLK_F4, KMOD_RALT));
  Deliver(Key(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT));
  Deliver(Key(SDL_KEYDOWN, SDLK_RALT));
  Deliver(Key(SDL_KEYDOWN, SDLK_F10));
  for (int i = 0; i < 256; ++i) EXPECT_EQ(KeyState[i], 0) << "code " << i;

  // Keys the game does not know arrive as nothing.
  SysMessage m;
  EXPECT_FALSE(SysTranslateEvent(Key(SDL_KEYDOWN, SDLK_MENU), &m));
}

TEST(Keys, QuitAndWindowCloseBecomeCloseMessages) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_QUIT;
  SysMessage m;
  ASSERT_TRUE(SysTranslateEvent(e, &m));
  EXPECT_EQ(m.kind, SYS_MSG_CLOSE);
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = 800;
  e.window.data2 = 600;
  ASSERT_TRUE(SysTranslateEvent(e, &m));
  EXPECT_EQ(m.kind, SYS_MSG_SIZE);
  EXPECT_EQ(m.lParam & 0xFFFF, 800u);
  EXPECT_EQ(m.lParam >> 16, 600u);
}

// F11 and Alt+Enter switch the screen (an extra): while that is on, neither reaches the game;
// under Klasyczny=1 it is off and F11 is a key like any other.
TEST(Keys, ScreenModeKeysNeverReachTheGameWhileTheySwitch) {
  struct Case {
    bool keysOn;
    SDL_Keycode sym;
    Uint16 mod;
    int vk;
    int level;  // KeyState[vk] while held
  } cases[] = {
      {true, SDLK_F11, KMOD_NONE, VK_F11, 0},         {true, SDLK_RETURN, KMOD_LALT, VK_RETURN, 0},
      {true, SDLK_KP_ENTER, KMOD_RALT, VK_RETURN, 0}, {true, SDLK_F12, KMOD_NONE, VK_F12, 1},
      {true, SDLK_RETURN, KMOD_NONE, VK_RETURN, 1},   {false, SDLK_F11, KMOD_NONE, VK_F11, 1},
      {false, SDLK_RETURN, KMOD_LALT, VK_RETURN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SDL_GetKeyName(c.sym)) + (c.keysOn ? " on" : " off"));
    SysSetScreenModeKeys(c.keysOn);
    std::memset(KeyState, 0, sizeof KeyState);
    Deliver(Key(SDL_KEYDOWN, c.sym, c.mod));
    Deliver(Key(SDL_KEYDOWN, c.sym, c.mod, 1));
    EXPECT_EQ(KeyState[c.vk], c.level);
    Deliver(Key(SDL_KEYUP, c.sym, c.mod));
    EXPECT_EQ(KeyState[c.vk], 0);
  }
  SysSetScreenModeKeys(false);
}

// A tap between two ticks is seen for one tick; a release and a new press between two ticks
// is seen as up for one tick. Each row: the messages before each tick ('+' press, '-'
// release of P) and what the ticks see.
TEST(Keys, TapsBetweenTwoTicksAreNeverLost) {
  struct Case {
    const char* name;
    std::vector<const char*> beforeTick;
    std::vector<int> seen;
  } cases[] = {
      {"held", {"+", "", ""}, {1, 1, 1}},
      {"tap", {"+-", "", ""}, {1, 0, 0}},
      {"two taps", {"+-+-", "", ""}, {1, 0, 0}},
      {"tap, then held", {"+-", "+", ""}, {1, 1, 1}},
      {"held, released and pressed again", {"+", "-+", ""}, {1, 0, 1}},
      {"held, released", {"+", "-", ""}, {1, 0, 0}},
      {"key repeat of a held key", {"+", "+", "+-"}, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(KeyState, 0, sizeof KeyState);
    KeyEdges = KeyEdgesRecord();
    for (std::size_t t = 0; t < c.beforeTick.size(); ++t) {
      for (const char* m = c.beforeTick[t]; *m; ++m)
        MainWindowProc(*m == '+' ? SYS_MSG_KEYDOWN : SYS_MSG_KEYUP, 'P', 0);
      FillTickInput();
      EXPECT_EQ(TickInput.keys['P'], c.seen[t]) << "tick " << t;
    }
  }
}
