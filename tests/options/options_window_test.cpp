// The options window driven as the player drives it: start-up, reading and writing
// Opcje.ini, the presets, the buttons and their accelerators, starting the game.

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <GL/gl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/game_state.h"
#include "common/notice_once.h"
#include "game/shell/settings.h"
#include "game/sound/sound_layer.h"
#include "options/form2.h"
#include "options_fixture.h"

namespace {
// Compared word for word with the text of captured messages, so CountMessages finds only this
// exact error.
const QString kSaveError = QString::fromUtf8("Błąd zapisu ustawień!");
const QString kSoundError =
    QString::fromUtf8("Inicjalizacja dźwięku zakończyła się niepowodzeniem!");

// Exactly one button of each two-way pair is checked.
bool PairsExclusive(const TForm1& f) {
  // Returns false when both buttons of a pair, or neither, are checked; five pairs are checked,
  // one per two-way setting.
  const QRadioButton* pairs[5][2] = {{Radio(f, "RadioButton4"), Radio(f, "RadioButton5")},
                                     {Radio(f, "RadioButton6"), Radio(f, "RadioButton7")},
                                     {Radio(f, "RadioButton8"), Radio(f, "RadioButton9")},
                                     {Radio(f, "RadioButton10"), Radio(f, "RadioButton11")},
                                     {Radio(f, "RadioButton12"), Radio(f, "RadioButton13")}};
  for (auto& p : pairs)
    if (p[0]->isChecked() == p[1]->isChecked()) return false;
  return true;
}
}  // namespace

class OptionsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Message boxes are captured into Messages(), and sound uses the loopback output unless a test
  // switches it off for a while.
  void initTestCase() {
    SetOptionsMessageHook(CaptureMessage);
    SoundSetOutput(SoundOutputLoopback);
  }
  // Runs before each test function and each data row, so message counts cover a single run.
  void init() { Messages().clear(); }

  void startsWithTheDesignedWindowWhenNoFileExists() {
    ProgramFolder folder;
    TForm1 form(folder.Path());
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Trevik: Opcje"));
    // 342 by 386 is the designed size: the 361-pixel page control plus the 25-pixel row of
    // buttons.
    QCOMPARE(form.size(), QSize(342, 386));
    QCOMPARE(form.minimumSize(), form.maximumSize());  // not resizable
    QCOMPARE(form.pos(), QPoint(193, 106));
    // With no file the controls keep their designed values; the driver combo shows -1 because no
    // driver is chosen.
    QCOMPARE(FormState(form), DesignedDefaults());
    QVERIFY(PairsExclusive(form));
    QVERIFY(Radio(form, "RadioButton5")->isChecked() && Radio(form, "RadioButton7")->isChecked() &&
            Radio(form, "RadioButton11")->isChecked() && Radio(form, "RadioButton8")->isChecked() &&
            Radio(form, "RadioButton12")->isChecked());
    QVERIFY(!Radio(form, "RadioButton1")->isChecked() &&
            !Radio(form, "RadioButton2")->isChecked() && !Radio(form, "RadioButton3")->isChecked());
    QCOMPARE(Combo(form, "ComboBox1")->count(), 6);
    const char* modes[6] = {"640 X 480 X 16", "800 X 600 X 16", "1024 X 768 X 16",
                            "640 X 480 X 32", "800 X 600 X 32", "1024 X 768 X 32"};
    for (int i = 0; i < 6; ++i) QCOMPARE(Combo(form, "ComboBox1")->itemText(i), QString(modes[i]));
    QCOMPARE(Combo(form, "ComboBox2")->count(), 2);
    QCOMPARE(Combo(form, "ComboBox2")->itemText(0),
             QString::fromUtf8("Podstawowy sterownik dźwięku"));
    QCOMPARE(Memo(form, "Memo1")->toPlainText(),
             QString::fromUtf8("Nie mogę znaleźć pliku Klawiszologia.txt :("));
    QCOMPARE(Memo(form, "Memo2")->toPlainText(),
             QString::fromUtf8("Nie mogę znaleźć pliku Co nowego.txt :("));
    QVERIFY(Memo(form, "Memo1")->isReadOnly() && Memo(form, "Memo2")->isReadOnly());
    QVERIFY(!folder.Has("Opcje.ini"));  // reading creates nothing
    QCOMPARE(CountMessages(kSaveError), 0);
  }

  // With loopback sound open, Label1 shows the output's sample limit and Label2 the fixed 32.
  void showsTheSoundLimitsAndClosesTheSoundWithTheWindow() {
    ProgramFolder folder;
    TForm1 form(folder.Path());
    QVERIFY(Messages().isEmpty());
    QVERIFY(SoundIsOpen());
    QCOMPARE(Label(form, "Label1")->text(), QString::number(SoundGetMaxSamples()));
    QCOMPARE(Label(form, "Label2")->text(), QStringLiteral("32"));
    // SoundGetDriverName may return null for a second driver; the combo's second item is then
    // expected to be empty.
    const char* second = SoundGetDriverName(1);
    QCOMPARE(Combo(form, "ComboBox2")->itemText(1), second ? QString::fromUtf8(second) : QString());
    Button(form, "Button3")->click();
    // Button3 closes the window, and the sound output must close with it.
    QVERIFY(!SoundIsOpen());
  }

  void failedSoundStartIsReportedAndTheRestStillRuns() {
    ProgramFolder folder;
    folder.Write("Opcje.ini", IniFor("1,0,0,1,1,0,1,/muzyka/"));
    folder.Write("Klawiszologia.txt", "Strzałki: jazda\n");
    // Sound is off only while the window is built and is switched back at once, so the failure
    // stays inside this test.
    SoundSetOutput(SoundOutputNone);
    TForm1 form(folder.Path());
    SoundSetOutput(SoundOutputLoopback);
    QCOMPARE(Messages().size(), 1);
    QCOMPARE(Messages()[0].caption, QString::fromUtf8("Błąd"));
    QCOMPARE(Messages()[0].text, kSoundError);
    QCOMPARE(Messages()[0].icon, MessageNoIcon);
    QCOMPARE(Combo(form, "ComboBox2")->count(), 2);
    // With no sound, Label2 shows 0 instead of the loopback's 32.
    QCOMPARE(Label(form, "Label2")->text(), QStringLiteral("0"));
    // The sound failure does not stop the file from loading, nor the help text below.
    QCOMPARE(FormState(form), QStringLiteral("1,0,0,1,1,0,1,/muzyka/"));
    QCOMPARE(Memo(form, "Memo1")->toPlainText(), QString::fromUtf8("Strzałki: jazda"));
  }

  // Without a sound device the box greets the first start of a version only; later starts
  // say it on stderr. The hook keeps a real box away while the run is not headless.
  void noSoundMessageGreetsOncePerVersion() {
    ProgramFolder folder;
    // The headless variable is saved and cleared so that the once-per-version path runs; the
    // message hook still captures the box.
    const QByteArray headless = qgetenv("TREVIK_HEADLESS");
    qunsetenv("TREVIK_HEADLESS");
    SoundSetOutput(SoundOutputNone);
    // The line expected in Komunikaty.txt after the runs: program tag, version and message,
    // separated by tabs.
    const QByteArray noted = QByteArray("Opcje\t") + kProgramVersion + "\t" + kSoundError.toUtf8();
    int shown[3];
    { TForm1 first(folder.Path()); }
    shown[0] = CountMessages(kSoundError);
    { TForm1 again(folder.Path()); }
    shown[1] = CountMessages(kSoundError);
    const QByteArray game = "Trevik\t" + QByteArray(kProgramVersion) + "\tinny komunikat\n";
    // The file now holds a line of another program and an older-version line for this message, so
    // the next start counts as a new version.
    folder.Write("Komunikaty.txt", game + "Opcje\t0.9\t" + kSoundError.toUtf8() + "\n");
    { TForm1 updated(folder.Path()); }
    shown[2] = CountMessages(kSoundError);
    SoundSetOutput(SoundOutputLoopback);
    qputenv("TREVIK_HEADLESS", headless);
    QCOMPARE(shown[0], 1);
    QCOMPARE(shown[1], 1);
    // The counts are cumulative: 1 after the first start, still 1 after the second, and 2 after
    // the older version line.
    QCOMPARE(shown[2], 2);  // a new version shows it again, once
    // The old line for this message is replaced by one with the current version, and the other
    // program's line stays.
    QCOMPARE(folder.Read("Komunikaty.txt"), game + noted + "\n");
  }

  // A driver nobody chose is never written as -1: the file keeps its own value, and a file
  // without one gets the default device.
  void soundDriverNobodyChoseKeepsTheFilesValue_data() {
    QTest::addColumn<bool>("device");
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QByteArray>("written");
    for (bool device : {true, false}) {
      const char* tag = device ? "sound: " : "no sound: ";
      // With no file there is no value to keep, so the default device, 0, is written.
      QTest::addRow("%sno file", tag) << device << QByteArray() << QByteArray("KartaDzwiekowa=0");
      QTest::addRow("%sdriver beyond the list", tag)
          << device << IniFor("0,0,0,3,0,0,0,x/") << QByteArray("KartaDzwiekowa=3");
      QTest::addRow("%s-1 written before", tag)
          << device << IniFor("0,0,0,-1,0,0,0,x/") << QByteArray("KartaDzwiekowa=-1");
      // "abc" fails the whole read, leaving the combo at -1, but the file's KartaDzwiekowa=1 is
      // still what gets saved.
      QTest::addRow("%snothing loaded for a bad key", tag)
          << device << QByteArray("[Opcje]\nKartaDzwiekowa=1\nRozdzielczosc=abc\n")
          << QByteArray("KartaDzwiekowa=1");
    }
  }
  void soundDriverNobodyChoseKeepsTheFilesValue() {
    QFETCH(bool, device);
    QFETCH(QByteArray, ini);
    QFETCH(QByteArray, written);
    ProgramFolder folder;
    if (!ini.isEmpty()) folder.Write("Opcje.ini", ini);
    SoundSetOutput(device ? SoundOutputLoopback : SoundOutputNone);
    TForm1 form(folder.Path());
    SoundSetOutput(SoundOutputLoopback);
    if (ini.contains("abc")) QCOMPARE(Combo(form, "ComboBox2")->currentIndex(), -1);
    Button(form, "Button1")->click();
    const QByteArray after = folder.Read("Opcje.ini");
    // The match includes both line ends, so "KartaDzwiekowa=10" would not pass for 1.
    QVERIFY2(after.contains("\n" + written + "\n"), after.constData());
    // Exactly one driver line, so saving never adds a second copy of the key.
    QCOMPARE(after.count("KartaDzwiekowa="), 1);
    // A driver the player picks is written as picked.
    Combo(form, "ComboBox2")->setCurrentIndex(1);
    Button(form, "Button1")->click();
    QVERIFY(folder.Read("Opcje.ini").contains("\nKartaDzwiekowa=1\n"));
  }

  // CRLF lines show with plain line breaks, and the final line end is dropped.
  void helpTextsComeFromTheProgramFolder() {
    ProgramFolder folder;
    folder.Write("Klawiszologia.txt", "Strzałki - kierownica\r\nS - silnik\r\n");
    folder.Write("Co nowego.txt", "Wersja 1.0\n\n- radio\n");
    const QString elsewhere = QDir::currentPath();
    // A help file in the current folder must not be taken for the program's own.
    ProgramFolder current;
    current.Write("Co nowego.txt", "zły plik\n");
    // The current folder points at a folder holding a wrong help file and is restored as soon as
    // the window is built, so later tests keep their folder.
    QDir::setCurrent(current.Path());
    TForm1 form(folder.Path());
    QDir::setCurrent(elsewhere);
    QCOMPARE(Memo(form, "Memo1")->toPlainText(),
             QString::fromUtf8("Strzałki - kierownica\nS - silnik"));
    QCOMPARE(Memo(form, "Memo2")->toPlainText(), QString::fromUtf8("Wersja 1.0\n\n- radio"));
  }

  void readsTheFileAllOrNothing_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("state");
    QTest::newRow("all keys valid")
        << IniFor("2,0,0,1,1,0,1,/home/gracz/mp3/") << "2,0,0,1,1,0,1,/home/gracz/mp3/";
    // 2, -7, 5, 3 and 9 all select the second button of their pair; only 0 selects the first.
    QTest::newRow("any non-zero two-way value reads as the second button")
        << IniFor("0,2,-7,0,5,3,9,Dane/Radio/") << "0,1,1,0,1,1,1,Dane/Radio/";
    // 7 is past the six resolutions and 2 is past the two drivers, so both combos select nothing,
    // while the other values still load.
    QTest::newRow("indices outside the lists select nothing")
        << IniFor("7,0,1,2,0,1,0,x/") << "-1,0,1,-1,0,1,0,x/";
    QTest::newRow("negative index selects nothing")
        << IniFor("-1,1,1,-3,0,0,0,x/") << "-1,1,1,-1,0,0,0,x/";
    // Section and key names match in any letter case, spaces around '=' are dropped, and the
    // Rozdzielczosc in [Inne] is ignored in favour of the 3 in [OPCJE].
    QTest::newRow("names in other letter cases, spaces, foreign sections")
        << QByteArray(
               "[Inne]\nRozdzielczosc=0\n[OPCJE]\nROZDZIELCZOSC = 3\njakosctekstur=0\n"
               "MIPMAPING=0\nkartadzwiekowa=0\nZachmurzenie=1\nalphafunc=0\n"
               "JOYSTICK=1\nfoldermp3=Muzyka/\n")
        << "3,0,0,0,1,0,1,Muzyka/";
    // Without FolderMp3 the numbers still load, and the folder becomes the text the read returns
    // for a missing key.
    QTest::newRow("missing folder reads as the default text of the read")
        << QByteArray(
               "[Opcje]\nRozdzielczosc=1\nJakoscTekstur=0\nMipmaping=0\n"
               "KartaDzwiekowa=0\nZachmurzenie=0\nAlphaFunc=0\nJoystick=0\n")
        << "1,0,0,0,0,0,0,Auto-off.ini";
    // One bad number keeps every control as designed, the valid keys and the folder too.
    const QString bad = DesignedDefaults();
    QTest::newRow("one key not a number") << IniFor("0,0,abc,0,1,0,1,/x/") << bad;
    QTest::newRow("trailing letters") << IniFor("0,0,0,0,1,0,1x,/x/") << bad;
    QTest::newRow("empty value") << IniFor("0,0,0,,1,0,1,/x/") << bad;
    // 99999999999 is beyond the 32-bit int range of 2147483647, so it counts as not a number.
    QTest::newRow("number too large") << IniFor("99999999999,0,0,0,1,0,1,/x/") << bad;
    QTest::newRow("decimal fraction") << IniFor("0,0,0,0,1.5,0,1,/x/") << bad;
    // AlphaFunc is missing from this section.
    QTest::newRow("one numeric key missing")
        << QByteArray(
               "[Opcje]\nRozdzielczosc=0\nJakoscTekstur=0\nMipmaping=0\n"
               "KartaDzwiekowa=0\nZachmurzenie=1\nJoystick=1\nFolderMp3=/x/\n")
        << bad;
    // A key before any section header is ignored, and IniFor("") writes the section with every
    // value empty, so the read fails.
    QTest::newRow("keys outside the section")
        << QByteArray("Rozdzielczosc=0\n") + IniFor("") << bad;
    // The explicit length of 11 keeps the NUL and the bytes after it, which a plain C string would
    // cut off.
    QTest::newRow("binary junk") << QByteArray("\x00\xff[\x01=\n\n==\r\r", 11) << bad;
  }
  void readsTheFileAllOrNothing() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, state);
    ProgramFolder folder;
    folder.Write("Opcje.ini", ini);
    TForm1 form(folder.Path());
    QCOMPARE(FormState(form), state);
    QVERIFY(PairsExclusive(form));
    // A message may come from another cause, but the first one must not be the save error.
    QVERIFY(Messages().isEmpty() || Messages()[0].text != kSaveError);
    // Reading leaves the file byte for byte as written.
    QCOMPARE(folder.Read("Opcje.ini"), ini);  // reading never rewrites
  }

  // No driver chosen writes the default device, not -1; [Dodatki] follows with its defaults.
  void savesAllEightKeysInOrder() {
    ProgramFolder folder;
    TForm1 form(folder.Path());
    // No file exists, so the designed values are written, then [Dodatki] with its own defaults.
    Button(form, "Button1")->click();
    QCOMPARE(folder.Read("Opcje.ini"),
             QByteArray("[Opcje]\nRozdzielczosc=5\nJakoscTekstur=1\nMipmaping=1\n"
                        "KartaDzwiekowa=0\nZachmurzenie=0\nAlphaFunc=1\nJoystick=0\n"
                        "FolderMp3=Dane/Radio/\n"
                        "[Dodatki]\nEkran=0\nMartwaStrefa=8\nAutobus=V\nPodpowiedzi=1\n"
                        "Trasa=Test\nKolizje=1\nNagrywaj=1\nDuch=0\nKlasyczny=0\n"));
    QCOMPARE(CountMessages(kSaveError), 0);
  }

  void saveRoundTripsEveryControl() {
    ProgramFolder folder;
    {
      TForm1 form(folder.Path());
      Combo(form, "ComboBox1")->setCurrentIndex(3);
      Radio(form, "RadioButton4")->click();
      Radio(form, "RadioButton6")->click();
      Combo(form, "ComboBox2")->setCurrentIndex(1);
      Radio(form, "RadioButton9")->click();
      Radio(form, "RadioButton10")->click();
      Radio(form, "RadioButton13")->click();
      Edit(form, "Edit1")->setText(QString::fromUtf8("/media/Muzyka ząb/"));
      Button(form, "Button1")->click();
    }
    TForm1 again(folder.Path());
    QCOMPARE(FormState(again), QString::fromUtf8("3,0,0,1,1,0,1,/media/Muzyka ząb/"));
  }

  // What the window saves means the same to the game's own reader.
  void gameReadsWhatTheWindowSaves_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("game");  // width,height,bits,bus list,filter,driver,day,blend,joy
    QTest::newRow("designed window")
        << DesignedDefaults() << "1024,768,32,N,linear,0,1,1,0,Dane/Radio/";
    QTest::newRow("every second choice")
        << QString::fromUtf8("0,0,0,1,1,0,1,/media/Muzyka ząb/")
        << QString::fromUtf8("640,480,16,W,mipmap,1,0,0,1,/media/Muzyka ząb/");
    // An unchosen resolution is read by the game as 640x480x16.
    QTest::newRow("no resolution chosen") << "-1,1,1,0,0,1,0,x/"
                                          << "640,480,16,N,linear,0,1,1,0,x/";
    // Index 1 gives 800x600x16, and the unchosen driver -1 reaches the game as 0.
    QTest::newRow("800 at 16 bits") << "1,1,0,-1,1,1,0,Dane/Radio/"
                                    << "800,600,16,N,mipmap,0,0,1,0,Dane/Radio/";
  }
  void gameReadsWhatTheWindowSaves() {
    QFETCH(QString, state);
    QFETCH(QString, game);
    ProgramFolder folder;
    TForm1 form(folder.Path());
    const QStringList v = state.split(QLatin1Char(','));
    Combo(form, "ComboBox1")->setCurrentIndex(v[0].toInt());
    (v[1] == "0" ? Radio(form, "RadioButton4") : Radio(form, "RadioButton5"))->setChecked(true);
    (v[2] == "0" ? Radio(form, "RadioButton6") : Radio(form, "RadioButton7"))->setChecked(true);
    Combo(form, "ComboBox2")->setCurrentIndex(v[3].toInt());
    (v[4] == "0" ? Radio(form, "RadioButton8") : Radio(form, "RadioButton9"))->setChecked(true);
    (v[5] == "0" ? Radio(form, "RadioButton10") : Radio(form, "RadioButton11"))->setChecked(true);
    (v[6] == "0" ? Radio(form, "RadioButton12") : Radio(form, "RadioButton13"))->setChecked(true);
    Edit(form, "Edit1")->setText(v[7]);
    // Confirms the controls took the row's state before it is saved.
    QCOMPARE(FormState(form), state);
    Button(form, "Button1")->click();

    ResetGameSettings();
    // BusChoice is global; fixing it before the read keeps the texture list compared below from
    // depending on earlier tests.
    BusChoice = Volvo7000;
    ReadSettingsFrom(form.IniPath().toStdString());
    const GameSettingsRecord& g = GameSettings;
    QVERIFY(g.busTextureList);
    const QString list =
        QString::fromLatin1(g.busTextureList).endsWith("TeksturyW.tex") ? "W" : "N";
    // GL_LINEAR_MIPMAP_NEAREST reads as "mipmap", GL_LINEAR as "linear", and any other filter as
    // "none".
    const QString filter = g.textureMinFilter == GL_LINEAR_MIPMAP_NEAREST ? "mipmap"
                           : g.textureMinFilter == GL_LINEAR              ? "linear"
                                                                          : "none";
    // .arg(list, filter) fills %4 and %5 in one call, leaving %6 to %10 for the calls that follow.
    const QString read = QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10")
                             .arg(g.screenWidth)
                             .arg(g.screenHeight)
                             .arg(g.colorBits)
                             .arg(list, filter)
                             .arg(g.soundDriver)
                             .arg(int(g.daylight))
                             .arg(g.alphaBlend)
                             .arg(g.joystick)
                             .arg(QString::fromStdString(g.folderMp3));
    QCOMPARE(read, game);
  }

  void saveKeepsEverythingElseInTheFile() {
    ProgramFolder folder;
    const QByteArray before =
        "; ustawienia gry\r\n[Inne]\r\nRozdzielczosc=4\r\n\r\n[Opcje]\r\nJoystick=1\r\n"
        "Dodatkowy=tak\r\n[Koniec]\r\nx=1\r\n";
    folder.Write("Opcje.ini", before);
    // Joystick is the only one of the eight keys in [Opcje], so the read fails and the designed
    // values stay.
    TForm1 form(folder.Path());  // incomplete section: the window keeps its defaults
    QCOMPARE(FormState(form), DesignedDefaults());
    Button(form, "Button1")->click();
    // Every byte outside the written keys stays: the comment, [Inne], Dodatkowy and [Koniec].
    // Joystick is rewritten in place, missing keys go at the end of [Opcje], [Dodatki] is appended
    // last, and new lines take the file's CRLF.
    QCOMPARE(
        folder.Read("Opcje.ini"),
        QByteArray("; ustawienia gry\r\n[Inne]\r\nRozdzielczosc=4\r\n\r\n[Opcje]\r\n"
                   "Joystick=0\r\nDodatkowy=tak\r\nRozdzielczosc=5\r\nJakoscTekstur=1\r\n"
                   "Mipmaping=1\r\nKartaDzwiekowa=0\r\nZachmurzenie=0\r\nAlphaFunc=1\r\n"
                   "FolderMp3=Dane/Radio/\r\n[Koniec]\r\nx=1\r\n[Dodatki]\r\nEkran=0\r\n"
                   "MartwaStrefa=8\r\nAutobus=V\r\nPodpowiedzi=1\r\nTrasa=Test\r\nKolizje=1\r\n"
                   "Nagrywaj=1\r\nDuch=0\r\nKlasyczny=0\r\n"));
  }

  void missingFolderKeyIsWrittenBackAsRead() {
    ProgramFolder folder;
    folder.Write("Opcje.ini",
                 "[Opcje]\nRozdzielczosc=1\nJakoscTekstur=0\nMipmaping=0\n"
                 "KartaDzwiekowa=0\nZachmurzenie=0\nAlphaFunc=0\nJoystick=0\n");
    TForm1 form(folder.Path());
    Button(form, "Button1")->click();
    // The folder text the read gave for the missing key is saved as a new line after Joystick.
    QVERIFY(folder.Read("Opcje.ini").contains("\nJoystick=0\nFolderMp3=Auto-off.ini\n"));
  }

  void unchangedValuesKeepTheirBytes() {
    // A folder in an 8-bit code page, a number with a leading zero and CRLF line ends: saving
    // without touching them writes them back exactly.
    ProgramFolder folder;
    const QByteArray before =
        "[Opcje]\r\nRozdzielczosc=05\r\nJakoscTekstur=0\r\nMipmaping=0\r\nKartaDzwiekowa=0\r\n"
        "Zachmurzenie=0\r\nAlphaFunc=0\r\nJoystick=0\r\nFolderMp3=C:\\Muzyka\\\xb3\xb9ka\\\r\n";
    folder.Write("Opcje.ini", before);
    TForm1 form(folder.Path());
    // Only the joystick is changed; every other value is saved from what was read.
    Radio(form, "RadioButton13")->click();  // joystick: the one value changed
    Button(form, "Button1")->click();
    const QByteArray after = folder.Read("Opcje.ini");
    // "05" is not rewritten as "5", because an unchanged value keeps its bytes.
    QVERIFY2(after.contains("\r\nRozdzielczosc=05\r\n"), after.constData());
    QVERIFY2(after.contains("\r\nFolderMp3=C:\\Muzyka\\\xb3\xb9ka\\\r\n"), after.constData());
    QVERIFY2(after.contains("\r\nJoystick=1\r\n"), after.constData());
    QCOMPARE(CountMessages(kSaveError), 0);
  }

  void fifoInTheFilesPlaceIsRefusedWithoutBlocking() {
    ProgramFolder folder;
    // A named pipe takes the file's place; opening it for reading in the usual way would wait for
    // a writer.
    QCOMPARE(mkfifo(folder.File("Opcje.ini").toLocal8Bit().constData(), 0600), 0);
    // If an open blocks, SIGALRM's default action ends the process after 30 seconds instead of
    // leaving the run hung.
    alarm(30);  // a blocking open would hang here
    TForm1 form(folder.Path());
    QCOMPARE(FormState(form), DesignedDefaults());
    QVERIFY(!Messages().isEmpty());
    // Reading reports that the file is not a regular file and keeps the designed values.
    QVERIFY2(Messages()[0].text.contains(QString::fromUtf8("nie jest zwykłym plikiem")),
             Messages()[0].text.toUtf8().constData());
    Button(form, "Button1")->click();
    // Cancels the pending alarm, since both the read and the save have returned.
    alarm(0);
    // The save is refused with the error once and does not replace the pipe.
    QCOMPARE(CountMessages(kSaveError), 1);
    QVERIFY(!QFileInfo(folder.File("Opcje.ini")).isFile());  // still the FIFO
  }

  void failedSaveIsReportedAndLosesNothing_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("the file's place is taken by a folder") << "folder";
    QTest::newRow("line break in the folder text") << "newline";
    QTest::newRow("file too large to read whole") << "huge";
  }
  void failedSaveIsReportedAndLosesNothing() {
    QFETCH(QString, fault);
    ProgramFolder folder;
    QByteArray before;
    if (fault == "folder") {
      // A folder named Opcje.ini takes the file's place.
      QVERIFY(QDir(folder.Path()).mkdir("Opcje.ini"));
    } else if (fault == "huge") {
      // Over a megabyte of filler in a section of its own, with a section after it, so the save
      // must be refused instead of cutting the file short.
      before = IniFor("0,0,0,0,0,0,0,x/") + "[Dane]\n" + QByteArray(1100000, 'a') +
               "\n[Ostatnia]\nklucz=1\n";
      folder.Write("Opcje.ini", before);
    }
    TForm1 form(folder.Path());
    // A line break in the folder text would add its own "Rozdzielczosc=0" line to the file, so the
    // save must refuse it.
    if (fault == "newline") Edit(form, "Edit1")->setText(QStringLiteral("a/\nRozdzielczosc=0"));
    Button(form, "Button1")->click();
    QCOMPARE(CountMessages(kSaveError), 1);
    for (const CapturedMessage& m : Messages())
      if (m.text == kSaveError) {
        QCOMPARE(m.caption, QString::fromUtf8("Błąd"));
        // A save error comes with the error icon, unlike the sound error's missing icon.
        QCOMPARE(m.icon, MessageErrorIcon);
      }
    // The file is left as it was; in the folder case reading the folder yields nothing, matching
    // the empty before.
    QCOMPARE(folder.Read("Opcje.ini"), before);
    // No temporary file is left behind in the program folder.
    const QStringList left = QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden);
    // QDir::Files does not list the folder named Opcje.ini, so that case expects no entries at
    // all.
    QCOMPARE(left, before.isEmpty() ? QStringList() : QStringList{"Opcje.ini"});
  }

  void presetsChangeOnlyTheirControls_data() {
    QTest::addColumn<int>("preset");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("after");
    // Each start differs from its preset in every control the preset sets.
    QTest::newRow("Niskie") << 1 << "3,0,1,0,1,1,1,/x/"
                            << "0,1,0,1,1,0,1,/x/";
    QTest::newRow("Średnie") << 2 << "3,1,1,0,1,0,1,/x/"
                             << "4,0,0,1,1,1,1,/x/";
    QTest::newRow("Wysokie") << 3 << "3,1,0,0,1,0,1,/x/"
                             << "5,0,1,1,1,1,1,/x/";
  }
  void presetsChangeOnlyTheirControls() {
    QFETCH(int, preset);
    QFETCH(QString, start);
    QFETCH(QString, after);
    ProgramFolder folder;
    const QByteArray ini = IniFor(start);
    folder.Write("Opcje.ini", ini);
    TForm1 form(folder.Path());
    QCOMPARE(FormState(form), start);
    QRadioButton* buttons[3] = {Radio(form, "RadioButton1"), Radio(form, "RadioButton2"),
                                Radio(form, "RadioButton3")};
    // Presets are numbered from 1 and the button array from 0.
    buttons[preset - 1]->click();
    QCOMPARE(FormState(form), after);
    QVERIFY(PairsExclusive(form));
    // Choosing a preset and leaving with "Zamknij" changes nothing on disk.
    Button(form, "Button3")->click();
    QVERIFY(!form.isVisible());
    QCOMPARE(folder.Read("Opcje.ini"), ini);
    // Besides Opcje.ini, the program folder holds no other file.
    QCOMPARE(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Opcje.ini"});
  }

  void twoWayPairsExcludeEachOther() {
    ProgramFolder folder;
    TForm1 form(folder.Path());
    QRadioButton* pairs[5][2] = {{Radio(form, "RadioButton4"), Radio(form, "RadioButton5")},
                                 {Radio(form, "RadioButton6"), Radio(form, "RadioButton7")},
                                 {Radio(form, "RadioButton8"), Radio(form, "RadioButton9")},
                                 {Radio(form, "RadioButton10"), Radio(form, "RadioButton11")},
                                 {Radio(form, "RadioButton12"), Radio(form, "RadioButton13")}};
    for (auto& p : pairs) {
      // Clicking side 0, then 1, then 0 checks that a pair switches both ways and back.
      for (int side : {0, 1, 0}) {
        p[side]->click();
        QVERIFY(p[side]->isChecked());
        QVERIFY(!p[1 - side]->isChecked());
      }
    }
    // The presets are one group of three.
    Radio(form, "RadioButton2")->click();
    Radio(form, "RadioButton3")->click();
    QVERIFY(!Radio(form, "RadioButton1")->isChecked() &&
            !Radio(form, "RadioButton2")->isChecked() && Radio(form, "RadioButton3")->isChecked());
  }

  void defaultFolderButton() {
    ProgramFolder folder;
    folder.Write("Opcje.ini", IniFor("0,0,0,0,0,0,0,/inny/"));
    TForm1 form(folder.Path());
    Button(form, "Button5")->click();
    // Button5 puts the designed default folder into the edit.
    QCOMPARE(Edit(form, "Edit1")->text(), QStringLiteral("Dane/Radio/"));
    QVERIFY(!folder.Read("Opcje.ini").contains("Dane/Radio/"));  // only a save writes it
  }

  void acceleratorsPressTheirButtons_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("button");
    QTest::newRow("Alt+Z Zapisz") << int(Qt::Key_Z) << 1;
    QTest::newRow("Alt+A Zapisz i uruchom grę") << int(Qt::Key_A) << 2;
    QTest::newRow("Alt+M Zamknij") << int(Qt::Key_M) << 3;
  }
  void acceleratorsPressTheirButtons() {
    QFETCH(int, key);
    QFETCH(int, button);
    ProgramFolder folder;
    TForm1 form(folder.Path());
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QSignalSpy spies[3] = {QSignalSpy(Button(form, "Button1"), &QPushButton::clicked),
                           QSignalSpy(Button(form, "Button2"), &QPushButton::clicked),
                           QSignalSpy(Button(form, "Button3"), &QPushButton::clicked)};
    QTest::keyClick(&form, Qt::Key(key), Qt::AltModifier);
    // QTRY_COMPARE keeps checking until the delayed click arrives.
    QTRY_COMPARE(spies[button - 1].count(), 1);  // a mnemonic clicks after the press animation
    // Only the button named by the row was clicked.
    for (int i = 0; i < 3; ++i) QCOMPARE(spies[i].count(), i + 1 == button ? 1 : 0);
    // Zapisz and Zapisz i uruchom grę both save, while Zamknij writes nothing.
    QCOMPARE(folder.Has("Opcje.ini"), button != 3);
    // Only Zapisz leaves the window open.
    QCOMPARE(form.isVisible(), button == 1);
  }

  void saveAndStartRunsTheGameBesideTheProgram() {
    ProgramFolder folder;
    ProgramFolder decoy;
    // The script writes its working folder and its argument count to a .part file and then renames
    // it, so the test never reads a half-written record.
    const QByteArray recorder =
        "#!/bin/sh\n"
        "{ pwd; echo \"$#\"; } > \"$(dirname \"$0\")/started.txt.part\"\n"
        "mv \"$(dirname \"$0\")/started.txt.part\" \"$(dirname \"$0\")/started.txt\"\n";
    for (ProgramFolder* f : {&folder, &decoy}) {
      f->Write("Trevik", recorder);
      // Owner-only read, write and execute, enough for the folder's script to be run.
      QFile::setPermissions(f->File("Trevik"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
    }
    // A game of the same name in the current folder and on PATH must not be the one started.
    const QString cwd = QDir::currentPath();
    const QByteArray path = qgetenv("PATH");
    QDir::setCurrent(decoy.Path());
    qputenv("PATH", decoy.Path().toUtf8() + ":" + path);
    TForm1 form(folder.Path());
    form.show();
    Radio(form, "RadioButton13")->click();
    Button(form, "Button2")->click();
    // The current folder and PATH are restored right after the click, so the decoy stays out of
    // later tests.
    QDir::setCurrent(cwd);
    qputenv("PATH", path);

    QVERIFY(!form.isVisible());
    QVERIFY(!SoundIsOpen());
    // The joystick choice is already in the file when the game starts.
    QVERIFY(folder.Read("Opcje.ini").contains("Joystick=1\n"));  // saved before the start
    // The game runs as a separate process, so the test waits up to ten seconds for its record.
    QTRY_VERIFY_WITH_TIMEOUT(folder.Has("started.txt"), 10000);
    const QList<QByteArray> record = folder.Read("started.txt").split('\n');
    // Both paths are made canonical, so a temporary folder reached through a symbolic link still
    // compares equal.
    QCOMPARE(QFileInfo(QString::fromUtf8(record.value(0))).canonicalFilePath(),
             QFileInfo(folder.Path()).canonicalFilePath());
    QCOMPARE(record.value(1), QByteArray("0"));  // no arguments
    // The script in the current folder and on PATH was never run.
    QVERIFY(!decoy.Has("started.txt"));
  }

  void saveAndStartWithoutAGameStillSavesAndCloses() {
    ProgramFolder folder;
    TForm1 form(folder.Path());
    form.show();
    // There is no game in the program folder, yet the button still saves and closes.
    Button(form, "Button2")->click();
    QVERIFY(!form.isVisible());
    QVERIFY(folder.Has("Opcje.ini"));
    QVERIFY(Messages().isEmpty());  // a game that cannot start is not reported
  }

  void folderButtonShowsTheDialogOverTheWindow() {
    ProgramFolder folder;
    TForm1 form(folder.Path());
    form.show();
    // The folder dialog is a named child of the window, which is why Control finds it here.
    TForm2* dialog = Control<TForm2>(form, "Form2");
    QVERIFY(!dialog->isVisible());
    Button(form, "Button4")->click();
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    QVERIFY(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    const QPoint offset = dialog->frameGeometry().center() - form.frameGeometry().center();
    // Allowing two pixels of Manhattan distance absorbs rounding when a size is odd.
    QVERIFY2(offset.manhattanLength() <= 2, "dialog centred over the window");
  }
};

// Creates the application and runs the private slots in the order they are declared, each _data
// slot feeding the function of the same name.
QTEST_MAIN(OptionsWindowTest)
#include "options_window_test.moc"
