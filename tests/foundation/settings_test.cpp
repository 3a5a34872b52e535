// The settings file: the game's reader and the shared writer.
#include <gtest/gtest.h>
#include <GL/gl.h>
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include "common/game_state.h"
#include "common/settings_file.h"
#include "game/shell/flow.h"
#include "game/shell/settings.h"
#include "platform/sys.h"

namespace {
// Tests two pieces of code: the game's settings reader, which fills the global GameSettings from
// Opcje.ini in WorkingDirectory, and the shared SettingsFile writer, which loads, edits and saves
// such a file. Each reader test follows one order: make a fresh temp directory, write the file,
// call ResetGameSettings, set any command-line state, point WorkingDirectory at the directory,
// call ReadSettings, check fields, then delete the directory. Because GameSettings, BusChoice,
// RouteOnCommandLine and WorkingDirectory are process globals, every case resets or restores them
// so no row depends on an earlier one. Writer tests check that foreign content and byte layout
// survive, that a killed writer never leaves a torn file, and how links, special files and stale
// temp files are handled.
std::string TempDir() {
  // mkdtemp rewrites the six X's in place and creates the directory with mode 0700, so the
  // template must be a writable array; the result is copied into the string before tmpl goes out
  // of scope.
  char tmpl[] = "/tmp/trevik-settings-XXXXXX";
  return mkdtemp(tmpl);
}

void WriteFile(const std::string& path, const std::string& text) {
  // The temporary stream is flushed and closed at the end of the statement, so the file is
  // complete before the next line runs; binary mode keeps CRLF and raw bytes exactly as given.
  std::ofstream(path, std::ios::binary) << text;
}

// Reads the whole file byte for byte, including CR and non-ASCII bytes, so writer output can be
// compared exactly.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One settings file and the values ReadSettings must produce from it; a null busList marks a row
// where all three texture lists must stay null.
struct SettingsCase {
  const char* name;
  const char* file;  // nullptr: no file at all
  BusModel bus;
  int width, height, bits;
  const char* busList;
  unsigned minFilter;
  unsigned char daylight;
  int alphaBlend, joystick;
  const char* folder;
};

// Traced values: Rozdzielczosc 1 gives 800x600x16, 2 gives 1024x768x16, 4 gives 800x600x32 and 5
// gives 1024x768x32, while 7 or -1 fall back to 640x480x16; "4abc" reads as 4 and "noc" as 0, so
// daylight stays 1; JakoscTekstur=0 picks the W list and Mipmaping=1 gives GL_LINEAR; out-of-range
// choices leave the texture lists null, minFilter 0 and daylight 0.
const SettingsCase kCases[] = {
    {"no file", nullptr, Volvo7000, 640, 480, 16, "Dane/Autobusy/Volvo7000/TeksturyN.tex",
     GL_LINEAR_MIPMAP_NEAREST, 1, 0, 0, "Dane/Radio/"},
    {"empty file", "", Volvo7000, 640, 480, 16, "Dane/Autobusy/Volvo7000/TeksturyN.tex",
     GL_LINEAR_MIPMAP_NEAREST, 1, 0, 0, "Dane/Radio/"},
    {"every key",
     "[Opcje]\nRozdzielczosc=5\nJakoscTekstur=0\nMipmaping=1\nKartaDzwiekowa=2\n"
     "Zachmurzenie=1\nAlphaFunc=1\nJoystick=1\nFolderMp3=/home/a/Muzyka/\n",
     Volvo7000, 1024, 768, 32, "Dane/Autobusy/Volvo7000/TeksturyW.tex", GL_LINEAR, 0, 1, 1,
     "/home/a/Muzyka/"},
    {"Urbino with S", "[Opcje]\nJakoscTekstur=0\n", Urbino12, 640, 480, 16,
     "Dane/Autobusy/Urbino12/TeksturyW.tex", GL_LINEAR_MIPMAP_NEAREST, 1, 0, 0, "Dane/Radio/"},
    {"resolution 7", "[Opcje]\nRozdzielczosc=7\n", Volvo7000, 640, 480, 16,
     "Dane/Autobusy/Volvo7000/TeksturyN.tex", GL_LINEAR_MIPMAP_NEAREST, 1, 0, 0, "Dane/Radio/"},
    {"resolution -1", "[Opcje]\nRozdzielczosc=-1\n", Volvo7000, 640, 480, 16,
     "Dane/Autobusy/Volvo7000/TeksturyN.tex", GL_LINEAR_MIPMAP_NEAREST, 1, 0, 0, "Dane/Radio/"},
    {"names in capitals, CRLF", "[OPCJE]\r\nROZDZIELCZOSC=1\r\nzachmurzenie=1\r\n", Volvo7000, 800,
     600, 16, "Dane/Autobusy/Volvo7000/TeksturyN.tex", GL_LINEAR_MIPMAP_NEAREST, 0, 0, 0,
     "Dane/Radio/"},
    {"leading digits, text reads 0", "[Opcje]\nRozdzielczosc=4abc\nZachmurzenie=noc\n", Volvo7000,
     800, 600, 32, "Dane/Autobusy/Volvo7000/TeksturyN.tex", GL_LINEAR_MIPMAP_NEAREST, 1, 0, 0,
     "Dane/Radio/"},
    {"duplicate keys: the first counts", "[Opcje]\nRozdzielczosc=2\nRozdzielczosc=4\n", Volvo7000,
     1024, 768, 16, "Dane/Autobusy/Volvo7000/TeksturyN.tex", GL_LINEAR_MIPMAP_NEAREST, 1, 0, 0,
     "Dane/Radio/"},
    {"other sections and junk lines ignored",
     "garbage line\n[Inne]\nRozdzielczosc=5\n[Opcje]\nno equals sign\nJoystick=1\n", Volvo7000, 640,
     480, 16, "Dane/Autobusy/Volvo7000/TeksturyN.tex", GL_LINEAR_MIPMAP_NEAREST, 1, 0, 1,
     "Dane/Radio/"},
    {"out-of-range choices", "[Opcje]\nJakoscTekstur=2\nMipmaping=3\nZachmurzenie=2\n", Volvo7000,
     640, 480, 16, nullptr, 0, 0, 0, 0, "Dane/Radio/"},
    {"binary bytes", "\x01\x02\xff\n[Opcje]\x01\n=\n[\n]]\nJoystick=1\x01\x7f\n", Volvo7000, 640,
     480, 16, "Dane/Autobusy/Volvo7000/TeksturyN.tex", GL_LINEAR_MIPMAP_NEAREST, 1, 0, 1,
     "Dane/Radio/"},
};
}  // namespace

TEST(ReadSettings, TableOfFiles) {
  for (const SettingsCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string dir = TempDir();
    // With no file the reader must give the same defaults as an empty file, as the first two rows
    // show.
    if (c.file) WriteFile(dir + "/Opcje.ini", c.file);
    ResetGameSettings();
    BusChoice = c.bus;  // as the command line chose it
    // Set before ReadSettings because the reader consults this flow state together with BusChoice.
    GameFlow.directStart = 1;
    WorkingDirectory = dir;
    ReadSettings();
    EXPECT_EQ(GameSettings.screenWidth, c.width);
    EXPECT_EQ(GameSettings.screenHeight, c.height);
    EXPECT_EQ(GameSettings.colorBits, c.bits);
    // Only rows with a texture list can dereference it; the other branch checks all three lists
    // stay unset together.
    if (c.busList) {
      ASSERT_NE(GameSettings.busTextureList, nullptr);
      EXPECT_STREQ(GameSettings.busTextureList, c.busList);
    } else {
      EXPECT_EQ(GameSettings.busTextureList, nullptr);
      EXPECT_EQ(GameSettings.routeTextureList, nullptr);
      EXPECT_EQ(GameSettings.carTextureList, nullptr);
    }
    EXPECT_EQ(GameSettings.textureMinFilter, c.minFilter);
    EXPECT_EQ(GameSettings.daylight, c.daylight);
    EXPECT_EQ(GameSettings.alphaBlend, c.alphaBlend);
    EXPECT_EQ(GameSettings.joystick, c.joystick);
    EXPECT_EQ(GameSettings.folderMp3, c.folder);
    // Removing the directory per row keeps a file from one row from being read by the next.
    std::system(("rm -rf " + dir).c_str());
  }
}

// [Dodatki] holds Ekran and MartwaStrefa; the rows show defaults of 0 and 8, a section name
// matched without regard to case, out-of-range values such as Ekran=3 or MartwaStrefa=91 giving
// both defaults, and the same keys under [Opcje] being ignored.
TEST(ReadSettings, ExtrasSectionOrItsDefaults) {
  struct Case {
    const char* file;
    int screenMode, deadZone;
  } cases[] = {
      {"[Opcje]\nRozdzielczosc=3\n", 0, 8},
      {"[Dodatki]\nEkran=1\nMartwaStrefa=15\n[Opcje]\nRozdzielczosc=3\n", 1, 15},
      {"[dodatki]\nekran=2\nmartwastrefa=0\n", 2, 0},
      {"[Dodatki]\nEkran=3\nMartwaStrefa=91\n", 0, 8},
      {"[Dodatki]\nEkran=-1\nMartwaStrefa=-5\n", 0, 8},
      {"[Opcje]\nEkran=1\nMartwaStrefa=20\n", 0, 8},  // only the extras section counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string dir = TempDir();
    WriteFile(dir + "/Opcje.ini", c.file);
    ResetGameSettings();
    WorkingDirectory = dir;
    ReadSettings();
    EXPECT_EQ(GameSettings.screenMode, c.screenMode);
    EXPECT_EQ(GameSettings.deadZonePercent, c.deadZone);
    std::system(("rm -rf " + dir).c_str());
  }
}

// The bus of a game from the menu, the hints, and Klasyczny over all the single keys; the
// command-line letter wins over Autobus.
TEST(ReadSettings, ClassicSetsEveryExtraAndTheLetterWinsOverTheMenuBus) {
  // Traced rows: from the menu, Autobus=S selects Urbino12 while lower-case s is ignored; a start
  // with S keeps Urbino12 even over Autobus=V; Klasyczny=1 forces screenMode 0, deadZone 0 and
  // hints 0 and ignores Autobus; Klasyczny=2 does not count as classic, so Ekran=2 applies.
  struct Case {
    const char* file;
    bool directUrbino;  // started with S; otherwise from the menu
    int classic, screenMode, deadZone, hints;
    BusModel bus;
  } cases[] = {
      {"", false, 0, 0, 8, 1, Volvo7000},
      {"[Dodatki]\nAutobus=S\nPodpowiedzi=0\n", false, 0, 0, 8, 0, Urbino12},
      {"[Dodatki]\nAutobus=s\n", false, 0, 0, 8, 1, Volvo7000},  // only V or S
      {"[Dodatki]\nAutobus=V\n", true, 0, 0, 8, 1, Urbino12},
      {"[Dodatki]\nKlasyczny=1\nAutobus=S\nEkran=1\nMartwaStrefa=20\nPodpowiedzi=1\n", false, 1, 0,
       0, 0, Volvo7000},
      {"[Dodatki]\nKlasyczny=1\n", true, 1, 0, 0, 0, Urbino12},
      {"[Dodatki]\nKlasyczny=2\nEkran=2\n", false, 0, 2, 8, 1, Volvo7000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string dir = TempDir();
    WriteFile(dir + "/Opcje.ini", c.file);
    ResetGameSettings();
    // ReadCommandLine runs before ReadSettings because the reader must know whether a bus letter
    // was already given.
    ReadCommandLine(c.directUrbino ? "S" : "");
    WorkingDirectory = dir;
    ReadSettings();
    EXPECT_EQ(GameSettings.classic, c.classic);
    EXPECT_EQ(GameSettings.screenMode, c.screenMode);
    EXPECT_EQ(GameSettings.deadZonePercent, c.deadZone);
    EXPECT_EQ(GameSettings.hints, c.hints);
    EXPECT_EQ(BusChoice, c.bus);
    // No row sets JakoscTekstur, so the expected list is always the N variant for the chosen bus.
    const std::string list = c.bus == Urbino12 ? "Dane/Autobusy/Urbino12/TeksturyN.tex"
                                               : "Dane/Autobusy/Volvo7000/TeksturyN.tex";
    EXPECT_EQ(GameSettings.busTextureList, list);
    std::system(("rm -rf " + dir).c_str());
  }
}

// Trasa names the route; --route wins over it; Klasyczny=1 drives the test route whatever
// either says.
TEST(ReadSettings, RouteFromTrasaTheCommandLineOrClassic) {
  struct Case {
    const char* file;
    const char* commandLine;
    const char* route;
  } cases[] = {
      {"", "", "Test"},
      {"[Dodatki]\nTrasa=Ekspres\n", "", "Ekspres"},
      {"[Dodatki]\nTrasa=\n", "", "Test"},
      {"[Dodatki]\nTrasa=Ekspres\n", "Inna", "Inna"},
      {"", "Inna", "Inna"},
      {"[Dodatki]\nTrasa=Ekspres\nKlasyczny=1\n", "Inna", "Test"},
  };
  // An empty Trasa= falls back to Test like a missing key; a command-line route beats Trasa, and
  // Klasyczny=1 beats both.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " / " + c.commandLine);
    std::string dir = TempDir();
    WriteFile(dir + "/Opcje.ini", c.file);
    ResetGameSettings();
    ReadCommandLine("");
    RouteOnCommandLine = c.commandLine;
    WorkingDirectory = dir;
    ReadSettings();
    EXPECT_EQ(GameSettings.route, c.route);
    std::system(("rm -rf " + dir).c_str());
  }
  // Cleared so later tests do not inherit a command-line route from the last row.
  RouteOnCommandLine.clear();
}

// Each level adds 16 or 17 characters, so 40 levels give more than 650 characters of path, well
// past 255.
TEST(ReadSettings, LongFolderIsCutAndDeepWorkingDirectoryWorks) {
  std::string dir = TempDir();
  // A working directory far beyond 255 characters still finds its settings file.
  std::string deep = dir;
  for (int i = 0; i < 40; ++i) {
    deep += "/katalog_numer_" + std::to_string(i);
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
  }
  ASSERT_GT(deep.size(), 400u);
  // The 300-character value is followed by Joystick=1 to show that cutting a long value does not
  // stop the reader from seeing later keys.
  WriteFile(deep + "/Opcje.ini", "[Opcje]\nFolderMp3=" + std::string(300, 'x') + "\nJoystick=1\n");
  ResetGameSettings();
  WorkingDirectory = deep;
  ReadSettings();
  // 300 characters are cut to 254.
  EXPECT_EQ(GameSettings.folderMp3, std::string(254, 'x'));
  EXPECT_EQ(GameSettings.joystick, 1);
  std::system(("rm -rf " + dir).c_str());
}

// The 254 limit counts UTF-8 characters: 254 two-byte letters (508 bytes) stay whole, and "x/"
// plus 300 letters keeps 2 + 252 = 254 characters, 506 bytes, without splitting a letter.
TEST(ReadSettings, FolderIsCutByCharactersNotBytes) {
  // Polish letters take two bytes each; the limit counts what the player typed.
  const std::string a2 = "\xc4\x85";  // "ą"
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const struct {
    const char* name;
    std::string value, expected;
  } cases[] = {
      {"200 two-byte letters stay whole", repeat(a2, 200), repeat(a2, 200)},
      {"254 two-byte letters stay whole", repeat(a2, 254), repeat(a2, 254)},
      {"300 two-byte letters cut to 254", repeat(a2, 300), repeat(a2, 254)},
      {"mixed widths cut on a letter boundary", "x/" + repeat(a2, 300), "x/" + repeat(a2, 252)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dir = TempDir();
    WriteFile(dir + "/Opcje.ini", "[Opcje]\nFolderMp3=" + c.value + "\n");
    ResetGameSettings();
    WorkingDirectory = dir;
    ReadSettings();
    EXPECT_EQ(GameSettings.folderMp3, c.expected);
    std::system(("rm -rf " + dir).c_str());
  }
}

// 8 MiB of 'a' form one unended line after the keys; the test measures no time itself and checks
// only that keys before the blob are still read.
TEST(ReadSettings, HugeFileReadsQuickly) {
  std::string dir = TempDir();
  std::string big = "[Opcje]\nJoystick=1\n" + std::string(8u << 20, 'a');
  WriteFile(dir + "/Opcje.ini", big);
  ResetGameSettings();
  WorkingDirectory = dir;
  ReadSettings();
  EXPECT_EQ(GameSettings.joystick, 1);
  std::system(("rm -rf " + dir).c_str());
}

// The section [opcje] matches "Opcje" without regard to case, the existing key takes the spelling
// passed in (JOYSTICK), comments and other sections stay, and a new key is appended at the end of
// its section, before [Trzecia].
TEST(SettingsFile, WriterKeepsForeignContentAndReplacesInPlace) {
  std::string dir = TempDir();
  std::string path = dir + "/Opcje.ini";
  WriteFile(path,
            "; comment at the top\n[Inne]\nKlucz=wartosc\n[opcje]\nJoystick=0\n"
            "; inside\nFolderMp3=stary/\n[Trzecia]\nA=1\n");
  SettingsFile f;
  ASSERT_TRUE(SettingsLoad(path, &f));
  SettingsSetInt(&f, "Opcje", "JOYSTICK", 1);
  SettingsSetString(&f, "Opcje", "FolderMp3", "nowy/");
  SettingsSetInt(&f, "Opcje", "AlphaFunc", 1);
  ASSERT_TRUE(SettingsSave(path, f));
  EXPECT_EQ(ReadFile(path),
            "; comment at the top\n[Inne]\nKlucz=wartosc\n[opcje]\nJOYSTICK=1\n"
            "; inside\nFolderMp3=nowy/\nAlphaFunc=1\n[Trzecia]\nA=1\n");

  // A missing file and section are created.
  std::string fresh = dir + "/nowy.ini";
  SettingsFile g;
  // Load reports a missing file as false, yet the empty SettingsFile can still be filled and
  // saved.
  EXPECT_FALSE(SettingsLoad(fresh, &g));
  SettingsSetInt(&g, "Opcje", "Rozdzielczosc", 3);
  ASSERT_TRUE(SettingsSave(fresh, g));
  EXPECT_EQ(ReadFile(fresh), "[Opcje]\nRozdzielczosc=3\n");
  // Nowhere to write: reported, not claimed as done.
  EXPECT_FALSE(SettingsSave(dir + "/brak/katalogu/Opcje.ini", g));
  std::system(("rm -rf " + dir).c_str());
}

// Each value is 200001 bytes, so a write takes long enough to be killed part-way; the check asks
// that readers only ever see one whole value.
TEST(SettingsFile, CrashMidWriteLeavesOldOrNewFile) {
  std::string dir = TempDir();
  std::string path = dir + "/Opcje.ini";
  std::string filler(200000, 'z');
  SettingsFile a, b;
  SettingsSetString(&a, "Opcje", "FolderMp3", "A" + filler);
  SettingsSetString(&b, "Opcje", "FolderMp3", "B" + filler);
  ASSERT_TRUE(SettingsSave(path, a));
  for (int round = 0; round < 5; ++round) {
    // The child saves b and a in an endless loop and never returns; it stops only when killed.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        SettingsSave(path, b);
        SettingsSave(path, a);
      }
    }
    // Kill times of 20, 27, 34, 41 and 48 ms spread the kill across different points of a save.
    usleep(20000 + round * 7000);
    kill(child, SIGKILL);
    // Reaping the child before reading means no writer is still running while the file is checked.
    waitpid(child, nullptr, 0);
    SettingsFile back;
    ASSERT_TRUE(SettingsLoad(path, &back));
    std::string v;
    ASSERT_TRUE(SettingsGetString(back, "Opcje", "FolderMp3", &v));
    EXPECT_TRUE(v == "A" + filler || v == "B" + filler) << "torn file of " << v.size();
  }
  std::system(("rm -rf " + dir).c_str());
}

namespace {
// One hostile layout of Opcje.ini: setUp returns the file whose bytes check inspects, which
// differs from dir/Opcje.ini in the link cases.
struct FileCase {
  const char* name;
  // Prepares dir/Opcje.ini (and whatever else); returns the file whose bytes are then checked.
  std::function<std::string(const std::string& dir)> setUp;
  bool loads, saves;      // what SettingsLoad and SettingsSave answer
  // Checked only when load and save both fail.
  const char* errorText;  // part of the error of a failed load or save
  std::function<void(const std::string& dir, const std::string& file)> check;
};

// lstat does not follow links, so a symbolic link reports itself; a failed call returns 0, which
// no S_IS test accepts.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// A pid that is certainly not running: a child that has ended and been reaped.
pid_t DeadPid() {
  // _exit in the child skips exit handlers and test-framework teardown inherited from the parent.
  pid_t p = fork();
  if (p == 0) _exit(0);
  // Reaping leaves no zombie, so no process with that pid remains alive for the writer to find.
  waitpid(p, nullptr, 0);
  return p;
}
}  // namespace

// base mixes CRLF endings and non-ASCII bytes in the folder value to check that the writer copies
// untouched lines byte for byte.
TEST(SettingsFile, HostileFilesTable) {
  // Every case loads dir/Opcje.ini, sets Joystick=1 and saves it back.
  const std::string base =
      "; comment\r\n[Opcje]\r\nFolderMp3=C:\\Muzyka\\\xb3\xb9ka\r\nJoystick=0\r\n";
  // The dangling link loads as false but saves as true, creating made.ini; the FIFO and directory
  // cases fail both calls with the same error text.
  const FileCase cases[] = {
      {"symbolic link: the target is replaced, the link stays",
       [&](const std::string& dir) {
         mkdir((dir + "/real").c_str(), 0700);
         WriteFile(dir + "/real/target.ini", "[Opcje]\nJoystick=0\n");
         symlink("real/target.ini", (dir + "/Opcje.ini").c_str());
         return dir + "/real/target.ini";
       },
       true, true, "",
       [](const std::string& dir, const std::string& file) {
         EXPECT_TRUE(S_ISLNK(ModeOf(dir + "/Opcje.ini")));
         EXPECT_EQ(ReadFile(file), "[Opcje]\nJoystick=1\n");
       }},
      {"dangling link: its target is made",
       [&](const std::string& dir) {
         symlink("made.ini", (dir + "/Opcje.ini").c_str());
         return dir + "/made.ini";
       },
       false, true, "",
       [](const std::string& dir, const std::string& file) {
         EXPECT_TRUE(S_ISLNK(ModeOf(dir + "/Opcje.ini")));
         EXPECT_EQ(ReadFile(file), "[Opcje]\nJoystick=1\n");
       }},
      {"mode kept",
       [&](const std::string& dir) {
         WriteFile(dir + "/Opcje.ini", base);
         chmod((dir + "/Opcje.ini").c_str(), 0640);
         return dir + "/Opcje.ini";
       },
       true, true, "",
       [](const std::string&, const std::string& file) { EXPECT_EQ(ModeOf(file) & 07777, 0640u); }},
      {"owner kept",
       [&](const std::string& dir) {
         WriteFile(dir + "/Opcje.ini", base);
         // Only root can give the file away, so non-root runs expect their own uid to remain as
         // owner.
         if (getuid() == 0) chown((dir + "/Opcje.ini").c_str(), 65534, 65534);
         return dir + "/Opcje.ini";
       },
       true, true, "",
       [](const std::string&, const std::string& file) {
         struct stat st {};
         ASSERT_EQ(stat(file.c_str(), &st), 0);
         EXPECT_EQ(st.st_uid, getuid() == 0 ? 65534u : getuid());
       }},
      {"FIFO: refused without blocking, left alone",
       [&](const std::string& dir) {
         mkfifo((dir + "/Opcje.ini").c_str(), 0600);
         return dir + "/Opcje.ini";
       },
       false, false, "nie jest zwykłym plikiem",
       [](const std::string&, const std::string& file) { EXPECT_TRUE(S_ISFIFO(ModeOf(file))); }},
      {"folder in the file's place: refused",
       [&](const std::string& dir) {
         mkdir((dir + "/Opcje.ini").c_str(), 0700);
         return dir + "/Opcje.ini";
       },
       false, false, "nie jest zwykłym plikiem",
       [](const std::string&, const std::string& file) { EXPECT_TRUE(S_ISDIR(ModeOf(file))); }},
      {"temporary files of dead writers go, a living writer's stays",
       [&](const std::string& dir) {
         WriteFile(dir + "/Opcje.ini", base);
         WriteFile(dir + "/Opcje.ini.tmp-" + std::to_string(DeadPid()), "half");
         // The parent of the test process is alive for the whole run, so its temp file must
         // survive; a suffix that is not a number must survive too.
         WriteFile(dir + "/Opcje.ini.tmp-" + std::to_string(getppid()), "busy");
         WriteFile(dir + "/Opcje.ini.tmp-notapid", "other");
         return dir + "/Opcje.ini";
       },
       true, true, "",
       [](const std::string& dir, const std::string&) {
         std::string left;
         DIR* d = opendir(dir.c_str());
         while (dirent* e = readdir(d))
           if (std::strstr(e->d_name, ".tmp-")) left += std::string(e->d_name) + " ";
         closedir(d);
         EXPECT_NE(left.find(".tmp-" + std::to_string(getppid()) + " "), std::string::npos) << left;
         EXPECT_NE(left.find(".tmp-notapid"), std::string::npos) << left;
         // Exactly two temp names remain: the dead writer's file is gone and the save left none of
         // its own.
         EXPECT_EQ(std::count(left.begin(), left.end(), ' '), 2) << left;
       }},
      {"8-bit folder and CRLF kept byte for byte",
       [&](const std::string& dir) {
         WriteFile(dir + "/Opcje.ini", base);
         return dir + "/Opcje.ini";
       },
       true, true, "",
       [&](const std::string&, const std::string& file) {
         EXPECT_EQ(ReadFile(file),
                   "; comment\r\n[Opcje]\r\nFolderMp3=C:\\Muzyka\\\xb3\xb9ka\r\nJoystick=1\r\n");
       }},
      {"lone CRs and a last line without an end",
       [&](const std::string& dir) {
         // Lone CR, CR before LF and a final line without a newline must all come back unchanged
         // apart from the edited value.
         WriteFile(dir + "/Opcje.ini", "[Inne]\nA=1\r\r\n[Opcje]\nJoystick=0\nB=2\r");
         return dir + "/Opcje.ini";
       },
       true, true, "",
       [](const std::string&, const std::string& file) {
         EXPECT_EQ(ReadFile(file), "[Inne]\nA=1\r\r\n[Opcje]\nJoystick=1\nB=2\r");
       }},
      {"key added after a last line without an end",
       [&](const std::string& dir) {
         WriteFile(dir + "/Opcje.ini", "[Opcje]\nA=\xff");
         return dir + "/Opcje.ini";
       },
       true, true, "",
       [](const std::string&, const std::string& file) {
         // A newline is added after the unterminated last line before the new key is appended.
         EXPECT_EQ(ReadFile(file), "[Opcje]\nA=\xff\nJoystick=1\n");
       }},
  };
  // Opening a FIFO for reading blocks until a writer appears; SIGALRM's default action ends the
  // whole run if that happens.
  alarm(60);  // a blocking open would otherwise hang the test run
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dir = TempDir();
    const std::string file = c.setUp(dir);
    const std::string path = dir + "/Opcje.ini";
    SettingsFile f;
    std::string error;
    EXPECT_EQ(SettingsLoad(path, &f, &error), c.loads) << error;
    // The error text is checked after a failed load only when save is also expected to fail.
    if (!c.loads && !c.saves) { EXPECT_NE(error.find(c.errorText), std::string::npos) << error; }
    // Setting a key after a failed load checks that save still refuses the same path.
    SettingsSetInt(&f, "Opcje", "Joystick", 1);
    EXPECT_EQ(SettingsSave(path, f, &error), c.saves) << error;
    if (!c.saves) { EXPECT_NE(error.find(c.errorText), std::string::npos) << error; }
    c.check(dir, file);
    // The game's reader: defaults, and a message saying what is wrong, never a hang.
    ResetGameSettings();
    WorkingDirectory = dir;
    std::string shown;
    // A captureless lambda can convert to a plain function pointer but cannot capture shown, so it
    // reaches the string through this static pointer.
    static std::string* sink;
    sink = &shown;
    SysSetMessageHook(
        [](const char* caption, const char* text) { *sink += std::string(caption) + ": " + text; });
    ReadSettings();
    // Unhooked right after the read so later code does not write through a pointer to a local that
    // is about to go away.
    SysSetMessageHook(nullptr);
    // When either call succeeded a regular file with Joystick=1 now exists, so the reader must
    // show nothing and see that value.
    if (c.loads || c.saves) {
      EXPECT_EQ(shown, "");
      EXPECT_EQ(GameSettings.joystick, 1);
    } else {
      // Otherwise the reader names the path, says it is not a regular file and keeps defaults,
      // such as width 640.
      EXPECT_NE(shown.find(std::string("Błąd: Nie można odczytać ustawień: plik ") + path +
                           " nie jest zwykłym plikiem; przyjęto ustawienia domyślne."),
                std::string::npos)
          << shown;
      EXPECT_EQ(GameSettings.screenWidth, 640);
    }
    std::system(("rm -rf " + dir).c_str());
  }
  // Cancels the pending alarm so it cannot fire during later tests.
  alarm(0);
}
