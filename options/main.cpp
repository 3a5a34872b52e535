// Opcje: the options program beside the game.
#include <QApplication>

#include "options/form1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Opcje"));
  TForm1 form1(QCoreApplication::applicationDirPath());
  form1.show();
  return app.exec();
}
