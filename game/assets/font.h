#pragma once
// Bitmap font and text output.

// Deletes the font's display lists; harmless when none exist.
void DeleteFont();
