#pragma once
// The record dump lives with the shell, which writes it for Trevik --dump too.
#include "game/shell/records_json.h"
