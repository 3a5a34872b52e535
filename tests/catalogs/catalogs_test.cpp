// The catalogs against the code: every text the code marks (Tr, TrNoop in the game and the
// data generator; tr in Opcje) has a finished translation in every language, extracted
// afresh from the sources at test time, so a text added without its translation fails here.
#include <gtest/gtest.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/texts.h"
#include "game/sim/key_actions.h"
#include "game/sim/mission.h"

namespace {

const std::string kSource = TREVIK_SOURCE_DIR;

std::string TempDir() {
  char tmpl[] = "/tmp/trevik-catalogs-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  return dir ? dir : "";
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a shell command; its stdout and stderr together, in English whatever the locale.
int Shell(const std::string& command, std::string* output) {
  const std::string dir = TempDir();
  const std::string log = dir + "/out.txt";
  const std::string english = "export LC_ALL=C LANGUAGE=; ";
  const int status = std::system((english + "{ " + command + "; } >'" + log + "' 2>&1").c_str());
  *output = Slurp(log);
  std::remove(log.c_str());
  rmdir(dir.c_str());
  return status;
}

std::vector<std::string> Files(const std::string& dir, const std::string& suffix) {
  std::vector<std::string> out;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name.size() > suffix.size() &&
          name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        out.push_back(dir + "/" + name);
    }
    closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The game's texts as xgettext finds them in the sources now, plus `extra` sources.
std::string ExtractTemplate(const std::string& dir, const std::string& extra = "") {
  const std::string pot = dir + "/trevik.pot";
  std::string output;
  const std::string command =
      "cd '" + kSource +
      "' && find common game platform tools/datagen tools/sim -name '*.cpp' -o -name '*.h' | "
      "LC_ALL=C sort | xargs '" XGETTEXT
      "' --from-code=UTF-8 --language=C++ --keyword=Tr --keyword=TrNoop -o '" +
      pot + "' " + extra;
  EXPECT_EQ(Shell(command, &output), 0) << output;
  return pot;
}

// What msgfmt says of a catalog merged with the template: "N translated messages." and,
// when there are any, the untranslated and fuzzy counts.
std::string Statistics(const std::string& po, const std::string& pot, const std::string& dir) {
  const std::string merged = dir + "/merged.po";
  std::string output;
  EXPECT_EQ(Shell("'" MSGMERGE "' --quiet --no-fuzzy-matching '" + po + "' '" + pot + "' -o '" +
                      merged + "'",
                  &output),
            0)
      << output;
  // fuzzy matching off: a changed text is new, never a guess that passes as translated
  Shell("'" MSGFMT "' --check --statistics -o /dev/null '" + merged + "'", &output);
  return output;
}

int MessageCount(const std::string& pot) {
  const std::string text = Slurp(pot);
  int n = 0;
  for (size_t at = text.find("\nmsgid "); at != std::string::npos;
       at = text.find("\nmsgid ", at + 1))
    ++n;
  return n - 1;  // the header
}

TEST(Catalogs, EveryGameTextTranslatedInEveryLanguage) {
  const std::string dir = TempDir();
  const std::string pot = ExtractTemplate(dir);
  const int count = MessageCount(pot);
  ASSERT_GT(count, 100);
  const std::vector<std::string> catalogs = Files(kSource + "/po", ".po");
  ASSERT_GE(catalogs.size(), 2u) << "pl.po and en.po at least";
  for (const std::string& po : catalogs) {
    SCOPED_TRACE(po);
    const std::string stats = Statistics(po, pot, dir);
    EXPECT_NE(stats.find(std::to_string(count) + " translated message"), std::string::npos)
        << stats;
    EXPECT_EQ(stats.find("untranslated"), std::string::npos) << stats;
    EXPECT_EQ(stats.find("fuzzy"), std::string::npos) << stats;
    EXPECT_EQ(stats.find("error"), std::string::npos) << stats;
  }
}

// The check itself: a text added to the code without a translation is found.
TEST(Catalogs, ATextWithoutTranslationFails) {
  const std::string dir = TempDir();
  const std::string extra = dir + "/nowy.cpp";
  std::ofstream(extra) << "const char* Tr(const char*);\n"
                          "const char* s = Tr(\"Nowy tekst bez tłumaczenia\");\n";
  const std::string pot = ExtractTemplate(dir, "'" + extra + "'");
  const std::string stats = Statistics(kSource + "/po/en.po", pot, dir);
  EXPECT_NE(stats.find("1 untranslated message"), std::string::npos) << stats;
}

// Polish is the texts themselves: its catalog translates every text to itself.
TEST(Catalogs, PolishIsTheTextsThemselves) {
  std::string error;
  ASSERT_TRUE(LoadTextCatalog(kSource + "/po/pl.po", &error)) << error;
  EXPECT_GT(TextCatalogSize(), 100);
  for (int i = 0; i < KeyActionCount(); ++i)
    EXPECT_STREQ(Tr(KeyActionTable()[i].text), KeyActionTable()[i].text);
  EXPECT_STREQ(Tr("kara:%3.0f"), "kara:%3.0f");
  UnloadTextCatalog();
}

int Characters(const char* utf8) {
  int n = 0;
  for (const char* p = utf8; *p; ++p) n += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
  return n;
}

// Translations fit where the game draws them: the key help's columns and the HUD's lines.
TEST(Catalogs, TranslationsFitTheKeyHelpAndTheScreen) {
  for (const std::string& po : Files(kSource + "/po", ".po")) {
    SCOPED_TRACE(po);
    std::string error;
    ASSERT_TRUE(LoadTextCatalog(po, &error)) << error;
    for (int i = 0; i < KeyActionCount(); ++i) {
      const char* shown = Tr(KeyActionTable()[i].text);
      EXPECT_LE(Characters(shown), 17) << shown;
    }
    for (int kind : {PenaltySpeeding, PenaltyDoorsAway, PenaltyDoorsOnPeople})
      EXPECT_LE(Characters(PenaltyReasonText(kind)), 48) << PenaltyReasonText(kind);
    UnloadTextCatalog();
  }
}

// Opcje: lupdate over its sources now, then every message finished in every .ts.
TEST(Catalogs, EveryOpcjeTextTranslatedInEveryLanguage) {
  const std::vector<std::string> files = Files(kSource + "/options/translations", ".ts");
  ASSERT_GE(files.size(), 1u);
  for (const std::string& ts : files) {
    SCOPED_TRACE(ts);
    const std::string dir = TempDir();
    const std::string copy = dir + "/check.ts";
    std::ofstream(copy, std::ios::binary) << Slurp(ts);
    std::string output;
    ASSERT_EQ(Shell("cd '" + kSource +
                        "' && '" LUPDATE
                        "' -no-obsolete -locations none -I . -source-language pl options -ts '" +
                        copy + "'",
                    &output),
              0)
        << output;
    const std::string updated = Slurp(copy);
    EXPECT_EQ(updated.find("type=\"unfinished\""), std::string::npos)
        << "texts of Opcje without a translation in " << ts;
    ASSERT_EQ(Shell("'" LRELEASE "' '" + copy + "' -qm /dev/null", &output), 0) << output;
    EXPECT_TRUE(std::regex_search(output, std::regex(R"(\(\d+ finished and 0 unfinished\))")))
        << output;
  }
}

}  // namespace
