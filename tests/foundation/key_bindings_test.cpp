// [Klawisze]: the parser's table of lines, the names of key positions and controller buttons,
// and keys reaching the game by their position with the bindings in force.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "common/game_settings.h"
#include "common/settings_file.h"
#include "game/shell/flow.h"
#include "game/shell/settings.h"
#include "game/sim/key_bindings.h"
#include "platform/sys_internal.h"
#include "platform/vkeys.h"

namespace {
// Builds a settings file from bare lines, giving each line a "\n" ending so that ends stays one
// entry per line, as it would for a file read from disk.
SettingsFile FileOf(const std::vector<std::string>& lines) {
  SettingsFile f;
  f.lines = lines;
  f.ends.assign(lines.size(), "\n");
  return f;
}

// The position named, or 0 when no position has that name; the tests below expect 0 for "Nope" and
// for "".
int Sc(const char* name) { return SysScancodeFromName(name); }

// A key event at a position, with the symbol the desktop's layout gives it.
SDL_Event KeyAt(Uint32 type, SDL_Scancode position, SDL_Keycode sym) {
  // Zeroing the whole event leaves fields not set here (modifiers, repeat) at zero, so every event
  // is a plain first press with no modifier.
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  e.key.keysym.scancode = position;
  e.key.keysym.sym = sym;
  return e;
}

// The virtual key a press at the position reaches the game as; 0 for none.
int VirtualKeyAt(SDL_Scancode position, SDL_Keycode sym) {
  SysMessage m;
  // A press that yields no message counts as 0; otherwise the virtual key travels in wParam.
  if (!SysTranslateEvent(KeyAt(SDL_KEYDOWN, position, sym), &m)) return 0;
  return int(m.wParam);
}

// Each test changes process-wide state (the key map, KeyBindings, GameSettings); TearDown puts all
// three back so a test's bindings never reach the next one.
class KeyBindingsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SysSetKeyMap({});
    KeyBindings = DefaultKeyBindings();
    ResetGameSettings();
  }
};
}  // namespace

// Checks the table actions' default keys, the controller-only actions, and that every key and
// button name turns back into itself.
TEST_F(KeyBindingsTest, NamesOfTheIssueTableAndEveryPositionReadBack) {
  // The action names, in table order, with their default keys by name.
  const struct {
    const char* action;
    const char* key;
  } defaults[] = {
      {"Gaz", "Up"},
      {"Hamulec", "Down"},
      {"Lewo", "Left"},
      {"Prawo", "Right"},
      {"Silnik", "S"},
      {"BiegPrzod", "Q"},
      {"BiegLuz", "A"},
      {"BiegTyl", "Z"},
      {"Drzwi1Otworz", "Delete"},
      {"Drzwi2Otworz", "End"},
      {"Drzwi3Otworz", "PageDown"},
      {"Drzwi1Zamknij", "Insert"},
      {"Drzwi2Zamknij", "Home"},
      {"Drzwi3Zamknij", "PageUp"},
      {"Klakson", "K"},
      {"Sygnal", "ScrollLock"},
      {"KierunkowskazLewy", "Comma"},
      {"KierunkowskazPrawy", "Period"},
      {"Dlugie", "C"},
      {"Oswietlenie", "X"},
      {"Lusterka", "L"},
      {"Rozklad", "R"},
      {"Pomoc", "H"},
      {"Debug", "J"},
      {"Pauza", "P"},
      {"Kamera1", "F1"},
      {"Kamera6", "F6"},
      {"RadioPoprzednia", "1"},
      {"RadioOdNowa", "2"},
      {"RadioStop", "3"},
      {"RadioNastepna", "4"},
      {"KameraNum7", "Keypad 7"},
      {"KameraNum9", "Keypad 9"},
      {"KameraNum1", "Keypad 1"},
      {"KameraNum3", "Keypad 3"},
      {"KameraNum8", "Keypad 8"},
      {"KameraNum2", "Keypad 2"},
      {"KameraNum5", "Keypad 5"},
      {"Wyjscie", "Escape"},
  };
  // For each table action, the first key slot must hold the named default and the second slot must
  // be empty (0); a failure is traced to the action by name.
  const KeyBindingsRecord d = DefaultKeyBindings();
  for (const auto& c : defaults) {
    SCOPED_TRACE(c.action);
    const int a = BindingActionFromName(c.action);
    ASSERT_GE(a, 0);
    EXPECT_NE(Sc(c.key), 0);
    EXPECT_EQ(d.actions[a].keys[0], Sc(c.key));
    EXPECT_EQ(d.actions[a].keys[1], 0);
  }
  // Controller-only actions are numbered at or after kTableActionCount, have no default key, and
  // have a button (index 0 or more) as their default.
  for (const char* pad : {"BiegWyzej", "BiegNizej", "DrzwiPrzelacz", "KameraNastepna"}) {
    const int a = BindingActionFromName(pad);
    ASSERT_GE(a, kTableActionCount) << pad;
    EXPECT_EQ(d.actions[a].keys[0], 0) << pad;
    EXPECT_GE(d.actions[a].buttons[0], 0) << pad;
  }
  // Action names are matched with their exact case.
  EXPECT_EQ(BindingActionFromName("gaz"), -1);  // names as written in the table
  // Every name of a position reads back (SDL names a few rare positions alike: "Return"
  // is the main one's).
  int named = 0;
  // Starts at 1 because 0 is what a failed name lookup returns. The names, not the codes, are
  // compared, because where SDL gives two positions one name the lookup can only return one of
  // them.
  for (int s = 1; s < SysScancodeCount; ++s) {
    const std::string n = SysScancodeName(s);
    if (n.empty()) continue;
    ++named;
    EXPECT_EQ(SysScancodeName(Sc(n.c_str())), n) << s;
  }
  EXPECT_EQ(Sc("Return"), SDL_SCANCODE_RETURN);
  // Guards against a name table so sparse that the loop above would check almost nothing.
  EXPECT_GT(named, 100);
  // Key names are found whatever their case and spacing: "period", "Page Down" and "Keypad7" all
  // resolve.
  EXPECT_EQ(Sc("period"), SDL_SCANCODE_PERIOD);
  EXPECT_EQ(Sc("Page Down"), SDL_SCANCODE_PAGEDOWN);
  EXPECT_EQ(Sc("Keypad7"), SDL_SCANCODE_KP_7);
  EXPECT_EQ(Sc("Nope"), 0);
  EXPECT_EQ(Sc(""), 0);
  // Every controller button name resolves back to its index; lookup ignores case ("leftshoulder")
  // and rejects names that are not buttons.
  for (int b = 0; b < SysPadButtonCount; ++b)
    EXPECT_EQ(SysPadButtonFromName(SysPadButtonName(b)), b) << SysPadButtonName(b);
  EXPECT_EQ(SysPadButtonFromName("leftshoulder"), SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  EXPECT_EQ(SysPadButtonFromName("Z"), -1);
}

// Each case parses the given lines and checks the bindings, the problems reported and that no
// unlisted action changed.
TEST_F(KeyBindingsTest, ParserTable) {
  struct Expect {
    const char* action;
    // Keys come first, then buttons, comma-separated. A line naming only keys keeps the action's
    // default buttons, and the reverse also holds. For example, "Klakson=Pad.LeftStick" reads as
    // "K,Pad.LeftStick" and "KierunkowskazPrawy=period" as "Period,Pad.DpRight".
    const char* value;  // the binding read, as a line would write it
  };
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<Expect> expect;
    // Matched as substrings, so an entry needs only the part that tells the problem apart, such as
    // "more than 2 keys".
    std::vector<std::string> problems;  // text each problem holds, in order
  };
  const Case cases[] = {
      {"no section: every default", {"[Opcje]", "Gaz=W"}, {{"Gaz", "Up"}}, {}},
      {"good lines, any section case, comments and spaces",
       {"[klawisze]", "; my keys", "Gaz = W , Up", "Lewo=Keypad 4", "Klakson=Pad.LeftStick",
        "KierunkowskazPrawy=period", "BiegWyzej=Pad.RightStick,Pad.RightShoulder"},
       {{"Gaz", "W,Up"},
        {"Lewo", "Keypad 4"},
        {"Klakson", "K,Pad.LeftStick"},
        {"KierunkowskazPrawy", "Period,Pad.DpRight"},
        {"BiegWyzej", "Pad.RightStick,Pad.RightShoulder"},
        {"Hamulec", "Down"}},
       {}},
      {"swapped keys are no clash",
       {"[Klawisze]", "Gaz=Down", "Hamulec=Up"},
       {{"Gaz", "Down"}, {"Hamulec", "Up"}},
       {}},
      {"a freed key can be bound elsewhere",
       {"[Klawisze]", "Gaz=W", "Lusterka=Up"},
       {{"Gaz", "W"}, {"Lusterka", "Up,Pad.DpUp"}},
       {}},
      {"unknown action",
       {"[Klawisze]", "Turbo=T", "Gaz=W"},
       {{"Gaz", "W"}},
       {"Opcje.ini, line 2 [Klawisze]: unknown action \"Turbo\""}},
      {"unknown key",
       {"[Klawisze]", "Gaz=W,Warp"},
       {{"Gaz", "Up"}},
       {"line 2 [Klawisze]: unknown key \"Warp\"; Gaz keeps its default"}},
      {"unknown button",
       {"[Klawisze]", "Klakson=Pad.Q"},
       {{"Klakson", "K,Pad.B"}},
       {"line 2 [Klawisze]: unknown controller button \"Pad.Q\""}},
      {"empty value",
       {"[Klawisze]", "", "Hamulec=  "},
       {{"Hamulec", "Down"}},
       {"line 3 [Klawisze]: Hamulec has no key"}},
      {"empty item",
       {"[Klawisze]", "Hamulec=Space,"},
       {{"Hamulec", "Down"}},
       {"line 2 [Klawisze]: an empty key name"}},
      {"no equals sign", {"[Klawisze]", "Gaz"}, {{"Gaz", "Up"}}, {"line 2 [Klawisze]: not of"}},
      {"a key named twice in a line",
       {"[Klawisze]", "Gaz=W,w"},
       {{"Gaz", "Up"}},
       {"line 2 [Klawisze]: w is named twice"}},
      {"too many keys", {"[Klawisze]", "Gaz=W,E,T"}, {{"Gaz", "Up"}}, {"more than 2 keys"}},
      {"an action named twice: the first line counts",
       {"[Klawisze]", "Gaz=W", "Gaz=E"},
       {{"Gaz", "W"}},
       {"line 3 [Klawisze]: Gaz is bound on line 2 already"}},
      {"a key bound twice: the earlier line wins",
       {"[Klawisze]", "Gaz=W", "Hamulec=W"},
       {{"Gaz", "W"}, {"Hamulec", "Down"}},
       {"line 3 [Klawisze]: W is bound to Gaz on line 2 as well; Hamulec keeps its default"}},
      {"a key of another action's default: the default wins",
       {"[Klawisze]", "Gaz=S"},
       {{"Gaz", "Up"}, {"Silnik", "S,Pad.X"}},
       {"line 2 [Klawisze]: S is bound to Silnik as well; Gaz keeps its default"}},
      {"a button bound twice",
       {"[Klawisze]", "Hamulec=Down,Pad.A"},
       {{"Hamulec", "Down"}, {"DrzwiPrzelacz", "Pad.A"}},
       {"line 2 [Klawisze]: Pad.A is bound to DrzwiPrzelacz as well"}},
      {"a reverted line clashes anew",
       {"[Klawisze]", "Gaz=W", "Hamulec=W", "Lusterka=Down"},
       {{"Gaz", "W"}, {"Hamulec", "Down"}, {"Lusterka", "L,Pad.DpUp"}},
       {"line 3 [Klawisze]: W is bound to Gaz", "line 4 [Klawisze]: Down is bound to Hamulec"}},
      {"a key for a controller's own action",
       {"[Klawisze]", "BiegWyzej=E"},
       {{"BiegWyzej", "Pad.RightShoulder"}},
       {"line 2 [Klawisze]: BiegWyzej takes controller buttons only"}},
      {"lines of other sections are not read",
       {"[Klawisze]", "Gaz=W", "[Dodatki]", "Hamulec=E"},
       {{"Gaz", "W"}, {"Hamulec", "Down"}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> problems;
    const KeyBindingsRecord r = ParseKeyBindings(FileOf(c.lines), "Opcje.ini", &problems);
    for (const Expect& e : c.expect) {
      const int a = BindingActionFromName(e.action);
      ASSERT_GE(a, 0) << e.action;
      EXPECT_EQ(KeyBindingValue(r.actions[a]), e.value) << e.action;
    }
    // The count must match exactly; on a mismatch the first problem is printed to show what was
    // reported instead.
    ASSERT_EQ(problems.size(), c.problems.size()) << (problems.empty() ? "" : problems[0]);
    for (size_t i = 0; i < problems.size(); ++i)
      EXPECT_NE(problems[i].find(c.problems[i]), std::string::npos) << problems[i];
    // Every action not named by a line that stood keeps its default.
    const KeyBindingsRecord d = DefaultKeyBindings();
    // Counts every action that differs from its default. Listed actions that kept their default
    // (such as Hamulec "Down") count 0 on both sides. The two totals are therefore equal only if
    // no action outside the expect list moved.
    int changed = 0;
    for (int a = 0; a < BindingActionCount; ++a)
      if (!SameBinding(r.actions[a], d.actions[a])) ++changed;
    int expectedChanged = 0;
    for (const Expect& e : c.expect)
      if (!SameBinding(r.actions[BindingActionFromName(e.action)],
                       d.actions[BindingActionFromName(e.action)]))
        ++expectedChanged;
    EXPECT_EQ(changed, expectedChanged);
  }
}

// Key maps are built from bindings, and a press is then translated by its position, with the
// layout's symbol ignored wherever the map knows the position.
TEST_F(KeyBindingsTest, KeysReachTheGameByPositionWhateverTheLayout) {
  // A French layout: the US full stop's position types ':' and the comma's ';', Q is at A.
  SysSetKeyMap(KeyMapOf(DefaultKeyBindings()));
  // The full stop's position reaches the game as VK_OEM_PERIOD even though the layout types ':'
  // there.
  EXPECT_EQ(VirtualKeyAt(SDL_SCANCODE_PERIOD, SDLK_COLON), VK_OEM_PERIOD);
  EXPECT_EQ(VirtualKeyAt(SDL_SCANCODE_COMMA, SDLK_SEMICOLON), VK_OEM_COMMA);
  EXPECT_EQ(VirtualKeyAt(SDL_SCANCODE_Q, SDLK_a), 'Q');
  EXPECT_EQ(VirtualKeyAt(SDL_SCANCODE_A, SDLK_q), 'A');
  EXPECT_EQ(VirtualKeyAt(SDL_SCANCODE_1, SDLK_AMPERSAND), '1');
  EXPECT_EQ(VirtualKeyAt(SDL_SCANCODE_KP_7, SDLK_HOME), VK_NUMPAD7);
  EXPECT_EQ(VirtualKeyAt(SDL_SCANCODE_RETURN, SDLK_RETURN), VK_RETURN);
  // A key of no known position goes by its symbol.
  EXPECT_EQ(VirtualKeyAt(SDL_SCANCODE_UNKNOWN, SDLK_ESCAPE), VK_ESCAPE);
  // Without a map (Klasyczny=1) the symbol counts, as designed.
  SysSetKeyMap({});
  // With an empty map the symbol decides: ':' has no virtual key, so the press is dropped (0); ';'
  // becomes VK_OEM_1; and 'a' at Q's position becomes 'A'.
  EXPECT_EQ(VirtualKeyAt(SDL_SCANCODE_PERIOD, SDLK_COLON), 0);
  EXPECT_EQ(VirtualKeyAt(SDL_SCANCODE_COMMA, SDLK_SEMICOLON), VK_OEM_1);
  EXPECT_EQ(VirtualKeyAt(SDL_SCANCODE_Q, SDLK_a), 'A');
  // Every default table key is its designed virtual key at its US position.
  SysSetKeyMap(KeyMapOf(DefaultKeyBindings()));
  // The symbol is SDLK_UNKNOWN, so only the position can produce the expected virtual key for each
  // table action.
  for (int a = 0; a < kTableActionCount; ++a) {
    const int vk = BindingVirtualKey(a);
    const SDL_Scancode s = SDL_Scancode(DefaultKeyBindings().actions[a].keys[0]);
    EXPECT_EQ(VirtualKeyAt(s, SDLK_UNKNOWN), vk) << BindingActionName(a);
  }
}

TEST_F(KeyBindingsTest, BoundKeysBecomeTheDesignedKeysAndMovedOnesNothing) {
  // Keypad 8 goes to Gaz although KameraNum8 moves off it to F9 only on a later line. The null
  // problem list means problems are not collected.
  const KeyBindingsRecord r = ParseKeyBindings(
      FileOf({"[Klawisze]", "Gaz=W,Keypad 8", "Lewo=N", "KameraNum8=F9"}), "Opcje.ini", nullptr);
  SysSetKeyMap(KeyMapOf(r));
  EXPECT_EQ(VirtualKeyAt(SDL_SCANCODE_W, SDLK_w), VK_UP);
  EXPECT_EQ(VirtualKeyAt(SDL_SCANCODE_KP_8, SDLK_KP_8), VK_UP);
  EXPECT_EQ(VirtualKeyAt(SDL_SCANCODE_N, SDLK_n), VK_LEFT);
  EXPECT_EQ(VirtualKeyAt(SDL_SCANCODE_F9, SDLK_F9), VK_NUMPAD8);
  // A position whose action moved elsewhere reaches the game as nothing, not as its symbol's key;
  // a position no action uses passes through as itself.
  EXPECT_EQ(VirtualKeyAt(SDL_SCANCODE_UP, SDLK_UP), 0);  // moved away: nothing
  EXPECT_EQ(VirtualKeyAt(SDL_SCANCODE_LEFT, SDLK_LEFT), 0);
  EXPECT_EQ(VirtualKeyAt(SDL_SCANCODE_DOWN, SDLK_DOWN), VK_DOWN);  // untouched
  EXPECT_EQ(VirtualKeyAt(SDL_SCANCODE_B, SDLK_b), 'B');            // no action: as it is
}

TEST_F(KeyBindingsTest, SettingsApplyTheSectionAndClassicIgnoresIt) {
  // mkdtemp replaces the X's and creates a fresh folder, so parallel runs do not share Opcje.ini;
  // the folder is removed at the end.
  char tmpl[] = "/tmp/trevik-keys-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string path = dir + "/Opcje.ini";
  const int gaz = BindingActionFromName("Gaz");
  for (int classic : {0, 1}) {
    SCOPED_TRACE(classic ? "Klasyczny=1" : "extras");
    std::ofstream(path) << "[Dodatki]\nKlasyczny=" << classic << "\n[Klawisze]\nGaz=W\nTurbo=T\n";
    testing::internal::CaptureStderr();
    // Reading the file also installs the key map, since the W press below is translated without
    // SysSetKeyMap.
    ReadSettingsFrom(path);
    const std::string err = testing::internal::GetCapturedStderr();
    SysMessage m;
    const bool known = SysTranslateEvent(KeyAt(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w), &m);
    // Under Klasyczny=1 the [Klawisze] section is not read at all: Gaz keeps its default, Turbo is
    // never reported, and W arrives as 'W'. Otherwise W is bound to Gaz and arrives as VK_UP.
    if (classic) {
      EXPECT_TRUE(SameBinding(KeyBindings.actions[gaz], DefaultKeyBindings().actions[gaz]));
      EXPECT_EQ(err.find("Turbo"), std::string::npos);
      ASSERT_TRUE(known);
      EXPECT_EQ(int(m.wParam), 'W');
    } else {
      EXPECT_EQ(KeyBindingValue(KeyBindings.actions[gaz]), "W");
      // Problems go to stderr with a "Trevik: " prefix ahead of the file and line.
      EXPECT_NE(err.find("Trevik: Opcje.ini, line 5 [Klawisze]: unknown action \"Turbo\""),
                std::string::npos)
          << err;
      ASSERT_TRUE(known);
      EXPECT_EQ(int(m.wParam), VK_UP);
    }
  }
  std::system(("rm -rf " + dir).c_str());
}

TEST_F(KeyBindingsTest, KeyHelpNamesTheBoundKeys) {
  GameSettings.classic = 1;
  // In classic mode the text names the default keys, with Up named "góra".
  EXPECT_EQ(ActionKeysText(KeyAction::Throttle), "góra");
  EXPECT_EQ(ActionKeysText(KeyAction::RightIndicator), ".");
  GameSettings.classic = 0;
  // Assigns KeyBindings directly; TearDown restores the defaults afterwards.
  KeyBindings = ParseKeyBindings(FileOf({"[Klawisze]", "Gaz=W,Up", "Wyjscie=F9"}), "x", nullptr);
  // Without a desktop keymap, a letter is named as on a US keyboard; others by our names.
  const std::string throttle = ActionKeysText(KeyAction::Throttle);
  // Several keys of one action are joined with '/', in the order the line gave them; an action no
  // line names (EyeLeft) keeps its default's text.
  EXPECT_EQ(throttle, "W/góra");
  EXPECT_EQ(ActionKeysText(KeyAction::Leave), "F9");
  EXPECT_EQ(ActionKeysText(KeyAction::EyeLeft), "num 7");
}
