/*
 * A tab control whose captions wrap onto several rows. captions_ and sheets_ are parallel lists:
 * AddPage appends to both. Relayout rebuilds rows_ (runs of consecutive tabs) and tabRects_ from
 * the current width, font and tab, places every sheet in PageRect and shows only the current one.
 * paintEvent draws from tabRects_, so Relayout runs again whenever the size, font, style or
 * current tab changes. Clicks and the left and right arrow keys go through setCurrentIndex, which
 * emits currentChanged.
 */
#include "options/page_control.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>

namespace {
constexpr int kTabPadding = 10;  // each side of a caption
constexpr int kPageMargin = 4;   // between the page frame and the sheets
}  // namespace

PageControl::PageControl(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);  // hot-tracking needs moves without a button held
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::PointingHandCursor);
}

QWidget* PageControl::AddPage(const QString& caption) {
  QWidget* sheet = new QWidget(this);
  sheet->setCursor(Qt::ArrowCursor);  // the hand belongs to the tabs, not the page contents
  sheet->setAutoFillBackground(false);
  captions_.push_back(caption);
  sheets_.push_back(sheet);
  // The first page added becomes current without emitting currentChanged.
  if (current_ < 0) current_ = 0;
  Relayout();
  return sheet;
}

void PageControl::setCurrentIndex(int index) {
  // Choosing the tab that is already current does nothing and emits no signal.
  if (index < 0 || index >= count() || index == current_) return;
  current_ = index;
  Relayout();
  emit currentChanged(index);
}

QString PageControl::tabText(int index) const {
  return index >= 0 && index < count() ? captions_[index] : QString();
}

QWidget* PageControl::page(int index) const {
  return index >= 0 && index < count() ? sheets_[index] : nullptr;
}

int PageControl::RowHeight() const { return fontMetrics().height() + 6; }

int PageControl::TabWidth(int index) const {
  // A caption 50 pixels wide gives a tab 70 wide.
  return fontMetrics().horizontalAdvance(captions_[index]) + 2 * kTabPadding;
}

QRect PageControl::PageRect() const {
  // With 2 rows 20 high on a control 400 × 300, the page is (4, 44, 392, 252).
  const int header = RowCount() * RowHeight();
  return QRect(0, header, width(), height() - header)
      .adjusted(kPageMargin, kPageMargin, -kPageMargin, -kPageMargin);
}

QRect PageControl::TabRect(int index) const {
  return index >= 0 && index < tabRects_.size() ? tabRects_[index] : QRect();
}

int PageControl::RowOf(int index) const {
  for (int r = 0; r < rows_.size(); ++r)
    if (index >= rows_[r].first && index < rows_[r].first + rows_[r].count) return r;
  // Row 0 is also the answer for an index in no row, such as -1 before any page exists.
  return 0;
}

void PageControl::Relayout() {
  // Fill rows left to right; a tab wider than the control still gets a row of its own.
  rows_.clear();
  int used = 0;
  for (int i = 0; i < count(); ++i) {
    const int w = TabWidth(i);
    // A new row starts when the next tab would pass the right edge. At a width of 300, three tabs
    // 120 wide give rows {0, 2} and {2, 1}.
    if (rows_.isEmpty() || (used + w > width() && rows_.back().count > 0)) {
      rows_.push_back(Row{i, 0});
      used = 0;
    }
    rows_.back().count++;
    used += w;
  }

  // The rectangles are resized to the tab count and reset, since the count may have changed since
  // the last layout.
  tabRects_.fill(QRect(), count());
  const int n = int(rows_.size());
  const int h = RowHeight();
  const int chosenRow = RowOf(current_);
  for (int r = 0; r < n; ++r) {
    // Slot 0 is the bottom row, next to the page.
    const int slot = (r - chosenRow + n) % n;
    const int y = (n - 1 - slot) * h;
    int natural = 0;
    for (int i = 0; i < rows_[r].count; ++i) natural += TabWidth(rows_[r].first + i);
    // Several rows are stretched to the full width, as a multi-row tab control does.
    const int extra = n > 1 ? std::max(0, width() - natural) : 0;
    int x = 0;
    for (int i = 0; i < rows_[r].count; ++i) {
      const int idx = rows_[r].first + i;
      // Each tab gets an equal share of the spare width. The last tab of a row runs to the right
      // edge and takes the rounding remainder: width 300 with 120 + 120 gives 150 and 150.
      int w = TabWidth(idx) + extra / rows_[r].count;
      if (i == rows_[r].count - 1 && n > 1) w = width() - x;
      tabRects_[idx] = QRect(x, y, w, h);
      x += w;
    }
  }

  const QRect pageRect = PageRect();
  for (int i = 0; i < count(); ++i) {
    sheets_[i]->setGeometry(pageRect);
    // Only the current sheet is visible; the others stay placed but hidden.
    sheets_[i]->setVisible(i == current_);
  }
  update();
}

int PageControl::TabAt(const QPoint& pos) const {
  for (int i = 0; i < tabRects_.size(); ++i)
    if (tabRects_[i].contains(pos)) return i;
  return -1;
}

void PageControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int header = RowCount() * RowHeight();

  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  frame.rect = QRect(0, header, width(), height() - header);
  frame.shape = QTabBar::RoundedNorth;
  // The current tab is given as both rectangles, so the style can open the frame beneath that tab.
  frame.tabBarRect = TabRect(current_);
  frame.selectedTabRect = TabRect(current_);
  style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);

  auto drawTab = [&](int i) {
    QStyleOptionTab opt;
    opt.initFrom(this);
    opt.rect = tabRects_[i];
    opt.text = captions_[i];
    opt.shape = QTabBar::RoundedNorth;
    const Row& row = rows_[RowOf(i)];
    if (row.count == 1)
      opt.position = QStyleOptionTab::OnlyOneTab;
    else if (i == row.first)
      opt.position = QStyleOptionTab::Beginning;
    else if (i == row.first + row.count - 1)
      opt.position = QStyleOptionTab::End;
    else
      opt.position = QStyleOptionTab::Middle;
    // initFrom copies the whole widget's hover, focus and selection; these are cleared so each tab
    // sets only its own.
    opt.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus | QStyle::State_Selected);
    if (i == current_) {
      opt.state |= QStyle::State_Selected;
      if (hasFocus()) opt.state |= QStyle::State_HasFocus;
    }
    if (i == hovered_) opt.state |= QStyle::State_MouseOver;
    opt.features |= QStyleOptionTab::HasFrame;
    // Styles draw the chosen tab on past its foot to merge with a tab bar's frame; only
    // the overlap with the page's top line may show here.
    p.setClipRect(tabRects_[i].adjusted(-2, -2, 2, i == current_ ? kPageMargin / 2 : 0));
    style()->drawControl(QStyle::CE_TabBarTab, &opt, &p, this);
    p.setClipping(false);
  };
  for (int i = 0; i < count(); ++i)
    if (i != current_) drawTab(i);
  if (current_ >= 0) drawTab(current_);  // on top, joined to the page
}

void PageControl::mousePressEvent(QMouseEvent* event) {
  const int i = TabAt(event->position().toPoint());
  // Only a left click on a tab changes the page; other clicks still go to the base class.
  if (event->button() == Qt::LeftButton && i >= 0) setCurrentIndex(i);
  QWidget::mousePressEvent(event);
}

void PageControl::mouseMoveEvent(QMouseEvent* event) {
  const int i = TabAt(event->position().toPoint());
  // A repaint happens only when the tab under the pointer changes.
  if (i != hovered_) {
    hovered_ = i;
    update();
  }
  QWidget::mouseMoveEvent(event);
}

void PageControl::leaveEvent(QEvent* event) {
  hovered_ = -1;
  update();
  QWidget::leaveEvent(event);
}

void PageControl::keyPressEvent(QKeyEvent* event) {
  // The arrow keys move one tab and stop at either end without wrapping.
  if (event->key() == Qt::Key_Left && current_ > 0) {
    setCurrentIndex(current_ - 1);
  } else if (event->key() == Qt::Key_Right && current_ + 1 < count()) {
    setCurrentIndex(current_ + 1);
  } else {
    QWidget::keyPressEvent(event);
  }
}

void PageControl::resizeEvent(QResizeEvent* event) {
  Relayout();
  QWidget::resizeEvent(event);
}

void PageControl::changeEvent(QEvent* event) {
  // A font or style change alters tab widths and row height, so the rows are laid out again.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) Relayout();
  QWidget::changeEvent(event);
}
