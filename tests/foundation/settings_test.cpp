// The settings file: the game's reader and the shared writer.
#include <gtest/gtest.h>
#include <GL/gl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common/settings_file.h"
#include "game/shell/flow.h"
#include "game/shell/settings.h"

namespace {
std::string TempDir() {
  char tmpl[] = "/tmp/trevik-settings-XXXXXX";
  return mkdtemp(tmpl);
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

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
    {"names in capitals, CRLF", "[OPCJE]\r\nROZDZIELCZOSC=1\r\nzachmurzenie=1\r\n", Volvo7000,
     800, 600, 16, "Dane/Autobusy/Volvo7000/TeksturyN.tex", GL_LINEAR_MIPMAP_NEAREST, 0, 0, 0,
     "Dane/Radio/"},
    {"leading digits, text reads 0", "[Opcje]\nRozdzielczosc=4abc\nZachmurzenie=noc\n",
     Volvo7000, 800, 600, 32, "Dane/Autobusy/Volvo7000/TeksturyN.tex",
     GL_LINEAR_MIPMAP_NEAREST, 1, 0, 0, "Dane/Radio/"},
    {"duplicate keys: the first counts", "[Opcje]\nRozdzielczosc=2\nRozdzielczosc=4\n",
     Volvo7000, 1024, 768, 16, "Dane/Autobusy/Volvo7000/TeksturyN.tex",
     GL_LINEAR_MIPMAP_NEAREST, 1, 0, 0, "Dane/Radio/"},
    {"other sections and junk lines ignored",
     "garbage line\n[Inne]\nRozdzielczosc=5\n[Opcje]\nno equals sign\nJoystick=1\n", Volvo7000,
     640, 480, 16, "Dane/Autobusy/Volvo7000/TeksturyN.tex", GL_LINEAR_MIPMAP_NEAREST, 1, 0, 1,
     "Dane/Radio/"},
    {"out-of-range choices", "[Opcje]\nJakoscTekstur=2\nMipmaping=3\nZachmurzenie=2\n",
     Volvo7000, 640, 480, 16, nullptr, 0, 0, 0, 0, "Dane/Radio/"},
    {"binary bytes", "\x01\x02\xff\n[Opcje]\x01\n=\n[\n]]\nJoystick=1\x01\x7f\n", Volvo7000, 640,
     480, 16, "Dane/Autobusy/Volvo7000/TeksturyN.tex", GL_LINEAR_MIPMAP_NEAREST, 1, 0, 1,
     "Dane/Radio/"},
};
}  // namespace

TEST(ReadSettings, TableOfFiles) {
  for (const SettingsCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string dir = TempDir();
    if (c.file) WriteFile(dir + "/Opcje.ini", c.file);
    ResetGameSettings();
    BusChoice = c.bus;
    WorkingDirectory = dir;
    ReadSettings();
    EXPECT_EQ(GameSettings.screenWidth, c.width);
    EXPECT_EQ(GameSettings.screenHeight, c.height);
    EXPECT_EQ(GameSettings.colorBits, c.bits);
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
    std::system(("rm -rf " + dir).c_str());
  }
}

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

TEST(ReadSettings, LongFolderIsCutAndDeepWorkingDirectoryWorks) {
  std::string dir = TempDir();
  // A working directory far beyond 255 characters still finds its settings file.
  std::string deep = dir;
  for (int i = 0; i < 40; ++i) {
    deep += "/katalog_numer_" + std::to_string(i);
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
  }
  ASSERT_GT(deep.size(), 400u);
  WriteFile(deep + "/Opcje.ini", "[Opcje]\nFolderMp3=" + std::string(300, 'x') + "\nJoystick=1\n");
  ResetGameSettings();
  WorkingDirectory = deep;
  ReadSettings();
  EXPECT_EQ(GameSettings.folderMp3, std::string(254, 'x'));
  EXPECT_EQ(GameSettings.joystick, 1);
  std::system(("rm -rf " + dir).c_str());
}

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
  EXPECT_FALSE(SettingsLoad(fresh, &g));
  SettingsSetInt(&g, "Opcje", "Rozdzielczosc", 3);
  ASSERT_TRUE(SettingsSave(fresh, g));
  EXPECT_EQ(ReadFile(fresh), "[Opcje]\nRozdzielczosc=3\n");
  // Nowhere to write: reported, not claimed as done.
  EXPECT_FALSE(SettingsSave(dir + "/brak/katalogu/Opcje.ini", g));
  std::system(("rm -rf " + dir).c_str());
}

TEST(SettingsFile, CrashMidWriteLeavesOldOrNewFile) {
  std::string dir = TempDir();
  std::string path = dir + "/Opcje.ini";
  std::string filler(200000, 'z');
  SettingsFile a, b;
  SettingsSetString(&a, "Opcje", "FolderMp3", "A" + filler);
  SettingsSetString(&b, "Opcje", "FolderMp3", "B" + filler);
  ASSERT_TRUE(SettingsSave(path, a));
  for (int round = 0; round < 5; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        SettingsSave(path, b);
        SettingsSave(path, a);
      }
    }
    usleep(20000 + round * 7000);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    SettingsFile back;
    ASSERT_TRUE(SettingsLoad(path, &back));
    std::string v;
    ASSERT_TRUE(SettingsGetString(back, "Opcje", "FolderMp3", &v));
    EXPECT_TRUE(v == "A" + filler || v == "B" + filler) << "torn file of " << v.size();
  }
  std::system(("rm -rf " + dir).c_str());
}
