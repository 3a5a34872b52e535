// `Trevik --import-osm`: the game runs the importer beside it with an argument array (never a
// shell), passes its output and exit code through, and runs nothing for a name it refuses.
// The importer here is a small script put where the game looks for it, beside a copy of the
// game program.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/shell/import_command.h"

namespace fs = std::filesystem;

namespace {
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

struct Outcome {
  int code = -1;
  std::string out, err;
};

// A folder with a copy of the game and, unless told otherwise, the fake importer beside it.
class ImportCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/trevik-import-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ + "/bin");
    fs::create_directories(dir_ + "/run/Dane/Trasy/Ekspres");
    fs::create_directories(dir_ + "/typed");
    fs::copy_file(TREVIK_EXE, dir_ + "/bin/Trevik");
    // Writes its arguments one a line, says something on both outputs, ends as told.
    WriteText(dir_ + "/bin/trevik-datagen",
              "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$FAKE_ARGS\"\necho importer out\n"
              "echo importer err >&2\nexit \"${FAKE_CODE:-0}\"\n");
    chmod((dir_ + "/bin/trevik-datagen").c_str(), 0755);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Runs the game copy in the run folder with `args`, as typed in dir/typed.
  Outcome Run(const std::vector<std::string>& args, const std::string& code = "0") {
    const std::string out = dir_ + "/out.txt", err = dir_ + "/err.txt";
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir((dir_ + "/run").c_str()) != 0) _exit(127);
      dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
      dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
      setenv("XDG_DATA_HOME", (dir_ + "/xdg").c_str(), 1);
      setenv("TREVIK_START_DIR", (dir_ + "/typed").c_str(), 1);
      setenv("FAKE_ARGS", (dir_ + "/args.txt").c_str(), 1);
      setenv("FAKE_CODE", code.c_str(), 1);
      setenv("LANGUAGE", "pl", 1);
      std::vector<char*> argv{const_cast<char*>("Trevik")};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv((dir_ + "/bin/Trevik").c_str(), argv.data());
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Outcome o;
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.out = ReadText(out);
    o.err = ReadText(err);
    return o;
  }
  bool ImporterRan() const { return fs::exists(dir_ + "/args.txt"); }

  std::string dir_;
};

TEST(ImportCommand, RouteNameOfTheExtractsFileName) {
  const char* cases[][2] = {
      {"/home/u/Zielonka.osm.pbf", "Zielonka"},
      {"Zielonka.osm.bz2", "Zielonka"},
      {"mapy/gdynia-centrum.osm", "gdynia-centrum"},
      {"Sopot.OSM.PBF", "Sopot"},
      {"stare.miasto.osm", "stare.miasto"},
      {"plan.xml", "plan.xml"},
      {"Moje Miasto.osm", "Moje Miasto"},
      {"dir/.osm", ".osm"},
  };
  for (const auto& c : cases) EXPECT_EQ(RouteNameOfExtract(c[0]), c[1]) << c[0];
}

// The file's name reaches the importer as one argument, spaces and ';' included, taken from
// where the command was typed; the player's routes folder is its run folder, the game's data
// folder (where the game runs) its data for the autopilot.
TEST_F(ImportCommandTest, ArgumentsReachTheImporterWithoutAShell) {
  const std::string file = "moje miasto; touch HACKED.osm.pbf";
  const Outcome o = Run({"--import-osm", file, "--name", "Miasto", "--relation", "1234"});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(ReadText(dir_ + "/args.txt"), "--osm\n" + dir_ + "/typed/" + file +
                                              "\n--name\nMiasto\n--relation\n1234\n--data\n" +
                                              dir_ + "/run\n" + dir_ + "/xdg/trevik/routes\n");
  EXPECT_TRUE(fs::is_directory(dir_ + "/xdg/trevik/routes"));
  for (const char* where : {"/run/HACKED.osm.pbf", "/typed/HACKED.osm.pbf", "/HACKED.osm.pbf"})
    EXPECT_FALSE(fs::exists(dir_ + where)) << where;
  // Its output passed through; then where the route is and how to choose it.
  EXPECT_NE(o.out.find("importer out\n"), std::string::npos) << o.out;
  EXPECT_NE(o.err.find("importer err\n"), std::string::npos) << o.err;
  EXPECT_NE(o.out.find("Trasa Miasto jest w " + dir_ + "/xdg/trevik/routes/Dane/Trasy/Miasto."),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("trevik --route Miasto"), std::string::npos) << o.out;
}

TEST_F(ImportCommandTest, TheImportersExitCodeIsTheGames) {
  for (const char* code : {"1", "2", "7"}) {
    const Outcome o = Run({"--import-osm", "/maps/Gdynia.osm.pbf"}, code);
    EXPECT_EQ(o.code, std::atoi(code));
    EXPECT_EQ(o.out.find("Trasa Gdynia jest w"), std::string::npos) << o.out;
  }
  // The default name: the file's without its ending.
  EXPECT_NE(ReadText(dir_ + "/args.txt").find("--name\nGdynia\n"), std::string::npos);
}

// A name that cannot be a route's, or an installed route's, runs nothing: exit code 2.
TEST_F(ImportCommandTest, NothingRunsForANameItRefuses) {
  struct Case {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"--import-osm", "Stare Miasto.osm"}, "'Stare Miasto' nie może być nazwą trasy"},
      {{"--import-osm", "a.osm", "--name", "../x"}, "'../x' nie może być nazwą trasy"},
      {{"--import-osm", "a.osm", "--name", "Łódź"}, "nie może być nazwą trasy"},
      {{"--import-osm", "a.osm", "--name", std::string(48, 'a')}, "nie może być nazwą trasy"},
      {{"--import-osm", "Test.osm"}, "Trasa Test jest już w grze"},
      {{"--import-osm", "a.osm", "--name", "Ekspres"}, "Trasa Ekspres jest już w grze"},
      {{"--import-osm", "a.osm", "--relation", "12a"}, "nie jest numerem relacji"},
      {{"--import-osm", "a.osm", "V"}, "V: z --import-osm PLIK podaje się tylko"},
      {{"--import-osm"}, "--import-osm: brak wartości"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find(c.said), std::string::npos) << o.err;
    EXPECT_FALSE(ImporterRan());
  }
}

TEST_F(ImportCommandTest, WithoutTheImporterItSaysSo) {
  fs::remove(dir_ + "/bin/trevik-datagen");
  const Outcome o = Run({"--import-osm", "a.osm"});
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.err.find("Brak programu " + dir_ + "/bin/trevik-datagen"), std::string::npos)
      << o.err;
}
}  // namespace
