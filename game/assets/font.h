#pragma once
// Bitmap font and text output in a 640 x 480 text space.

// Letters beyond ASCII the font holds, in this order from cell 96 of each set (rows 6-7 and
// 14-15); PrintText draws them from UTF-8. The heading set shows them as capitals.
constexpr char32_t FontExtraLetters[] = U"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ";
constexpr int FontExtraCount = int(sizeof FontExtraLetters / sizeof FontExtraLetters[0]) - 1;
constexpr int FontExtraFirstCell = 96;

// First of the 256 glyph lists; 0 while no font is built.
extern unsigned FontListBase;

// Load sequence, after the font picture is in the Font set: compiles the 256 glyph lists.
void BuildFont();
// Deletes the font's display lists; harmless when none exist (shutdown, back to the menu).
void DeleteFont();
// HUD: formats like printf and draws at (x, y) of the 640 x 480 text space with character
// set 0 or 1; leaves the depth test enabled. UTF-8 letters of FontExtraLetters draw from
// their cells; other characters beyond ASCII neither draw nor advance.
void PrintText(int x, int y, int set, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
