/*
 * Handles the --import-osm command line without opening a window. It checks the options and the
 * route name, makes sure the player's routes folder exists and the importer can be executed, then
 * runs the importer and returns its exit code. Every message goes through Tr in the settings'
 * language and is printed by Fail as one line on the error output. A command-line problem gives 2
 * and a problem with the surroundings gives 1; nothing is run until every check has passed.
 */
#include "game/shell/import_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "common/route_file.h"
#include "common/route_places.h"
#include "common/texts.h"
#include "game/shell/command_paths.h"
#include "game/shell/flow.h"
#include "game/shell/settings.h"
#include "platform/sys.h"

namespace {
// The comparison ignores case only on the text's side: capitals in `text` are lowered, while `end`
// is compared as given, so endings must be passed in lower case. Example: "a.OSM" ends with
// ".osm".
bool EndsWith(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  for (size_t i = 0; i < end.size(); ++i) {
    const char a = text[text.size() - end.size() + i];
    const char lower = a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a;
    if (lower != end[i]) return false;
  }
  return true;
}

bool Digits(const std::string& text) {
  // At most 18 digits, and the empty string is no number: 12345 passes, while 12a, -5 and "" do
  // not.
  if (text.empty() || text.size() > 18) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// One line on the error output, after the program's name.
template <typename... Args>
int Fail(int code, const char* format, Args... args) {
  // Returns `code` so that callers can write return Fail(...) in a single step.
  std::fputs("Trevik: ", stderr);
  std::fprintf(stderr, format, args...);
  std::fputc('\n', stderr);
  return code;
}
}  // namespace

bool ImportRequested(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--import-osm") return true;
  return false;
}

std::string RouteNameOfExtract(const std::string& path) {
  const size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (const char* ending : {".osm.bz2", ".osm.pbf", ".osm"}) {
    // The length test keeps a file named just ".osm" as its own name rather than an empty one.
    // Example: "/maps/city.OSM.PBF" gives "city", and "notes.txt" stays whole.
    if (EndsWith(name, ending) && name.size() > std::string(ending).size()) {
      name.resize(name.size() - std::string(ending).size());
      break;
    }
  }
  return name;
}

int RunImportCommand(int argc, char** argv) {
  // Set first, because the settings file, and with it the language of every message below, is
  // looked up in the current directory.
  WorkingDirectory = SysCurrentDirectory();
  UseSettingsLanguage();
  std::string file, name, relation;
  bool haveFile = false, haveName = false, haveRelation = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Each recognised option takes the next argument as its value and may appear only once. An
    // unknown argument or a repeated option ends the command with 2 before anything runs.
    std::string* value = a == "--import-osm" ? &file
                         : a == "--name"     ? &name
                         : a == "--relation" ? &relation
                                             : nullptr;
    bool* given = value == &file ? &haveFile : value == &name ? &haveName : &haveRelation;
    if (!value || *given)
      return Fail(2, Tr("%s: z --import-osm PLIK podaje się tylko --name NAZWA i --relation ID."),
                  a.c_str());
    if (i + 1 >= argc) return Fail(2, Tr("%s: brak wartości."), a.c_str());
    *value = argv[++i];
    *given = true;
  }
  if (file.empty()) return Fail(2, "%s", Tr("--import-osm: brak nazwy pliku."));
  file = CommandLinePath(file);
  // The default route name comes from the file name after CommandLinePath has resolved it.
  if (!haveName) name = RouteNameOfExtract(file);
  if (!SafeRouteName(name))
    return Fail(2,
                Tr("'%s' nie może być nazwą trasy: tylko litery, cyfry, _, - i . (najwyżej %d "
                   "znaków). Podaj inną: --name NAZWA."),
                name.c_str(), kRouteNameCapacity - 1);
  if (haveRelation && !Digits(relation))
    return Fail(2, Tr("--relation: '%s' nie jest numerem relacji."), relation.c_str());
  // Installed routes win over the player's of the same name: such a route could not be chosen.
  struct stat st;
  // A name already used by the test route, or by a folder under Dane/Trasy in the current
  // directory, is refused.
  if (name == kTestRouteName || stat(("Dane/Trasy/" + name).c_str(), &st) == 0)
    return Fail(2, Tr("Trasa %s jest już w grze. Podaj inną nazwę: --name NAZWA."), name.c_str());
  const std::string runDir = PlayerRoutesFolder();
  if (runDir.empty())
    return Fail(1, "%s",
                Tr("Brak folderu domowego: ani XDG_DATA_HOME, ani HOME nie wskazują folderu."));
  std::error_code ec;
  // Given an error code, create_directories does not throw, and a folder that already exists is no
  // error.
  std::filesystem::create_directories(runDir, ec);
  if (ec)
    return Fail(1, Tr("Nie można utworzyć folderu %s: %s."), runDir.c_str(), ec.message().c_str());
  const std::string importer = SysProgramDirectory() + "/" + kImporterProgram;
  if (access(importer.c_str(), X_OK) != 0)
    return Fail(1, Tr("Brak programu %s: gra nie umie bez niego wczytać mapy."), importer.c_str());
  std::vector<std::string> args = {importer, "--osm", file, "--name", name};
  if (haveRelation) args.insert(args.end(), {"--relation", relation});
  // The autopilot that proves the route drives the game's own buses, from this data folder.
  args.insert(args.end(), {"--data", SysCurrentDirectory(), runDir});
  // Flushed so that text the game has already written appears before anything the importer prints.
  std::fflush(stdout);
  std::fflush(stderr);
  std::string error;
  const int code = SysRunProgram(args, &error);
  // A negative code means the importer could not be run at all, and SysRunProgram's reason is
  // printed. Any other nonzero code is the importer's own and is passed on unchanged.
  if (code < 0) return Fail(1, "%s", error.c_str());
  if (code != 0) return code;
  std::printf(Tr("Trasa %s jest w %s/Dane/Trasy/%s.\nWybierz ją w Opcjach (Dodatki > Trasa) "
                 "albo uruchom grę tak: trevik --route %s\n"),
              name.c_str(), runDir.c_str(), name.c_str(), name.c_str());
  return 0;
}
