/*
 * Reads the run's small data files into four global records: bus parameters, mission parameters,
 * stop positions and stop names. Each `Load` function opens its file through `OpenRunFile`, which
 * shows one message when the file is missing, and then hands the stream to a `Read` function that
 * can parse any open stream. The mission and stop files are found through `TimetableFilePath`, so
 * a route must be selected before they load. `ResetRunFiles` returns all four records to zero.
 */
#include "game/assets/run_files.h"
#include "common/texts.h"

#include <cstring>
#include <string>

#include "common/game_settings.h"
#include "common/game_state.h"
#include "game/assets/route.h"
#include "platform/sys.h"

BusParametersRecord BusParameters;
MissionParametersRecord MissionParameters;
StopListRecord StopList;
StopNamesRecord StopNames;

namespace {

// Reads "%f\n" values into consecutive fields; the first that fails ends the file's reading.
void ReadFloats(std::FILE* file, float* const* fields, int count) {
  // Fields are filled in order. If a file holds only five numbers, the first five fields are set
  // and the rest keep their earlier values.
  for (int i = 0; i < count; ++i)
    if (std::fscanf(file, "%f\n", fields[i]) != 1) return;
}

// Returns null after the message, and callers then skip reading.
std::FILE* OpenRunFile(const char* fileName) {
  std::FILE* file = std::fopen(fileName, "r");
  if (!file) {
    char text[512];
    std::snprintf(text, sizeof text, Tr("Nie mogę załadować pliku '%s'."), fileName);
    SysShowMessage(text, Tr("Błąd"));
  }
  return file;
}

}  // namespace

void ReadBusParameters(std::FILE* file, BusParametersRecord* out) {
  float* const fields[] = {&out->maxVelocity,  &out->acceleration,    &out->braking,
                           &out->tankCapacity, &out->frontLeftWheelZ, &out->frontRightWheelZ,
                           &out->rearWheelsZ,  &out->door1LeafAZ,     &out->door1LeafBZ,
                           &out->door2LeafAZ,  &out->door2LeafBZ,     &out->door3LeafAZ,
                           &out->door3LeafBZ};
  ReadFloats(file, fields, 13);
}

void ReadMissionParameters(std::FILE* file, MissionParametersRecord* out) {
  float* const fields[] = {&out->startX,       &out->startZ,      &out->startHeading,
                           &out->startFuel,    &out->startHour,   &out->startMinute,
                           &out->fuelStationX, &out->fuelStationZ};
  ReadFloats(file, fields, 8);
}

bool ReadStops(std::FILE* file, StopListRecord* out) {
  bool fits = true;
  // A count that cannot be read leaves the record as it was and returns true, so no message about
  // too many stops is shown.
  if (std::fscanf(file, "%d\n", &out->count) != 1) return true;
  // A count above `StopCapacity` is cut to it and reported as false; a negative count becomes 0.
  if (out->count > StopCapacity) {
    out->count = StopCapacity;
    fits = false;
  }
  if (out->count < 0) out->count = 0;
  for (int k = 0; k < out->count; ++k)
    if (std::fscanf(file, "%f %f", &out->x[k], &out->z[k]) != 2) break;
  return fits;
}

void LoadBusParameters() {
  // Any choice other than `Volvo7000` reads the Urbino12 file.
  const char* fileName = BusChoice == Volvo7000 ? "Dane/Autobusy/Volvo7000/Parametry.busa"
                                                : "Dane/Autobusy/Urbino12/Parametry.busa";
  if (std::FILE* file = OpenRunFile(fileName)) {
    ReadBusParameters(file, &BusParameters);
    std::fclose(file);
  }
}

void LoadMissionParameters() {
  if (std::FILE* file = OpenRunFile(TimetableFilePath("Parametry.misji").c_str())) {
    ReadMissionParameters(file, &MissionParameters);
    std::fclose(file);
  }
}

void LoadStops() {
  const std::string path = TimetableFilePath("Przystanki.roz");
  const char* fileName = path.c_str();
  std::FILE* file = OpenRunFile(fileName);
  if (!file) return;
  bool fits = ReadStops(file, &StopList);
  std::fclose(file);
  if (ExtrasOn()) {
    // older data sets have no names: the HUD then shows none
    std::memset(&StopNames, 0, sizeof StopNames);
    if (std::FILE* names = std::fopen(TimetableFilePath("Nazwy.roz").c_str(), "r")) {
      ReadStopNames(names, &StopNames);
      std::fclose(names);
    }
  }
  // The message comes after the names are read; `fileName` still points into `path`, which lives
  // until the function returns.
  if (!fits) {
    char text[512];
    std::snprintf(text, sizeof text,
                  Tr("Plik '%s' ma więcej niż %d przystanków; wczytano pierwsze %d."), fileName,
                  StopCapacity, StopCapacity);
    SysShowMessage(text, Tr("Błąd"));
  }
}

namespace {
// Bytes that are not part of a whole UTF-8 letter become '?': a damaged file shows as such,
// and every text the game passes on (the HUD, the JSON dump) stays valid.
void KeepWholeLetters(char* s) {
  auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
  for (unsigned char* p = reinterpret_cast<unsigned char*>(s); *p;) {
    // The sequence length comes from the lead byte: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx
    // gives 3, 11110xxx gives 4. A stray continuation byte gives 0.
    int n = *p < 0x80 ? 1 : (*p >> 5) == 0x6 ? 2 : (*p >> 4) == 0xE ? 3 : (*p >> 3) == 0x1E ? 4 : 0;
    // Leads 0xC0 and 0xC1 are refused. The continuation test fails on the terminating zero, so the
    // scan never reads past the string's end.
    bool whole = n > 0 && !(n == 2 && *p < 0xC2);
    for (int i = 1; whole && i < n; ++i) whole = continuation(p[i]);
    if (!whole) {
      *p++ = '?';
      continue;
    }
    p += n;
  }
}
}  // namespace

void ReadStopNames(std::FILE* file, StopNamesRecord* out) {
  out->count = 0;
  char line[256];
  // At most `StopCapacity` names are read; the first line that does not start with a number ends
  // the list.
  while (out->count < StopCapacity && std::fgets(line, sizeof line, file)) {
    // A line with no newline was either cut at 255 characters or is the file's last line.
    const bool whole = std::strchr(line, '\n') != nullptr;
    float heading = 0;
    int used = 0;
    if (std::sscanf(line, "%f%n", &heading, &used) != 1) break;
    const char* name = line + used;
    while (*name == ' ' || *name == '\t') ++name;
    std::size_t length = std::strcspn(name, "\r\n");
    // One byte is kept free for the terminator.
    if (length > StopNameCapacity - 1) length = StopNameCapacity - 1;
    // never end inside a UTF-8 sequence: drop continuation bytes and their lead
    if (name[length] != '\0' && name[length] != '\r' && name[length] != '\n') {
      while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) --length;
    }
    const int k = out->count++;
    out->heading[k] = heading;
    std::memcpy(out->name[k], name, length);
    out->name[k][length] = '\0';
    KeepWholeLetters(out->name[k]);
    // the rest of an overlong line is not a next stop
    while (!whole && std::fgets(line, sizeof line, file) && !std::strchr(line, '\n')) {}
  }
}

const char* StopName(int k) {
  // An index outside the names that were read yields an empty name.
  if (k < 0 || k >= StopNames.count || k >= StopCapacity) return "";
  return StopNames.name[k];
}

// Zeroes all four records, the same state as at program start.
void ResetRunFiles() {
  std::memset(&BusParameters, 0, sizeof BusParameters);
  std::memset(&MissionParameters, 0, sizeof MissionParameters);
  std::memset(&StopList, 0, sizeof StopList);
  std::memset(&StopNames, 0, sizeof StopNames);
}
