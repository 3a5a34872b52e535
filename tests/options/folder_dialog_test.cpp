// The radio folder dialog: where it starts, what "OK" writes into the folder box, and that
// it keeps its place between showings.

#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

#include "game/sound/sound_layer.h"
#include "options/form2.h"
#include "options_fixture.h"

namespace {
QString Canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }
}  // namespace

class FolderDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    SetOptionsMessageHook(CaptureMessage);
    SoundSetOutput(SoundOutputLoopback);
  }

  void isASmallFixedDialog() {
    ProgramFolder folder;
    TForm1 form(folder.Path());
    TForm2* dialog = form.Form2;
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Folder dla radia"));
    QCOMPARE(dialog->size(), QSize(185, 180));
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QCOMPARE(dialog->DirectoryListBox1->geometry(), QRect(0, 0, 185, 153));
    QCOMPARE(dialog->Button1->geometry(), QRect(0, 155, 185, 25));
    QCOMPARE(dialog->Button1->text(), QStringLiteral("OK"));
    QVERIFY(!dialog->isVisible());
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
    TForm2* dialog = form.Form2;

    // Unchanged, "OK" gives the program's current folder with one separator added.
    form.Button4->click();
    dialog->Button1->click();
    QCOMPARE(form.Edit1->text(), startPath + "/");
    QVERIFY(!dialog->isVisible());

    // Walking into a subfolder with the keyboard, as the player would.
    form.Button4->click();
    QTreeView* tree = dialog->DirectoryListBox1;
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    const QModelIndex startIndex = model->index(startPath);
    QTRY_COMPARE(model->rowCount(startIndex), 2);
    QTRY_COMPARE(model->fileName(model->index(0, 0, startIndex)), QStringLiteral("alfa"));
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Down);  // first subfolder, "alfa"
    QCOMPARE(dialog->CurrentFolder(), startPath + "/alfa");
    QTest::keyClick(tree, Qt::Key_Right);  // open it
    QTRY_COMPARE(model->rowCount(model->index(startPath + "/alfa")), 1);
    QTest::keyClick(tree, Qt::Key_Down);
    dialog->Button1->click();
    const QString chosen = startPath + QString::fromUtf8("/alfa/Muzyka ząb/");
    QCOMPARE(form.Edit1->text(), chosen);

    // Shown again it stands where the player left it.
    form.Button5->click();
    form.Button4->click();
    QCOMPARE(dialog->CurrentFolder() + "/", chosen);
    // Closing it by its title-bar button changes nothing.
    dialog->close();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(form.Edit1->text(), QStringLiteral("Dane/Radio/"));

    // Only a save writes the chosen folder.
    QVERIFY(!program.Has("Opcje.ini"));
    form.Button4->click();
    dialog->Button1->click();
    form.Button1->click();
    QVERIFY(program.Read("Opcje.ini").contains(("FolderMp3=" + chosen + "\n").toUtf8()));
  }

  void rootFolderEndsInTwoSeparators() {
    ProgramFolder program;
    TForm1 form(program.Path());
    QVERIFY(form.Form2->SetCurrentFolder(QStringLiteral("/")));
    form.Form2->Button1Click();
    QCOMPARE(form.Edit1->text(), QStringLiteral("//"));
  }
};

QTEST_MAIN(FolderDialogTest)
#include "folder_dialog_test.moc"
