#pragma once
// The data-set generators of the town, the buses, the other car, the overlays and the run
// files. Each writes under `root` (the run folder) and returns false on a write failure.
#include <string>

bool GenerateWorld(const std::string& root);       // Dane/Trasy/Test: route, sky, signal lamps
bool GenerateBuses(const std::string& root);       // Dane/Autobusy/{Volvo7000,Urbino12}
bool GenerateTrafficCar(const std::string& root);  // Dane/Pojazdy/F125
bool GenerateOverlays(const std::string& root);
// The overlays' pictures with text in a language: Dane/Wskazniki/CODE, Dane/Rozklady/128/CODE.
bool GenerateOverlayPictures(
    const std::string& root,
    const std::string& language);                // Dane/Wskazniki, Dane/Rozklady/128 card
bool GenerateRunFiles(const std::string& root);  // mission and stop files
