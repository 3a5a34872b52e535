// Input from outside: script files as the players read them (cut, oversized, special files),
// the recorder on a failing disk and at its limits, and the safe way files are opened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/game_state.h"
#include "game/shell/input_script.h"
#include "game/shell/recording.h"
#include "game/shell/script_player.h"
#include "platform/sys.h"

namespace {
std::string TempDir() {
  char tmpl[] = "/tmp/trevik-outside-XXXXXX";
  return mkdtemp(tmpl);
}

std::string ReadBack(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The events as one comparable text.
std::string Shown(const std::vector<SimEvent>& events) {
  std::string out;
  for (const SimEvent& e : events) {
    out += std::to_string(e.tick) + " " + std::to_string(e.kind) + " " + std::to_string(e.key) +
           " " + std::to_string(e.x) + " " + std::to_string(e.y) + " " + std::to_string(e.clockMs) +
           " " + std::to_string(e.starterPlaying) + std::to_string(e.starterLoaded) +
           std::to_string(e.radioTrackEnded);
    for (int l : e.lengths) out += " " + std::to_string(l);
    out += "\n";
  }
  return out;
}

// The tail of a recording as the recorder writes it, without its end line.
const char kRecording[] =
    "# Trevik recording: replay with trevik-sim --script FILE\n"
    "0 clock 1000000\n0 sound 0 1 0\n0 radio-lengths 30000 41000 1250\n"
    "1400 0x53 down\n1437 clock 1742008\n1437 joy 32768 1200\n1440 0x53 up\n"
    "1441 sound 1 1 0\n1450 joy none\n1452 0x26 down\n1460 clock 1742489\n"
    "1461 radio-lengths 30000 41000 1250 99999\n1470 0x26 up\n";
}  // namespace

// A file cut at any byte: every whole line is read, the cut one never (no value of it, such
// as 17 for 1742008), and its number is named.
TEST(ScriptReader, CutAtEveryByteReadsTheWholeLinesOnly) {
  const std::string text = kRecording;
  const std::size_t from = text.find("1400 ");
  for (std::size_t cut = from; cut <= text.size(); ++cut) {
    const std::string part = text.substr(0, cut);
    const std::size_t whole = part.rfind('\n') + 1;
    std::vector<SimEvent> got, expected;
    std::string err;
    SimScriptInfo info;
    ASSERT_TRUE(ParseSimScript(part, &got, &err, &info)) << cut << ": " << err;
    ASSERT_TRUE(ParseSimScript(part.substr(0, whole), &expected, &err)) << err;
    EXPECT_EQ(Shown(got), Shown(expected)) << "cut at " << cut;
    const int lineNumber = int(std::count(part.begin(), part.end(), '\n')) + 1;
    EXPECT_EQ(info.cutLine, whole == cut ? 0 : lineNumber) << "cut at " << cut;
    EXPECT_TRUE(info.recorderHeader);
    // Without the caller's consent a cut line is an error that names it.
    if (whole != cut) {
      EXPECT_FALSE(ParseSimScript(part, &got, &err));
      EXPECT_EQ(err, "line " + std::to_string(lineNumber) + ": cut short: no newline at its end");
    }
  }
}

TEST(ScriptReader, LimitsOfLinesAndTicks) {
  const std::string limit = std::to_string(kScriptMaxTick);
  struct Case {
    std::string text;
    const char* error;  // null: accepted
  } cases[] = {
      {"0 A down\n#" + std::string(kScriptMaxLineBytes - 1, 'x') + "\n", nullptr},
      {"0 A down\n#" + std::string(kScriptMaxLineBytes, 'x') + "\n",
       "line 2: longer than 4096 bytes"},
      // Too long is said before the line is read, cut or not.
      {"0 A down\n" + std::string(100000, '7'), "line 2: longer than 4096 bytes"},
      {limit + " end\n", nullptr},
      {std::to_string(kScriptMaxTick + 1) + " end\n",
       "line 1: tick 4320001 above the limit 4320000 (24 hours)"},
      {"100000000 end\n", "line 1: tick 100000000 above the limit 4320000 (24 hours)"},
      {"99999999999999999999999 end\n", "line 1: bad tick '99999999999999999999999'"},
      {"0 A down\n   \t", nullptr},  // blanks after the last newline hold no value
  };
  for (const Case& c : cases) {
    std::vector<SimEvent> ev;
    std::string err;
    SimScriptInfo info;
    EXPECT_EQ(ParseSimScript(c.text, &ev, &err, &info), c.error == nullptr) << c.text.substr(0, 40);
    if (c.error) { EXPECT_EQ(err, c.error); }
    EXPECT_EQ(info.cutLine, 0);
  }
  EXPECT_EQ(kScriptMaxTick, 24 * 3600 * 1000 / 20);  // a tick is 20 ms
}

// Played files: runs to the end line, else to the last line's tick with a warning when the
// recorder wrote it (a crash); special files are refused by kind without waiting.
TEST(ScriptReader, FilesAsThePlayersReadThem) {
  const std::string dir = TempDir();
  Write(dir + "/crashed.txt", std::string(kRecording));
  Write(dir + "/hand.txt", "0 S down\n60 S up\n");
  Write(dir + "/ended.txt", std::string(kRecording) + "1500 end\n");
  Write(dir + "/cut.txt", std::string(kRecording) + "1480 clock 17");
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((dir + "/folder").c_str(), 0700), 0);
  ASSERT_EQ(symlink((dir + "/hand.txt").c_str(), (dir + "/link.txt").c_str()), 0);
  Write(dir + "/big.txt", "");
  ASSERT_EQ(truncate((dir + "/big.txt").c_str(), off_t(kScriptMaxBytes) + 1), 0);  // sparse
  struct Case {
    std::string file;
    long runTicks;        // -1: refused
    const char* message;  // the warning or the error, in part
  } cases[] = {
      {"crashed.txt", 1471, "no end line, a recording cut short (by a crash?): played 1471 ticks"},
      {"hand.txt", 61, nullptr},
      {"link.txt", 61, nullptr},  // a link the player placed for reading is followed
      {"ended.txt", 1500, nullptr},
      {"cut.txt", 1471, "line 15 has no newline (cut while written)"},
      {"fifo", -1, "fifo: a FIFO, not a regular file"},
      {"folder", -1, "folder: a folder, not a regular file"},
      {"missing.txt", -1, "missing.txt: No such file or directory"},
      {"big.txt", -1, "big.txt: larger than 67108864 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ScriptFileRecord script;
    std::string err;
    const bool ok = ReadScriptFile(dir + "/" + c.file, &script, &err);
    ASSERT_EQ(ok, c.runTicks >= 0) << err;
    if (!ok) {
      EXPECT_NE(err.find(c.message), std::string::npos) << err;
      EXPECT_EQ(err.find('\n'), std::string::npos);
      continue;
    }
    EXPECT_EQ(script.runTicks, c.runTicks);
    if (!c.message) {
      EXPECT_TRUE(script.warnings.empty());
    } else {
      // The cut line first; a cut recording also lacks its end line, which is said too.
      ASSERT_FALSE(script.warnings.empty());
      for (const std::string& w : script.warnings)
        EXPECT_EQ(w.rfind(dir + "/" + c.file + ": ", 0), 0u) << w;
      EXPECT_NE(script.warnings[0].find(c.message), std::string::npos) << script.warnings[0];
    }
  }
  ScriptFileRecord device;
  std::string err;
  EXPECT_FALSE(ReadScriptFile("/dev/zero", &device, &err));
  EXPECT_EQ(err, "/dev/zero: a device, not a regular file");
  std::system(("rm -rf " + dir).c_str());
}

// Endless input (a device, a file that keeps growing) is read no further than the limit, and
// the reading stays within a small multiple of it.
TEST(ScriptReader, EndlessInputStopsAtTheLimitInBoundedMemory) {
  const pid_t child = fork();
  if (child == 0) {
    rlimit as{};
    getrlimit(RLIMIT_AS, &as);
    std::string status = ReadBack("/proc/self/status");
    const long vmKb = std::atol(status.c_str() + status.find("VmSize:") + 7);
    rlimit bound{rlim_t(vmKb) * 1024 + 2 * kScriptMaxBytes, as.rlim_max};
    setrlimit(RLIMIT_AS, &bound);
    const int fd = open("/dev/zero", O_RDONLY);
    std::string text, err;
    const bool ok = SysReadFileBounded(fd, "/dev/zero", kScriptMaxBytes, &text, &err);
    if (!ok && err == "/dev/zero: larger than 67108864 bytes" && text.empty()) _exit(0);
    std::fprintf(stderr, "read: %d, %s, %zu bytes\n", int(ok), err.c_str(), text.size());
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Writing opens regular files only and never through a final symbolic link: the linked file
// stays untouched; a FIFO without a reader is refused at once.
TEST(SafeFiles, WritingRefusesLinksAndSpecialFiles) {
  const std::string dir = TempDir();
  Write(dir + "/precious.txt", "keep me\n");
  ASSERT_EQ(symlink((dir + "/precious.txt").c_str(), (dir + "/link").c_str()), 0);
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((dir + "/folder").c_str(), 0700), 0);
  struct Case {
    const char* name;
    const char* error;
  } cases[] = {{"link", "link: a symbolic link, not followed when writing"},
               {"fifo", "fifo: a FIFO, not a regular file"},
               {"folder", "folder: a folder, not a regular file"},
               {"none/x", "none/x: No such file or directory"}};
  for (const Case& c : cases) {
    std::string err, checked;
    EXPECT_FALSE(SysWriteRegularFile(dir + "/" + c.name, "x", &err));
    EXPECT_EQ(err, dir + "/" + c.error);
    if (std::string(c.name) != "none/x") {
      EXPECT_FALSE(SysWritablePath(dir + "/" + c.name, &checked));
      EXPECT_EQ(checked, dir + "/" + c.error);
    }
  }
  std::string err;
  // --record likewise, before it writes anything.
  EXPECT_FALSE(StartRecording(dir + "/link", &err));
  EXPECT_EQ(err, dir + "/link: a symbolic link, not followed when writing");
  EXPECT_FALSE(StartRecording(dir + "/fifo", &err));
  EXPECT_EQ(err, dir + "/fifo: a FIFO, not a regular file");
  EXPECT_EQ(ReadBack(dir + "/precious.txt"), "keep me\n");
  EXPECT_TRUE(SysWritablePath(dir + "/new.txt", &err)) << err;
  EXPECT_TRUE(SysWriteRegularFile(dir + "/precious.txt", "new\n", &err)) << err;
  EXPECT_EQ(ReadBack(dir + "/precious.txt"), "new\n");
  std::system(("rm -rf " + dir).c_str());
}

namespace {
// Runs `work` in a child with stderr to a pipe; returns what it printed, its status in *code.
template <class Work>
std::string InChild(Work work, int* code) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], 2);
    _exit(work());
  }
  close(fds[1]);
  std::string out;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, std::size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  *code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return out;
}

// Ticks with a key change in each, so every tick writes.
void RecordTicks(long from, long to) {
  TickInputRecord in{};
  for (long t = from; t < to; ++t) {
    in.keys['A'] = std::uint8_t(t & 1);
    in.clockMs = std::uint32_t(1000000 + 20 * t);
    RecordAndReplayTick(t, in);
  }
}
}  // namespace

// A disk that fills (here: the file size limit, ulimit -f) stops the recording once, said on
// stderr and on screen, and the file ends on its last whole line: a replay reads all of it.
TEST(Recorder, WriteFailureStopsAtTheLastWholeLine) {
  const std::string dir = TempDir();
  const std::string path = dir + "/rec.txt";
  int code = 0;
  const std::string err = InChild(
      [&] {
        SysInstallSignalHandlers();  // a write past the limit fails instead of ending us
        rlimit limit{3000, 3000};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string e;
        if (!StartRecording(path, &e)) return 3;
        RecordTicks(0, 400);
        EndRecording(400);
        return ShellNotice.text && ShellNotice.ticksLeft > 0 ? 0 : 4;
      },
      &code);
  EXPECT_EQ(code, 0) << err;
  const std::string line = "Trevik: recording stopped after tick ";
  ASSERT_NE(err.find(line), std::string::npos) << err;
  EXPECT_EQ(err.find(line, err.find(line) + 1), std::string::npos) << err;  // said once
  EXPECT_NE(err.find("File too large"), std::string::npos) << err;
  const std::string text = ReadBack(path);
  ASSERT_GT(text.size(), 1000u);
  EXPECT_LE(text.size(), 3000u);
  EXPECT_EQ(text.back(), '\n');
  std::vector<SimEvent> events;
  std::string parseError;
  SimScriptInfo info;
  ASSERT_TRUE(ParseSimScript(text, &events, &parseError, &info)) << parseError;
  EXPECT_EQ(info.cutLine, 0);
  EXPECT_TRUE(info.recorderHeader);
  EXPECT_EQ(ScriptEndTick(events), -1);
  std::system(("rm -rf " + dir).c_str());
}

// At 24 hours of ticks the recording ends with its end line and a message, readable as ever.
TEST(Recorder, StopsBeforeTheTickLimit) {
  const std::string dir = TempDir();
  const std::string path = dir + "/rec.txt";
  int code = 0;
  const std::string err = InChild(
      [&] {
        std::string e;
        if (!StartRecording(path, &e)) return 3;
        RecordTicks(0, 10);
        RecordTicks(kScriptMaxTick - 2, kScriptMaxTick + 5);
        EndRecording(kScriptMaxTick + 5);
        return 0;
      },
      &code);
  EXPECT_EQ(code, 0) << err;
  EXPECT_NE(err.find("the longest recording a replay reads"), std::string::npos) << err;
  std::vector<SimEvent> events;
  std::string parseError;
  ASSERT_TRUE(ParseSimScript(ReadBack(path), &events, &parseError)) << parseError;
  EXPECT_EQ(ScriptEndTick(events), kScriptMaxTick);
  std::system(("rm -rf " + dir).c_str());
}

// A second writer of the same file (another copy of the game) is refused and empties nothing.
TEST(Recorder, SecondWriterIsRefused) {
  const std::string dir = TempDir();
  const std::string path = dir + "/rec.txt";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t first = fork();
  if (first == 0) {
    std::string e;
    if (!StartRecording(path, &e)) _exit(3);
    RecordTicks(0, 100);  // writes the header and two seconds
    (void)!write(ready[1], "x", 1);
    pause();
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  const std::string before = ReadBack(path);
  std::string err;
  EXPECT_FALSE(StartRecording(path, &err));
  EXPECT_EQ(err, path + ": another running game records into it");
  EXPECT_EQ(ReadBack(path), before);
  EXPECT_GT(before.size(), 100u);
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  std::system(("rm -rf " + dir).c_str());
}

// gamecontrollerdb.txt: this system's lines by device, others skipped; a file beyond its
// limits, or no regular file, is refused with a line naming it and adds nothing.
TEST(ControllerMappings, BoundedAndThisSystemsLinesOnly) {
  const std::string dir = TempDir();
  const std::string linux1 = "03000000de280000ff11000001000000,Steam,a:b0,platform:Linux,";
  const std::string windows = "03000000de280000ff11000000000000,Win,a:b1,platform:Windows,";
  const std::string any = "05000000aaaa0000bbbb000000000000,Any,a:b2,";
  Write(dir + "/db.txt", "# comment\n" + windows + "\n" + linux1 + "\r\n" + any + "\n\n");
  std::string many;
  for (int i = 0; i <= kControllerMappingsMaxLines; ++i) many += "#\n";
  Write(dir + "/many.txt", many);
  Write(dir + "/big.txt", "");
  ASSERT_EQ(truncate((dir + "/big.txt").c_str(), off_t(kControllerMappingsMaxBytes) + 1), 0);
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);

  std::unordered_map<std::string, std::string> m;
  std::string err;
  ASSERT_TRUE(SysReadControllerMappings(dir + "/db.txt", &m, &err)) << err;
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m["03000000de280000ff11000001000000"], linux1);
  EXPECT_EQ(m["05000000aaaa0000bbbb000000000000"], any);
  struct Case {
    const char* file;
    const char* error;
  } refused[] = {{"many.txt", "many.txt: more than 20000 lines"},
                 {"big.txt", "big.txt: larger than 2097152 bytes"},
                 {"fifo", "fifo: a FIFO, not a regular file"},
                 {"none.txt", ""}};
  for (const Case& c : refused) {
    std::unordered_map<std::string, std::string> none;
    EXPECT_FALSE(SysReadControllerMappings(dir + "/" + c.file, &none, &err)) << c.file;
    EXPECT_EQ(err, *c.error ? dir + "/" + c.error : "");
    EXPECT_TRUE(none.empty());
  }
  std::system(("rm -rf " + dir).c_str());
}
