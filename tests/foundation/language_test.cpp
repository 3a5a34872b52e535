// The player's language: Jezyk, Klasyczny and the locale variables, and the catalog reader.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "common/game_state.h"
#include "common/language.h"
#include "common/texts.h"
#include "game/shell/flow.h"
#include "game/shell/settings.h"

namespace {

std::map<std::string, std::string> Variables;

// Returns nullptr for a variable not set, which differs from one set to "", since the cases treat
// the two alike only through ChooseLanguage.
const char* ReadVariable(const char* name) {
  auto it = Variables.find(name);
  return it == Variables.end() ? nullptr : it->second.c_str();
}

struct LanguageCase {
  // Fields that are nullptr are left unset in Variables; expected is the language code
  // ChooseLanguage must return.
  const char* jezyk;  // nullptr: no Jezyk key
  bool classic;
  const char* language;
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  const char* expected;
};

// For example, {nullptr, false, "", "en_US.UTF-8", ...}: LANGUAGE is empty, so it is skipped;
// LC_ALL is the first variable set and not empty, and its "en" is available, giving "en".
const LanguageCase kCases[] = {
    // Jezyk wins over the locale; Klasyczny over everything.
    {"en", false, "pl_PL", nullptr, nullptr, "pl_PL.UTF-8", "en"},
    {"pl", false, "en_GB", "en_GB.UTF-8", nullptr, "en_US.UTF-8", "pl"},
    {"en", true, nullptr, nullptr, nullptr, "en_US.UTF-8", "pl"},
    {nullptr, true, "en", nullptr, nullptr, nullptr, "pl"},
    // A Jezyk value without a catalog, or not a code at all, reads as absent.
    {"de", false, nullptr, nullptr, nullptr, "pl_PL.UTF-8", "pl"},
    {"EN", false, nullptr, nullptr, nullptr, "C", "pl"},
    {"", false, nullptr, nullptr, nullptr, "en_US.UTF-8", "en"},
    // The variables in their order: the first that is set and not empty.
    {nullptr, false, "en_US", "pl_PL.UTF-8", "pl_PL.UTF-8", "pl_PL.UTF-8", "en"},
    {nullptr, false, "", "en_US.UTF-8", "pl_PL.UTF-8", "pl_PL.UTF-8", "en"},
    {nullptr, false, nullptr, nullptr, "pl_PL.UTF-8", "en_US.UTF-8", "pl"},
    {nullptr, false, nullptr, nullptr, nullptr, "en_US.UTF-8", "en"},
    {nullptr, false, nullptr, "", "", "de_DE.UTF-8", "en"},
    // LANGUAGE is a list: its first entry counts.
    {nullptr, false, "pl:en", nullptr, nullptr, "en_US.UTF-8", "pl"},
    {nullptr, false, "en_GB:pl", nullptr, nullptr, "pl_PL.UTF-8", "en"},
    // Nothing, C and POSIX are the game's own language.
    {nullptr, false, nullptr, nullptr, nullptr, nullptr, "pl"},
    {nullptr, false, nullptr, nullptr, nullptr, "C", "pl"},
    {nullptr, false, nullptr, "C.UTF-8", nullptr, "en_US.UTF-8", "pl"},
    {nullptr, false, nullptr, nullptr, "POSIX", "en_US.UTF-8", "pl"},
    {nullptr, false, nullptr, nullptr, nullptr, "pl", "pl"},
    {nullptr, false, nullptr, nullptr, nullptr, "fr_FR.UTF-8", "en"},
    {nullptr, false, nullptr, nullptr, nullptr, "Cymraeg", "en"},
};

TEST(LanguageTest, JezykClassicAndLocaleVariables) {
  // The catalogs on offer; every expected result in kCases is one of these two.
  const std::vector<std::string> available = {"en", "pl"};
  for (const LanguageCase& c : kCases) {
    Variables.clear();
    if (c.language) Variables["LANGUAGE"] = c.language;
    if (c.lcAll) Variables["LC_ALL"] = c.lcAll;
    if (c.lcMessages) Variables["LC_MESSAGES"] = c.lcMessages;
    if (c.lang) Variables["LANG"] = c.lang;
    // The variable reader is passed in, so the real environment is never consulted.
    EXPECT_EQ(ChooseLanguage(c.jezyk, c.classic, ReadVariable, available), c.expected)
        << "Jezyk=" << (c.jezyk ? c.jezyk : "(none)") << " Klasyczny=" << c.classic
        << " LANGUAGE=" << (c.language ? c.language : "(unset)")
        << " LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)")
        << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "(unset)")
        << " LANG=" << (c.lang ? c.lang : "(unset)");
  }
}

TEST(LanguageTest, ANewCatalogIsANewLanguage) {
  Variables = {{"LANG", "de_AT.UTF-8"}};
  // "de_AT.UTF-8" yields "de" only while "de" is on offer; without it, the same locale gives "en",
  // as fr_FR does in kCases.
  EXPECT_EQ(ChooseLanguage(nullptr, false, ReadVariable, {"de", "en", "pl"}), "de");
  EXPECT_EQ(ChooseLanguage("de", false, ReadVariable, {"de", "en", "pl"}), "de");
  EXPECT_EQ(ChooseLanguage(nullptr, false, ReadVariable, {"en", "pl"}), "en");
}

std::string TempDir() {
  char tmpl[] = "/tmp/trevik-language-XXXXXX";
  // mkdtemp creates the folder and returns its name in tmpl.
  return mkdtemp(tmpl);
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(LanguageTest, AvailableLanguagesAreTheCatalogFiles) {
  const std::string dir = TempDir();
  for (const char* name : {"en.po", "de.po", "pl.po", "README", "x.po", "EN.po", "eng.po"})
    WriteFile(dir + "/" + name, "");
  // Only lowercase names of two or three letters before ".po" count ("x", "EN" and "README" do
  // not), returned in sorted order; a missing folder still yields "pl".
  EXPECT_EQ(AvailableLanguages(dir), (std::vector<std::string>{"de", "en", "eng", "pl"}));
  EXPECT_EQ(AvailableLanguages(dir + "/missing"), (std::vector<std::string>{"pl"}));
}

class CatalogTest : public ::testing::Test {
 protected:
  // Unloads after each test so that Tr is Polish again for the next one. dir_ is a fresh folder
  // for every test, because the fixture is built anew each time.
  void TearDown() override { UnloadTextCatalog(); }
  std::string dir_ = TempDir();
};

TEST_F(CatalogTest, TranslatesAndLeavesTheRestPolish) {
  const std::string po = dir_ + "/en.po";
  // Besides the header, only three entries are usable: a plain one, one split over several quoted
  // lines with escaped quotes, and a format whose arguments match. The rest are skipped, so
  // TextCatalogSize is 3.
  WriteFile(po,
            "# header\nmsgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
            "#: a.cpp:1\nmsgid \"wysiadło\"\nmsgstr \"got off\"\n\n"
            "msgid \"\"\n\"dwie \"\n\"linie\"\nmsgstr \"two \"\n\"lines \\\"quoted\\\"\"\n\n"
            "#, fuzzy\nmsgid \"gaz\"\nmsgstr \"gas?\"\n\n"
            "msgid \"luz\"\nmsgstr \"\"\n\n"
            "#, c-format\nmsgid \"kara:%3.0f\"\nmsgstr \"penalty: %3.0f\"\n\n"
            "#, c-format\nmsgid \"paliwo=%3.2f\"\nmsgstr \"fuel=%s\"\n\n"
            "msgctxt \"x\"\nmsgid \"radio\"\nmsgstr \"wireless\"\n\n"
            "#~ msgid \"stare\"\n#~ msgstr \"old\"\n");
  std::string error, warnings;
  ASSERT_TRUE(LoadTextCatalog(po, &error, &warnings)) << error;
  EXPECT_STREQ(Tr("wysiadło"), "got off");
  EXPECT_STREQ(Tr("dwie linie"), "two lines \"quoted\"");
  EXPECT_STREQ(Tr("kara:%3.0f"), "penalty: %3.0f");
  // fuzzy, empty, a format that takes other arguments, a context, an obsolete entry
  EXPECT_STREQ(Tr("gaz"), "gaz");
  EXPECT_STREQ(Tr("luz"), "luz");
  EXPECT_STREQ(Tr("paliwo=%3.2f"), "paliwo=%3.2f");
  EXPECT_STREQ(Tr("radio"), "radio");
  EXPECT_STREQ(Tr("stare"), "stare");
  EXPECT_STREQ(Tr("nieznany"), "nieznany");
  EXPECT_EQ(TextCatalogSize(), 3);
  EXPECT_NE(warnings.find(po + ":28:"), std::string::npos) << warnings;
  UnloadTextCatalog();
  EXPECT_STREQ(Tr("wysiadło"), "wysiadło");
}

TEST_F(CatalogTest, UnusableFilesNameFileAndLineAndLeavePolish) {
  // Each case is a file that cannot be used, paired with the ":line: " its error must name.
  struct Case {
    std::string text;
    const char* error;
  } cases[] = {
      {"msgid \"a\"\nmsgstr \"b\"\nmsgid \"c\"\nmsgstr \"d\n", ":4: "},
      {"msgid \"a\"\nbogus\n", ":2: "},
      {"msgstr \"b\"\n", ":1: "},
      {"msgid \"a\\q\"\nmsgstr \"b\"\n", ":1: "},
      {"msgid \"a\"\n", ":1: "},
      {std::string("msgid \"") + std::string(9000, 'a') + "\"\n", ":1: "},
  };
  for (const Case& c : cases) {
    // A good catalog is loaded first, so each case also shows that a failed load leaves no catalog
    // behind: Tr returns Polish rather than the earlier "got off".
    WriteFile(dir_ + "/en.po", "msgid \"wysiadło\"\nmsgstr \"got off\"\n\n");
    std::string error;
    ASSERT_TRUE(LoadTextCatalog(dir_ + "/en.po", &error));
    WriteFile(dir_ + "/bad.po", c.text);
    EXPECT_FALSE(LoadTextCatalog(dir_ + "/bad.po", &error));
    EXPECT_NE(error.find(dir_ + "/bad.po" + c.error), std::string::npos) << error;
    EXPECT_STREQ(Tr("wysiadło"), "wysiadło");
  }
  std::string error;
  // A folder is refused as "not a regular file"; a missing file also fails.
  EXPECT_FALSE(LoadTextCatalog(dir_, &error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_FALSE(LoadTextCatalog(dir_ + "/none.po", &error));
}

TEST(LanguageTest, FormatsTakeTheSameArguments) {
  // Only the kinds and order of the arguments count: width and flags may differ ("%s" against
  // "%-8s") and "%%" takes none. A swapped order, an extra argument or an added "l" length fails.
  EXPECT_TRUE(SameFormatArguments("kara:%3.0f", "penalty %3.0f points"));
  EXPECT_TRUE(SameFormatArguments("%s - %s %%", "%s: %-8s"));
  EXPECT_FALSE(SameFormatArguments("%s %d", "%d %s"));
  EXPECT_FALSE(SameFormatArguments("%3.0f", "%3.0f %s"));
  EXPECT_FALSE(SameFormatArguments("%2.0i", "%2.0li"));
}

// The settings reader: Jezyk and Klasyczny from the file load the catalog of the run folder.
TEST_F(CatalogTest, SettingsChooseAndLoadTheCatalog) {
  // Catalogs are looked for in Dane/Jezyki under WorkingDirectory, which is switched to the
  // temporary folder and restored at the end.
  mkdir((dir_ + "/Dane").c_str(), 0755);
  mkdir((dir_ + "/Dane/Jezyki").c_str(), 0755);
  WriteFile(dir_ + "/Dane/Jezyki/en.po", "msgid \"wysiadło\"\nmsgstr \"got off\"\n");
  const std::string saved = WorkingDirectory;
  WorkingDirectory = dir_;
  const struct {
    const char* file;
    const char* language;
    const char* shown;
  } cases[] = {
      {"[Dodatki]\nJezyk=en\n", "en", "got off"},
      {"[Dodatki]\nJezyk=pl\n", "pl", "wysiadło"},
      {"[Dodatki]\nJezyk=en\nKlasyczny=1\n", "pl", "wysiadło"},
  };
  for (const auto& c : cases) {
    WriteFile(dir_ + "/Opcje.ini", c.file);
    // Resetting first keeps one case's Jezyk from carrying into the next.
    ResetGameSettings();
    ReadSettings();
    EXPECT_EQ(GameSettings.language, c.language) << c.file;
    EXPECT_STREQ(Tr("wysiadło"), c.shown) << c.file;
  }
  // A catalog that cannot be read leaves Polish.
  WriteFile(dir_ + "/Dane/Jezyki/en.po", "msgid \"wysiadło\"\n");
  WriteFile(dir_ + "/Opcje.ini", "[Dodatki]\nJezyk=en\n");
  ReadSettings();
  EXPECT_EQ(GameSettings.language, "pl");
  EXPECT_STREQ(Tr("wysiadło"), "wysiadło");
  // Restored so that later tests read from the real run folder and default settings.
  WorkingDirectory = saved;
  ResetGameSettings();
}

}  // namespace
