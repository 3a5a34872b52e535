/*
 * Program entry: passes the arguments to TrevikMain and returns its result.
 */
#include "game/shell/flow.h"

int main(int argc, char** argv) { return TrevikMain(argc, argv); }
