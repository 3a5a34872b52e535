// The radio folder dialog: where it starts, what "OK" writes into the folder box, that it
// keeps its place between showings, and that its list reads at its small fixed size.

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "game/sound/sound_layer.h"
#include "options/form2.h"
#include "options_fixture.h"

namespace {
QString Canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

// A double click as the window system delivers it: a click, then the second press.
void DoubleClick(QListWidget* list, QListWidgetItem* item) {
  const QPoint at = list->visualItemRect(item).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}
}  // namespace

class FolderDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    SetOptionsMessageHook(CaptureMessage);
    SoundSetOutput(SoundOutputLoopback);
  }
  void init() { Messages().clear(); }

  // It opens wide enough for its whole title, can shrink to the designed size and no
  // further, and the list takes whatever it grows by.
  void isAResizableDialogWithItsWholeTitle() {
    ProgramFolder folder;
    TForm1 form(folder.Path());
    TForm2* dialog = Control<TForm2>(form, "Form2");
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Folder dla radia"));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->minimumSize(), QSize(185, 180));
    QVERIFY(dialog->maximumWidth() > 2000 && dialog->maximumHeight() > 2000);
    QFont title = QApplication::font();
    title.setBold(true);
    // The title bar holds an icon and up to three buttons beside the title.
    QVERIFY(dialog->width() >= QFontMetrics(title).horizontalAdvance(dialog->windowTitle()) + 96);
    QCOMPARE(Button(*dialog, "Button1")->text(), QStringLiteral("OK"));

    Button(form, "Button4")->click();
    QListWidget* list = Control<QListWidget>(*dialog, "DirectoryListBox1");
    QPushButton* ok = Button(*dialog, "Button1");
    for (const QSize size : {QSize(185, 180), QSize(420, 500)}) {
      dialog->resize(size);
      QVERIFY(QTest::qWaitFor([&] { return ok->geometry().bottom() == size.height() - 1; }));
      QCOMPARE(ok->geometry(), QRect(0, size.height() - 25, size.width(), 25));
      QCOMPARE(list->width(), size.width());
      QCOMPARE(list->geometry().bottom() + 3, ok->geometry().top());
      for (const char* shortcut : {"Button2", "Button3"}) {
        QPushButton* b = Button(*dialog, shortcut);
        QVERIFY2(b->geometry().bottom() < list->geometry().top(), shortcut);
        const int needs = b->fontMetrics().horizontalAdvance(b->text()) + b->iconSize().width();
        QVERIFY2(b->width() >= needs, shortcut);
      }
    }
  }

  // "szukaj" opens the dialog at the folder the box names; a relative one is taken from the
  // program's folder, one that does not exist leaves the dialog where it was.
  void opensAtTheFolderTheBoxNames() {
    ProgramFolder program;
    ProgramFolder other;
    QVERIFY(QDir(program.Path()).mkpath("Dane/Radio"));
    QVERIFY(QDir(other.Path()).mkpath(QString::fromUtf8("Płyty")));
    const QString programPath = Canonical(program.Path());
    const QString otherPath = Canonical(other.Path());
    TForm1 form(programPath);
    form.show();
    TForm2* dialog = Control<TForm2>(form, "Form2");
    const struct {
      QString box;
      QString opened;
    } cases[] = {
        {QStringLiteral("Dane/Radio/"), programPath + "/Dane/Radio"},
        {otherPath + QString::fromUtf8("/Płyty/"), otherPath + QString::fromUtf8("/Płyty")},
        {QStringLiteral("Dane/"), programPath + "/Dane"},
        {QStringLiteral("nie/ma/takiego/"), programPath + "/Dane"},  // stays where it was
        {QStringLiteral("C:\\Muzyka\\"), programPath + "/Dane"},
    };
    for (const auto& c : cases) {
      Edit(form, "Edit1")->setText(c.box);
      Button(form, "Button4")->click();
      QCOMPARE(dialog->CurrentFolder(), c.opened);
      QVERIFY(dialog->isVisible());
      dialog->close();
    }
    QVERIFY(Messages().isEmpty());
  }

  // The shortcuts lead to the home folder and to the music folder of xdg-user-dirs; with no
  // music folder its button is greyed and nothing is said.
  void shortcutsToHomeAndMusic() {
    ProgramFolder program;
    ProgramFolder home;
    QVERIFY(QDir(home.Path()).mkpath(QString::fromUtf8("Muzyka moja")));
    QVERIFY(QDir(home.Path()).mkpath(".config"));
    home.Write(".config/user-dirs.dirs",
               QString::fromUtf8("# xdg-user-dirs\nXDG_MUSIC_DIR=\"$HOME/Muzyka moja\"\n"
                                 "XDG_DESKTOP_DIR=\"$HOME/Pulpit\"\n")
                   .toUtf8());
    const QString homePath = Canonical(home.Path());
    const QByteArray wasHome = qgetenv("HOME");
    const QByteArray wasConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", homePath.toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    TForm1 form(program.Path());
    form.show();
    TForm2* dialog = Control<TForm2>(form, "Form2");
    Button(form, "Button4")->click();
    Button(*dialog, "Button3")->click();
    const QString music = dialog->CurrentFolder();
    Button(*dialog, "Button2")->click();
    const QString homeOpened = dialog->CurrentFolder();
    // Without a music folder (nor ~/Music) the shortcut is greyed.
    QVERIFY(QDir(homePath + QString::fromUtf8("/Muzyka moja")).removeRecursively());
    dialog->close();
    Button(form, "Button4")->click();
    const bool greyed = !Button(*dialog, "Button3")->isEnabled();
    qputenv("HOME", wasHome);
    if (!wasConfig.isEmpty()) qputenv("XDG_CONFIG_HOME", wasConfig);

    QCOMPARE(music, homePath + QString::fromUtf8("/Muzyka moja"));
    QCOMPARE(homeOpened, homePath);
    QVERIFY(greyed);
    Button(*dialog, "Button1")->click();
    QCOMPARE(Edit(form, "Edit1")->text(), homePath + "/");
    QVERIFY(Messages().isEmpty());
  }

  // Escape closes it as its close button does: the folder box keeps its text.
  void escapeClosesWithoutChoosing() {
    ProgramFolder program;
    QVERIFY(QDir(program.Path()).mkpath("Dane/Radio/rock"));
    TForm1 form(program.Path());
    form.show();
    TForm2* dialog = Control<TForm2>(form, "Form2");
    Button(form, "Button4")->click();
    QListWidget* list = Control<QListWidget>(*dialog, "DirectoryListBox1");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);  // into "rock"
    QCOMPARE(QFileInfo(dialog->CurrentFolder()).fileName(), QStringLiteral("rock"));
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(Edit(form, "Edit1")->text(), QStringLiteral("Dane/Radio/"));
  }

  void okWritesTheChosenFolderAndKeepsItsPlace() {
    ProgramFolder program;
    ProgramFolder start;
    QVERIFY(QDir(start.Path()).mkpath(QString::fromUtf8("alfa/Muzyka ząb")));
    QVERIFY(QDir(start.Path()).mkdir("beta"));
    const QString startPath = Canonical(start.Path());
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(startPath);
    TForm1 form(program.Path());
    QDir::setCurrent(cwd);
    form.show();
    TForm2* dialog = Control<TForm2>(form, "Form2");

    // Unchanged, "OK" gives the program's current folder with one separator added.
    Button(form, "Button4")->click();
    Button(*dialog, "Button1")->click();
    QCOMPARE(Edit(form, "Edit1")->text(), startPath + "/");
    QVERIFY(!dialog->isVisible());

    // Walking into a subfolder with the keyboard, then the next by double click.
    Button(form, "Button4")->click();
    QListWidget* list = Control<QListWidget>(*dialog, "DirectoryListBox1");
    QCOMPARE(list->currentItem()->text(), QFileInfo(startPath).fileName());
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);  // first subfolder, "alfa"
    QCOMPARE(list->currentItem()->text(), QStringLiteral("alfa"));
    QCOMPARE(dialog->CurrentFolder(), startPath);  // chosen, not yet opened
    QTest::keyClick(list, Qt::Key_Return);         // open it
    QCOMPARE(dialog->CurrentFolder(), startPath + "/alfa");
    QListWidgetItem* music = list->item(list->count() - 1);
    QCOMPARE(music->text(), QString::fromUtf8("Muzyka ząb"));
    DoubleClick(list, music);
    QCOMPARE(dialog->CurrentFolder(), startPath + QString::fromUtf8("/alfa/Muzyka ząb"));
    Button(*dialog, "Button1")->click();
    const QString chosen = startPath + QString::fromUtf8("/alfa/Muzyka ząb/");
    QCOMPARE(Edit(form, "Edit1")->text(), chosen);

    // Shown again it stands where the player left it.
    Button(form, "Button5")->click();
    Button(form, "Button4")->click();
    QCOMPARE(dialog->CurrentFolder() + "/", chosen);
    // Closing it by its title-bar button changes nothing.
    dialog->close();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(Edit(form, "Edit1")->text(), QStringLiteral("Dane/Radio/"));

    // Only a save writes the chosen folder.
    QVERIFY(!program.Has("Opcje.ini"));
    Button(form, "Button4")->click();
    Button(*dialog, "Button1")->click();
    Button(form, "Button1")->click();
    QVERIFY(program.Read("Opcje.ini").contains(("FolderMp3=" + chosen + "\n").toUtf8()));
  }

  // The folders on the path down from the root, then the subfolders, each indented one level
  // deeper; on a deep path every entry still lies inside the list's width (nothing scrolled
  // sideways) and the current folder is in view without scrolling.
  void listShowsThePathThenTheSubfoldersInView() {
    ProgramFolder program;
    ProgramFolder start;
    QString deep = start.Path();
    for (int level = 1; level <= 14; ++level) deep += QStringLiteral("/poziom%1").arg(level);
    QVERIFY(QDir().mkpath(deep + "/Radio"));
    QVERIFY(QDir().mkpath(deep + "/muzyka"));
    QVERIFY(QDir().mkpath(deep + "/.ukryty"));
    deep = Canonical(deep);
    TForm1 form(program.Path());
    form.show();
    TForm2* dialog = Control<TForm2>(form, "Form2");
    QVERIFY(dialog->SetCurrentFolder(deep));
    Button(form, "Button4")->click();
    QListWidget* list = Control<QListWidget>(*dialog, "DirectoryListBox1");

    QStringList expected{QStringLiteral("/")};
    expected << deep.split('/', Qt::SkipEmptyParts) << QStringLiteral("muzyka")
             << QStringLiteral("Radio");
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
    QCOMPARE(shown, expected);
    QCOMPARE(list->currentItem()->text(), QStringLiteral("poziom14"));

    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    const QRect view = list->viewport()->rect();
    for (int i = 0; i < list->count(); ++i) {
      const QRect r = list->visualItemRect(list->item(i));
      QVERIFY2(r.left() >= 0 && r.right() <= view.right(), qPrintable(list->item(i)->text()));
    }
    QVERIFY(view.contains(list->visualItemRect(list->currentItem())));
    // the deepest name is drawn whole: its indent, icon and text fit the entry
    const QListWidgetItem* last = list->item(list->count() - 1);
    const int textWidth = list->fontMetrics().horizontalAdvance(last->text());
    QVERIFY(54 + list->iconSize().width() + 12 + textWidth <= view.width());

    // a double click on a folder of the path goes back up to it
    QListWidgetItem* up = list->item(3);
    DoubleClick(list, up);
    QCOMPARE(dialog->CurrentFolder(), QStringLiteral("/") + expected.mid(1, 3).join('/'));
    QCOMPARE(list->currentItem()->text(), expected[3]);
  }

  void rootFolderEndsInTwoSeparators() {
    ProgramFolder program;
    TForm1 form(program.Path());
    TForm2* dialog = Control<TForm2>(form, "Form2");
    QVERIFY(dialog->SetCurrentFolder(QStringLiteral("/")));
    dialog->Button1Click();
    QCOMPARE(Edit(form, "Edit1")->text(), QStringLiteral("//"));
  }
};

QTEST_MAIN(FolderDialogTest)
#include "folder_dialog_test.moc"
