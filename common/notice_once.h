#pragma once
// Messages that greet the player once per program version: the first start after an install
// or an update shows the box, later starts only write the message to stderr. Both programs
// note what was shown in one small file in their run folder.

#include <string>

// This release, as "Co nowego.txt" names it: raise it with every release, so a message shown
// once greets the player again after an update.
constexpr const char* kProgramVersion = "1.1";

// The file in the run folder, one line per program and message: program, version and the
// message's text, separated by tabs.
constexpr const char* kNoticeFileName = "Komunikaty.txt";

// Whether `program`'s `message` (its untranslated text) is still to be shown as a box: true
// the first time in `version`, which is then noted in folder's notice file; false once noted.
// A headless run (TREVIK_HEADLESS) shows no boxes, so it is always told true and notes
// nothing; a folder where nothing can be noted is told true every time. Called by the game's
// sound start and by Opcje's window creation.
bool NoticeDue(const std::string& folder, const char* program, const char* message,
               const char* version = kProgramVersion);
