/*
 * Every message is first written to stderr. It then goes to the hook when one is set, and
 * otherwise to a modal box.
 */
#include "options/messages.h"

#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace {
OptionsMessageHook messageHook = nullptr;
}  // namespace

void SetOptionsMessageHook(OptionsMessageHook hook) { messageHook = hook; }

void ShowOptionsMessage(const QString& text, const QString& caption, OptionsMessageIcon icon) {
  std::fprintf(stderr, "%s: %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
  if (messageHook) {
    messageHook(caption, text, icon);
    return;
  }
  const char* headless = std::getenv("TREVIK_HEADLESS");
  // A set value whose first character is not '0' suppresses the box: "1" does, "0" does not.
  if (headless && *headless && *headless != '0') return;
  QMessageBox box(icon == MessageErrorIcon ? QMessageBox::Critical : QMessageBox::NoIcon, caption,
                  text, QMessageBox::Ok);
  box.exec();
}
