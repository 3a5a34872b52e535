// The key table behind the key help, and the extras' texts: every key named, no key doing
// two things, and every text made of letters the bitmap font can draw.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/assets/font.h"
#include "game/render/hints.h"
#include "game/sim/key_actions.h"
#include "game/sim/mission.h"
#include "platform/vkeys.h"

namespace {

// Whether the font has a glyph for every character of a UTF-8 text; counts the characters.
bool Drawable(const std::string& text, int* characters) {
  *characters = 0;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    ++*characters;
    if (c >= 32 && c < 127) {
      ++i;
      continue;
    }
    if ((c & 0xE0) != 0xC0 || i + 1 >= text.size()) return false;
    const char32_t code = char32_t(c & 0x1F) << 6 | (text[i + 1] & 0x3F);
    bool found = false;
    for (int k = 0; k < FontExtraCount; ++k) found = found || FontExtraLetters[k] == code;
    if (!found) return false;
    i += 2;
  }
  return true;
}

TEST(KeyTable, EveryActionOnceWithNamedKeysNoneShared) {
  std::set<int> keys;
  ASSERT_EQ(KeyActionCount(), int(KeyAction::Leave) + 1);
  for (int i = 0; i < KeyActionCount(); ++i) {
    const KeyActionEntry& e = KeyActionTable()[i];
    SCOPED_TRACE(e.text);
    EXPECT_EQ(int(e.action), i);
    EXPECT_EQ(&KeyActionOf(e.action), &e);
    ASSERT_NE(e.keys[0], 0) << "an action without a key";
    for (int k = 0; k < MaxKeysPerAction && e.keys[k] != 0; ++k) {
      EXPECT_STRNE(KeyName(e.keys[k]), "?");
      EXPECT_TRUE(keys.insert(e.keys[k]).second) << "key " << e.keys[k] << " does two things";
    }
  }
}

// The keys a player presses in the game, as its controls read them (the designed key map).
TEST(KeyTable, HoldsTheGamesKeys) {
  const struct {
    KeyAction action;
    int key;
  } cases[] = {
      {KeyAction::Throttle, VK_UP},
      {KeyAction::GearForward, 'Q'},
      {KeyAction::GearNeutral, 'A'},
      {KeyAction::GearReverse, 'Z'},
      {KeyAction::Engine, 'S'},
      {KeyAction::Door1Open, VK_DELETE},
      {KeyAction::Door3Close, VK_PRIOR},
      {KeyAction::DoorSignal, VK_SCROLL},
      {KeyAction::RightIndicator, VK_OEM_PERIOD},
      {KeyAction::CameraInside, VK_F6},
      {KeyAction::CameraReset, VK_NUMPAD5},
      {KeyAction::RadioNext, '4'},
      {KeyAction::KeyHelp, 'H'},
      {KeyAction::Leave, VK_ESCAPE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeyActionOf(c.action).keys[0], c.key) << KeyActionOf(c.action).text;
  const struct {
    int key;
    const char* name;
  } names[] = {
      {'Q', "Q"},      {'4', "4"}, {VK_F6, "F6"}, {VK_NUMPAD7, "num 7"}, {VK_NEXT, "Page Down"},
      {VK_UP, "góra"}, {0x07, "?"}};
  for (const auto& n : names) EXPECT_STREQ(KeyName(n.key), n.name);
}

// Key names fit 11 characters and texts 17: the two columns of the help at 640 x 480.
TEST(KeyTable, TextsFitTheHelpColumnsAndTheFont) {
  for (int i = 0; i < KeyActionCount(); ++i) {
    const KeyActionEntry& e = KeyActionTable()[i];
    int n = 0;
    EXPECT_TRUE(Drawable(e.text, &n)) << e.text;
    EXPECT_LE(n, 17) << e.text;
    EXPECT_TRUE(Drawable(KeyName(e.keys[0]), &n)) << e.text;
    EXPECT_LE(n, 11) << KeyName(e.keys[0]);
    EXPECT_TRUE(Drawable(KeyGroupName(e.group), &n)) << e.text;
  }
  for (int kind : {PenaltySpeeding, PenaltyDoorsAway, PenaltyDoorsOnPeople}) {
    int n = 0;
    EXPECT_TRUE(Drawable(PenaltyReasonText(kind), &n)) << kind;
    EXPECT_LE(n, 31) << kind;  // beside the penalty line, clear of the passengers
  }
}

}  // namespace
