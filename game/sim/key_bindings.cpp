/*
 * Turns the [Klawisze] section of a settings file into a binding per action, made of up to two
 * keyboard positions and up to two controller buttons. Parsing starts from DefaultKeyBindings and
 * reads each line through ReadValue; a line that cannot be used leaves its action at the default.
 * Clashes are then resolved one at a time until no key or button is shared. KeyMapOf converts a
 * record into a position-to-virtual-key map, so the tick always sees the action's designed key.
 * ActionOfButton serves the controller side, and ActionKeysText labels keys for the key help from
 * the global KeyBindings. ParseKeyBindings only returns its result, and assigning KeyBindings is
 * left to the caller.
 */
#include "game/sim/key_bindings.h"

#include <cctype>

#include "common/game_settings.h"
#include "common/settings_file.h"
#include "common/settings_keys.h"
#include "platform/sys.h"

// Built during static initialization, so the defaults are in force until a parsed record replaces
// them.
KeyBindingsRecord KeyBindings = DefaultKeyBindings();

namespace {

// In KeyAction order, then the controller's own.
const char* const kNames[BindingActionCount] = {
    "Gaz",
    "Hamulec",
    "Lewo",
    "Prawo",
    "BiegPrzod",
    "BiegLuz",
    "BiegTyl",
    "Silnik",
    "Drzwi1Otworz",
    "Drzwi2Otworz",
    "Drzwi3Otworz",
    "Drzwi1Zamknij",
    "Drzwi2Zamknij",
    "Drzwi3Zamknij",
    "Klakson",
    "Sygnal",
    "KierunkowskazPrawy",
    "KierunkowskazLewy",
    "Dlugie",
    "Oswietlenie",
    "Kamera1",
    "Kamera2",
    "Kamera3",
    "Kamera4",
    "Kamera5",
    "Kamera6",
    "Lusterka",
    "KameraNum7",
    "KameraNum9",
    "KameraNum1",
    "KameraNum3",
    "KameraNum8",
    "KameraNum2",
    "KameraNum5",
    "RadioPoprzednia",
    "RadioOdNowa",
    "RadioStop",
    "RadioNastepna",
    "Rozklad",
    "Pomoc",
    "Debug",
    "Pauza",
    "Wyjscie",
    "BiegWyzej",
    "BiegNizej",
    "DrzwiPrzelacz",
    "KameraNastepna",
};

// Indexed by action minus kTableActionCount, so these texts must stay in BindGearUp, BindGearDown,
// BindDoorsToggle, BindCameraNext order.
const char* const kPadTexts[BindingActionCount - kTableActionCount] = {
    "bieg wyżej", "bieg niżej", "drzwi: otwórz/zamknij", "następna kamera"};

// The controller's default map, as today's driving games place things.
struct DefaultButton {
  // Either a KeyAction number or one of the controller-only BindingAction values.
  int action;
  const char* button;
};
// Each entry fills buttons[0] of its action; actions not listed keep -1, meaning no default
// button.
const DefaultButton kDefaultButtons[] = {
    {BindDoorsToggle, "A"},
    {int(KeyAction::Horn), "B"},
    {int(KeyAction::Engine), "X"},
    {BindCameraNext, "Y"},
    {BindGearDown, "LeftShoulder"},
    {BindGearUp, "RightShoulder"},
    {int(KeyAction::LeftIndicator), "DpLeft"},
    {int(KeyAction::RightIndicator), "DpRight"},
    {int(KeyAction::Mirrors), "DpUp"},
    {int(KeyAction::HighBeam), "DpDown"},
    {int(KeyAction::Pause), "Start"},
    {int(KeyAction::Timetable), "Back"},
};

// Matched case-insensitively when reading, so "pad.b" counts as a button. ButtonText always writes
// it exactly as spelled here.
constexpr const char* kPadPrefix = "Pad.";

// Strips only spaces and tabs. For example, " \tK " becomes "K", and an all-blank string becomes
// "".
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// Casts to unsigned char before tolower, because a negative char value would be undefined for
// tolower.
bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return true;
}

// On a match the button part is everything after the prefix; for example, "Pad.RightShoulder"
// gives "RightShoulder". The part may be empty, and SysPadButtonFromName then decides whether it
// is valid.
bool IsPadName(const std::string& item, std::string* button) {
  const std::string prefix = kPadPrefix;
  if (item.size() < prefix.size() || !EqualNoCase(item.substr(0, prefix.size()), prefix))
    return false;
  *button = item.substr(prefix.size());
  return true;
}

// A bound key or button's name for messages.
std::string KeyText(int scancode) { return SysScancodeName(scancode); }
std::string ButtonText(int button) { return std::string(kPadPrefix) + SysPadButtonName(button); }

// One [Klawisze] line that was read.
struct Line {
  int number = 0;  // 1-based line of the file; 0: the action is at its default
  ActionBinding binding;
};

// Reads a line's value into `binding` (keys and buttons each replace the default only when
// the value names any); false with the problem when the value cannot be used.
bool ReadValue(int action, const std::string& value, ActionBinding* binding, std::string* why) {
  // Works on a copy so that any failure below leaves *binding exactly as it was passed in.
  ActionBinding b = *binding;
  int keys = 0, buttons = 0;
  size_t start = 0;
  const std::string name = kNames[action];
  if (Trim(value).empty()) {
    *why = name + " has no key";
    return false;
  }
  // Splits the value on commas and handles each trimmed item in turn. For example, "K, Pad.B"
  // gives the items "K" and "Pad.B".
  for (;;) {
    const size_t comma = value.find(',', start);
    const std::string item =
        Trim(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    // Catches doubled and trailing commas, such as "K,,L" or "K,".
    if (item.empty()) {
      *why = "an empty key name in the keys of " + name;
      return false;
    }
    std::string buttonName;
    if (IsPadName(item, &buttonName)) {
      const int button = SysPadButtonFromName(buttonName);
      if (button < 0) {
        *why = "unknown controller button \"" + item + "\"";
        return false;
      }
      // Duplicates are checked only against items already read from this same value.
      for (int i = 0; i < buttons; ++i)
        if (b.buttons[i] == button) {
          *why = item + " is named twice";
          return false;
        }
      if (buttons == MaxBoundButtons) {
        *why = "more than " + std::to_string(MaxBoundButtons) + " controller buttons";
        return false;
      }
      // Naming the first button clears the default buttons, while keys stay at their default
      // unless keys are also named. For example, Klakson=Pad.A keeps key K and replaces button B.
      if (buttons == 0)
        for (int& x : b.buttons) x = -1;
      b.buttons[buttons++] = button;
    } else {
      const int key = SysScancodeFromName(item);
      if (key == 0) {
        *why = "unknown key \"" + item + "\"";
        return false;
      }
      // The four controller-only actions have no designed virtual key, so a keyboard key cannot
      // stand for them.
      if (action >= kTableActionCount) {
        *why = name + " takes controller buttons only (Pad.A …), not the key \"" + item + "\"";
        return false;
      }
      for (int i = 0; i < keys; ++i)
        if (b.keys[i] == key) {
          *why = item + " is named twice";
          return false;
        }
      if (keys == MaxBoundKeys) {
        *why = "more than " + std::to_string(MaxBoundKeys) + " keys";
        return false;
      }
      if (keys == 0)
        for (int& x : b.keys) x = 0;
      b.keys[keys++] = key;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  *binding = b;
  return true;
}

// The first pair of actions that share a key or a button: the one to give up its line (a
// line never wins over an action at its default; of two lines, the earlier one wins).
// -1 when no two share any.
int LoserOfFirstClash(const Line lines[], int* winner, std::string* what) {
  // Tests pairs in action order (a before b) and returns at the first pair found. Later clashes
  // are found by the caller's next call.
  for (int a = 0; a < BindingActionCount; ++a)
    for (int b = a + 1; b < BindingActionCount; ++b) {
      const ActionBinding& x = lines[a].binding;
      const ActionBinding& y = lines[b].binding;
      bool clash = false;
      // Slots holding 0 keys or -1 buttons are skipped as empty.
      for (int i = 0; i < MaxBoundKeys && !clash; ++i)
        for (int j = 0; j < MaxBoundKeys && !clash; ++j)
          if (x.keys[i] != 0 && x.keys[i] == y.keys[j]) {
            clash = true;
            *what = KeyText(x.keys[i]);
          }
      for (int i = 0; i < MaxBoundButtons && !clash; ++i)
        for (int j = 0; j < MaxBoundButtons && !clash; ++j)
          if (x.buttons[i] >= 0 && x.buttons[i] == y.buttons[j]) {
            clash = true;
            *what = ButtonText(x.buttons[i]);
          }
      if (!clash) continue;
      const int na = lines[a].number, nb = lines[b].number;
      // A read line always loses to an action at its default, and of two read lines the later one
      // loses. For example, na=3 and nb=8 makes b lose; na=5 and nb=0 makes a lose.
      const bool aLoses = na != 0 && (nb == 0 || na > nb);
      *winner = aLoses ? b : a;
      return aLoses ? a : b;
    }
  return -1;
}

}  // namespace

const char* BindingActionName(int action) {
  return action >= 0 && action < BindingActionCount ? kNames[action] : "";
}

// Exact, case-sensitive comparison, so "gaz" is reported as an unknown action.
int BindingActionFromName(const std::string& name) {
  for (int a = 0; a < BindingActionCount; ++a)
    if (name == kNames[a]) return a;
  return -1;
}

// Returns the untranslated Polish text; callers pass it through Tr if they need it translated.
const char* BindingActionText(int action) {
  if (action >= 0 && action < kTableActionCount) return KeyActionTable()[action].text;
  if (action >= kTableActionCount && action < BindingActionCount)
    return kPadTexts[action - kTableActionCount];
  return "";
}

// Only the first designed key counts. Controller-only actions return 0, which KeyMapOf never
// writes for them because it only visits table actions.
int BindingVirtualKey(int action) {
  return action >= 0 && action < kTableActionCount ? KeyActionTable()[action].keys[0] : 0;
}

// Converts at most MaxBoundKeys of the table's keys to scancodes, stopping at the first 0. Buttons
// come only from kDefaultButtons.
KeyBindingsRecord DefaultKeyBindings() {
  KeyBindingsRecord r;
  for (int a = 0; a < kTableActionCount; ++a) {
    const KeyActionEntry& e = KeyActionTable()[a];
    int n = 0;
    for (int k = 0; k < MaxKeysPerAction && e.keys[k] != 0 && n < MaxBoundKeys; ++k)
      r.actions[a].keys[n++] = SysScancodeOfVirtualKey(e.keys[k]);
  }
  for (const DefaultButton& d : kDefaultButtons)
    r.actions[d.action].buttons[0] = SysPadButtonFromName(d.button);
  return r;
}

KeyBindingsRecord ParseKeyBindings(const SettingsFile& file, const std::string& fileName,
                                   std::vector<std::string>* problems) {
  const KeyBindingsRecord defaults = DefaultKeyBindings();
  Line lines[BindingActionCount];
  // Every action starts at its default with number 0, so an action without a line stays at its
  // default.
  for (int a = 0; a < BindingActionCount; ++a) lines[a].binding = defaults.actions[a];
  // A null problems pointer silently drops every message while parsing still proceeds.
  auto say = [&](int number, const std::string& text) {
    if (problems)
      problems->push_back(fileName + ", line " + std::to_string(number) + " [" + kKeysSection +
                          "]: " + text);
  };

  bool inSection = false;
  for (size_t i = 0; i < file.lines.size(); ++i) {
    const int number = int(i) + 1;
    const std::string t = Trim(file.lines[i]);
    if (!t.empty() && t[0] == '[') {
      const size_t close = t.find(']');
      // Any other section header ends reading. A header without ']' also does, and "[ klawisze ]"
      // matches because the name is trimmed and compared without case.
      inSection =
          close != std::string::npos && EqualNoCase(Trim(t.substr(1, close - 1)), kKeysSection);
      continue;
    }
    if (!inSection || t.empty() || t[0] == ';' || t[0] == '#') continue;
    const size_t eq = t.find('=');
    if (eq == std::string::npos) {
      say(number, "not of the form Action=Key; the line is ignored");
      continue;
    }
    const std::string name = Trim(t.substr(0, eq));
    const int action = BindingActionFromName(name);
    if (action < 0) {
      say(number, "unknown action \"" + name + "\"; the line is ignored");
      continue;
    }
    // The first line for an action wins even when its value failed, because that line's number is
    // recorded at 687.
    if (lines[action].number != 0) {
      say(number, name + " is bound on line " + std::to_string(lines[action].number) +
                      " already; this line is ignored");
      continue;
    }
    // Each value starts from the action's default, not from anything read earlier.
    ActionBinding b = defaults.actions[action];
    std::string why;
    if (!ReadValue(action, t.substr(eq + 1), &b, &why)) {
      say(number, why + "; " + name + " keeps its default");
      lines[action].number = number;  // read, though at its default: a later line is a repeat
      continue;
    }
    lines[action].number = number;
    lines[action].binding = b;
  }

  // An action that was read but kept its default counts as at its default from here on.
  for (int a = 0; a < BindingActionCount; ++a)
    if (SameBinding(lines[a].binding, defaults.actions[a])) lines[a].number = 0;
  // Each clash sends one line back to its default; defaults never clash among themselves,
  // so this ends.
  int winner = 0;
  std::string what;
  for (int loser; (loser = LoserOfFirstClash(lines, &winner, &what)) >= 0;) {
    // The winner's line is cited only when it came from the file; a default winner gets no line
    // number.
    const std::string by =
        lines[winner].number != 0 ? " on line " + std::to_string(lines[winner].number) : "";
    say(lines[loser].number, what + " is bound to " + kNames[winner] + by + " as well; " +
                                 kNames[loser] + " keeps its default");
    lines[loser].binding = defaults.actions[loser];
    lines[loser].number = 0;
  }

  KeyBindingsRecord r;
  for (int a = 0; a < BindingActionCount; ++a) r.actions[a] = lines[a].binding;
  return r;
}

// Lists keys first, then buttons, joined by commas and skipping empty slots, as in "K,Pad.B". An
// empty binding gives "".
std::string KeyBindingValue(const ActionBinding& binding) {
  std::string out;
  for (int k : binding.keys)
    if (k != 0) out += (out.empty() ? "" : ",") + SysScancodeName(k);
  for (int b : binding.buttons)
    if (b >= 0) out += (out.empty() ? "" : ",") + ButtonText(b);
  return out;
}

// Compares slot by slot, so the same two keys in swapped order count as different.
bool SameBinding(const ActionBinding& a, const ActionBinding& b) {
  for (int i = 0; i < MaxBoundKeys; ++i)
    if (a.keys[i] != b.keys[i]) return false;
  for (int i = 0; i < MaxBoundButtons; ++i)
    if (a.buttons[i] != b.buttons[i]) return false;
  return true;
}

// Pass order matters here. First every position takes its US virtual key, then the default
// positions of table actions are cleared, then bound positions are set. A default key that is
// still bound therefore gets its designed key back. Scancode 0 always stays 0.
std::vector<std::uint8_t> KeyMapOf(const KeyBindingsRecord& bindings) {
  std::vector<std::uint8_t> map(SysScancodeCount, 0);
  for (int s = 1; s < SysScancodeCount; ++s) map[s] = std::uint8_t(SysUsVirtualKey(s));
  // A table key moved to another position no longer reaches the game from its old one …
  const KeyBindingsRecord defaults = DefaultKeyBindings();
  for (int a = 0; a < kTableActionCount; ++a)
    for (int k : defaults.actions[a].keys)
      if (k > 0 && k < SysScancodeCount) map[k] = 0;
  // … and every bound position is its action's designed key.
  for (int a = 0; a < kTableActionCount; ++a)
    for (int k : bindings.actions[a].keys)
      if (k > 0 && k < SysScancodeCount) map[k] = std::uint8_t(BindingVirtualKey(a));
  return map;
}

// Returns the first action in action order holding the button. Records from ParseKeyBindings never
// share a button between actions.
int ActionOfButton(const KeyBindingsRecord& bindings, int button) {
  if (button < 0) return -1;
  for (int a = 0; a < BindingActionCount; ++a)
    for (int b : bindings.actions[a].buttons)
      if (b == button) return a;
  return -1;
}

// Lists only keys, never controller buttons. Returns "" when the action has no bound key.
std::string ActionKeysText(KeyAction action) {
  const KeyActionEntry& e = KeyActionOf(action);
  std::string out;
  // Without the extras, the designed keys are named by KeyName and joined by "/"; for example,
  // Leave gives "Esc".
  if (!ExtrasOn()) {
    for (int k = 0; k < MaxKeysPerAction && e.keys[k] != 0; ++k)
      out += (k > 0 ? "/" : "") + std::string(KeyName(e.keys[k]));
    return out;
  }
  for (int key : KeyBindings.actions[int(action)].keys) {
    if (key == 0) continue;
    // A key that types a character is named by what it types on this layout; the others
    // (arrows, F keys, Delete …) by the game's own names.
    std::string label = SysKeyLabel(key);
    // The fallback chain is the layout's label, then the game's name for the US key at that
    // position, then the platform's scancode name when the game has none.
    if (label.empty()) label = KeyName(SysUsVirtualKey(key));
    if (label == "?") label = SysScancodeName(key);
    out += (out.empty() ? "" : "/") + label;
  }
  return out;
}
