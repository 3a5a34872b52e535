/*
 * A folder picker that lists the path to the current folder as open-folder entries, one per level
 * from the root, followed by that folder's subfolders as closed entries. SetCurrentFolder is the
 * single place that sets current_ and rebuilds the list. Activating an entry, or pressing the Home
 * or Music shortcut, moves there through it. ShowOver centres the hidden window over another
 * widget. OK emits FolderChosen with the current folder and a trailing slash, then hides the
 * window.
 */
#include "options/form2.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

#include "options/form1.h"

namespace {

// Item data roles: the entry's full path, which Open navigates to, and its depth, which the
// delegate turns into an indent.
constexpr int kPathRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kIndentStep = 9;    // pixels per level
constexpr int kIndentLimit = 54;  // a deep path never pushes names further than this

// Draws each entry as wide as the list, indented by its level; a long name is shortened at
// its end, so its start always shows.
class FolderEntryDelegate : public QStyledItemDelegate {
 public:
  explicit FolderEntryDelegate(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}

  // Each row is as wide as the viewport, and the horizontal scroll bar is off, so a long name is
  // shortened rather than scrolled.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(list_->viewport()->width());
    return size;
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem indented(option);
    // Clipping to the viewport keeps the shortened text inside the visible width even after
    // indenting.
    indented.rect = option.rect.intersected(list_->viewport()->rect());
    indented.rect.setLeft(indented.rect.left() + Indent(index));
    indented.textElideMode = Qt::ElideRight;
    QStyledItemDelegate::paint(painter, indented, index);
  }

  int Indent(const QModelIndex& index) const {
    const int deepest = list_->property("deepestLevel").toInt();
    // The step shrinks only when the deepest level would pass the limit. For deepest 8, 8·9 = 72 >
    // 54, so the step is 54/8 = 6 (integer division) and level 8 sits at 48 pixels. For deepest 3,
    // 27 ≤ 54 keeps the step at 9. Deepest 0 never divides.
    const int step = deepest * kIndentStep > kIndentLimit ? kIndentLimit / deepest : kIndentStep;
    return index.data(kLevelRole).toInt() * step;
  }

 private:
  QListWidget* list_;
};

// The path split into the folders that lead to it: "/" first, then one entry per level.
QStringList PathSteps(const QString& folder) {
  // For "/home/user" this gives "/", "/home" and "/home/user". Empty parts from a leading or
  // doubled slash are skipped.
  QStringList steps{QDir::rootPath()};
  QString at = QDir::rootPath();
  for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    at = QDir(at).filePath(part);
    steps << at;
  }
  return steps;
}

}  // namespace

TForm2::TForm2(QWidget* owner, const QString& startFolder)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(tr("Folder dla radia"));
  setFont(FormFont(11));
  // The designed size is the least; it opens wider, so the title bar shows the whole title
  // beside its buttons, and taller, so more folders show at once.
  setMinimumSize(185, 180);
  QFont titleFont = QApplication::font();
  titleFont.setBold(true);
  const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle());
  // The bold application font estimates the title bar's text. The extra 120 pixels leave room for
  // the title bar buttons.
  resize(std::max(240, titleWidth + 120), 280);

  homeButton_ =
      new QPushButton(style()->standardIcon(QStyle::SP_DirHomeIcon), tr("Folder domowy"), this);
  homeButton_->setObjectName(QStringLiteral("Button2"));
  connect(homeButton_, &QPushButton::clicked, this, [this] { SetCurrentFolder(QDir::homePath()); });
  musicButton_ = new QPushButton(style()->standardIcon(QStyle::SP_MediaVolume), tr("Muzyka"), this);
  musicButton_->setObjectName(QStringLiteral("Button3"));
  connect(musicButton_, &QPushButton::clicked, this, [this] { SetCurrentFolder(MusicFolder()); });
  for (QPushButton* shortcut : {homeButton_, musicButton_}) {
    shortcut->setIconSize(QSize(14, 14));
    shortcut->setAutoDefault(false);
    shortcut->setFocusPolicy(Qt::NoFocus);  // the keyboard stays in the list
  }

  folderList_ = new QListWidget(this);
  folderList_->setObjectName(QStringLiteral("DirectoryListBox1"));
  folderList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Adjust lays the items out again on resize, so the delegate's viewport-wide rows follow the
  // list's width.
  folderList_->setResizeMode(QListView::Adjust);
  folderList_->setUniformItemSizes(true);
  folderList_->setTextElideMode(Qt::ElideRight);
  folderList_->setIconSize(QSize(14, 14));
  folderList_->setItemDelegate(new FolderEntryDelegate(folderList_));
  connect(folderList_, &QListWidget::itemActivated, this, &TForm2::Open);

  okButton_ = new QPushButton(QStringLiteral("OK"), this);
  okButton_->setObjectName(QStringLiteral("Button1"));
  okButton_->setFixedHeight(25);
  connect(okButton_, &QPushButton::clicked, this, &TForm2::Button1Click);

  // The list takes what the window grows by; the buttons keep their height.
  QHBoxLayout* shortcuts = new QHBoxLayout;
  shortcuts->setContentsMargins(0, 0, 0, 0);
  shortcuts->setSpacing(2);
  shortcuts->addWidget(homeButton_);
  shortcuts->addWidget(musicButton_);
  QVBoxLayout* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  column->addLayout(shortcuts);
  column->addWidget(folderList_, 1);
  column->addWidget(okButton_);

  // A start folder that is not an existing folder falls back to the root.
  if (!SetCurrentFolder(startFolder)) SetCurrentFolder(QDir::rootPath());
  // The window stays hidden until ShowOver.
  hide();
}

QString TForm2::CurrentFolder() const { return current_; }

bool TForm2::SetCurrentFolder(const QString& folder) {
  const QFileInfo info(folder);
  // A path that is not a folder leaves the list and current_ unchanged and returns false. The
  // fallback in the constructor relies on this.
  if (!info.isDir()) return false;
  // cleanPath removes "." and ".." parts and repeated slashes, so PathSteps splits a canonical
  // path.
  current_ = QDir::cleanPath(info.absoluteFilePath());

  QListWidget* list = folderList_;
  list->clear();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  const QStringList steps = PathSteps(current_);
  int level = 0;
  QListWidgetItem* here = nullptr;
  for (const QString& step : steps) {
    // The root entry shows its whole path; every other step shows only its own name.
    const QString name = level == 0 ? step : QFileInfo(step).fileName();
    here = new QListWidgetItem(open, name, list);
    here->setData(kPathRole, step);
    // After the loop, level equals the number of steps, so subfolders sit one level below the
    // current folder. For "/home", "/" is 0, "/home" is 1 and its subfolders are 2.
    here->setData(kLevelRole, level++);
    here->setToolTip(step);
  }
  const QStringList subfolders = QDir(current_).entryList(
      QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
  for (const QString& name : subfolders) {
    auto* item = new QListWidgetItem(closed, name, list);
    item->setData(kPathRole, QDir(current_).filePath(name));
    item->setData(kLevelRole, level);
    item->setToolTip(item->data(kPathRole).toString());
  }
  // With no subfolders, the deepest level is the current folder's own, 1 for an empty "/home".
  list->setProperty("deepestLevel", subfolders.isEmpty() ? level - 1 : level);
  // here is the last step, the current folder; it is never null because the steps always start
  // with the root.
  list->setCurrentItem(here);
  list->scrollToItem(here, QAbstractItemView::PositionAtCenter);
  return true;
}

void TForm2::Open(QListWidgetItem* item) {
  if (item) SetCurrentFolder(item->data(kPathRole).toString());
}

QString TForm2::MusicFolder() {
  // Qt reads the same user-dirs.dirs that xdg-user-dir does, and falls back to ~/Music.
  const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
  // An empty result means no music folder exists; ShowOver disables the Music button then.
  return !music.isEmpty() && QFileInfo(music).isDir() ? music : QString();
}

void TForm2::keyPressEvent(QKeyEvent* event) {
  // Only a plain Escape closes the window; any other key goes to the base handler.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();  // as the title bar's close button: nothing is chosen
    return;
  }
  QWidget::keyPressEvent(event);
}

void TForm2::ShowOver(QWidget* w) {
  musicButton_->setEnabled(!MusicFolder().isEmpty());
  show();  // the frame's size is known once the window is shown
  const QRect over = w->frameGeometry();
  // Centres this window's frame on the other widget's frame.
  move(over.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  // Laying the items out now, with the viewport at its shown width, lets the current entry be
  // centred correctly.
  folderList_->doItemsLayout();
  folderList_->scrollToItem(folderList_->currentItem(), QAbstractItemView::PositionAtCenter);
  raise();
  activateWindow();
}

void TForm2::Button1Click() {
  emit FolderChosen(CurrentFolder() + QLatin1Char('/'));
  hide();
}
