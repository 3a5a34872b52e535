#pragma once
// Blocks of on-screen text in the 640 x 480 text space: their width and the dark panel
// behind them (the extras' HUD, the key help, the pause menu).

// Characters of a UTF-8 text, as the font advances over them.
int TextCharacters(const char* text);
// Width in text space of what PrintText draws of a text.
int TextWidth(const char* text);
// Draws a text centred on centreX.
void PrintCentred(int centreX, int y, int set, const char* text);
// A half-transparent rectangle of colour (r, g, b, a) behind a block of text; the GL state
// and matrices are left as they were.
void DarkPanel(int x0, int y0, int x1, int y1, unsigned char r, unsigned char g, unsigned char b,
               unsigned char a);
