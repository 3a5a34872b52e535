#include "common/texts.h"

const char* Tr(const char* text) { return text; }
