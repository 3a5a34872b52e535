// The options window's layout: designed positions and sizes, every caption fitting its
// control, nothing overlapping or reaching outside its parent, the hints and the tabs.

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "game/sound/sound_layer.h"
#include "options/form2.h"
#include "options/page_control.h"
#include "options_fixture.h"

class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  // Message boxes are captured rather than shown, and sound uses the loopback output, so building
  // the window needs no user and no device.
  void initTestCase() {
    SetOptionsMessageHook(CaptureMessage);
    SoundSetOutput(SoundOutputLoopback);
  }

  // Geometry is compared with exact QRect equality against the parent's coordinates, so a shift of
  // one pixel fails the row that names the control.
  void controlsSitWhereTheyWereDesigned() {
    ProgramFolder folder;
    TForm1 form(folder.Path());
    // Each rect is x, y, width, height. Button1 to Button3 tile the strip below the pages:
    // 0+97=97, 97+148=245, 245+97=342, the window width, all at y 361, the page control's height,
    // so 361+25 gives the window height of 386.
    const struct {
      const char* name;
      QRect rect;
    } designed[] = {
        {"PageControl1", {0, 0, 342, 361}}, {"Image1", {8, 8, 318, 224}},
        {"GroupBox1", {8, 240, 318, 57}},   {"GroupBox2", {8, 8, 153, 65}},
        {"GroupBox3", {172, 8, 153, 65}},   {"GroupBox4", {172, 79, 153, 65}},
        {"GroupBox9", {8, 79, 153, 65}},    {"GroupBox6", {8, 8, 318, 63}},
        {"GroupBox8", {8, 77, 318, 65}},    {"GroupBox7", {8, 148, 318, 66}},
        {"GroupBox5", {8, 8, 153, 65}},     {"Memo1", {0, 0, 334, 241}},
        {"GroupBox10", {8, 248, 318, 57}},  {"Button1", {0, 361, 97, 25}},
        {"Button2", {97, 361, 148, 25}},    {"Button3", {245, 361, 97, 25}},
        {"Button4", {264, 24, 41, 10}},     {"Button5", {264, 35, 41, 10}},
    };
    for (const auto& d : designed) {
      QWidget* w = form.findChild<QWidget*>(QString::fromLatin1(d.name));
      QVERIFY2(w, d.name);
      QVERIFY2(w->geometry() == d.rect, d.name);
    }
    // A width of 0 means only the position is checked; the radio buttons and labels size
    // themselves.
    const struct {
      const char* name;
      QPoint at;
      int width;
    } placed[] = {{"RadioButton1", {19, 24}, 0},   {"RadioButton2", {121, 24}, 0},
                  {"RadioButton3", {226, 24}, 0},  {"RadioButton12", {40, 24}, 0},
                  {"RadioButton13", {184, 24}, 0}, {"ComboBox1", {16, 24}, 121},
                  {"ComboBox2", {15, 24}, 289},    {"Edit1", {15, 24}, 242},
                  {"Label3", {16, 20}, 0},         {"Label1", {155, 20}, 0},
                  {"Label4", {16, 36}, 0},         {"Label2", {155, 36}, 0}};
    for (const auto& p : placed) {
      QWidget* w = form.findChild<QWidget*>(QString::fromLatin1(p.name));
      QVERIFY2(w && w->pos() == p.at, p.name);
      // Width is checked only for the combo boxes and the edit, which are stretched to fixed
      // widths.
      if (p.width) QVERIFY2(w->width() == p.width, p.name);
    }
    // Memo2 fills its page.
    QCOMPARE(Memo(form, "Memo2")->geometry(), Control<QWidget>(form, "TabSheet6")->rect());
  }

  // The parents are the form, each page and each group box; within each parent the named direct
  // children must fit inside it and must not touch one another.
  void captionsFitAndNothingOverlaps() {
    ProgramFolder folder;
    TForm1 form(folder.Path());
    QList<QWidget*> parents = {&form};
    const PageControl* pages = Control<PageControl>(form, "PageControl1");
    for (int i = 0; i < pages->count(); ++i) parents << pages->page(i);
    for (QGroupBox* g : form.findChildren<QGroupBox*>()) parents << g;
    for (QWidget* parent : parents) {
      QList<QWidget*> kids;
      // Only direct children that are not windows and carry an object name are compared. This
      // leaves out unnamed helper widgets, and windows such as the folder dialog, which are not
      // placed inside the form.
      for (QObject* o : parent->children())
        if (QWidget* w = qobject_cast<QWidget*>(o);
            w && !w->isWindow() && !w->objectName().isEmpty())
          kids << w;
      for (int i = 0; i < kids.size(); ++i) {
        const QString name = kids[i]->objectName();
        // contains() needs the whole child rect inside, so a control cut off by one pixel at an
        // edge fails.
        QVERIFY2(parent->rect().contains(kids[i]->geometry()),
                 qPrintable(name + " leaves its parent"));
        // Starting j at i+1 checks each pair once: n children give n(n-1)/2 comparisons.
        for (int j = i + 1; j < kids.size(); ++j)
          QVERIFY2(!kids[i]->geometry().intersects(kids[j]->geometry()),
                   qPrintable(name + " overlaps " + kids[j]->objectName()));
      }
    }
    for (QRadioButton* r : form.findChildren<QRadioButton*>())
      QVERIFY2(r->sizeHint().width() <= r->width(), qPrintable(r->objectName()));
    for (QPushButton* b : form.findChildren<QPushButton*>()) {
      // findChildren also finds buttons of child windows such as the folder dialog; only buttons
      // drawn in this window are measured.
      if (b->window() != &form) continue;
      // '&' only marks the mnemonic and is not drawn, so it is removed before measuring; the 4
      // pixels leave room for the button's frame.
      const QString text = QString(b->text()).remove(QLatin1Char('&'));
      const QFontMetrics fm(b->font());
      QVERIFY2(fm.horizontalAdvance(text) + 4 <= b->width(), qPrintable(b->objectName()));
      QVERIFY2(fm.height() <= b->height(), qPrintable(b->objectName()));
    }
    // A group box title needs 16 pixels beyond its text for the frame line on both sides.
    for (QGroupBox* g : form.findChildren<QGroupBox*>())
      QVERIFY2(QFontMetrics(g->font()).horizontalAdvance(g->title()) + 16 <= g->width(),
               qPrintable(g->objectName()));
    for (QComboBox* c : form.findChildren<QComboBox*>())
      QVERIFY2(c->sizeHint().width() <= c->width(), qPrintable(c->objectName()));
    // The number labels stay readable beside their captions.
    Label(form, "Label1")->setText(QStringLiteral("65536"));
    Label(form, "Label1")->adjustSize();
    QVERIFY(Label(form, "Label1")->geometry().right() <
            Control<QGroupBox>(form, "GroupBox7")->width());
  }

  void tabsFitOnTwoRowsAndTheChosenRowTouchesThePage() {
    ProgramFolder folder;
    TForm1 form(folder.Path());
    PageControl* pc = Control<PageControl>(form, "PageControl1");
    // The designed six, then our own "Dodatki" and "Klawisze".
    const char* captions[8] = {"Ogólne",        "Grafika",   "Dźwięk",  "Tymczasowe opcje",
                               "Klawiszologia", "Co nowego", "Dodatki", "Klawisze"};
    // Six designed pages plus the two added ones give eight tabs.
    QCOMPARE(pc->count(), 8);
    for (int i = 0; i < 8; ++i) QCOMPARE(pc->tabText(i), QString::fromUtf8(captions[i]));
    QCOMPARE(pc->currentIndex(), 0);
    QVERIFY(pc->RowCount() <= 2);  // three rows would leave the pages too short
    const QFontMetrics fm(pc->font());
    for (int i = 0; i < 8; ++i) {
      // Each tab leaves at least 8 pixels beyond its caption, and every tab rect lies inside the
      // control.
      QVERIFY(fm.horizontalAdvance(pc->tabText(i)) + 8 <= pc->TabRect(i).width());
      QVERIFY(pc->rect().contains(pc->TabRect(i)));
    }
    for (int i = 0; i < 8; ++i) {
      // Choosing a page must show it alone; a page left visible would be drawn over the chosen
      // one.
      pc->setCurrentIndex(i);
      QVERIFY(pc->page(i)->isVisibleTo(&form));
      for (int j = 0; j < 8; ++j)
        if (j != i) QVERIFY(!pc->page(j)->isVisibleTo(&form));
      // The chosen tab's bottom edge sits 4 pixels above the page area: for a tab ending at y 19,
      // the page starts at y 24.
      QCOMPARE(pc->TabRect(i).bottom() + 1, pc->PageRect().top() - 4);
    }
    // A click on a tab chooses it; the hand shows over the tabs only.
    form.show();
    // The click below needs a mapped window; without the wait it could reach a window not yet
    // shown and be lost.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(pc, Qt::LeftButton, {}, pc->TabRect(2).center());
    QCOMPARE(pc->currentIndex(), 2);
    QCOMPARE(pc->cursor().shape(), Qt::PointingHandCursor);
    // The pointing hand is set on the tab control only, so the page below keeps the arrow.
    QCOMPARE(Control<QWidget>(form, "TabSheet3")->cursor().shape(), Qt::ArrowCursor);
  }

  // Each hint is compared as exact text and must stay up for 6000 ms.
  void hintsShowForSixSeconds() {
    ProgramFolder folder;
    TForm1 form(folder.Path());
    const struct {
      const char* name;
      const char* hint;
    } hints[] = {
        {"RadioButton1",
         "Ustawienia dla najwolniejszych komputerów. Największa wydajność "
         "kosztem najgorszej grafiki."},
        {"RadioButton2",
         "Ustawienia dla średnich komputerów. Średnia grafika kosztem mniejszej "
         "wydajności."},
        {"RadioButton3",
         "Ustawienia dla najlepszych komputerów. Najlepsza grafika kosztem "
         "najgorszej wydajności."},
        {"ComboBox1", "Rozdzielczość z jaką ma się uruchomić gra"},
        {"RadioButton4", "Tekstury o najwyższej rozdzielczości"},
        {"RadioButton5", "Tekstury o najniższej rozdzielczości"},
        {"RadioButton6", "Włącz mipmaping (gorsza grafika, lepsza wydajność)"},
        {"RadioButton7", "Wyłącz mipmaping (lepsza grafika, gorsza wydajność)"},
        {"RadioButton10", "Gorsza grafika, ale lepsza wydajność"},
        {"RadioButton11", "Lepsza grafika, ale gorsza wydajność"},
        {"ComboBox2", "Sterowniki karty dźwiękowej"},
        {"Button4", "Przeszukaj folder z plikami muzycznymi"},
        {"Button5", "Ustaw domyślny katalog"},
        {"RadioButton8", "Wyłącz zachmurzenie (Dzień)"},
        {"RadioButton9", "Włącz zachmurzenie (Noc)"},
        {"Button1", "Zapisz aktualne ustawienia"},
        {"Button2", "Zapisz aktualne ustawienia i uruchom grę"},
        {"Button3", "Zamknij program"},
    };
    // Counts every widget in the window that has a tooltip, so a hint missing from the list above
    // is also caught.
    int hinted = 0;
    for (const auto& h : hints) {
      QWidget* w = form.findChild<QWidget*>(QString::fromLatin1(h.name));
      QVERIFY2(w, h.name);
      QCOMPARE(w->toolTip(), QString::fromUtf8(h.hint));
      QCOMPARE(w->toolTipDuration(), 6000);
    }
    for (QWidget* w : form.findChildren<QWidget*>())
      if (!w->toolTip().isEmpty()) ++hinted;
    QCOMPARE(hinted, int(std::size(hints)));  // no control carries a hint of its own making
  }

  void pictureAndIconComeFromTheProgramFolder() {
    ProgramFolder folder;
    {
      TForm1 bare(folder.Path());  // nothing there: an empty frame, no failure
      QVERIFY(Control<QLabel>(bare, "Image1")->pixmap().isNull());
      // Without a picture the label keeps its designed 318 by 224 size, so the layout does not
      // shift.
      QCOMPARE(Control<QLabel>(bare, "Image1")->size(), QSize(318, 224));
    }
    // The picture matches the label's size, so the pixel read at 100,100 comes from the file
    // unscaled.
    QImage picture(318, 224, QImage::Format_RGB32);
    picture.fill(QColor(10, 120, 200));
    QVERIFY(picture.save(folder.File("Opcje.bmp"), "BMP"));
    // A black icon with a 32 by 32 square of (1,1,1) from 16 to 47: corner 2,2 is pure black and
    // must turn transparent, while centre 32,32 is nearly black and must stay opaque.
    QImage icon(64, 64, QImage::Format_RGB32);
    icon.fill(Qt::black);
    for (int y = 16; y < 48; ++y)
      for (int x = 16; x < 48; ++x) icon.setPixelColor(x, y, QColor(1, 1, 1));
    QVERIFY(icon.save(folder.File("Trevik.bmp"), "BMP"));
    TForm1 form(folder.Path());
    QCOMPARE(Control<QLabel>(form, "Image1")->pixmap().size(), QSize(318, 224));
    QCOMPARE(Control<QLabel>(form, "Image1")->pixmap().toImage().pixelColor(100, 100),
             QColor(10, 120, 200));
    // Pure black is see-through, the darkest drawn colour is not.
    const QImage shown = form.windowIcon().pixmap(64, 64).toImage();
    QCOMPARE(shown.size(), QSize(64, 64));
    QCOMPARE(qAlpha(shown.pixel(2, 2)), 0);
    QCOMPARE(qAlpha(shown.pixel(32, 32)), 255);
  }
};

// Creates the application and runs the private slots in the order they are declared.
QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
