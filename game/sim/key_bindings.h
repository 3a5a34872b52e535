#pragma once
// Key bindings: the keys (by their position on the keyboard) and the controller buttons that
// trigger each action, as Opcje.ini's [Klawisze] section sets them. A binding only chooses
// which key or button stands for an action: what reaches the tick is always the action's
// designed virtual key, so a recording replays with any bindings.

#include <cstdint>
#include <string>
#include <vector>

#include "game/sim/key_actions.h"

struct SettingsFile;

// The actions a binding names: the key table's, by their KeyAction numbers, then four that
// only a controller has (each resolved to a table key at the moment of the press).
constexpr int kTableActionCount = int(KeyAction::Leave) + 1;
enum BindingAction : int {
  BindGearUp = kTableActionCount,  // BiegWyzej: the key of the next gear up, R → N → D
  BindGearDown,                    // BiegNizej: the key of the next gear down, D → N → R
  BindDoorsToggle,                 // DrzwiPrzelacz: all doors open when all are closed, else closed
  BindCameraNext,                  // KameraNastepna: the next of the cameras F1..F6
  BindingActionCount,
};

constexpr int MaxBoundKeys = 2;
constexpr int MaxBoundButtons = 2;

struct ActionBinding {
  int keys[MaxBoundKeys] = {};              // positions (SDL scancodes); 0 ends the list
  int buttons[MaxBoundButtons] = {-1, -1};  // controller buttons (SDL numbers); -1 ends
};

struct KeyBindingsRecord {
  ActionBinding actions[BindingActionCount];
};
// The bindings in force: the defaults until the settings are read.
extern KeyBindingsRecord KeyBindings;

// The name [Klawisze] knows an action by ("Gaz", "BiegWyzej" …); "" out of range.
const char* BindingActionName(int action);
// The action of a name (letter case as written); -1 when unknown.
int BindingActionFromName(const std::string& name);
// What an action does, Polish (not translated): the key table's text, or the controller's.
const char* BindingActionText(int action);
// The designed virtual key an action reaches the tick as; 0 for the controller's own.
int BindingVirtualKey(int action);

// Every table key at its place on a US keyboard, and the controller's default buttons.
KeyBindingsRecord DefaultKeyBindings();

// Reads the [Klawisze] section of `file`. Each line that cannot be used (unknown action or
// key, an action named twice, no key, a key bound to two actions, …) adds one problem to
// *problems naming `fileName` and the line, and its action keeps its default binding.
KeyBindingsRecord ParseKeyBindings(const SettingsFile& file, const std::string& fileName,
                                   std::vector<std::string>* problems);
// The value a [Klawisze] line holds for a binding ("Up", "K,Pad.B", "Pad.RightShoulder").
std::string KeyBindingValue(const ActionBinding& binding);
// Whether two bindings name the same keys and buttons.
bool SameBinding(const ActionBinding& a, const ActionBinding& b);

// The virtual key each position reaches the game as under `bindings` (for SysSetKeyMap):
// a bound key its action's, a table key the player moved elsewhere nothing, any other key
// the one it is on a US keyboard.
std::vector<std::uint8_t> KeyMapOf(const KeyBindingsRecord& bindings);
// The action a controller button triggers; -1 for none.
int ActionOfButton(const KeyBindingsRecord& bindings, int button);

// The names of an action's keys as a player reads them, joined by "/": under the extras the
// labels of the player's keyboard layout, else the designed keys' names.
std::string ActionKeysText(KeyAction action);
