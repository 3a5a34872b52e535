#pragma once
// Texts a player meets: every one goes through Tr, written as the game states it in Polish.

// The text in the player's language: for now the Polish text itself, which is also what a
// language without a translation of it shows.
const char* Tr(const char* text);
