#pragma once
// TForm2, the folder dialog: a directory list box from which the player picks the radio's
// folder; "OK" hands it, with a closing separator, to TForm1's folder box. Two shortcuts lead
// to the home and the music folder; Escape closes it without choosing. It can be resized.

#include <QString>
#include <QWidget>

class QKeyEvent;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class TForm2 : public QWidget {
  Q_OBJECT

 public:
  // Created hidden by TForm1 at start; the list starts at startFolder (the program's current
  // folder) and keeps its place between showings. Its controls keep the form's object names
  // ("DirectoryListBox1", "Button1"; the shortcuts "Button2" home and "Button3" music).
  TForm2(QWidget* owner, const QString& startFolder);

  // The folder the list stands on: an absolute path without a closing separator ("/" at the root).
  QString CurrentFolder() const;
  // Opens a folder in the list (start-up, double click, Enter, tests); false when it is not a
  // folder.
  bool SetCurrentFolder(const QString& folder);

  // Shows the dialog, not modal, centred over the window w (TForm1's Button4Click).
  void ShowOver(QWidget* w);
  // The player's music folder (xdg-user-dirs' MUSIC, else ~/Music); empty when it does not
  // exist, and its shortcut is then greyed.
  static QString MusicFolder();
  // "OK": hands on the folder and one separator (FolderChosen), then hides.
  void Button1Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 signals:
  // The folder chosen with "OK", ending in a separator (TForm1 puts it into its folder box).
  void FolderChosen(const QString& folder);

 private:
  void Open(QListWidgetItem* item);

  // The folders on the path of the current one, then its subfolders, indented by level.
  QListWidget* folderList_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* homeButton_ = nullptr;
  QPushButton* musicButton_ = nullptr;
  QString current_;
};
