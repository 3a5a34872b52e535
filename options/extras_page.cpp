#include "options/extras_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>

#include <algorithm>

#include "common/settings_file.h"
#include "common/settings_keys.h"

namespace {

enum ExtraKind {
  ChoiceExtra,  // a list of named values; a value not in the list reads as the default
  NumberExtra,  // a whole number in [low, high]; outside it reads as the default
  SwitchExtra,  // 0 is off, any other number on
};

struct ExtraChoice {
  const char* value;
  const char* caption;
};

// One [Dodatki] key as the page shows it. The rules of reading are the game's own
// (game/shell/settings.cpp), so the page shows what the game will do.
struct Extra {
  const char* key;
  ExtraKind kind;
  const char* title;        // the box's caption
  const char* control;      // a switch's caption, a number's unit
  const char* explanation;  // a sentence or two under the control
  const char* fallback;     // the player's default
  const char* classic;      // what "Klasyczny" sets it to: the game as designed
  bool numeric;             // choice values are numbers ("01" reads as "1")
  int low, high;
  ExtraChoice choices[4];
};

const Extra kExtras[] = {
    {kKeyScreenMode,
     ChoiceExtra,
     QT_TRANSLATE_NOOP("ExtrasPage", " Ekran "),
     nullptr,
     QT_TRANSLATE_NOOP("ExtrasPage",
                       "Zmiana trybu przełącza monitor na rozdzielczość z karty „Grafika”. "
                       "Pełny ekran zostawia rozdzielczość pulpitu i skaluje obraz, "
                       "zachowując jego proporcje. Okno: gra w zwykłym oknie."),
     "0",
     "0",
     true,
     0,
     0,
     {{"0", QT_TRANSLATE_NOOP("ExtrasPage", "Zmiana trybu wyświetlania")},
      {"1", QT_TRANSLATE_NOOP("ExtrasPage", "Pełny ekran, obraz skalowany")},
      {"2", QT_TRANSLATE_NOOP("ExtrasPage", "Okno")}}},
    {kKeyDeadZone,
     NumberExtra,
     QT_TRANSLATE_NOOP("ExtrasPage", " Martwa strefa joysticka "),
     " %",
     QT_TRANSLATE_NOOP("ExtrasPage",
                       "Wychylenie drążka wokół środka (i pedałów w spoczynku), które gra "
                       "uznaje za brak ruchu."),
     "8",
     "0",
     false,
     0,
     90,
     {}},
    {kKeyMenuBus,
     ChoiceExtra,
     QT_TRANSLATE_NOOP("ExtrasPage", " Autobus w grze z menu "),
     nullptr,
     QT_TRANSLATE_NOOP("ExtrasPage", "Autobus, którym jedzie gra rozpoczęta z menu tytułowego."),
     "V",
     "V",
     false,
     0,
     0,
     {{"V", QT_TRANSLATE_NOOP("ExtrasPage", "Volvo 7000")},
      {"S", QT_TRANSLATE_NOOP("ExtrasPage", "Urbino 12")}}},
    {kKeyHints,
     SwitchExtra,
     QT_TRANSLATE_NOOP("ExtrasPage", " Podpowiedzi "),
     QT_TRANSLATE_NOOP("ExtrasPage", "Pokazuj podpowiedzi"),
     QT_TRANSLATE_NOOP("ExtrasPage", "Krótkie wskazówki na ekranie w pierwszych minutach jazdy."),
     "1",
     "0",
     false,
     0,
     0,
     {}},
    {kKeyRecordRuns,
     SwitchExtra,
     QT_TRANSLATE_NOOP("ExtrasPage", " Nagrania kursów "),
     QT_TRANSLATE_NOOP("ExtrasPage", "Nagrywaj każdy kurs"),
     QT_TRANSLATE_NOOP("ExtrasPage",
                       "Każdy kurs zapisuje się w folderze „replays”; zostaje 20 ostatnich "
                       "i każdy, który ustanowił najlepszy wynik."),
     "1",
     "0",
     false,
     0,
     0,
     {}},
    {kKeyGhost,
     SwitchExtra,
     QT_TRANSLATE_NOOP("ExtrasPage", " Duch "),
     QT_TRANSLATE_NOOP("ExtrasPage", "Pokazuj ducha najlepszego kursu"),
     QT_TRANSLATE_NOOP("ExtrasPage",
                       "Półprzezroczysty autobus jedzie jak najlepszy nagrany kurs tej trasy "
                       "i tego autobusu; na przystankach widać, ile sekund przed nim lub za "
                       "nim jesteś."),
     "0",
     "0",
     false,
     0,
     0,
     {}},
};
constexpr int kExtraCount = int(sizeof kExtras / sizeof kExtras[0]);

constexpr int kInset = 16;       // controls from a box's left edge, as on the other pages
constexpr int kControlTop = 20;  // below the box's caption
constexpr int kGap = 6;          // between boxes, and between a control and its explanation

QString Translated(const char* text) { return QCoreApplication::translate("ExtrasPage", text); }

// A word-wrapped explanation of the given width, as tall as its text needs.
QLabel* MakeExplanation(QWidget* parent, const QString& text, int x, int y, int width) {
  QLabel* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(x, y, width, label->heightForWidth(width));
  return label;
}

// The value as the game reads it; the row's default when the game would not use it.
std::string ReadValue(const Extra& extra, const SettingsFile& file) {
  std::string text;
  if (!SettingsGetString(file, kExtrasSection, extra.key, &text)) return extra.fallback;
  switch (extra.kind) {
    case ChoiceExtra: {
      if (extra.numeric) text = std::to_string(SettingsParseInt(text));
      for (const ExtraChoice& c : extra.choices)
        if (c.value && text == c.value) return text;
      return extra.fallback;
    }
    case NumberExtra: {
      const int n = SettingsParseInt(text);
      return n >= extra.low && n <= extra.high ? std::to_string(n) : extra.fallback;
    }
    case SwitchExtra: return SettingsParseInt(text) != 0 ? "1" : "0";
  }
  return extra.fallback;
}

}  // namespace

ExtrasPage::ExtrasPage(QWidget* sheet) {
  const int width = sheet->width() - 2 * 8;

  classicGroup_ = new QGroupBox(tr(" Tryb klasyczny "), sheet);
  classicCheck_ = new QCheckBox(tr("Gra taka, jak ją zaprojektowano"), classicGroup_);
  classicCheck_->setGeometry(kInset, kControlTop, width - 2 * kInset, 17);
  classicExplanation_ =
      MakeExplanation(classicGroup_,
                      tr("Wszystkie dodatki naraz działają jak w pierwotnej grze; poniżej widać, "
                         "czego gra wtedy użyje. Twoje ustawienia wracają po odznaczeniu."),
                      kInset, kControlTop + 17 + kGap / 2, width - 2 * kInset);
  classicGroup_->setGeometry(8, 8, width, classicExplanation_->geometry().bottom() + 1 + kGap);

  // The single extras scroll below, so more keys never crowd the page.
  const int top = classicGroup_->geometry().bottom() + 1 + kGap;
  scroll_ = new QScrollArea(sheet);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setGeometry(8, top, width, sheet->height() - top - kGap);
  QWidget* content = new QWidget;
  content->setFont(scroll_->font());  // explanations are measured in the page's own font
  const int boxWidth =
      width - scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_) - kGap;

  int y = 0;
  for (const Extra& extra : kExtras) {
    Row row;
    row.group = new QGroupBox(Translated(extra.title), content);
    int below = kControlTop + 21;
    switch (extra.kind) {
      case ChoiceExtra:
        row.list = new QComboBox(row.group);
        for (const ExtraChoice& c : extra.choices)
          if (c.value) row.list->addItem(Translated(c.caption), QString::fromLatin1(c.value));
        row.list->setGeometry(kInset, kControlTop, boxWidth - 2 * kInset, 21);
        break;
      case NumberExtra:
        row.number = new QSpinBox(row.group);
        row.number->setRange(extra.low, extra.high);
        row.number->setSuffix(QString::fromUtf8(extra.control));
        row.number->setGeometry(kInset, kControlTop, 72, 21);
        break;
      case SwitchExtra:
        row.check = new QCheckBox(Translated(extra.control), row.group);
        row.check->setGeometry(kInset, kControlTop, boxWidth - 2 * kInset, 17);
        below = kControlTop + 17;
        break;
    }
    row.explanation = MakeExplanation(row.group, Translated(extra.explanation), kInset,
                                      below + kGap / 2, boxWidth - 2 * kInset);
    row.group->setGeometry(0, y, boxWidth, row.explanation->geometry().bottom() + 1 + kGap);
    y += row.group->height() + kGap;
    rows_.push_back(row);
    Show(rows_.size() - 1, extra.fallback);
  }
  content->resize(boxWidth, y - kGap);
  scroll_->setWidget(content);

  // Names in the form's manner, continuing its numbering.
  int groups = 11, labels = 5, lists = 3, checks = 1, spins = 1;
  sheet->setObjectName(QStringLiteral("TabSheet7"));
  scroll_->setObjectName(QStringLiteral("ScrollBox1"));
  classicGroup_->setObjectName(QStringLiteral("GroupBox%1").arg(groups++));
  classicCheck_->setObjectName(QStringLiteral("CheckBox%1").arg(checks++));
  classicExplanation_->setObjectName(QStringLiteral("Label%1").arg(labels++));
  for (Row& row : rows_) {
    row.group->setObjectName(QStringLiteral("GroupBox%1").arg(groups++));
    if (row.list) row.list->setObjectName(QStringLiteral("ComboBox%1").arg(lists++));
    if (row.number) row.number->setObjectName(QStringLiteral("SpinEdit%1").arg(spins++));
    if (row.check) row.check->setObjectName(QStringLiteral("CheckBox%1").arg(checks++));
    row.explanation->setObjectName(QStringLiteral("Label%1").arg(labels++));
  }

  QObject::connect(classicCheck_, &QCheckBox::toggled, sheet,
                   [this](bool on) { ApplyClassic(on); });
}

std::string ExtrasPage::Shown(int row) const {
  const Row& r = rows_[row];
  if (r.list) return r.list->currentData().toString().toStdString();
  if (r.number) return std::to_string(r.number->value());
  return r.check->isChecked() ? "1" : "0";
}

void ExtrasPage::Show(int row, const std::string& value) {
  const Row& r = rows_[row];
  if (r.list)
    r.list->setCurrentIndex(std::max(0, r.list->findData(QString::fromStdString(value))));
  else if (r.number)
    r.number->setValue(std::stoi(value));
  else
    r.check->setChecked(value != "0");
}

void ExtrasPage::ApplyClassic(bool classic) {
  if (classic == classicShown_) return;
  classicShown_ = classic;
  for (int i = 0; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    if (classic) {
      row.own = Shown(i);
      Show(i, kExtras[i].classic);
    } else {
      Show(i, row.own);
    }
    row.group->setEnabled(!classic);
  }
}

void ExtrasPage::Load(const SettingsFile& file) {
  static_assert(kExtraCount > 0, "the page shows at least one extra");
  ApplyClassic(false);
  for (int i = 0; i < rows_.size(); ++i) Show(i, ReadValue(kExtras[i], file));
  // Only exactly 1 turns the designed game on, as the game reads it.
  classicCheck_->setChecked(SettingsGetInt(file, kExtrasSection, kKeyClassic, 0) == 1);
  ApplyClassic(classicCheck_->isChecked());
}

void ExtrasPage::Save(SettingsFile* file) const {
  for (int i = 0; i < rows_.size(); ++i)
    SettingsSetString(file, kExtrasSection, kExtras[i].key,
                      classicShown_ ? rows_[i].own : Shown(i));
  SettingsSetString(file, kExtrasSection, kKeyClassic, classicCheck_->isChecked() ? "1" : "0");
}
