#pragma once
// Files named on the command line are the player's: a relative name is taken from the folder
// where the command was typed, also when the installed launcher has moved into the run folder
// before starting the game (it passes that folder in TREVIK_START_DIR).

#include <string>

// The environment variable the launcher sets to the folder it was started from.
constexpr const char* kStartDirVariable = "TREVIK_START_DIR";

// `path` as the player meant it: absolute or empty as given; relative from TREVIK_START_DIR
// when that holds an absolute folder, else from the current directory.
std::string CommandLinePath(const std::string& path);
