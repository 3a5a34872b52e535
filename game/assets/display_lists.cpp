#include "game/assets/display_lists.h"

void CompileSceneLists() {}
