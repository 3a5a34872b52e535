#include "game/sound/sound_bank.h"

void InitSound() {}
void ReleaseSound() {}
