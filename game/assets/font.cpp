#include "game/assets/font.h"

unsigned FontListBase = 0;

void BuildFont() {}
void DeleteFont() {}
void PrintText(int, int, int, const char*, ...) {}
