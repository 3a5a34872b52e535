// The "Klawisze" page: every action with its keys, binding by a key press, the warning for a
// key two actions have, "restore defaults", and the game reading what the page saves.

#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include "common/game_settings.h"
#include "game/shell/settings.h"
#include "game/sim/key_bindings.h"
#include "game/sound/sound_layer.h"
#include "options/keys_page.h"
#include "options/page_control.h"
#include "options_fixture.h"
#include "platform/sys.h"

namespace {
// The page's binding grid; a row is found by the action's number from BindingActionFromName, so
// rows follow the action order rather than anything shown in the table.
QTableWidget* Table(const TForm1& f) { return Control<QTableWidget>(f, "StringGrid1"); }
// Column 1 holds the keyboard part of a binding; for "Klakson=K,Pad.LeftStick" the test expects
// "K" here and "LeftStick" in column 2, with the "Pad." prefix dropped.
QString Keys(const TForm1& f, const char* action) {
  return Table(f)->item(BindingActionFromName(action), 1)->text();
}
QString Pad(const TForm1& f, const char* action) {
  return Table(f)->item(BindingActionFromName(action), 2)->text();
}
// A clash is recognised only by this exact colour, so any other shade of red on the keys cell
// reads as not marked.
bool Red(const TForm1& f, const char* action) {
  return Table(f)->item(BindingActionFromName(action), 1)->foreground().color() ==
         QColor(200, 0, 0);
}
// Chooses the action's row, presses "Przypisz klawisz…" and then the key.
void BindByPress(const TForm1& f, const char* action, Qt::Key key,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // The row must be current before Button6 is pressed, so that the capture knows which action the
  // next key belongs to.
  Table(f)->setCurrentCell(BindingActionFromName(action), 0);
  Button(f, "Button6")->click();
  // The key goes to the grid, where the capture started by Button6 is expected to receive it.
  QTest::keyClick(Table(f), key, modifiers);
}
}  // namespace

class KeysPageTest : public QObject {
  Q_OBJECT

 private slots:
  // Message boxes go to Messages() instead of real dialogs, and sound uses the loopback output, so
  // each window can open sound without a device.
  void initTestCase() {
    SetOptionsMessageHook(CaptureMessage);
    SoundSetOutput(SoundOutputLoopback);
  }

  void pageListsEveryActionWithItsKeysAndButtons() {
    ProgramFolder folder;
    // One valid key, one unknown key name ("Nope") and one two-part binding, read together from
    // one section.
    folder.Write("Opcje.ini", "[Klawisze]\nGaz=W\nLewo=Nope\nKlakson=K,Pad.LeftStick\n");
    TForm1 form(folder.Path());
    const PageControl* pages = Control<PageControl>(form, "PageControl1");
    QCOMPARE(pages->page(7), Control<QWidget>(form, "TabSheet8"));
    QCOMPARE(pages->tabText(7), QStringLiteral("Klawisze"));
    QCOMPARE(Table(form)->rowCount(), BindingActionCount);
    QCOMPARE(Table(form)->item(0, 0)->text(), QStringLiteral("gaz"));
    QCOMPARE(Keys(form, "Gaz"), QStringLiteral("W"));
    QCOMPARE(Keys(form, "Lewo"), QStringLiteral("Left"));  // unusable: the game's default
    QCOMPARE(Keys(form, "Klakson"), QStringLiteral("K"));
    QCOMPARE(Pad(form, "Klakson"), QStringLiteral("LeftStick"));
    QCOMPARE(Keys(form, "KameraNum7"), QStringLiteral("Keypad 7"));
    // BiegWyzej has no keyboard default, only a controller button, so its keys cell is an empty
    // string.
    QCOMPARE(Keys(form, "BiegWyzej"), QString());
    QCOMPARE(Pad(form, "BiegWyzej"), QStringLiteral("RightShoulder"));
  }

  // Gaz starts at its default "Up" (restored below), so pressing W is a real change with no clash.
  void pressAKeyToBindWarnsOfAKeyTwoActionsHaveAndRestoresDefaults() {
    ProgramFolder folder;
    TForm1 form(folder.Path());
    QLabel* status = Label(form, "KeysStatus");
    BindByPress(form, "Gaz", Qt::Key_W);
    QCOMPARE(Keys(form, "Gaz"), QStringLiteral("W"));
    QVERIFY(!status->text().contains(QStringLiteral("Uwaga")));
    // The capture takes one key only: the next goes to the table as usual.
    QTest::keyClick(Table(form), Qt::Key_E);
    // E reached the grid after the capture had ended, so Gaz still holds W.
    QCOMPARE(Keys(form, "Gaz"), QStringLiteral("W"));

    // With KeypadModifier, Key_7 is the keypad 7, which KameraNum7 already has; the status then
    // names that other action, and both rows turn red while unrelated rows stay plain.
    BindByPress(form, "KierunkowskazPrawy", Qt::Key_7, Qt::KeypadModifier);
    QCOMPARE(Keys(form, "KierunkowskazPrawy"), QStringLiteral("Keypad 7"));
    QVERIFY(status->text().contains(QStringLiteral("Uwaga")));
    QVERIFY(status->text().contains(QStringLiteral("oko w lewo")));
    QVERIFY(Red(form, "KierunkowskazPrawy"));
    QVERIFY(Red(form, "KameraNum7"));
    QVERIFY(!Red(form, "Gaz"));

    // The controller's own actions take no key.
    BindByPress(form, "DrzwiPrzelacz", Qt::Key_T);
    // After the press on DrzwiPrzelacz its keys cell is still empty; T was not taken.
    QCOMPARE(Keys(form, "DrzwiPrzelacz"), QString());

    // Button7 restores every default, and the clash marks go with the clashing binding.
    Button(form, "Button7")->click();
    QCOMPARE(Keys(form, "Gaz"), QStringLiteral("Up"));
    QCOMPARE(Keys(form, "KierunkowskazPrawy"), QStringLiteral("Period"));
    QVERIFY(!Red(form, "KameraNum7"));
  }

  void savesForTheGameAndKeepsWhatItDoesNotKnow() {
    ProgramFolder folder;
    // A comment line and a key the page does not know, Turbo, must survive the save at the top of
    // the section, in their own order.
    folder.Write("Opcje.ini", "[Klawisze]\n; moje\nTurbo=T\nHamulec=Space\n");
    TForm1 form(folder.Path());
    BindByPress(form, "Gaz", Qt::Key_W);
    BindByPress(form, "Lewo", Qt::Key_N);
    BindByPress(form, "Hamulec", Qt::Key_Down);  // back to its default: the line stays, set so
    Button(form, "Button1")->click();
    const QByteArray written = folder.Read("Opcje.ini");
    // Existing lines are rewritten where they stand (Hamulec stays fourth), while new bindings
    // such as Gaz and Lewo may come anywhere after them.
    QVERIFY2(written.startsWith("[Klawisze]\n; moje\nTurbo=T\nHamulec=Down\n"), written);
    QVERIFY2(written.contains("Gaz=W\n"), written);
    QVERIFY2(written.contains("Lewo=N\n"), written);
    QVERIFY2(!written.contains("Prawo="), written);  // at its default: no line
    // The game's own reader parses the saved file from a reset state, so the values compared come
    // from the file and not from state left by the page.
    ResetGameSettings();
    ReadSettingsFrom(form.IniPath().toStdString());
    QCOMPARE(KeyBindingValue(KeyBindings.actions[BindingActionFromName("Gaz")]), std::string("W"));
    QCOMPARE(KeyBindingValue(KeyBindings.actions[BindingActionFromName("Lewo")]), std::string("N"));
    QCOMPARE(KeyBindingValue(KeyBindings.actions[BindingActionFromName("Hamulec")]),
             std::string("Down"));
    // KeyBindings and the key map are process-wide, so they are put back to keep later tests from
    // starting with W and N bound.
    KeyBindings = DefaultKeyBindings();
    SysSetKeyMap({});
  }

  void keyPressesByPositionOrName() {
    const struct {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      const char* name;
    } cases[] = {
        {Qt::Key_Period, Qt::NoModifier, "Period"},
        {Qt::Key_Comma, Qt::NoModifier, "Comma"},
        {Qt::Key_Q, Qt::NoModifier, "Q"},
        {Qt::Key_4, Qt::NoModifier, "4"},
        {Qt::Key_2, Qt::KeypadModifier, "Keypad 2"},
        {Qt::Key_F6, Qt::NoModifier, "F6"},
        {Qt::Key_PageDown, Qt::NoModifier, "PageDown"},
        {Qt::Key_ScrollLock, Qt::NoModifier, "ScrollLock"},
        {Qt::Key_Escape, Qt::NoModifier, "Escape"},
    };
    for (const auto& c : cases) {
      // Events built by hand carry no native scan code, so the mapping goes by the Qt key, with
      // KeypadModifier choosing the keypad variants.
      const QKeyEvent e(QEvent::KeyPress, c.key, c.modifiers);
      QCOMPARE(SysScancodeName(KeysPage::ScancodeOfKeyEvent(&e)), std::string(c.name));
    }
    const QKeyEvent unknown(QEvent::KeyPress, Qt::Key_Launch0, Qt::NoModifier);
    // A key with no mapping gives 0, which the page treats as no key.
    QCOMPARE(KeysPage::ScancodeOfKeyEvent(&unknown), 0);
    // The keyboard's own codes (X's, less 8), as a real desktop gives them.
    QCOMPARE(SysScancodeName(SysScancodeFromEvdev(52)), std::string("Period"));
    QCOMPARE(SysScancodeName(SysScancodeFromEvdev(16)), std::string("Q"));
    QCOMPARE(SysScancodeName(SysScancodeFromEvdev(103)), std::string("Up"));
    QCOMPARE(SysScancodeName(SysScancodeFromEvdev(71)), std::string("Keypad 7"));
    // An evdev code past the table, here 500, also gives 0 rather than reading outside it.
    QCOMPARE(SysScancodeFromEvdev(500), 0);
  }
};

// Creates the application object the widgets need and runs each private slot in the order it is
// declared.
QTEST_MAIN(KeysPageTest)
#include "keys_page_test.moc"
