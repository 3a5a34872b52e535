/*
 * Shows and edits the key and controller bindings of every action in a table of three columns
 * (action, keys, pad buttons), with a bind button, a defaults button and a status line below it.
 * All state is in bindings_: Load fills it from a settings file, Bind and RestoreDefaults change
 * it, and ShowRows redraws the table from it after each change. Binding takes two steps:
 * StartCapture stores the selected row in capturing_, then eventFilter takes the next key press on
 * the table or the bind button, turns it into a scancode and calls Bind. Save writes bindings_
 * back into the file.
 */
#include "options/keys_page.h"

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <vector>

#include "common/settings_file.h"
#include "common/settings_keys.h"
#include "platform/sys.h"

namespace {
constexpr int kGap = 6;

// Keys by their names, for key presses that come without the keyboard's own code.
struct NamedKey {
  int key;
  const char* name;
};
const NamedKey kNamedKeys[] = {
    {Qt::Key_Up, "Up"},
    {Qt::Key_Down, "Down"},
    {Qt::Key_Left, "Left"},
    {Qt::Key_Right, "Right"},
    {Qt::Key_Delete, "Delete"},
    {Qt::Key_End, "End"},
    {Qt::Key_PageDown, "PageDown"},
    {Qt::Key_Insert, "Insert"},
    {Qt::Key_Home, "Home"},
    {Qt::Key_PageUp, "PageUp"},
    {Qt::Key_ScrollLock, "ScrollLock"},
    {Qt::Key_Comma, "Comma"},
    {Qt::Key_Period, "Period"},
    {Qt::Key_Escape, "Escape"},
    {Qt::Key_Space, "Space"},
    {Qt::Key_Return, "Return"},
    {Qt::Key_Tab, "Tab"},
    {Qt::Key_Backspace, "Backspace"},
    {Qt::Key_Minus, "Minus"},
    {Qt::Key_Equal, "Equals"},
    {Qt::Key_Slash, "Slash"},
    {Qt::Key_Semicolon, "Semicolon"},
    {Qt::Key_Apostrophe, "Apostrophe"},
    {Qt::Key_Pause, "Pause"},
};

QString Translated(const char* text) { return QCoreApplication::translate("KeysPage", text); }
}  // namespace

KeysPage::KeysPage(QWidget* sheet) : QObject(sheet) {
  // The 8-pixel margin is taken off each side of the sheet.
  const int width = sheet->width() - 2 * 8;
  // The space below the table holds the button row (23 high) and the status line (30 high), each
  // after a gap, plus an 8-pixel bottom margin; a sheet 300 high gives 300 - 8 - 23 - 6 - 30 =
  // 233.
  const int buttonsTop = sheet->height() - 8 - 23 - kGap - 30;
  table_ = new QTableWidget(BindingActionCount, 3, sheet);
  table_->setGeometry(8, 8, width, buttonsTop - 8 - kGap);
  table_->setHorizontalHeaderLabels({tr("Czynność"), tr("Klawisze"), tr("Pad")});
  table_->verticalHeader()->setVisible(false);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  table_->verticalHeader()->setDefaultSectionSize(18);
  for (int a = 0; a < BindingActionCount; ++a)
    table_->setItem(a, 0, new QTableWidgetItem(Translated(BindingActionText(a))));
  for (int a = 0; a < BindingActionCount; ++a)
    for (int c = 1; c < 3; ++c) table_->setItem(a, c, new QTableWidgetItem);
  // A row is selected from the start, so the bind button works before the player clicks the table.
  table_->setCurrentCell(0, 0);

  bindButton_ = new QPushButton(tr("Przypisz klawisz…"), sheet);
  // The two buttons share the width with one gap between them; a width of 400 gives two buttons
  // 197 wide, the second starting at 8 + 203 = 211.
  bindButton_->setGeometry(8, buttonsTop, (width - kGap) / 2, 23);
  defaultsButton_ = new QPushButton(tr("Przywróć domyślne"), sheet);
  defaultsButton_->setGeometry(8 + (width + kGap) / 2, buttonsTop, (width - kGap) / 2, 23);
  status_ = new QLabel(sheet);
  status_->setWordWrap(true);
  status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  status_->setGeometry(8, buttonsTop + 23 + kGap, width, 30);

  sheet->setObjectName(QStringLiteral("TabSheet8"));
  table_->setObjectName(QStringLiteral("StringGrid1"));
  bindButton_->setObjectName(QStringLiteral("Button6"));
  defaultsButton_->setObjectName(QStringLiteral("Button7"));
  status_->setObjectName(QStringLiteral("KeysStatus"));

  // The filter is on both widgets because the press that follows a click may reach either the
  // table or the bind button.
  table_->installEventFilter(this);
  bindButton_->installEventFilter(this);
  connect(bindButton_, &QPushButton::clicked, this, [this] { StartCapture(); });
  connect(defaultsButton_, &QPushButton::clicked, this, [this] { RestoreDefaults(); });
  ShowRows();
}

int KeysPage::ScancodeOfKeyEvent(const QKeyEvent* event) {
  // X and Wayland report the keyboard's own code (the input layer's, plus 8): the key's place
  // on the keyboard, whatever the layout.
  const QString platform = QGuiApplication::platformName();
  // X key codes are evdev codes plus 8, so only codes above 8 leave a valid evdev code after the
  // subtraction.
  if (event->nativeScanCode() > 8 &&
      (platform == QLatin1String("xcb") || platform == QLatin1String("wayland"))) {
    const int scancode = SysScancodeFromEvdev(int(event->nativeScanCode()) - 8);
    // A code the table does not hold falls through to the lookup by Qt key below.
    if (scancode != 0) return scancode;
  }
  const int key = event->key();
  // Keypad digits are looked up as "Keypad N", so they get the keypad's positions and not those of
  // the top-row digits.
  if (event->modifiers() & Qt::KeypadModifier) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
      return SysScancodeFromName("Keypad " + std::to_string(key - Qt::Key_0));
  }
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
    return SysScancodeFromName(std::string(1, char(key)));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
    return SysScancodeFromName("F" + std::to_string(key - Qt::Key_F1 + 1));
  for (const NamedKey& n : kNamedKeys)
    if (n.key == key) return SysScancodeFromName(n.name);
  return 0;
}

bool KeysPage::eventFilter(QObject* watched, QEvent* event) {
  if (capturing_ >= 0 && event->type() == QEvent::KeyPress) {
    const int action = capturing_;
    // Capture ends with this press even when the key is not recognised; the player must press the
    // bind button again.
    capturing_ = -1;
    const int scancode = ScancodeOfKeyEvent(static_cast<QKeyEvent*>(event));
    if (scancode == 0)
      status_->setText(tr("Tego klawisza gra nie rozpoznaje. Wybierz inny."));
    else
      Bind(action, scancode);
    return true;  // the key binds; it does not move the selection or press a button
  }
  return QObject::eventFilter(watched, event);
}

void KeysPage::StartCapture() {
  const int action = table_->currentRow();
  if (action < 0) return;
  // Rows from kTableActionCount on cannot be bound to a key; only a message is shown.
  if (action >= kTableActionCount) {
    status_->setText(tr("Tę czynność mają tylko przyciski pada (wpis Pad.… w Opcje.ini)."));
    return;
  }
  capturing_ = action;
  status_->setText(tr("Naciśnij klawisz dla: %1").arg(Translated(BindingActionText(action))));
  // Focus goes to the table so the next press reaches a widget the filter watches.
  table_->setFocus();
}

void KeysPage::Bind(int action, int scancode) {
  ActionBinding& b = bindings_.actions[action];
  // The pressed key replaces every key of the action; its pad buttons stay as they were.
  b.keys[0] = scancode;
  for (int k = 1; k < MaxBoundKeys; ++k) b.keys[k] = 0;
  QStringList others;
  // Other actions that hold the same key are named in the warning, but the new binding is kept.
  for (int a = 0; a < BindingActionCount; ++a) {
    if (a == action) continue;
    for (int k : bindings_.actions[a].keys)
      if (k == scancode) others << Translated(BindingActionText(a));
  }
  const QString name = QString::fromStdString(SysScancodeName(scancode));
  if (others.isEmpty())
    status_->setText(tr("%1: klawisz %2.").arg(Translated(BindingActionText(action)), name));
  else
    status_->setText(tr("Uwaga: klawisz %1 ma też: %2. Gra przypisze go tylko jednej "
                        "czynności; zmień klawisz jednej z nich.")
                         .arg(name, others.join(QStringLiteral(", "))));
  ShowRows();
}

void KeysPage::RestoreDefaults() {
  // A capture that is still waiting is cancelled, so the next key press is not taken as a binding.
  capturing_ = -1;
  bindings_ = DefaultKeyBindings();
  status_->setText(tr("Przywrócono domyślne klawisze i przyciski."));
  ShowRows();
}

void KeysPage::ShowRows() {
  // A key two actions have is shown in red on both rows.
  std::vector<int> uses(SysScancodeCount, 0);
  for (const ActionBinding& b : bindings_.actions)
    for (int k : b.keys)
      if (k > 0 && k < SysScancodeCount) ++uses[k];
  for (int a = 0; a < BindingActionCount; ++a) {
    const ActionBinding& b = bindings_.actions[a];
    QStringList keys, buttons;
    bool clash = false;
    for (int k : b.keys)
      if (k != 0) {
        keys << QString::fromStdString(SysScancodeName(k));
        if (uses[k] > 1) clash = true;
      }
    for (int button : b.buttons)
      if (button >= 0) buttons << QString::fromLatin1(SysPadButtonName(button));
    table_->item(a, 1)->setText(keys.join(QStringLiteral(", ")));
    table_->item(a, 2)->setText(buttons.join(QStringLiteral(", ")));
    // Rows without a clash get an empty brush, which clears an earlier red.
    const QBrush brush = clash ? QBrush(QColor(200, 0, 0)) : QBrush();
    for (int c = 0; c < 3; ++c) table_->item(a, c)->setForeground(brush);
  }
}

void KeysPage::Load(const SettingsFile& file) {
  // Loading cancels any waiting capture and clears the status line.
  capturing_ = -1;
  bindings_ = ParseKeyBindings(file, kSettingsFileName, nullptr);
  status_->clear();
  ShowRows();
}

void KeysPage::Save(SettingsFile* file) const {
  const KeyBindingsRecord defaults = DefaultKeyBindings();
  for (int a = 0; a < BindingActionCount; ++a) {
    std::string stored;
    const bool present = SettingsGetString(*file, kKeysSection, BindingActionName(a), &stored);
    // An action is skipped only when the file has no line for it and its binding equals the
    // default. A line already in the file is always rewritten, even with the default value.
    if (!present && SameBinding(bindings_.actions[a], defaults.actions[a])) continue;
    SettingsSetString(file, kKeysSection, BindingActionName(a),
                      KeyBindingValue(bindings_.actions[a]));
  }
}
