#pragma once
// TForm2, the folder dialog: a directory list box from which the player picks the radio's
// folder; "OK" puts it, with a closing separator, into TForm1's folder box.

#include <QString>
#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class TForm1;

class TForm2 : public QWidget {
  Q_OBJECT

 public:
  // Created hidden by TForm1 at start; the list starts at startFolder (the program's current
  // folder) and keeps its place between showings.
  TForm2(TForm1* owner, const QString& startFolder);

  // The folder the list stands on: an absolute path without a closing separator ("/" at the root).
  QString CurrentFolder() const;
  // Opens a folder in the list (start-up, double click, Enter, tests); false when it is not a folder.
  bool SetCurrentFolder(const QString& folder);

  // Shows the dialog, not modal, centred over the window w (TForm1's Button4Click).
  void ShowOver(QWidget* w);
  // "OK": the folder and one separator into TForm1's Edit1, then hide.
  void Button1Click();

  // The folders on the path of the current one, then its subfolders, indented by level.
  QListWidget* DirectoryListBox1 = nullptr;
  QPushButton* Button1 = nullptr;

 private:
  void Open(QListWidgetItem* item);

  TForm1* owner_;
  QString current_;
};
