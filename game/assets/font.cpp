#include "game/assets/font.h"

void DeleteFont() {}
