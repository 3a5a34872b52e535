// The "Dodatki" page: each [Dodatki] key read into its control and written back, "Klasyczny"
// overriding the others, the game reading what the page saves, and keys the page does not
// know surviving a save.

#include <QCheckBox>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTranslator>
#include <QtTest>

#include <QDir>

#include "common/game_settings.h"
#include "common/route_file.h"
#include "common/game_state.h"
#include "game/shell/settings.h"
#include "game/sound/sound_layer.h"
#include "options/page_control.h"
#include "options/translation.h"
#include "options_fixture.h"

namespace {
// The page's controls, one per key: Ekran, MartwaStrefa, Autobus, Podpowiedzi, Nagrywaj, Duch,
// Klasyczny.
QComboBox* ScreenMode(const TForm1& f) { return Combo(f, "ComboBox3"); }
// Each helper finds one of the page's controls by its object name, so a renamed control is changed
// here only.
QSpinBox* DeadZone(const TForm1& f) { return Control<QSpinBox>(f, "SpinEdit1"); }
QComboBox* MenuBus(const TForm1& f) { return Combo(f, "ComboBox4"); }
QCheckBox* Hints(const TForm1& f) { return Control<QCheckBox>(f, "CheckBox2"); }
// The check boxes are not numbered in key order: Klasyczny is CheckBox1, Podpowiedzi 2, Kolizje 3,
// Nagrywaj 4 and Duch 5.
QCheckBox* Classic(const TForm1& f) { return Control<QCheckBox>(f, "CheckBox1"); }
QCheckBox* Collisions(const TForm1& f) { return Control<QCheckBox>(f, "CheckBox3"); }
QCheckBox* RecordRuns(const TForm1& f) { return Control<QCheckBox>(f, "CheckBox4"); }
QCheckBox* Ghost(const TForm1& f) { return Control<QCheckBox>(f, "CheckBox5"); }

// "Ekran,MartwaStrefa,Autobus,Podpowiedzi,Klasyczny" as the page shows them.
QString ExtrasState(const TForm1& f) {
  // Reads item data rather than item text, so the result stays the same whatever the language;
  // with no file it is "0,8,V,1,0".
  return QStringLiteral("%1,%2,%3,%4,%5")
      .arg(ScreenMode(f)->currentData().toString())
      .arg(DeadZone(f)->value())
      .arg(MenuBus(f)->currentData().toString())
      .arg(Hints(f)->isChecked() ? 1 : 0)
      .arg(Classic(f)->isChecked() ? 1 : 0);
}

// Sets the four single extras from "Ekran,MartwaStrefa,Autobus,Podpowiedzi".
void SetExtras(const TForm1& f, const QString& state) {
  // The string needs at least four fields; a fifth field is ignored, and Klasyczny is clicked
  // separately because clicking it also changes the other controls.
  const QStringList v = state.split(QLatin1Char(','));
  // findData gives -1 for a value the combo does not offer, and index -1 leaves the combo with
  // nothing selected.
  ScreenMode(f)->setCurrentIndex(ScreenMode(f)->findData(v[0]));
  DeadZone(f)->setValue(v[1].toInt());
  MenuBus(f)->setCurrentIndex(MenuBus(f)->findData(v[2]));
  // Only "1" checks the box; any other text unchecks it.
  Hints(f)->setChecked(v[3] == "1");
}

// Each line in the argument must end with a newline, so that keys added after it start on lines of
// their own.
QByteArray Extras(const QByteArray& lines) { return "[Dodatki]\n" + lines; }
}  // namespace

// QtTest runs initTestCase once, then each private slot in the order declared, with init before
// each one; a slot ending in _data supplies the rows for the slot of the same name.
class ExtrasPageTest : public QObject {
  Q_OBJECT

 private:
  // One temporary folder for the whole object; it is deleted when the object is destroyed.
  QTemporaryDir playerData_;

 private slots:
  void initTestCase() {
    SetOptionsMessageHook(CaptureMessage);
    SoundSetOutput(SoundOutputLoopback);
    // The player's own routes folder is the test's, empty unless a test fills it.
    QVERIFY(playerData_.isValid());
    // The player's routes are looked up under XDG_DATA_HOME, so every form built later sees this
    // folder instead of the real one.
    qputenv("XDG_DATA_HOME", playerData_.path().toUtf8());
  }
  // Each test starts with no captured messages; keysThePageDoesNotKnowSurviveASave relies on this.
  void init() { Messages().clear(); }

  void pageHoldsEveryKeyWithItsChoices() {
    ProgramFolder folder;
    TForm1 form(folder.Path());
    const PageControl* pages = Control<PageControl>(form, "PageControl1");
    // Page index 6 is TabSheet7, the Dodatki page, which several tests below open by index.
    QCOMPARE(pages->page(6), Control<QWidget>(form, "TabSheet7"));
    QCOMPARE(pages->tabText(6), QStringLiteral("Dodatki"));
    QStringList screens, buses;
    for (int i = 0; i < ScreenMode(form)->count(); ++i)
      screens << ScreenMode(form)->itemData(i).toString();
    for (int i = 0; i < MenuBus(form)->count(); ++i)
      buses << MenuBus(form)->itemText(i) + "=" + MenuBus(form)->itemData(i).toString();
    // The combos carry the values written to the file: screen modes 0 to 2, and buses V and S,
    // each under its model name.
    QCOMPARE(screens, (QStringList{"0", "1", "2"}));
    QCOMPARE(buses, (QStringList{"Volvo 7000=V", "Urbino 12=S"}));
    // The dead zone runs from 0 to 90 and is shown with a percent sign.
    QCOMPARE(DeadZone(form)->minimum(), 0);
    QCOMPARE(DeadZone(form)->maximum(), 90);
    QVERIFY(DeadZone(form)->text().endsWith('%'));
    // Each key's box explains it in a sentence of its own.
    // (GroupBox16, the route's, also describes the route chosen.)
    for (const char* box : {"GroupBox11", "GroupBox12", "GroupBox13", "GroupBox14", "GroupBox15",
                            "GroupBox17", "GroupBox18", "GroupBox19", "GroupBox20"}) {
      const QList<QLabel*> said = Control<QGroupBox>(form, box)->findChildren<QLabel*>();
      // Exactly one label, longer than 20 characters, in each box.
      QVERIFY2(said.size() == 1 && said[0]->text().size() > 20, box);
    }
  }

  // Every explanation shows whole, and scrolling reaches the last box.
  void everyBoxCanBeReadWhole() {
    ProgramFolder folder;
    TForm1 form(folder.Path());
    // The form must be shown on the Dodatki page before layouts give widgets their real sizes; the
    // wait below returns once the window is on screen.
    form.show();
    Control<PageControl>(form, "PageControl1")->setCurrentIndex(6);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (QLabel* l : Control<QWidget>(form, "TabSheet7")->findChildren<QLabel*>()) {
      // A label that wraps and is at least as tall as its text needs at its width shows all of its
      // text.
      QVERIFY2(l->wordWrap() && l->height() >= l->heightForWidth(l->width()),
               qPrintable(l->objectName()));
      // The label's geometry is in its parent's coordinates, so it must lie inside the parent's
      // own rectangle to be seen whole.
      QVERIFY2(l->parentWidget()->rect().contains(l->geometry()), qPrintable(l->objectName()));
    }
    for (QCheckBox* c : Control<QWidget>(form, "TabSheet7")->findChildren<QCheckBox*>())
      QVERIFY2(c->sizeHint().width() <= c->width(), qPrintable(c->objectName()));
    QScrollArea* scroll = Control<QScrollArea>(form, "ScrollBox1");
    QGroupBox* last = Control<QGroupBox>(form, "GroupBox20");
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    // After scrolling to the end, the last box's top-left corner is mapped into viewport
    // coordinates; the whole box must then fit inside the viewport.
    const QRect seen(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
    QVERIFY(scroll->viewport()->rect().contains(seen));
    QVERIFY(scroll->viewport()->rect().width() >= last->width());
  }

  // The page shows what the game will do with each value.
  void readsEachKeyAsTheGameDoes_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("shown");
    // With no Opcje.ini the page shows the defaults: screen 0, dead zone 8, bus V, hints on,
    // Klasyczny off.
    QTest::newRow("no file") << QByteArray() << "0,8,V,1,0";
    QTest::newRow("every key set") << Extras(
                                          "Ekran=2\nMartwaStrefa=25\nAutobus=S\nPodpowiedzi=0\n"
                                          "Klasyczny=0\n")
                                   << "2,25,S,0,0";
    // Values outside the allowed ones fall back to the defaults rather than being clamped:
    // MartwaStrefa=91 shows 8, not 90.
    QTest::newRow("values the game does not use read as defaults")
        << Extras("Ekran=7\nMartwaStrefa=91\nAutobus=X\nPodpowiedzi=5\nKlasyczny=2\n")
        << "0,8,V,1,0";
    QTest::newRow("negative values")
        << Extras("Ekran=-1\nMartwaStrefa=-3\nPodpowiedzi=-1\n") << "0,8,V,1,0";
    // Section and key names ignore letter case, spaces around the equals sign are dropped, and
    // only the leading number counts: "01" gives 1 and "90 procent" gives 90.
    QTest::newRow("letter case, spaces, leading number")
        << QByteArray("[dodatki]\nEKRAN = 01\nmartwastrefa=90 procent\nautobus = S\n")
        << "1,90,S,1,0";
    // A value that cannot be read in [Opcje] does not stop the reading of [Dodatki].
    QTest::newRow("a bad [Opcje] key does not hide [Dodatki]")
        << QByteArray("[Opcje]\nRozdzielczosc=abc\n") + Extras("Ekran=1\nMartwaStrefa=0\n")
        << "1,0,V,1,0";
    QTest::newRow("keys of another section are not ours")
        << QByteArray("[Inne]\nEkran=2\nAutobus=S\n") << "0,8,V,1,0";
  }
  void readsEachKeyAsTheGameDoes() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, shown);
    ProgramFolder folder;
    // An empty row means no Opcje.ini is written at all, so the page reads a folder without the
    // file.
    if (!ini.isEmpty()) folder.Write("Opcje.ini", ini);
    TForm1 form(folder.Path());
    QCOMPARE(ExtrasState(form), shown);
    // The game, reading the same file, comes to the same values.
    ResetGameSettings();
    ReadSettingsFrom(form.IniPath().toStdString());
    const GameSettingsRecord& g = GameSettings;
    QCOMPARE(QStringLiteral("%1,%2,%3,%4,%5")
                 .arg(g.screenMode)
                 .arg(g.deadZonePercent)
                 .arg(QChar(g.menuBus))
                 .arg(g.hints)
                 .arg(g.classic),
             shown);
  }

  // What the page saves, the game reads back as the player set it.
  void savesEveryKeyForTheGame_data() {
    // Four fields only: SetExtras leaves Klasyczny untouched, so it stays at its default of 0.
    QTest::addColumn<QString>("set");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("defaults") << "0,8,V,1"
                              << QByteArray("Ekran=0\nMartwaStrefa=8\nAutobus=V\nPodpowiedzi=1\n");
    QTest::newRow("every other choice")
        << "1,0,S,0" << QByteArray("Ekran=1\nMartwaStrefa=0\nAutobus=S\nPodpowiedzi=0\n");
    QTest::newRow("window, widest dead zone")
        << "2,90,V,1" << QByteArray("Ekran=2\nMartwaStrefa=90\nAutobus=V\nPodpowiedzi=1\n");
  }
  void savesEveryKeyForTheGame() {
    QFETCH(QString, set);
    QFETCH(QByteArray, written);
    ProgramFolder folder;
    TForm1 form(folder.Path());
    SetExtras(form, set);
    // Button1 saves; the English test below shows its caption as "&Save".
    Button(form, "Button1")->click();
    // endsWith is used because other sections may come before [Dodatki]; after the page's four
    // values the save adds Trasa, Kolizje, Nagrywaj, Duch and Klasyczny, here at their defaults
    // Test, 1, 1, 0 and 0.
    QVERIFY(folder.Read("Opcje.ini")
                .endsWith("[Dodatki]\n" + written +
                          "Trasa=Test\nKolizje=1\nNagrywaj=1\nDuch=0\nKlasyczny=0\n"));
    ResetGameSettings();
    ReadSettingsFrom(form.IniPath().toStdString());
    const GameSettingsRecord& g = GameSettings;
    QCOMPARE(QStringLiteral("%1,%2,%3,%4")
                 .arg(g.screenMode)
                 .arg(g.deadZonePercent)
                 .arg(QChar(g.menuBus))
                 .arg(g.hints),
             set);
    QCOMPARE(g.classic, 0);
    // A new form on the same folder reads back the saved file; ",0" appends the Klasyczny field
    // that ExtrasState adds.
    TForm1 again(folder.Path());
    QCOMPARE(ExtrasState(again), set + ",0");
  }

  // "Klasyczny" shows the designed game in greyed controls, keeps the player's own choices
  // (saved as they are) and gives them back when unchecked.
  void classicOverridesTheOtherExtras() {
    ProgramFolder folder;
    TForm1 form(folder.Path());
    SetExtras(form, "2,30,S,1");
    RecordRuns(form)->setChecked(false);
    Ghost(form)->setChecked(true);
    const QWidget* controls[] = {ScreenMode(form), DeadZone(form),   MenuBus(form), Hints(form),
                                 Collisions(form), RecordRuns(form), Ghost(form)};
    Classic(form)->click();
    // Under Klasyczny the page shows screen 0, dead zone 0 (not the default 8), bus V and hints
    // off.
    QCOMPARE(ExtrasState(form), QStringLiteral("0,0,V,0,1"));
    QVERIFY(!Collisions(form)->isChecked());
    // All seven controls are greyed out; the Klasyczny box itself stays enabled so that it can be
    // turned off.
    for (const QWidget* c : controls) QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
    QVERIFY(Classic(form)->isEnabled());
    Button(form, "Button1")->click();
    // The save keeps the player's own values (2, 30, S, 1, Nagrywaj=0, Duch=1) behind Klasyczny=1,
    // not the values shown on the page.
    QVERIFY(folder.Read("Opcje.ini")
                .endsWith("[Dodatki]\nEkran=2\nMartwaStrefa=30\nAutobus=S\nPodpowiedzi=1\n"
                          "Trasa=Test\nKolizje=1\nNagrywaj=0\nDuch=1\nKlasyczny=1\n"));
    // While Klasyczny is on, recording and ghost are shown off, whatever the player set.
    QVERIFY(!RecordRuns(form)->isChecked() && !Ghost(form)->isChecked());
    // The game plays as designed whatever the single keys say.
    ResetGameSettings();
    ReadSettingsFrom(form.IniPath().toStdString());
    QCOMPARE(QStringLiteral("%1,%2,%3,%4,%5")
                 .arg(GameSettings.screenMode)
                 .arg(GameSettings.deadZonePercent)
                 .arg(QChar(GameSettings.menuBus))
                 .arg(GameSettings.hints)
                 .arg(GameSettings.classic),
             QStringLiteral("0,0,V,0,1"));

    QCOMPARE(GameSettings.recordRuns, 0);
    QCOMPARE(GameSettings.ghost, 0);

    // Unchecking brings back the player's values and enables the controls again.
    Classic(form)->click();
    QCOMPARE(ExtrasState(form), QStringLiteral("2,30,S,1,0"));
    QVERIFY(Collisions(form)->isChecked());
    QVERIFY(!RecordRuns(form)->isChecked() && Ghost(form)->isChecked());
    for (const QWidget* c : controls) QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));

    // Read back from the file, the page opens overridden, the player's values kept behind it.
    TForm1 again(folder.Path());
    // A form read from the saved file opens with Klasyczny on, so the page shows the overridden
    // values first.
    QCOMPARE(ExtrasState(again), QStringLiteral("0,0,V,0,1"));
    QVERIFY(!ScreenMode(again)->isEnabled());
    Classic(again)->click();
    QCOMPARE(ExtrasState(again), QStringLiteral("2,30,S,1,0"));
  }

  // The routes found under Dane/Trasy are offered with their town, line, length, stops and
  // source; the one chosen is saved as Trasa and the game drives it. A route the file names
  // but the page does not find stays chosen; Klasyczny shows the test route.
  void routesFoundAreListedWithTheirDetails() {
    ProgramFolder folder;
    QDir(folder.Path()).mkpath("Dane/Trasy/Test");
    QDir(folder.Path()).mkpath("Dane/Trasy/Miasto");
    QDir(folder.Path()).mkpath("Dane/Rozklady/128");
    RouteRecord own = TestRoute();
    std::snprintf(own.town, sizeof own.town, "Zielonka");
    // A length of 1803 is shown as "1.8 km" in the details below.
    own.length = 1803;
    folder.Write("Dane/Trasy/Test/Trasa.txt", QByteArray::fromStdString(FormatRouteText(own)));
    folder.Write("Dane/Rozklady/128/Przystanki.roz", "9\n1 2\n");
    RouteRecord osm = own;
    std::snprintf(osm.town, sizeof osm.town, "Gdańsk");
    std::snprintf(osm.line, sizeof osm.line, "106");
    std::snprintf(osm.attribution, sizeof osm.attribution, "© OpenStreetMap contributors, ODbL");
    folder.Write("Dane/Trasy/Miasto/Trasa.txt", QByteArray::fromStdString(FormatRouteText(osm)));
    folder.Write("Opcje.ini", "[Dodatki]\nTrasa=Miasto\n");
    TForm1 form(folder.Path());
    QComboBox* routes = Combo(form, "ComboBox5");
    QStringList names;
    for (int i = 0; i < routes->count(); ++i) names << routes->itemData(i).toString();
    // The install folder holds two routes, and they are listed with Miasto first.
    QCOMPARE(names, (QStringList{"Miasto", "Test"}));
    // Trasa=Miasto in the file selects that route when the form opens.
    QCOMPARE(routes->currentData().toString(), QStringLiteral("Miasto"));
    const QGroupBox* box = Control<QGroupBox>(form, "GroupBox16");
    // Joins every label in the route box, separated by "|", so a single contains() finds a text
    // whichever label holds it.
    auto said = [&] {
      QString all;
      for (const QLabel* l : box->findChildren<QLabel*>()) all += l->text() + "|";
      return all;
    };
    QVERIFY2(said().contains(QString::fromUtf8("Miasto: Gdańsk. Linia 106.")), qPrintable(said()));
    QVERIFY2(said().contains(QString::fromUtf8("Źródło: © OpenStreetMap contributors, ODbL.")),
             qPrintable(said()));
    // Index 1 is Test, the game's own route, which is described as such.
    routes->setCurrentIndex(1);
    QVERIFY2(said().contains(QString::fromUtf8("Długość: 1.8 km. Przystanki: 8.")),
             qPrintable(said()));
    QVERIFY2(said().contains(QString::fromUtf8("Trasa własna gry.")), qPrintable(said()));
    // The selection goes back to Miasto before saving, so the file and the game's
    // GameSettings.route must both say Miasto.
    routes->setCurrentIndex(0);
    Button(form, "Button1")->click();
    QVERIFY(folder.Read("Opcje.ini").contains("Trasa=Miasto\n"));
    ResetGameSettings();
    ReadSettingsFrom(form.IniPath().toStdString());
    QCOMPARE(QString::fromStdString(GameSettings.route), QStringLiteral("Miasto"));
    Classic(form)->click();
    // Klasyczny forces the test route and greys out the combo.
    QCOMPARE(routes->currentData().toString(), QStringLiteral("Test"));
    QVERIFY(!routes->isEnabled());

    // Not found: kept, and said so.
    folder.Write("Opcje.ini", "[Dodatki]\nTrasa=Zaginiona\n");
    TForm1 again(folder.Path());
    QCOMPARE(Combo(again, "ComboBox5")->currentData().toString(), QStringLiteral("Zaginiona"));
    QVERIFY(Control<QGroupBox>(again, "GroupBox16")
                ->findChildren<QLabel*>()[0]
                ->text()
                .contains(QString::fromUtf8("Nie znaleziono")));
  }

  // The player's routes (XDG_DATA_HOME/trevik/routes) are listed beside the installed ones,
  // marked as the player's, with their attribution; an installed name hides the player's.
  void playersRoutesAreListedToo() {
    ProgramFolder folder;
    QDir(folder.Path()).mkpath("Dane/Trasy/Test");
    folder.Write("Dane/Trasy/Test/Trasa.txt",
                 QByteArray::fromStdString(FormatRouteText(TestRoute())));
    // The player's folder copies the Dane layout, with Trasy and Rozklady, under
    // XDG_DATA_HOME/trevik/routes.
    const QString player = playerData_.path() + QStringLiteral("/trevik/routes/Dane/");
    QDir().mkpath(player + "Trasy/Gdynia");
    QDir().mkpath(player + "Trasy/Test");
    QDir().mkpath(player + "Rozklady/G1");
    RouteRecord osm = TestRoute();
    std::snprintf(osm.town, sizeof osm.town, "Gdynia");
    std::snprintf(osm.timetable, sizeof osm.timetable, "G1");
    std::snprintf(osm.attribution, sizeof osm.attribution, "© OpenStreetMap contributors, ODbL");
    auto write = [](const QString& path, const QByteArray& bytes) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(bytes);
    };
    write(player + "Trasy/Gdynia/Trasa.txt", QByteArray::fromStdString(FormatRouteText(osm)));
    write(player + "Rozklady/G1/Przystanki.roz", "7\n");
    // A player's route with the same name as an installed one is hidden: the list shows "Test —
    // Trevik", not this town.
    RouteRecord fake = osm;
    std::snprintf(fake.town, sizeof fake.town, "Podrobka");
    write(player + "Trasy/Test/Trasa.txt", QByteArray::fromStdString(FormatRouteText(fake)));
    folder.Write("Opcje.ini", "[Dodatki]\nTrasa=Gdynia\n");
    TForm1 form(folder.Path());
    // Removed after the form is built: the list and the details below come from what was read when
    // the form was built.
    QDir(playerData_.path() + QStringLiteral("/trevik")).removeRecursively();
    QComboBox* routes = Combo(form, "ComboBox5");
    QStringList texts;
    for (int i = 0; i < routes->count(); ++i) texts << routes->itemText(i);
    QCOMPARE(texts, (QStringList{QString::fromUtf8("Gdynia — Gdynia (twoja)"),
                                 QString::fromUtf8("Test — Trevik")}));
    QCOMPARE(routes->currentData().toString(), QStringLiteral("Gdynia"));
    QString said;
    for (const QLabel* l : Control<QGroupBox>(form, "GroupBox16")->findChildren<QLabel*>())
      said += l->text() + "|";
    QVERIFY2(said.contains(QString::fromUtf8("Przystanki: 6.")), qPrintable(said));
    QVERIFY2(said.contains(QString::fromUtf8("Źródło: © OpenStreetMap contributors, ODbL.")),
             qPrintable(said));
  }

  // Kolizje: on unless 0, as the game reads it; saved as the box says, read back by the game.
  void collisionsSwitchAsTheGameReadsIt_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("on");
    QTest::newRow("no file") << QByteArray() << true;
    // Only 0 turns Kolizje off; no file and any other number leave it on.
    QTest::newRow("off") << Extras("Kolizje=0\n") << false;
    QTest::newRow("on") << Extras("Kolizje=1\n") << true;
    QTest::newRow("any other number is on") << Extras("Kolizje=7\n") << true;
    // Klasyczny=1 turns collisions off whatever Kolizje says.
    QTest::newRow("classic turns it off") << Extras("Kolizje=1\nKlasyczny=1\n") << false;
  }
  void collisionsSwitchAsTheGameReadsIt() {
    QFETCH(QByteArray, ini);
    QFETCH(bool, on);
    ProgramFolder folder;
    if (!ini.isEmpty()) folder.Write("Opcje.ini", ini);
    TForm1 form(folder.Path());
    QCOMPARE(Collisions(form)->isChecked(), on);
    ResetGameSettings();
    ReadSettingsFrom(form.IniPath().toStdString());
    // CollisionsOn takes Klasyczny into account, while GameSettings.collisions, checked in the
    // next test, holds the key as saved.
    QCOMPARE(CollisionsOn(), on);
  }
  void collisionsSwitchIsSavedForTheGame() {
    ProgramFolder folder;
    TForm1 form(folder.Path());
    Collisions(form)->setChecked(false);
    Button(form, "Button1")->click();
    QVERIFY(
        folder.Read("Opcje.ini")
            .endsWith("Podpowiedzi=1\nTrasa=Test\nKolizje=0\nNagrywaj=1\nDuch=0\nKlasyczny=0\n"));
    ResetGameSettings();
    ReadSettingsFrom(form.IniPath().toStdString());
    QCOMPARE(GameSettings.collisions, 0);
    QVERIFY(!CollisionsOn());
    TForm1 again(folder.Path());
    QVERIFY(!Collisions(again)->isChecked());
  }

  // A save rewrites only the page's own keys: keys of later versions, other sections, comments
  // and line ends stay as they were, byte for byte.
  void keysThePageDoesNotKnowSurviveASave() {
    ProgramFolder folder;
    // CRLF line ends, a comment line, keys the page does not know (Jezyk, Zapis, Nowy) and other
    // sections, to check that a save leaves them all alone.
    const QByteArray before =
        "; gracz\r\n[Dodatki]\r\nJezyk=en\r\nEkran=1\r\nZapis=nagrania/ja.txt\r\n"
        "Autobus=S\r\n[Klawisze]\r\nGaz=W\r\n[Opcje]\r\nRozdzielczosc=4\r\nJakoscTekstur=0\r\n"
        "Mipmaping=0\r\nKartaDzwiekowa=0\r\nZachmurzenie=0\r\nAlphaFunc=1\r\nJoystick=0\r\n"
        "FolderMp3=Dane/Radio/\r\nNowy=1\r\n";
    folder.Write("Opcje.ini", before);
    TForm1 form(folder.Path());
    // MartwaStrefa is missing from the file, so its default 8 is shown.
    QCOMPARE(ExtrasState(form), QStringLiteral("1,8,S,1,0"));
    DeadZone(form)->setValue(12);
    Button(form, "Button1")->click();
    // Keys already in [Dodatki] keep their lines; the page's missing keys are appended in its own
    // order at the end of that section, before [Klawisze], with the file's CRLF line ends.
    QCOMPARE(
        folder.Read("Opcje.ini"),
        QByteArray("; gracz\r\n[Dodatki]\r\nJezyk=en\r\nEkran=1\r\nZapis=nagrania/ja.txt\r\n"
                   "Autobus=S\r\nMartwaStrefa=12\r\nPodpowiedzi=1\r\nTrasa=Test\r\nKolizje=1\r\n"
                   "Nagrywaj=1\r\nDuch=0\r\n"
                   "Klasyczny=0\r\n"
                   "[Klawisze]\r\nGaz=W\r\n[Opcje]\r\nRozdzielczosc=4\r\nJakoscTekstur=0\r\n"
                   "Mipmaping=0\r\nKartaDzwiekowa=0\r\nZachmurzenie=0\r\nAlphaFunc=1\r\n"
                   "Joystick=0\r\nFolderMp3=Dane/Radio/\r\nNowy=1\r\n"));
    // Nothing was reported while reading and saving this file.
    QVERIFY(Messages().isEmpty());
  }

  // Nagrywaj and Duch: on for any number but 0, as the game reads them; off as designed.
  void recordingAndGhostSwitches_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("shown");
    // Without a file, recording is on and the ghost is off.
    QTest::newRow("no file") << QByteArray() << "1,0";
    QTest::newRow("both switched") << Extras("Nagrywaj=0\nDuch=1\n") << "0,1";
    // Any number but 0 counts as on, so -1 turns the ghost on.
    QTest::newRow("any number but 0 is on") << Extras("Nagrywaj=5\nDuch=-1\n") << "1,1";
    // Klasyczny=1 turns off both recording and the ghost, even when both keys are 1.
    QTest::newRow("as designed") << Extras("Nagrywaj=1\nDuch=1\nKlasyczny=1\n") << "0,0";
  }
  void recordingAndGhostSwitches() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, shown);
    ProgramFolder folder;
    if (!ini.isEmpty()) folder.Write("Opcje.ini", ini);
    TForm1 form(folder.Path());
    QCOMPARE(QStringLiteral("%1,%2")
                 .arg(RecordRuns(form)->isChecked() ? 1 : 0)
                 .arg(Ghost(form)->isChecked() ? 1 : 0),
             shown);
    ResetGameSettings();
    ReadSettingsFrom(form.IniPath().toStdString());
    QCOMPARE(QStringLiteral("%1,%2").arg(GameSettings.recordRuns).arg(GameSettings.ghost), shown);
  }

  // Closing without saving writes nothing, whatever the page shows.
  void closingWithoutSavingWritesNothing() {
    ProgramFolder folder;
    const QByteArray before = Extras("Ekran=2\n");
    folder.Write("Opcje.ini", before);
    TForm1 form(folder.Path());
    // The page is changed and Klasyczny clicked, so a save, had there been one, would have altered
    // the file.
    SetExtras(form, "0,50,S,0");
    Classic(form)->click();
    // Button3 closes without saving; the file must stay byte for byte as it was.
    Button(form, "Button3")->click();
    QCOMPARE(folder.Read("Opcje.ini"), before);
  }

  // The language row: the system's choice by default, written only once chosen; Opcje
  // itself speaks the chosen language (Klasyczny=1: Polish) from its compiled translation.
  void languageRowAndOpcjesOwnLanguage() {
    ProgramFolder folder;
    QVERIFY(QDir(folder.Path()).mkpath(QStringLiteral("Dane/Jezyki")));
    // The compiled English translation is copied into the temporary program folder, because the
    // translation is looked up under that folder's Dane/Jezyki.
    QVERIFY(QFile::copy(QString::fromUtf8(TREVIK_RUN_DIR "/Dane/Jezyki/opcje_en.qm"),
                        folder.File(QStringLiteral("Dane/Jezyki/opcje_en.qm"))));
    const QByteArray others = "[Opcje]\nRozdzielczosc=3\n";
    folder.Write("Opcje.ini", others);
    {
      TForm1 form(folder.Path());
      QComboBox* language = Combo(form, "ComboBox6");
      QStringList values;
      for (int i = 0; i < language->count(); ++i) values << language->itemData(i).toString();
      // The empty value stands for the system's choice and is selected by default.
      QCOMPARE(values, (QStringList{"", "pl", "en"}));
      QCOMPARE(language->currentData().toString(), QString());
      Button(form, "Button1")->click();
      // Saving with the system's choice writes no Jezyk key at all.
      QVERIFY(!folder.Read("Opcje.ini").contains("Jezyk"));
      language->setCurrentIndex(2);
      Button(form, "Button1")->click();
      QVERIFY(folder.Read("Opcje.ini").contains("Jezyk=en\n"));
    }
    // Each case gives the file, the LANG value, the language Opcje should pick and the window
    // title it should then show.
    const struct {
      QByteArray file;
      const char* lang;
      QString language;
      QString title;
    } cases[] = {
        {Extras("Jezyk=en\n"), "pl_PL.UTF-8", "en", "Trevik: Options"},
        {Extras("Jezyk=pl\n"), "en_GB.UTF-8", "pl", "Trevik: Opcje"},
        {Extras("Jezyk=en\nKlasyczny=1\n"), "en_GB.UTF-8", "pl", "Trevik: Opcje"},
        {Extras("Jezyk=\n"), "en_GB.UTF-8", "en", "Trevik: Options"},
        {QByteArray(), "C.UTF-8", "pl", "Trevik: Opcje"},
    };
    const QByteArray savedLang = qgetenv("LANG");
    // These variables take precedence over LANG when the locale is looked up, so they are unset to
    // let LANG alone stand for the system's choice.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) qunsetenv(name);
    for (const auto& c : cases) {
      folder.Write("Opcje.ini", c.file);
      qputenv("LANG", c.lang);
      // Jezyk wins over LANG, Klasyczny=1 forces Polish, an empty Jezyk falls back to LANG, and
      // the C locale with no file gives Polish.
      const QString language = OptionsLanguage(folder.Path());
      QCOMPARE(language, c.language);
      QTranslator translator;
      // The translator is installed before the form is built, because the form takes its texts
      // when it is constructed; it is removed after each case so the next case starts
      // untranslated.
      InstallOptionsTranslation(folder.Path(), language, &translator);
      TForm1 form(folder.Path());
      QCOMPARE(form.windowTitle(), c.title);
      QCoreApplication::removeTranslator(&translator);
    }
    // Only LANG is put back; the three variables unset above stay unset.
    qputenv("LANG", savedLang);
    // English pages and their controls.
    folder.Write("Opcje.ini", Extras("Jezyk=en\n"));
    QTranslator translator;
    // Returns true once the English translation has loaded from the copied file.
    QVERIFY(InstallOptionsTranslation(folder.Path(), OptionsLanguage(folder.Path()), &translator));
    TForm1 form(folder.Path());
    const PageControl* pages = Control<PageControl>(form, "PageControl1");
    QCOMPARE(pages->tabText(6), QStringLiteral("Extras"));
    QCOMPARE(Button(form, "Button1")->text(), QStringLiteral("&Save"));
    QCOMPARE(Combo(form, "ComboBox6")->currentText(), QStringLiteral("English"));
    // Group box titles are translated with the spaces around them kept.
    QCOMPARE(Control<QGroupBox>(form, "GroupBox12")->title(), QStringLiteral(" Screen "));
    QCoreApplication::removeTranslator(&translator);
  }
};

// Creates the application object the widgets need, then runs the slots of ExtrasPageTest.
QTEST_MAIN(ExtrasPageTest)
#include "extras_page_test.moc"
