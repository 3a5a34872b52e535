#pragma once
// The data-set generators of the town, the buses, the other car, the overlays and the run
// files. Each writes under `root` (the run folder) and returns false on a write failure.
#include <string>
#include <vector>

#include "tools/datagen/layout.h"

bool GenerateWorld(const std::string& root);       // Dane/Trasy/Test: route, sky, signal lamps
bool GenerateBuses(const std::string& root);       // Dane/Autobusy/{Volvo7000,Urbino12}
bool GenerateTrafficCar(const std::string& root);  // Dane/Pojazdy/F125
bool GenerateOverlays(const std::string& root);    // Dane/Wskazniki, Dane/Rozklady/128 card
bool GenerateRunFiles(const std::string& root);    // mission and stop files
bool GenerateRoutes(const std::string& root);      // Dane/Trasy/*/Trasa.txt, the second route

// A timetable folder Dane/Rozklady/FOLDER: its card (Tekstury.tex, Rozklad.trevik) and its run
// files (Parametry.misji, Przystanki.roz, Nazwy.roz) for the given stops, in driving order.
bool WriteTimetableCard(const std::string& root, const std::string& folder,
                        const std::string& lineName, const std::vector<wg::StopSite>& stops,
                        double startMinutes);
bool WriteTimetableFiles(const std::string& root, const std::string& folder,
                         const std::vector<wg::StopSite>& stops, double startHour,
                         double startMinute);
// The overlays' pictures with text in a language: Dane/Wskazniki/CODE, Dane/Rozklady/128/CODE.
bool GenerateOverlayPictures(const std::string& root, const std::string& language);
// The second route's pictures with text in a language (its timetable card).
bool GenerateRoutePictures(const std::string& root, const std::string& language);
// The card's picture alone, in a language: Dane/Rozklady/FOLDER/CODE/rozklad.gfx.
bool WriteTimetableCardPicture(const std::string& root, const std::string& folder,
                               const std::string& lineName, const std::vector<wg::StopSite>& stops,
                               double startMinutes, const std::string& language);

// A card of any line: a row for each stop (its time and name) under the line's number and
// its direction (the terminus). The files as WriteTimetableCard's, and the picture alone in a
// language.
struct CardRow {
  std::string time, name;
};
bool WriteCardFiles(const std::string& root, const std::string& folder, const std::string& lineName,
                    const std::string& terminus, const std::vector<CardRow>& rows);
bool WriteCardPicture(const std::string& root, const std::string& folder,
                      const std::string& lineName, const std::string& terminus,
                      const std::vector<CardRow>& rows, const std::string& language);

// datagen --osm FILE --name NAME [--relation ID] RUN_DIR (osm_route.cpp): a route from an
// OpenStreetMap extract; returns the program's exit code.
bool IsOsmImportCommand(int argc, char** argv);
int RunOsmImport(int argc, char** argv);
