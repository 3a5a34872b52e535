/*
 * Builds the "Dodatki" page of Opcje and moves its values between the page and the settings file.
 * Each kExtras entry becomes one Row, in table order, so row i always pairs with kExtras[i]: a
 * group box holding one control and an explanation, stacked in a scroll area below the "Klasyczny"
 * box. Load reads each key through ReadValue and hands it to Show; Save reads each control back
 * through Shown. ApplyClassic swaps the shown values for the designed ones and keeps the player's
 * values in Row::own; classicShown_ then tells Save to write own instead. Route rows list the
 * routes found once at construction, and a details label follows the list's selection.
 */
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

#include "common/route_file.h"
#include "common/route_places.h"
#include "common/settings_file.h"
#include "common/settings_keys.h"

namespace {

// The kind decides both which control the constructor builds and how ReadValue interprets the
// file's text.
enum ExtraKind {
  ChoiceExtra,  // a list of named values; a value not in the list reads as the default
  NumberExtra,  // a whole number in [low, high]; outside it reads as the default
  SwitchExtra,  // 0 is off, any other number on
  RouteExtra,   // a route folder under Dane/Trasy: the routes found, with their details
};

// Unused slots of the four-entry choices array are zero-filled, so their value is nullptr, and
// every loop over choices skips them.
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
  // Used only by choice rows: the text goes through SettingsParseInt and back to a string before
  // it is matched against the values.
  bool numeric;             // choice values are numbers ("01" reads as "1")
  // Used only by number rows: the spin box range and the accepted range in ReadValue. For the dead
  // zone (0..90), "120" reads as the default "8".
  int low, high;
  ExtraChoice choices[4];
  // Only the language row sets this; Save then leaves the key out of a file that lacks it while
  // the value equals the fallback.
  bool absentIsDefault = false;  // the default is no key: a file without it gets none
};

// Row order on the page and the indexes of rows_ follow this table. The initializers are
// positional, in Extra's field order. Each fallback and classic value must be one its control can
// show, because Show looks it up among the items or passes it to std::stoi.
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
    {kKeyRoute,
     RouteExtra,
     QT_TRANSLATE_NOOP("ExtrasPage", " Trasa "),
     nullptr,
     QT_TRANSLATE_NOOP("ExtrasPage",
                       "Trasa, którą jedzie gra: folder w Dane/Trasy z rozkładem w Dane/Rozklady. "
                       "Trasy, której nie da się wczytać, gra nie jedzie: jedzie trasą Test. "
                       "Twoje trasy z mapy (trevik --import-osm) są oznaczone „twoja”."),
     "Test",
     "Test",
     false,
     0,
     0,
     {}},
    {kKeyCollisions,
     SwitchExtra,
     QT_TRANSLATE_NOOP("ExtrasPage", " Kolizje "),
     QT_TRANSLATE_NOOP("ExtrasPage", "Budynki, drzewa, słupy i samochód są twarde"),
     QT_TRANSLATE_NOOP("ExtrasPage",
                       "Autobus zatrzymuje się na przeszkodach, a uderzenie kosztuje punkty "
                       "karne zależnie od prędkości. Poza jezdnią jedzie się wolniej. Samochód "
                       "czeka, gdy autobus stoi mu na drodze."),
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
    {kKeyLanguage,
     ChoiceExtra,
     QT_TRANSLATE_NOOP("ExtrasPage", " Język "),
     nullptr,
     QT_TRANSLATE_NOOP("ExtrasPage",
                       "Język gry i Opcji. Według systemu: polski, gdy system mówi po polsku "
                       "(lub nie wybrano języka), inaczej angielski. Zmiana działa od "
                       "następnego uruchomienia."),
     "",
     "pl",
     false,
     0,
     0,
     // the languages' own names, the same in every language
     {{"", QT_TRANSLATE_NOOP("ExtrasPage", "Według systemu")}, {"pl", "Polski"}, {"en", "English"}},
     true},
};
// Used by the static_assert in Load.
constexpr int kExtraCount = int(sizeof kExtras / sizeof kExtras[0]);

constexpr int kInset = 16;       // controls from a box's left edge, as on the other pages
constexpr int kControlTop = 20;  // below the box's caption
constexpr int kGap = 6;          // between boxes, and between a control and its explanation

// Looks the text up in the "ExtrasPage" context, the same context the table's QT_TRANSLATE_NOOP
// marks use, so the marked texts find their translations.
QString Translated(const char* text) { return QCoreApplication::translate("ExtrasPage", text); }

// A word-wrapped explanation of the given width, as tall as its text needs.
QLabel* MakeExplanation(QWidget* parent, const QString& text, int x, int y, int width) {
  QLabel* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The height comes from heightForWidth, so a longer explanation makes the label, and with it the
  // group box, taller.
  label->setGeometry(x, y, width, label->heightForWidth(width));
  return label;
}

// The value as the game reads it; the row's default when the game would not use it.
std::string ReadValue(const Extra& extra, const SettingsFile& file) {
  std::string text;
  // A missing key skips all parsing and shows the default.
  if (!SettingsGetString(file, kExtrasSection, extra.key, &text)) return extra.fallback;
  switch (extra.kind) {
    case ChoiceExtra: {
      // Normalises numeric choices so different spellings of the same number compare equal to the
      // listed value.
      if (extra.numeric) text = std::to_string(SettingsParseInt(text));
      for (const ExtraChoice& c : extra.choices)
        if (c.value && text == c.value) return text;
      return extra.fallback;
    }
    case NumberExtra: {
      const int n = SettingsParseInt(text);
      // Out-of-range numbers fall back whole; they are not clamped to the nearest limit.
      return n >= extra.low && n <= extra.high ? std::to_string(n) : extra.fallback;
    }
    // Any nonzero number shows as on, so a stored "2" is written back as "1".
    case SwitchExtra: return SettingsParseInt(text) != 0 ? "1" : "0";
    // The file's route name is kept only when SafeRouteName accepts it; otherwise the row shows
    // its fallback, "Test".
    case RouteExtra: return SafeRouteName(text) ? text : extra.fallback;
  }
  // Reached only for a kind outside the enum.
  return extra.fallback;
}

// The details line of a route: town, length, stops, attribution.
QString RouteDetails(const RouteSummary& r) {
  // The length is divided by 1000 and printed with one decimal (12345 gives "12.3"); a negative
  // stop count prints as "?".
  QString text = ExtrasPage::tr("Miasto: %1. Linia %2. Długość: %3 km. Przystanki: %4.")
                     .arg(QString::fromUtf8(r.route.town), QString::fromUtf8(r.route.line))
                     .arg(r.route.length / 1000.0, 0, 'f', 1)
                     .arg(r.stopCount < 0 ? QStringLiteral("?") : QString::number(r.stopCount));
  text += QLatin1Char(' ');
  // A non-zero first character means the attribution string is not empty.
  text += r.route.attribution[0]
              ? ExtrasPage::tr("Źródło: %1.").arg(QString::fromUtf8(r.route.attribution))
              : ExtrasPage::tr("Trasa własna gry.");
  return text;
}

}  // namespace

ExtrasPage::ExtrasPage(QWidget* sheet, const QString& dataFolder) {
  // The player's own routes (made from map extracts) beside the installed ones.
  const std::string player = PlayerRoutesFolder();
  // Appends "/Dane" only to a non-empty player folder; an empty one is passed on as it is.
  routes_ = ListAllRoutes(dataFolder.toStdString(), player.empty() ? player : player + "/Dane");
  // Leaves an 8-pixel margin on each side, matching the x offset of 8 used below.
  const int width = sheet->width() - 2 * 8;

  classicGroup_ = new QGroupBox(tr(" Tryb klasyczny "), sheet);
  classicCheck_ = new QCheckBox(tr("Gra taka, jak ją zaprojektowano"), classicGroup_);
  classicCheck_->setGeometry(kInset, kControlTop, width - 2 * kInset, 17);
  classicExplanation_ =
      MakeExplanation(classicGroup_,
                      tr("Wszystkie dodatki naraz działają jak w pierwotnej grze; poniżej widać, "
                         "czego gra wtedy użyje. Twoje ustawienia wracają po odznaczeniu."),
                      kInset, kControlTop + 17 + kGap / 2, width - 2 * kInset);
  // The box's height comes from the bottom of its explanation plus a gap, so the box grows with
  // the translated text.
  classicGroup_->setGeometry(8, 8, width, classicExplanation_->geometry().bottom() + 1 + kGap);

  // The single extras scroll below, so more keys never crowd the page.
  const int top = classicGroup_->geometry().bottom() + 1 + kGap;
  scroll_ = new QScrollArea(sheet);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scroll area fills the sheet from below the Klasyczny box down to kGap above the sheet's
  // bottom.
  scroll_->setGeometry(8, top, width, sheet->height() - top - kGap);
  QWidget* content = new QWidget;
  // The content widget has no parent until setWidget, so it does not inherit the page's font.
  // Without this line, heightForWidth would measure explanations in a different font than they are
  // drawn in.
  content->setFont(scroll_->font());  // explanations are measured in the page's own font
  // Leaves room for the vertical scroll bar and a gap, since horizontal scrolling is off and the
  // boxes must fit beside the bar.
  const int boxWidth =
      width - scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_) - kGap;

  int y = 0;
  for (const Extra& extra : kExtras) {
    Row row;
    row.group = new QGroupBox(Translated(extra.title), content);
    // The y at which the explanation starts: just below a 21-pixel list or spin box, or below a
    // 17-pixel check box for switches.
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
      case RouteExtra:
        row.list = new QComboBox(row.group);
        for (const RouteSummary& r : routes_) {
          const QString name = QString::fromStdString(r.name);
          QString text = name + QStringLiteral(" — ") + QString::fromUtf8(r.route.town);
          if (r.player) text += tr(" (twoja)");
          row.list->addItem(text, name);
        }
        row.list->setGeometry(kInset, kControlTop, boxWidth - 2 * kInset, 21);
        // three lines of details under the list, for the route it shows
        row.details = new QLabel(row.group);
        row.details->setWordWrap(true);
        row.details->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Fixed at three lines of the label's font; longer details are cut off.
        row.details->setGeometry(kInset, below + kGap / 2, boxWidth - 2 * kInset,
                                 3 * row.details->fontMetrics().lineSpacing());
        below = row.details->geometry().bottom() + 1;
        break;
    }
    row.explanation = MakeExplanation(row.group, Translated(extra.explanation), kInset,
                                      below + kGap / 2, boxWidth - 2 * kInset);
    row.group->setGeometry(0, y, boxWidth, row.explanation->geometry().bottom() + 1 + kGap);
    // y accumulates box heights plus gaps; the trailing gap is taken off again when the content is
    // sized.
    y += row.group->height() + kGap;
    rows_.push_back(row);
    // Starts each control at the player's default before any Load; the row just pushed is the last
    // one.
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
    // Details labels get no name.
    if (row.list) row.list->setObjectName(QStringLiteral("ComboBox%1").arg(lists++));
    if (row.number) row.number->setObjectName(QStringLiteral("SpinEdit%1").arg(spins++));
    if (row.check) row.check->setObjectName(QStringLiteral("CheckBox%1").arg(checks++));
    row.explanation->setObjectName(QStringLiteral("Label%1").arg(labels++));
  }

  // Using the sheet as the context object ties the connection to the sheet's lifetime.
  QObject::connect(classicCheck_, &QCheckBox::toggled, sheet,
                   [this](bool on) { ApplyClassic(on); });
  for (const Row& row : rows_) {
    if (!row.details) continue;
    QLabel* details = row.details;
    QComboBox* list = row.list;
    // Finds the selected route by name in routes_; if several routes share a name, the last match
    // wins. A name added by Show from the file matches nothing and shows the not-found text.
    auto update = [this, details, list]() {
      const std::string name = list->currentData().toString().toStdString();
      QString text = tr("Nie znaleziono tej trasy: gra pojedzie trasą Test.");
      for (const RouteSummary& r : routes_)
        if (r.name == name) text = RouteDetails(r);
      details->setText(text);
    };
    QObject::connect(list, QOverload<int>::of(&QComboBox::currentIndexChanged), sheet, update);
    // Run once here because the constructor's Show call happened before this connection existed.
    update();
  }
}

// The constructor gives each row exactly one value control (route rows use list), so the final
// check is the switch case.
std::string ExtrasPage::Shown(int row) const {
  const Row& r = rows_[row];
  if (r.list) return r.list->currentData().toString().toStdString();
  if (r.number) return std::to_string(r.number->value());
  return r.check->isChecked() ? "1" : "0";
}

void ExtrasPage::Show(int row, const std::string& value) {
  const Row& r = rows_[row];
  // A route the page did not find stays what the file says (and the game says why it is not
  // played).
  if (r.details && r.list->findData(QString::fromStdString(value)) < 0)
    r.list->addItem(QString::fromStdString(value), QString::fromStdString(value));
  // For other lists, a value not among the items makes findData return -1, and std::max turns that
  // into the first item.
  if (r.list)
    r.list->setCurrentIndex(std::max(0, r.list->findData(QString::fromStdString(value))));
  else if (r.number)
    r.number->setValue(std::stoi(value));
  else
    r.check->setChecked(value != "0");
}

void ExtrasPage::ApplyClassic(bool classic) {
  // Without this guard, a repeated call with true would overwrite own with the designed values and
  // lose the player's choices.
  if (classic == classicShown_) return;
  classicShown_ = classic;
  for (int i = 0; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    if (classic) {
      // The player's value is saved before the designed one replaces it.
      row.own = Shown(i);
      Show(i, kExtras[i].classic);
    } else {
      Show(i, row.own);
    }
    // Disabling the whole box greys the control and its explanation together.
    row.group->setEnabled(!classic);
  }
}

void ExtrasPage::Load(const SettingsFile& file) {
  static_assert(kExtraCount > 0, "the page shows at least one extra");
  // Restores player mode and clears classicShown_ first. Otherwise the ApplyClassic call below
  // would return early and own would keep stale values instead of the file's.
  ApplyClassic(false);
  for (int i = 0; i < rows_.size(); ++i) Show(i, ReadValue(kExtras[i], file));
  // Only exactly 1 turns the designed game on, as the game reads it.
  classicCheck_->setChecked(SettingsGetInt(file, kExtrasSection, kKeyClassic, 0) == 1);
  // Still needed after setChecked: the box may already have been checked, and then no toggled
  // signal fires. When the signal did fire, this call stops at the guard.
  ApplyClassic(classicCheck_->isChecked());
}

void ExtrasPage::Save(SettingsFile* file) const {
  for (int i = 0; i < rows_.size(); ++i) {
    // While classic is shown, the controls hold the designed values, so the player's values come
    // from own.
    const std::string value = classicShown_ ? rows_[i].own : Shown(i);
    std::string stored;
    // Such a row at its fallback is written only when the file already has the key, so a file
    // without the key stays without it.
    if (kExtras[i].absentIsDefault && value == kExtras[i].fallback &&
        !SettingsGetString(*file, kExtrasSection, kExtras[i].key, &stored))
      continue;
    SettingsSetString(file, kExtrasSection, kExtras[i].key, value);
  }
  // Klasyczny is always written, as "1" or "0", after all the extras.
  SettingsSetString(file, kExtrasSection, kKeyClassic, classicCheck_->isChecked() ? "1" : "0");
}
