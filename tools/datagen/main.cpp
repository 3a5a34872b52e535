// datagen RUN_DIR: writes the complete data set the programs read into RUN_DIR/Dane and the
// texts and pictures that lie beside the programs.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/datagen/generators.h"
#include "tools/datagen/media.h"
#include "tools/datagen/writers.h"

int main(int argc, char** argv) {
  if (IsOsmImportCommand(argc, argv)) return RunOsmImport(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr,
                 "usage: datagen RUN_DIR\n"
                 "       datagen --osm FILE --name NAME [--relation ID] RUN_DIR\n");
    return 2;
  }
  const std::string root = argv[1];
  if (!MakeFolders(root + "/Dane")) {
    std::fprintf(stderr, "datagen: cannot create %s/Dane\n", root.c_str());
    return 1;
  }
  bool ok = GenerateSounds(root) && GenerateMenuMusic(root) && GenerateRadioTracks(root) &&
            GenerateMenuPictures(root) && GenerateFont(root) && GenerateOptionsPicture(root);
  // A regenerated tree keeps no pictures or models of an earlier generator version.
  for (const char* owned : {"Trasy", "Autobusy", "Pojazdy", "Wskazniki", "Rozklady"}) {
    std::error_code ec;
    std::filesystem::remove_all(root + "/Dane/" + owned, ec);
  }
  ok = ok && GenerateWorld(root) && GenerateBuses(root) && GenerateTrafficCar(root) &&
       GenerateOverlays(root) && GenerateRunFiles(root) && GenerateRoutes(root);
  if (!ok) {
    std::fprintf(stderr, "datagen: generation failed\n");
    return 1;
  }
  return 0;
}
