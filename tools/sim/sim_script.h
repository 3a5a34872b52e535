#pragma once
// The script reader lives with the shell, which records and replays scripts too.
#include "game/shell/input_script.h"
