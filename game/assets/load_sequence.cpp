/*
 * Defines the load and reset entry points; both bodies are empty.
 */
#include "game/assets/load_sequence.h"

void LoadGameAssets() {}
void ResetAssets() {}
