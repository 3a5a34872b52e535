#pragma once
// A page control with tab captions on as many rows as they need (the stock tab bar only
// scrolls), hot-tracking tabs and the hand cursor over the tabs. The row holding the chosen
// tab always sits next to the page, the other rows keep their cyclic order above it.

#include <QString>
#include <QVector>
#include <QWidget>

class PageControl : public QWidget {
  Q_OBJECT

 public:
  // Built by TForm1 at its fixed geometry; pages are added afterwards with AddPage.
  explicit PageControl(QWidget* parent);

  // Adds a tab and returns its sheet, a child placed over the page area.
  QWidget* AddPage(const QString& caption);

  int count() const { return int(sheets_.size()); }
  int currentIndex() const { return current_; }
  // Shows that page; an index outside the tabs is ignored.
  void setCurrentIndex(int index);
  QString tabText(int index) const;
  QWidget* page(int index) const;

  // The page area every sheet fills, and one tab's rectangle (invalid outside the tabs).
  QRect PageRect() const;
  QRect TabRect(int index) const;
  int RowCount() const { return int(rows_.size()); }

 signals:
  void currentChanged(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Row {
    int first = 0;  // first tab of the row
    int count = 0;
  };
  void Relayout();
  int RowOf(int index) const;
  int TabAt(const QPoint& pos) const;
  int RowHeight() const;
  int TabWidth(int index) const;

  QVector<QString> captions_;
  QVector<QWidget*> sheets_;
  QVector<Row> rows_;
  QVector<QRect> tabRects_;
  int current_ = -1;
  int hovered_ = -1;
};
