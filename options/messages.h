#pragma once
// Opcje's message boxes. Every message also goes to stderr; a box is shown only when the run
// is not headless (TREVIK_HEADLESS unset), so tests and scripted runs never block on one.

#include <QString>

enum OptionsMessageIcon : int {
  MessageNoIcon = 0,
  MessageErrorIcon = 1,
};

// Shows a modal message owned by no window (TForm1's handlers call it).
void ShowOptionsMessage(const QString& text, const QString& caption, OptionsMessageIcon icon);
// Receives every message instead of the box (tests); nullptr removes it.
using OptionsMessageHook = void (*)(const QString& caption, const QString& text,
                                    OptionsMessageIcon icon);
void SetOptionsMessageHook(OptionsMessageHook hook);
