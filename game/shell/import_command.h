#pragma once
// `Trevik --import-osm FILE [--name NAME] [--relation ID]`: makes a route of the player's own
// from an OpenStreetMap extract. The game runs the installed importer (the program
// `trevik-datagen` beside it) with the player's routes folder as its run folder, passes its
// output through and ends with its exit code; no window opens.

#include <string>
#include <vector>

// The importer's file name, beside the game program (installed: lib/trevik/; the build tree's
// run folder holds a link to the data generator).
constexpr const char* kImporterProgram = "trevik-datagen";

// Whether the command line asks for an import (then nothing else of the game runs).
bool ImportRequested(int argc, char** argv);

// The route name an extract gives when none is named: the file's name without its folder and
// its ending (.osm, .osm.bz2, .osm.pbf, in any case).
std::string RouteNameOfExtract(const std::string& path);

// Runs the import the command line asks for; returns the program's exit code: the importer's,
// or 2 for a command line it cannot use (a bad route name runs nothing), 1 when the importer
// cannot be run.
int RunImportCommand(int argc, char** argv);
