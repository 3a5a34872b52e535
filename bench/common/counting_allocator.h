#pragma once
// Every heap allocation of a benchmark program is counted, so a benchmark can report the
// allocations its measured calls make (the game's per-tick paths should make none).

// Number of operator new calls since the program started.
long HeapAllocations();
