/*
 * Gives each action of the game screen its key-help group, its Polish description and its default
 * virtual keys, and names those keys for display. The table is indexed directly by KeyAction
 * number: KeyActionOf and the key-binding code rely on entry i being action i. KeyGroupName and
 * KeyName translate through Tr each time they are called, so headings and key names follow the
 * language in force at that moment. Key names are built from character ranges, F-key and numpad
 * ranges, then a short lookup table, with "?" for anything left over.
 */
#include "game/sim/key_actions.h"

#include "common/texts.h"
#include "platform/vkeys.h"

namespace {

using A = KeyAction;
using G = KeyGroup;

// Texts fit the key help's column: at most 17 characters.
const KeyActionEntry kTable[] = {
    {A::Throttle, G::Driving, TrNoop("gaz"), {VK_UP}},
    {A::Brake, G::Driving, TrNoop("hamulec"), {VK_DOWN}},
    {A::SteerLeft, G::Driving, TrNoop("skręt w lewo"), {VK_LEFT}},
    {A::SteerRight, G::Driving, TrNoop("skręt w prawo"), {VK_RIGHT}},
    {A::GearForward, G::Driving, TrNoop("bieg do przodu"), {'Q'}},
    {A::GearNeutral, G::Driving, TrNoop("luz"), {'A'}},
    {A::GearReverse, G::Driving, TrNoop("bieg wsteczny"), {'Z'}},
    {A::Engine, G::Driving, TrNoop("silnik wł./wył."), {'S'}},
    {A::Door1Open, G::Doors, TrNoop("otwórz drzwi 1"), {VK_DELETE}},
    {A::Door2Open, G::Doors, TrNoop("otwórz drzwi 2"), {VK_END}},
    {A::Door3Open, G::Doors, TrNoop("otwórz drzwi 3"), {VK_NEXT}},
    {A::Door1Close, G::Doors, TrNoop("zamknij drzwi 1"), {VK_INSERT}},
    {A::Door2Close, G::Doors, TrNoop("zamknij drzwi 2"), {VK_HOME}},
    {A::Door3Close, G::Doors, TrNoop("zamknij drzwi 3"), {VK_PRIOR}},
    {A::Horn, G::Signals, TrNoop("klakson"), {'K'}},
    {A::DoorSignal, G::Signals, TrNoop("sygnał zamykania"), {VK_SCROLL}},
    {A::RightIndicator, G::Signals, TrNoop("prawy migacz"), {VK_OEM_PERIOD}},
    {A::LeftIndicator, G::Signals, TrNoop("lewy migacz"), {VK_OEM_COMMA}},
    {A::HighBeam, G::Signals, TrNoop("światła drogowe"), {'C'}},
    {A::CabLight, G::Signals, TrNoop("światło kabiny"), {'X'}},
    {A::CameraCab, G::Camera, TrNoop("kabina"), {VK_F1}},
    {A::CameraRear, G::Camera, TrNoop("tył autobusu"), {VK_F2}},
    {A::CameraBumper, G::Camera, TrNoop("na zderzaku"), {VK_F3}},
    {A::CameraRoof, G::Camera, TrNoop("na dachu"), {VK_F4}},
    {A::CameraFront, G::Camera, TrNoop("przód autobusu"), {VK_F5}},
    {A::CameraInside, G::Camera, TrNoop("wnętrze"), {VK_F6}},
    {A::Mirrors, G::Camera, TrNoop("lusterka"), {'L'}},
    {A::EyeLeft, G::Camera, TrNoop("oko w lewo"), {VK_NUMPAD7}},
    {A::EyeRight, G::Camera, TrNoop("oko w prawo"), {VK_NUMPAD9}},
    {A::TargetLeft, G::Camera, TrNoop("patrz w lewo"), {VK_NUMPAD1}},
    {A::TargetRight, G::Camera, TrNoop("patrz w prawo"), {VK_NUMPAD3}},
    {A::CameraForward, G::Camera, TrNoop("kamera do przodu"), {VK_NUMPAD8}},
    {A::CameraBack, G::Camera, TrNoop("kamera do tyłu"), {VK_NUMPAD2}},
    {A::CameraReset, G::Camera, TrNoop("kamera na wprost"), {VK_NUMPAD5}},
    {A::RadioPrevious, G::Radio, TrNoop("poprzednia stacja"), {'1'}},
    {A::RadioRestart, G::Radio, TrNoop("stacja od nowa"), {'2'}},
    {A::RadioStop, G::Radio, TrNoop("wyłącz radio"), {'3'}},
    {A::RadioNext, G::Radio, TrNoop("następna stacja"), {'4'}},
    {A::Timetable, G::Game, TrNoop("rozkład jazdy"), {'R'}},
    {A::KeyHelp, G::Game, TrNoop("klawisze"), {'H'}},
    {A::DebugInfo, G::Game, TrNoop("dane techniczne"), {'J'}},
    {A::Pause, G::Game, TrNoop("pauza"), {'P'}},
    {A::Leave, G::Game, TrNoop("wyjście"), {VK_ESCAPE}},
};

// Entry count, derived from the array so that adding an entry changes it automatically.
constexpr int kCount = int(sizeof kTable / sizeof kTable[0]);
// Checks the count only, not the order. An entry out of KeyAction order would still compile, but
// KeyActionOf and BindingVirtualKey would then return the wrong action's keys.
static_assert(kCount == int(KeyAction::Leave) + 1, "one entry per action");

// Pairs a virtual key with the name shown for it. Names stored through TrNoop are translated
// later, in KeyName.
struct Name {
  int key;
  const char* name;
};

// Names for the keys that KeyName's digit, letter, F-key and numpad ranges do not cover; these are
// searched linearly and only after those ranges.
const Name kNames[] = {
    {VK_UP, TrNoop("góra")},     {VK_DOWN, TrNoop("dół")},   {VK_LEFT, TrNoop("lewo")},
    {VK_RIGHT, TrNoop("prawo")}, {VK_DELETE, "Delete"},      {VK_END, "End"},
    {VK_NEXT, "Page Down"},      {VK_INSERT, "Insert"},      {VK_HOME, "Home"},
    {VK_PRIOR, "Page Up"},       {VK_SCROLL, "Scroll Lock"}, {VK_OEM_PERIOD, "."},
    {VK_OEM_COMMA, ","},         {VK_ESCAPE, "Esc"},         {VK_SPACE, TrNoop("spacja")},
    {VK_RETURN, "Enter"},        {VK_PAUSE, "Pause"},
};

}  // namespace

const KeyActionEntry* KeyActionTable() { return kTable; }
int KeyActionCount() { return kCount; }

// Any value outside 0..kCount-1 falls back to entry 0 (Throttle) instead of reading past the
// table, so callers always get a valid entry.
const KeyActionEntry& KeyActionOf(KeyAction action) {
  const int i = int(action);
  return kTable[i >= 0 && i < kCount ? i : 0];
}

// Each heading is translated on every call. A value outside the enum falls through the switch and
// gets "".
const char* KeyGroupName(KeyGroup group) {
  switch (group) {
    case KeyGroup::Driving: return Tr("jazda");
    case KeyGroup::Doors: return Tr("drzwi");
    case KeyGroup::Signals: return Tr("światła i sygnały");
    case KeyGroup::Camera: return Tr("kamera");
    case KeyGroup::Radio: return Tr("radio");
    case KeyGroup::Game: return Tr("gra");
  }
  return "";
}

// Virtual key codes of letters and digits equal their uppercase ASCII characters, so the ranges
// below test characters directly.
const char* KeyName(int virtualKey) {
  // Letters and digits name themselves; the table holds their one-character names.
  static const char kPrintable[] =
      "0\0"
      "1\0"
      "2\0"
      "3\0"
      "4\0"
      "5\0"
      "6\0"
      "7\0"
      "8\0"
      "9\0"
      "A\0"
      "B\0"
      "C\0"
      "D\0"
      "E\0"
      "F\0"
      "G\0"
      "H\0"
      "I\0"
      "J\0"
      "K\0"
      "L\0"
      "M\0"
      "N\0"
      "O\0"
      "P\0"
      "Q\0"
      "R\0"
      "S\0"
      "T\0"
      "U\0"
      "V\0"
      "W\0"
      "X\0"
      "Y\0"
      "Z";
  // Each name in kPrintable takes two bytes, the character and its terminating NUL, so digit d
  // starts at 2*d. For example, '7' gives offset 14, which reads as "7".
  if (virtualKey >= '0' && virtualKey <= '9') return kPrintable + 2 * (virtualKey - '0');
  // Letters follow the ten digits. For example, 'C' gives 2*(10+2)=24, which reads as "C".
  if (virtualKey >= 'A' && virtualKey <= 'Z') return kPrintable + 2 * (10 + virtualKey - 'A');
  static const char* const kF[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                   "F7", "F8", "F9", "F10", "F11", "F12"};
  // The F-key and numpad ranges are indexed by offset from their first code, so both rely on
  // VK_F1..VK_F12 and VK_NUMPAD0..VK_NUMPAD9 being consecutive codes.
  if (virtualKey >= VK_F1 && virtualKey <= VK_F12) return kF[virtualKey - VK_F1];
  static const char* const kPad[] = {"num 0", "num 1", "num 2", "num 3", "num 4",
                                     "num 5", "num 6", "num 7", "num 8", "num 9"};
  if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9) return kPad[virtualKey - VK_NUMPAD0];
  // Translated at lookup time, so names such as "spacja" follow the current language while
  // "Delete" and similar pass through Tr unchanged in meaning.
  for (const Name& n : kNames)
    if (n.key == virtualKey) return Tr(n.name);
  // ActionKeysText treats this result as "no game name" and falls back to the platform's scancode
  // name.
  return "?";
}
