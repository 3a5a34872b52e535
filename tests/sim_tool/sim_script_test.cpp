// trevik-sim's script language.
#include <gtest/gtest.h>

#include "platform/vkeys.h"
#include "tools/sim/sim_script.h"

// Names are read without regard to case ("up", "z"), and codes are read as hex with 0x or as
// decimal ("83" is 'S'). SimKeyCode returns -1 for unknown names, for F keys outside 1 to 12, for
// numpad keys outside 0 to 9, and for codes above 0xFF.
TEST(SimScript, KeyNames) {
  struct {
    const char* name;
    int code;
  } table[] = {{"LEFT", VK_LEFT},
               {"up", VK_UP},
               {"ESCAPE", VK_ESCAPE},
               {"RETURN", VK_RETURN},
               {"PRIOR", VK_PRIOR},
               {"NEXT", VK_NEXT},
               {"SCROLL", VK_SCROLL},
               {"COMMA", 0xBC},
               {"PERIOD", 0xBE},
               {"F1", VK_F1},
               {"F12", VK_F12},
               {"NUMPAD0", VK_NUMPAD0},
               {"NUMPAD9", VK_NUMPAD9},
               {"A", 'A'},
               {"z", 'Z'},
               {"0", '0'},
               {"9", '9'},
               {"0x26", VK_UP},
               {"83", 'S'},
               {"F13", -1},
               {"F0", -1},
               {"NUMPAD10", -1},
               {"BOGUS", -1},
               {"0x100", -1}};
  for (const auto& t : table) EXPECT_EQ(SimKeyCode(t.name), t.code) << t.name;
}

// The names scripts are written with read back as the same keys.
TEST(SimScript, KeyNamesWrittenReadBack) {
  // Each of these codes must have a name, and that name must read back to the same code.
  const int named[] = {VK_LEFT, VK_UP,  VK_RIGHT, VK_DOWN, VK_DELETE, VK_INSERT,
                       VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_SPACE,  'A',
                       'Q',     'S',    'Z',      '0',     '9'};
  for (int code : named) {
    const char* name = SimKeyName(code);
    ASSERT_NE(name, nullptr) << code;
    EXPECT_EQ(SimKeyCode(name), code) << name;
  }
  EXPECT_STREQ(SimKeyName(VK_PRIOR), "PRIOR");
  EXPECT_STREQ(SimKeyName('S'), "S");
  EXPECT_STREQ(SimKeyName('7'), "7");
  // SimKeyName gives nullptr for these codes, even though SimKeyCode reads "F1" and "NUMPAD0", so
  // callers must handle a missing name.
  for (int code : {int(VK_F1), int(VK_NUMPAD0), 0, 0xFF})
    EXPECT_EQ(SimKeyName(code), nullptr) << code;
}

// Events come out ordered by tick, with same-tick lines kept in file order. Comment lines, blank
// lines and trailing # remarks yield no events, so ticks 5, 2, 5, 3 give joy at 2, clock at 3,
// then S down and S up at 5.
TEST(SimScript, ParsesEventsInTickThenFileOrder) {
  std::vector<SimEvent> ev;
  std::string err;
  ASSERT_TRUE(
      ParseSimScript("# start the engine\n\n5 S down\n2 joy 32768 0\n"
                     "5 S up   # released\n3 clock 4000\n",
                     &ev, &err))
      << err;
  ASSERT_EQ(ev.size(), 4u);
  EXPECT_EQ(ev[0].kind, SimJoystick);
  EXPECT_EQ(ev[0].x, 32768u);
  EXPECT_EQ(ev[1].kind, SimClock);
  EXPECT_EQ(ev[1].clockMs, 4000u);
  EXPECT_EQ(ev[2].kind, SimKeyDown);
  EXPECT_EQ(ev[3].kind, SimKeyUp);
  EXPECT_EQ(ev[3].key, 'S');
}

// What a recording adds: the joystick gone, sound observations, the radio's track lengths and
// the end line.
TEST(SimScript, ParsesTheEventsOfARecording) {
  std::vector<SimEvent> ev;
  std::string err;
  ASSERT_TRUE(
      ParseSimScript("0 sound 1 1 0\n0 radio-lengths 30000 0 1250\n7 joy none\n"
                     "9 0x53 up\n12 end\n",
                     &ev, &err))
      << err;
  // Five lines give five events; radio-lengths keeps every length it lists, a 0 included.
  ASSERT_EQ(ev.size(), 5u);
  EXPECT_EQ(ev[0].kind, SimSound);
  EXPECT_EQ(ev[0].starterPlaying, 1);
  EXPECT_EQ(ev[0].starterLoaded, 1);
  EXPECT_EQ(ev[0].radioTrackEnded, 0);
  EXPECT_EQ(ev[1].kind, SimRadioLengths);
  EXPECT_EQ(ev[1].lengths, (std::vector<int>{30000, 0, 1250}));
  EXPECT_EQ(ev[2].kind, SimJoystickNone);
  EXPECT_EQ(ev[3].kind, SimKeyUp);
  EXPECT_EQ(ev[3].key, 'S');
  EXPECT_EQ(ev[4].kind, SimEnd);
  EXPECT_EQ(ev[4].tick, 12);
}

// Numbers are decimal whatever their leading zeros (0x for hex); a NUL or control byte is an
// error; the words an error quotes are shown escaped and short.
TEST(SimScript, DecimalNumbersControlBytesAndEscapedErrors) {
  std::vector<SimEvent> ev;
  std::string err;
  // "010" is ten, not octal eight, and "09" is nine. CR LF line endings and a tab between words
  // are accepted, and ordering by tick puts the 09 line first.
  ASSERT_TRUE(ParseSimScript("010 end\r\n09\t0x53 down\n", &ev, &err)) << err;
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].tick, 9);
  EXPECT_EQ(ev[0].key, 'S');
  EXPECT_EQ(ev[1].tick, 10);
  struct Case {
    std::string text, message;
  } cases[] = {
      {std::string("1 S do\0wn\n", 11), "line 1: a NUL or control byte"},
      {"1 S down\x1b[2J\n", "line 1: a NUL or control byte"},
      {"2 \xff\xfe down\n", "line 1: unknown key '\\xff\\xfe'"},
      {"3 " + std::string(1000, 'K') + " down\n",
       "line 1: unknown key '" + std::string(24, 'K') + "...'"},
      {"0x-5 end\n", "line 1: bad tick '0x-5'"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ParseSimScript(c.text, &ev, &err));
    EXPECT_EQ(err, c.message);
  }
}

TEST(SimScript, BadLinesNameTheirNumber) {
  const char* bad[] = {"1 S sideways", "x S down",      "-1 S down", "1 NOPE down",
                       "1 joy 1",      "1 joy 70000 0", "1 clock",   "1 S down extra",
                       "1 sound 1 0",  "1 sound 1 0 2", "1 end now", "1 radio-lengths 10 x",
                       "1 joy none 1"};
  for (const char* line : bad) {
    std::vector<SimEvent> ev;
    std::string err;
    EXPECT_FALSE(ParseSimScript(std::string("0 A down\n\n") + line + "\n", &ev, &err)) << line;
    EXPECT_EQ(err.rfind("line 3:", 0), 0u) << err;
    EXPECT_TRUE(ev.empty());
  }
}
