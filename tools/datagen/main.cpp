// datagen RUN_DIR [CATALOG_DIR]: writes the complete data set the programs read into
// RUN_DIR/Dane and the texts and pictures that lie beside the programs. With the folder of
// the game's catalogs (po/), every language but Polish gets its catalog in Dane/Jezyki and
// its own pictures with text, painted from the catalog's translations.
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/language.h"
#include "common/texts.h"

#include "tools/datagen/generators.h"
#include "tools/datagen/media.h"
#include "tools/datagen/writers.h"

namespace {
bool CopyFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) std::fprintf(stderr, "datagen: cannot copy %s to %s\n", from.c_str(), to.c_str());
  return !ec;
}
}  // namespace

int main(int argc, char** argv) {
  if (IsOsmImportCommand(argc, argv)) return RunOsmImport(argc, argv);
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr,
                 "usage: datagen RUN_DIR [CATALOG_DIR]\n"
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
  // The Polish pictures above are painted with no catalog loaded: the texts as written.
  // Catalogs of languages no longer in the catalog folder go; Opcje's files there stay.
  std::error_code ec;
  for (const std::string& code : AvailableLanguages(root + "/" + kCatalogFolder))
    std::filesystem::remove(root + "/" + kCatalogFolder + "/" + code + ".po", ec);
  if (ok && argc == 3) {
    for (const std::string& code : AvailableLanguages(argv[2])) {
      if (code == kSourceLanguage) continue;
      const std::string po = std::string(argv[2]) + "/" + code + ".po";
      std::string error;
      if (!LoadTextCatalog(po, &error)) {
        std::fprintf(stderr, "datagen: %s\n", error.c_str());
        ok = false;
        break;
      }
      ok = MakeFolders(root + "/" + kCatalogFolder) &&
           CopyFile(po, root + "/" + kCatalogFolder + "/" + code + ".po") &&
           GenerateMenuPictures(root, code) && GenerateOverlayPictures(root, code) &&
           GenerateRoutePictures(root, code) && GenerateOptionsPicture(root, code);
      UnloadTextCatalog();
      if (!ok) break;
    }
  }
  if (!ok) {
    std::fprintf(stderr, "datagen: generation failed\n");
    return 1;
  }
  return 0;
}
