// SDL key codes to Windows virtual-key codes.
#include "platform/sys_internal.h"
#include "platform/vkeys.h"

#include <cctype>
#include <string>
#include <vector>

// Returns 0 for any key that none of the ranges or cases below cover, for example F13 and above,
// so callers can treat 0 as "not a game key".
int SysVirtualKeyFromSdl(SDL_Keycode key) {
  // SDL's letter keycodes are the lower-case ASCII letters, while the virtual keys for letters are
  // the upper-case ones, so SDLK_c gives 'C'.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  // Digit keycodes and digit virtual keys are both their ASCII characters, so the offset from '0'
  // carries over unchanged.
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  // F1 to F12 run in an unbroken row in both code sets, so SDLK_F5 gives VK_F1 + 4.
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  switch (key) {
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_1: return VK_NUMPAD1;
    case SDLK_KP_2: return VK_NUMPAD2;
    case SDLK_KP_3: return VK_NUMPAD3;
    case SDLK_KP_4: return VK_NUMPAD4;
    case SDLK_KP_5: return VK_NUMPAD5;
    case SDLK_KP_6: return VK_NUMPAD6;
    case SDLK_KP_7: return VK_NUMPAD7;
    case SDLK_KP_8: return VK_NUMPAD8;
    case SDLK_KP_9: return VK_NUMPAD9;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    // Keypad Enter and the main Return key both become VK_RETURN, so the game cannot tell them
    // apart.
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: return VK_RETURN;
    // Left and right modifiers fold into one generic virtual key each, here and for Ctrl and Alt
    // below.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    default: return 0;
  }
}

// ---- keys by position -------------------------------------------------------------------

namespace {
// Set by SysSetKeyMap when it gets a non-empty map; while false, key events go by their SDL
// symbol.
bool gKeyMapOn = false;
// Virtual key for each scancode under the current map; 0 means the position gives no key.
std::uint8_t gKeyMap[SysScancodeCount] = {};

// Positions whose SDL name is the character a US layout types there: named in words.
struct PositionName {
  // The key's physical position.
  SDL_Scancode scancode;
  // The word that SysScancodeName returns and SysScancodeFromName accepts for this position.
  const char* name;
  int virtualKey;  // the US layout's
};
// SysUsVirtualKey, SysScancodeFromName and SysScancodeName consult this table before anything
// else. Backslash, NonUsHash and NonUsBackslash share VK_OEM_5 here.
const PositionName kPunctuation[] = {
    {SDL_SCANCODE_MINUS, "Minus", VK_OEM_MINUS},
    {SDL_SCANCODE_EQUALS, "Equals", VK_OEM_PLUS},
    {SDL_SCANCODE_LEFTBRACKET, "LeftBracket", VK_OEM_4},
    {SDL_SCANCODE_RIGHTBRACKET, "RightBracket", VK_OEM_6},
    {SDL_SCANCODE_BACKSLASH, "Backslash", VK_OEM_5},
    {SDL_SCANCODE_NONUSHASH, "NonUsHash", VK_OEM_5},
    {SDL_SCANCODE_SEMICOLON, "Semicolon", VK_OEM_1},
    {SDL_SCANCODE_APOSTROPHE, "Apostrophe", VK_OEM_7},
    {SDL_SCANCODE_GRAVE, "Grave", VK_OEM_3},
    {SDL_SCANCODE_COMMA, "Comma", VK_OEM_COMMA},
    {SDL_SCANCODE_PERIOD, "Period", VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, "Slash", VK_OEM_2},
    {SDL_SCANCODE_NONUSBACKSLASH, "NonUsBackslash", VK_OEM_5},
};

// Lower case without spaces, so "Page Down", "pagedown" and "PageDown" are one name.
std::string Folded(const std::string& name) {
  // Only spaces and tabs are dropped; any other character is kept, lower-cased byte by byte.
  std::string out;
  for (char c : name)
    if (c != ' ' && c != '\t') out += char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Indexed by SDL's controller button number, so the order must follow SDL_GameControllerButton.
const char* const kPadButtonNames[SysPadButtonCount] = {"A",
                                                        "B",
                                                        "X",
                                                        "Y",
                                                        "Back",
                                                        "Guide",
                                                        "Start",
                                                        "LeftStick",
                                                        "RightStick",
                                                        "LeftShoulder",
                                                        "RightShoulder",
                                                        "DpUp",
                                                        "DpDown",
                                                        "DpLeft",
                                                        "DpRight",
                                                        "Misc1",
                                                        "Paddle1",
                                                        "Paddle2",
                                                        "Paddle3",
                                                        "Paddle4",
                                                        "Touchpad"};
// Fails the build if SDL's button count and this table's size ever differ.
static_assert(SDL_CONTROLLER_BUTTON_MAX == SysPadButtonCount, "one name per button");
}  // namespace

// An empty vector turns the map off. A shorter vector leaves the remaining scancodes at 0, so a
// 10-entry map gives no key for scancodes 10 and up. Entries past SysScancodeCount are ignored.
void SysSetKeyMap(const std::vector<std::uint8_t>& virtualKeyByScancode) {
  gKeyMapOn = !virtualKeyByScancode.empty();
  for (int i = 0; i < SysScancodeCount; ++i)
    gKeyMap[i] = i < int(virtualKeyByScancode.size()) ? virtualKeyByScancode[i] : 0;
}

int SysVirtualKeyOfEvent(const SDL_Keysym& key) {
  // A key without a known position (a symbol the desktop made up for a synthetic event)
  // goes by its symbol even under a map.
  if (!gKeyMapOn || key.scancode <= SDL_SCANCODE_UNKNOWN || key.scancode >= SysScancodeCount)
    return SysVirtualKeyFromSdl(key.sym);
  // Under a map a known position with a 0 entry gives 0, so the key is dropped rather than falling
  // back to its symbol.
  return gKeyMap[key.scancode];
}

// The virtual key that a US layout produces at a position, whatever layout the desktop is using.
// Gives 0 for out-of-range scancodes and for positions the game does not know.
int SysUsVirtualKey(int scancode) {
  if (scancode <= 0 || scancode >= SysScancodeCount) return 0;
  const SDL_Scancode s = SDL_Scancode(scancode);
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return 'A' + (s - SDL_SCANCODE_A);
  // SDL orders the digit positions 1 to 9 and then 0, so 0 cannot share this offset;
  // SDL_SCANCODE_3 gives '3'.
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return '1' + (s - SDL_SCANCODE_1);
  if (s == SDL_SCANCODE_0) return '0';
  for (const PositionName& p : kPunctuation)
    if (p.scancode == s) return s == SDL_SCANCODE_NONUSBACKSLASH ? 0 : p.virtualKey;
  // These keys have character keycodes, not scancode-based ones, so converting the scancode would
  // not match SysVirtualKeyFromSdl's cases. They are named explicitly.
  switch (s) {
    case SDL_SCANCODE_RETURN: return SysVirtualKeyFromSdl(SDLK_RETURN);
    case SDL_SCANCODE_ESCAPE: return SysVirtualKeyFromSdl(SDLK_ESCAPE);
    case SDL_SCANCODE_BACKSPACE: return SysVirtualKeyFromSdl(SDLK_BACKSPACE);
    case SDL_SCANCODE_TAB: return SysVirtualKeyFromSdl(SDLK_TAB);
    case SDL_SCANCODE_SPACE: return SysVirtualKeyFromSdl(SDLK_SPACE);
    case SDL_SCANCODE_DELETE: return SysVirtualKeyFromSdl(SDLK_DELETE);
    // Arrows, F keys, the keypad and modifiers have keycodes built from their scancode, so this
    // conversion reaches their cases in SysVirtualKeyFromSdl.
    default: return SysVirtualKeyFromSdl(SDL_SCANCODE_TO_KEYCODE(s));
  }
}

// Inverts SysUsVirtualKey by a linear search in which the lowest scancode wins. VK_RETURN finds
// Return before Keypad Enter, VK_SHIFT finds left Shift, and VK_OEM_5 finds Backslash.
int SysScancodeOfVirtualKey(int virtualKey) {
  if (virtualKey <= 0) return 0;
  for (int s = 1; s < SysScancodeCount; ++s)
    if (SysUsVirtualKey(s) == virtualKey) return s;
  return 0;
}

// "page down" folds to "pagedown" and matches SDL's "PageDown". The punctuation words are tried
// first, so they win over SDL's own names for those positions. An empty or unknown name gives 0.
int SysScancodeFromName(const std::string& name) {
  const std::string folded = Folded(name);
  if (folded.empty()) return 0;
  for (const PositionName& p : kPunctuation)
    if (Folded(p.name) == folded) return p.scancode;
  for (int s = 1; s < SysScancodeCount; ++s) {
    const char* n = SDL_GetScancodeName(SDL_Scancode(s));
    // Positions that SDL leaves unnamed (null or empty name) can never match.
    if (n && *n && Folded(n) == folded) return s;
  }
  return 0;
}

// Uses the same order as SysScancodeFromName, punctuation words first and then SDL's name, so a
// name written by this function is found again there. Out of range gives "".
std::string SysScancodeName(int scancode) {
  if (scancode <= 0 || scancode >= SysScancodeCount) return std::string();
  for (const PositionName& p : kPunctuation)
    if (p.scancode == scancode) return p.name;
  const char* n = SDL_GetScancodeName(SDL_Scancode(scancode));
  return n ? n : "";
}

// Unlike SysScancodeName, this asks the current layout which key sits at the position, so the
// label follows the desktop's layout.
std::string SysKeyLabel(int scancode) {
  if (scancode <= 0 || scancode >= SysScancodeCount) return std::string();
  const SDL_Keycode key = SDL_GetKeyFromScancode(SDL_Scancode(scancode));
  // Keys that type no character (arrows, F1, Delete …) have no label of the layout's own.
  if (key == SDLK_UNKNOWN || (key & SDLK_SCANCODE_MASK) || key == SDLK_SPACE || key < ' ' ||
      key == SDLK_DELETE)
    return std::string();
  const char* n = SDL_GetKeyName(key);
  return n ? n : "";
}

// Returns -1, not 0, when nothing matches, because 0 is the A button. An empty name matches no
// entry, since every name in the table is non-empty.
int SysPadButtonFromName(const std::string& name) {
  const std::string folded = Folded(name);
  for (int b = 0; b < SysPadButtonCount; ++b)
    if (Folded(kPadButtonNames[b]) == folded) return b;
  return -1;
}

// Out-of-range buttons give "", never a null pointer.
const char* SysPadButtonName(int button) {
  return button >= 0 && button < SysPadButtonCount ? kPadButtonNames[button] : "";
}

// The index into kLow is the evdev code itself, so code 30 gives SDL_SCANCODE_A. Codes 84 and 85
// give SDL_SCANCODE_UNKNOWN, as do negative codes and codes outside both the table and the cases
// below.
int SysScancodeFromEvdev(int code) {
  // The first 89 codes run in the order of a PC keyboard's rows.
  static const SDL_Scancode kLow[] = {
      SDL_SCANCODE_UNKNOWN,
      SDL_SCANCODE_ESCAPE,
      SDL_SCANCODE_1,
      SDL_SCANCODE_2,
      SDL_SCANCODE_3,
      SDL_SCANCODE_4,
      SDL_SCANCODE_5,
      SDL_SCANCODE_6,
      SDL_SCANCODE_7,
      SDL_SCANCODE_8,
      SDL_SCANCODE_9,
      SDL_SCANCODE_0,
      SDL_SCANCODE_MINUS,
      SDL_SCANCODE_EQUALS,
      SDL_SCANCODE_BACKSPACE,
      SDL_SCANCODE_TAB,
      SDL_SCANCODE_Q,
      SDL_SCANCODE_W,
      SDL_SCANCODE_E,
      SDL_SCANCODE_R,
      SDL_SCANCODE_T,
      SDL_SCANCODE_Y,
      SDL_SCANCODE_U,
      SDL_SCANCODE_I,
      SDL_SCANCODE_O,
      SDL_SCANCODE_P,
      SDL_SCANCODE_LEFTBRACKET,
      SDL_SCANCODE_RIGHTBRACKET,
      SDL_SCANCODE_RETURN,
      SDL_SCANCODE_LCTRL,
      SDL_SCANCODE_A,
      SDL_SCANCODE_S,
      SDL_SCANCODE_D,
      SDL_SCANCODE_F,
      SDL_SCANCODE_G,
      SDL_SCANCODE_H,
      SDL_SCANCODE_J,
      SDL_SCANCODE_K,
      SDL_SCANCODE_L,
      SDL_SCANCODE_SEMICOLON,
      SDL_SCANCODE_APOSTROPHE,
      SDL_SCANCODE_GRAVE,
      SDL_SCANCODE_LSHIFT,
      SDL_SCANCODE_BACKSLASH,
      SDL_SCANCODE_Z,
      SDL_SCANCODE_X,
      SDL_SCANCODE_C,
      SDL_SCANCODE_V,
      SDL_SCANCODE_B,
      SDL_SCANCODE_N,
      SDL_SCANCODE_M,
      SDL_SCANCODE_COMMA,
      SDL_SCANCODE_PERIOD,
      SDL_SCANCODE_SLASH,
      SDL_SCANCODE_RSHIFT,
      SDL_SCANCODE_KP_MULTIPLY,
      SDL_SCANCODE_LALT,
      SDL_SCANCODE_SPACE,
      SDL_SCANCODE_CAPSLOCK,
      SDL_SCANCODE_F1,
      SDL_SCANCODE_F2,
      SDL_SCANCODE_F3,
      SDL_SCANCODE_F4,
      SDL_SCANCODE_F5,
      SDL_SCANCODE_F6,
      SDL_SCANCODE_F7,
      SDL_SCANCODE_F8,
      SDL_SCANCODE_F9,
      SDL_SCANCODE_F10,
      SDL_SCANCODE_NUMLOCKCLEAR,
      SDL_SCANCODE_SCROLLLOCK,
      SDL_SCANCODE_KP_7,
      SDL_SCANCODE_KP_8,
      SDL_SCANCODE_KP_9,
      SDL_SCANCODE_KP_MINUS,
      SDL_SCANCODE_KP_4,
      SDL_SCANCODE_KP_5,
      SDL_SCANCODE_KP_6,
      SDL_SCANCODE_KP_PLUS,
      SDL_SCANCODE_KP_1,
      SDL_SCANCODE_KP_2,
      SDL_SCANCODE_KP_3,
      SDL_SCANCODE_KP_0,
      SDL_SCANCODE_KP_PERIOD,
      SDL_SCANCODE_UNKNOWN,
      SDL_SCANCODE_UNKNOWN,
      SDL_SCANCODE_NONUSBACKSLASH,
      SDL_SCANCODE_F11,
      SDL_SCANCODE_F12,
  };
  // The bounds check keeps negative codes and codes of 89 and up out of the table.
  if (code >= 0 && code < int(sizeof kLow / sizeof kLow[0])) return kLow[code];
  switch (code) {
    case 96: return SDL_SCANCODE_KP_ENTER;
    case 97: return SDL_SCANCODE_RCTRL;
    case 98: return SDL_SCANCODE_KP_DIVIDE;
    case 99: return SDL_SCANCODE_PRINTSCREEN;
    case 100: return SDL_SCANCODE_RALT;
    case 102: return SDL_SCANCODE_HOME;
    case 103: return SDL_SCANCODE_UP;
    case 104: return SDL_SCANCODE_PAGEUP;
    case 105: return SDL_SCANCODE_LEFT;
    case 106: return SDL_SCANCODE_RIGHT;
    case 107: return SDL_SCANCODE_END;
    case 108: return SDL_SCANCODE_DOWN;
    case 109: return SDL_SCANCODE_PAGEDOWN;
    case 110: return SDL_SCANCODE_INSERT;
    case 111: return SDL_SCANCODE_DELETE;
    case 119: return SDL_SCANCODE_PAUSE;
    // Gaps such as 101 and 112 to 118 have no position here.
    default: return 0;
  }
}
