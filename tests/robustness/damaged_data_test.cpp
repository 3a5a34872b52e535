// A run started on damaged data files never crashes: each damaged file is reported or read as
// far as it goes, and the game draws and drives on.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {
// Each case names one file and the shell command that writes its damaged replacement.
struct Damage {
  const char* file;  // under Dane/
  const char* how;   // shell command run on the file ($F)
};

// A run folder whose Dane/ links to the generated files, with one file replaced.
std::string RunFolderWith(const Damage& d) {
  char tmpl[] = "/tmp/trevik-damaged-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::string f = dir + "/Dane/" + d.file;
  // cp -rs builds a tree of symbolic links to the generated files. The damaged file's link is
  // removed first, so the command writes a new file instead of writing through the link into the
  // shared data. F holds that file's path for the command in the same shell.
  std::string cmd = "cp -rs " TREVIK_RUN_DIR "/Dane " + dir + "/Dane && rm -f '" + f + "' && F='" +
                    f + "' && " + d.how;
  // The result is 0 only when every step of the && chain succeeded.
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return dir;
}
}  // namespace

class DamagedData : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedData, RunStartsDrawsAndDrives) {
  const Damage& d = GetParam();
  std::string dir = RunFolderWith(d);
  // Key events are spread over the 120 ticks, so the run handles input on the damaged data and
  // does not just load it.
  std::ofstream(dir + "/drive.txt") << "0 S down\n60 S up\n62 Q down\n63 Q up\n64 UP down\n"
                                       "80 DELETE down\n82 DELETE up\n90 L down\n91 L up\n";
  // Even with --no-draw, the frame at tick 119 is written as a PNG. stderr is discarded because
  // damaged files are reported there.
  std::string cmd = std::string(TREVIK_SIM_EXE) + " --run-dir " + dir +
                    " --bus V --ticks 120 --script " + dir +
                    "/drive.txt --no-draw --shot 119:" + dir + "/frame.png --dump " + dir +
                    "/dump.json 2>/dev/null";
  int status = std::system(cmd.c_str());
  // A run that ends by a signal, such as a crash, fails here before its exit code is looked at.
  ASSERT_TRUE(WIFEXITED(status)) << "trevik-sim died on " << d.file << " (" << d.how << ")";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(dir + "/dump.json");
  ASSERT_TRUE(in.good());
  nlohmann::json j = nlohmann::json::parse(in);
  // A tick count of 120 shows the run went to the end.
  EXPECT_EQ(j["ticks"], 120);
  EXPECT_TRUE(std::ifstream(dir + "/frame.png").good());
  std::system(("rm -rf " + dir).c_str());
}

// The damage ranges over random bytes, INT_MAX counts, an empty file, a negative count, a missing
// texture path, a cut font, and NaN, infinity and a value beyond float range.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedData,
    ::testing::Values(
        Damage{"Trasy/Test/Plansza.trevik", "head -c 5000 /dev/urandom > \"$F\""},
        Damage{"Autobusy/Volvo7000/ModelWew.trevik", "printf '2147483647\\n' > \"$F\""},
        Damage{"Autobusy/Volvo7000/Standrzwi.trevik", ": > \"$F\""},
        Damage{"Wskazniki/Wskazniki.trevik", "printf -- '-5\\n1 2 3\\n' > \"$F\""},
        Damage{"Trasy/Test/TeksturyN.tex", "printf '500\\nDane/nie/ma.gfx\\n' > \"$F\""},
        Damage{"czcionka.gfx", "head -c 60 " TREVIK_RUN_DIR "/Dane/czcionka.gfx > \"$F\""},
        Damage{"Dzwiek/Volvo7000/silnik.sfx", "head -c 3000 /dev/urandom > \"$F\""},
        Damage{"Autobusy/Volvo7000/Parametry.busa", "printf 'nan inf -1e39\\n' > \"$F\""},
        Damage{"Rozklady/128/Przystanki.roz", "printf '2147483647\\n1 2\\n' > \"$F\""},
        Damage{"Radio/01_Trevik_FM.mp3", "head -c 2000 /dev/urandom > \"$F\""}),
    [](const ::testing::TestParamInfo<Damage>& info) {
      // The test name keeps letters and digits and turns everything else into underscores, behind
      // the case index. For example, the first case becomes 0_Trasy_Test_Plansza_trevik.
      std::string name = std::to_string(info.index) + "_";
      for (const char* c = info.param.file; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });
