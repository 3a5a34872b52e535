#include "options/form2.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include "options/form1.h"

TForm2::TForm2(TForm1* owner, const QString& startFolder)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::WindowStaysOnTopHint),
      owner_(owner),
      startFolder_(QDir(startFolder).absolutePath()) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Folder dla radia"));
  setFont(FormFont(11));
  setFixedSize(185, 180);

  folders_ = new QFileSystemModel(this);
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
  folders_->setRootPath(QDir::rootPath());

  DirectoryListBox1 = new QTreeView(this);
  DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
  DirectoryListBox1->setGeometry(0, 0, 185, 153);
  DirectoryListBox1->setModel(folders_);
  DirectoryListBox1->setHeaderHidden(true);
  for (int column = 1; column < folders_->columnCount(); ++column)
    DirectoryListBox1->hideColumn(column);
  DirectoryListBox1->setIndentation(10);
  DirectoryListBox1->setSortingEnabled(true);
  DirectoryListBox1->sortByColumn(0, Qt::AscendingOrder);
  DirectoryListBox1->header()->setStretchLastSection(false);
  DirectoryListBox1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(0, 155, 185, 25);
  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);

  if (!SetCurrentFolder(startFolder_)) SetCurrentFolder(QDir::rootPath());
  hide();
}

QString TForm2::CurrentFolder() const {
  const QModelIndex at = DirectoryListBox1->currentIndex();
  if (!at.isValid()) return startFolder_;
  return folders_->filePath(at);
}

bool TForm2::SetCurrentFolder(const QString& folder) {
  const QFileInfo info(folder);
  if (!info.isDir()) return false;
  const QModelIndex at = folders_->index(info.absoluteFilePath());
  if (!at.isValid()) return false;
  for (QModelIndex up = at.parent(); up.isValid(); up = up.parent())
    DirectoryListBox1->expand(up);
  DirectoryListBox1->expand(at);  // its subfolders are listed below it
  DirectoryListBox1->setCurrentIndex(at);
  DirectoryListBox1->scrollTo(at, QAbstractItemView::PositionAtCenter);
  return true;
}

void TForm2::ShowOver(QWidget* w) {
  show();  // the frame's size is known once the window is shown
  const QRect over = w->frameGeometry();
  move(over.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  DirectoryListBox1->scrollTo(DirectoryListBox1->currentIndex(), QAbstractItemView::PositionAtCenter);
  raise();
  activateWindow();
}

void TForm2::Button1Click() {
  owner_->Edit1->setText(CurrentFolder() + QLatin1Char('/'));
  hide();
}
