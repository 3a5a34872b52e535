// Draws every page of the options window and the folder dialog into PNG files:
//   opcje_screens <program folder> <output folder>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTranslator>

#include "game/sound/sound_layer.h"
#include "options/form1.h"
#include "options/form2.h"
#include "options/page_control.h"
#include "options/translation.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) return 2;
  SoundSetOutput(SoundOutputLoopback);
  // in the folder's language, as the program starts
  QTranslator translator;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  InstallOptionsTranslation(folder, OptionsLanguage(folder), &translator);
  TForm1 form(folder);
  form.show();
  const QDir out(QString::fromLocal8Bit(argv[2]));
  // The window's controls by their form names: the pages, "szukaj" and the folder dialog.
  PageControl* pages = form.findChild<PageControl*>(QStringLiteral("PageControl1"));
  QPushButton* browse = form.findChild<QPushButton*>(QStringLiteral("Button4"));
  TForm2* dialog = form.findChild<TForm2*>(QStringLiteral("Form2"));
  if (!pages || !browse || !dialog) return 1;
  bool ok = true;
  for (int i = 0; i < pages->count(); ++i) {
    pages->setCurrentIndex(i);
    app.processEvents();
    ok = form.grab().save(out.filePath(QStringLiteral("opcje-tab%1.png").arg(i + 1))) && ok;
  }
  // The Dodatki page scrolled to the route list.
  QScrollArea* extras = form.findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
  QWidget* routeBox = form.findChild<QWidget*>(QStringLiteral("GroupBox16"));
  if (extras && routeBox) {
    for (int i = 0; i < pages->count(); ++i)
      if (pages->page(i)->isAncestorOf(extras)) pages->setCurrentIndex(i);
    app.processEvents();
    extras->verticalScrollBar()->setValue(routeBox->y());
    app.processEvents();
    ok = form.grab().save(out.filePath(QStringLiteral("opcje-tab7-end.png"))) && ok;
  }
  browse->click();
  app.processEvents();
  ok = dialog->grab().save(out.filePath(QStringLiteral("opcje-folder.png"))) && ok;
  return ok ? 0 : 1;
}
