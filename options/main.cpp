// Opcje: the options program beside the game.
#include <QApplication>
#include <QFileInfo>
#include <QTranslator>

#include <cstring>

#include "options/form1.h"
#include "options/translation.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Opcje"));
  // Desktops match the window to the installed menu entry (and its icon) by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.trevik.Opcje"));
  // Started through a link in a player's run folder, that folder is the program's folder:
  // the settings are written there, not into the installed (read-only) one.
  QString folder = QCoreApplication::applicationDirPath();
  if (argc > 0 && std::strchr(argv[0], '/'))
    folder = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath();
  // The window speaks the language the game will: chosen when the program starts.
  QTranslator translator;
  InstallOptionsTranslation(folder, OptionsLanguage(folder), &translator);
  TForm1 form1(folder);
  form1.show();
  return app.exec();
}
