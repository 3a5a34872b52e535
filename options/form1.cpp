#include "options/form1.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

#include <climits>
#include <cstdio>
#include <string>

#include "common/notice_once.h"
#include "common/settings_file.h"
#include "common/settings_keys.h"
#include "game/sound/sound_layer.h"
#include "options/extras_page.h"
#include "options/keys_page.h"
#include "options/form2.h"
#include "options/messages.h"
#include "options/page_control.h"

namespace {
constexpr int kHintMs = 6000;                    // hints stay up this long
const char* const kMissingKey = "Auto-off.ini";  // what a missing key reads as
// The numeric keys come first in the file's order; the folder text is the last key.
constexpr int kNumericKeyCount = kOptionsKeyCount - 1;

// What each preset sets: one row per preset, a column per numeric key in the file's order.
// kKeep leaves a control as it is, so the presets keep the time of day and the controller.
// Resolutions 0, 4 and 5 are 640 X 480 X 16, 800 X 600 X 32 and 1024 X 768 X 32.
constexpr int kKeep = INT_MIN;
constexpr int kPresets[3][kNumericKeyCount] = {
    // Rozdzielczosc, JakoscTekstur, Mipmaping, KartaDzwiekowa, Zachmurzenie, AlphaFunc, Joystick
    {0, kTextureQualityLow, kMipmapsOn, 1, kKeep, kAlphaTest, kKeep},     // Niskie
    {4, kTextureQualityHigh, kMipmapsOn, 1, kKeep, kAlphaBlend, kKeep},   // Średnie
    {5, kTextureQualityHigh, kMipmapsOff, 1, kKeep, kAlphaBlend, kKeep},  // Wysokie
};

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

void SetHint(QWidget* w, const QString& hint) {
  w->setToolTip(hint);
  w->setToolTipDuration(kHintMs);
}

QGroupBox* MakeGroup(QWidget* parent, const QString& caption, int x, int y, int w, int h) {
  QGroupBox* g = new QGroupBox(caption, parent);
  g->setGeometry(x, y, w, h);
  return g;
}

QRadioButton* MakeRadio(QWidget* parent, const QString& caption, int x, int y, int w,
                        const QString& hint) {
  QRadioButton* r = new QRadioButton(caption, parent);
  r->setGeometry(x, y, w, 17);
  if (!hint.isEmpty()) SetHint(r, hint);
  return r;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y) {
  QLabel* l = new QLabel(text, parent);
  l->move(x, y);
  l->adjustSize();
  return l;
}

// A whole decimal number, optionally signed, that fits an int; anything else is no number.
bool ParseWholeNumber(const std::string& text, int* value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    if (v > (long long)INT_MAX + 1) return false;
  }
  if (negative) v = -v;
  if (v < INT_MIN || v > INT_MAX) return false;
  *value = int(v);
  return true;
}

// A list index read from the file; anything outside the list selects nothing.
int ListIndex(int value, const QComboBox* list) {
  return value >= 0 && value < list->count() ? value : -1;
}
}  // namespace

QFont FormFont(int pixelSize) {
  // The condensed face comes closest to the widths the layout was drawn for.
  QFont f(QStringLiteral("DejaVu Sans Condensed"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(pixelSize);
  return f;
}

TForm1::TForm1(const QString& programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      programFolder_(QDir(programFolder).absolutePath()) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(tr("Trevik: Opcje"));
  setFont(FormFont(11));
  setFixedSize(342, 386);
  move(193, 106);
  BuildControls();
  LoadPictures();
  FormCreate();
  // The folder dialog lives as long as this window, hidden until "szukaj" shows it.
  folderDialog_ = new TForm2(this, QDir::currentPath());
  connect(folderDialog_, &TForm2::FolderChosen, folderMp3Edit_, &QLineEdit::setText);
}

TForm1::~TForm1() {
  if (SoundIsOpen()) SoundClose();
}

QString TForm1::IniPath() const {
  return programFolder_ + QLatin1Char('/') + QString::fromLatin1(kSettingsFileName);
}

void TForm1::BuildControls() {
  pages_ = new PageControl(this);
  pages_->setGeometry(0, 0, 342, 361);
  generalPage_ = pages_->AddPage(tr("Ogólne"));
  graphicsPage_ = pages_->AddPage(tr("Grafika"));
  soundPage_ = pages_->AddPage(tr("Dźwięk"));
  temporaryPage_ = pages_->AddPage(tr("Tymczasowe opcje"));
  keysPage_ = pages_->AddPage(tr("Klawiszologia"));
  whatsNewPage_ = pages_->AddPage(tr("Co nowego"));
  extrasSheet_ = pages_->AddPage(tr("Dodatki"));
  keysSheet_ = pages_->AddPage(tr("Klawisze"));

  // Ogólne
  picture_ = new QLabel(generalPage_);
  picture_->setGeometry(8, 8, 318, 224);
  picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  presetGroup_ = MakeGroup(generalPage_, tr(" Autoustawienia "), 8, 240, 318, 57);
  presetRadios_[0] = MakeRadio(presetGroup_, tr("Niskie"), 19, 24, 97,
                               tr("Ustawienia dla najwolniejszych komputerów. Największa wydajność "
                                  "kosztem najgorszej grafiki."));
  presetRadios_[1] = MakeRadio(presetGroup_, tr("Średnie"), 121, 24, 97,
                               tr("Ustawienia dla średnich komputerów. Średnia grafika kosztem "
                                  "mniejszej wydajności."));
  presetRadios_[2] =
      MakeRadio(presetGroup_, tr("Wysokie"), 226, 24, 85,
                tr("Ustawienia dla najlepszych komputerów. Najlepsza grafika kosztem "
                   "najgorszej wydajności."));

  // Grafika
  resolutionGroup_ = MakeGroup(graphicsPage_, tr(" Rozdzielczość "), 8, 8, 153, 65);
  resolutionCombo_ = new QComboBox(resolutionGroup_);
  resolutionCombo_->setGeometry(16, 24, 121, 21);
  for (const DisplayMode& mode : kDisplayModes)
    resolutionCombo_->addItem(
        QStringLiteral("%1 X %2 X %3").arg(mode.width).arg(mode.height).arg(mode.colorBits));
  resolutionCombo_->setCurrentIndex(5);
  SetHint(resolutionCombo_, tr("Rozdzielczość z jaką ma się uruchomić gra"));
  textureQualityGroup_ = MakeGroup(graphicsPage_, tr(" Jakość tekstur "), 172, 8, 153, 65);
  textureHighRadio_ = MakeRadio(textureQualityGroup_, tr("Wysoka"), 16, 20, 121,
                                tr("Tekstury o najwyższej rozdzielczości"));
  textureLowRadio_ = MakeRadio(textureQualityGroup_, tr("Niska"), 16, 40, 121,
                               tr("Tekstury o najniższej rozdzielczości"));
  textureLowRadio_->setChecked(true);
  mipmapingGroup_ = MakeGroup(graphicsPage_, tr(" Mipmaping "), 172, 79, 153, 65);
  mipmapsOnRadio_ = MakeRadio(mipmapingGroup_, tr("Włączony"), 16, 20, 121,
                              tr("Włącz mipmaping (gorsza grafika, lepsza wydajność)"));
  mipmapsOffRadio_ = MakeRadio(mipmapingGroup_, tr("Wyłączony"), 16, 40, 121,
                               tr("Wyłącz mipmaping (lepsza grafika, gorsza wydajność)"));
  mipmapsOffRadio_->setChecked(true);
  alphaFuncGroup_ = MakeGroup(graphicsPage_, tr(" Funkcja alpha "), 8, 79, 153, 65);
  alphaTestRadio_ = MakeRadio(alphaFuncGroup_, tr("Alpha test"), 16, 20, 121,
                              tr("Gorsza grafika, ale lepsza wydajność"));
  alphaBlendRadio_ = MakeRadio(alphaFuncGroup_, tr("Blend"), 16, 40, 121,
                               tr("Lepsza grafika, ale gorsza wydajność"));
  alphaBlendRadio_->setChecked(true);

  // Dźwięk
  soundDriverGroup_ = MakeGroup(soundPage_, tr(" Karta dźwiękowa "), 8, 8, 318, 63);
  soundDriverCombo_ = new QComboBox(soundDriverGroup_);
  soundDriverCombo_->setGeometry(15, 24, 289, 21);
  soundDriverCombo_->addItem(tr("Podstawowy sterownik dźwięku"));
  soundDriverCombo_->setCurrentIndex(-1);
  SetHint(soundDriverCombo_, tr("Sterowniki karty dźwiękowej"));
  folderMp3Group_ = MakeGroup(soundPage_, tr(" Folder dla plików mp3 (Radio) "), 8, 77, 318, 65);
  folderMp3Edit_ = new QLineEdit(U(kDefaultFolderMp3), folderMp3Group_);
  folderMp3Edit_->setGeometry(15, 24, 242, 21);
  browseFolderButton_ = new QPushButton(tr("szukaj"), folderMp3Group_);
  browseFolderButton_->setGeometry(264, 24, 41, 10);
  SetHint(browseFolderButton_, tr("Przeszukaj folder z plikami muzycznymi"));
  defaultFolderButton_ = new QPushButton(tr("domyślny"), folderMp3Group_);
  defaultFolderButton_->setGeometry(264, 35, 41, 10);
  SetHint(defaultFolderButton_, tr("Ustaw domyślny katalog"));
  for (QPushButton* small : {browseFolderButton_, defaultFolderButton_}) {
    small->setFont(FormFont(7));
    // The stock bevel leaves no room for text in a 10-pixel button.
    small->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; margin: 0px; }"));
  }
  soundInfoGroup_ = MakeGroup(soundPage_, tr(" Info o karcie dźwiękowej "), 8, 148, 318, 66);
  maxSamplesCaption_ = MakeLabel(soundInfoGroup_, tr("Maksymalna ilość sampli:"), 16, 20);
  maxSamplesLabel_ = MakeLabel(soundInfoGroup_, QString(), 155, 20);
  maxChannelsCaption_ = MakeLabel(soundInfoGroup_, tr("Maksymalna ilość kanałów:"), 16, 36);
  maxChannelsLabel_ = MakeLabel(soundInfoGroup_, QString(), 155, 36);

  // Tymczasowe opcje
  cloudsGroup_ = MakeGroup(temporaryPage_, tr(" Zachmurzenie (Pora dnia) "), 8, 8, 153, 65);
  dayRadio_ =
      MakeRadio(cloudsGroup_, tr("Małe (Dzień)"), 16, 20, 121, tr("Wyłącz zachmurzenie (Dzień)"));
  nightRadio_ =
      MakeRadio(cloudsGroup_, tr("Duże (Noc)"), 16, 40, 121, tr("Włącz zachmurzenie (Noc)"));
  dayRadio_->setChecked(true);

  // Klawiszologia
  keysMemo_ = new QPlainTextEdit(keysPage_);
  keysMemo_->setGeometry(0, 0, 334, 241);
  controllerGroup_ = MakeGroup(keysPage_, tr(" Sterowanie "), 8, 248, 318, 57);
  keyboardRadio_ = MakeRadio(controllerGroup_, tr("Klawiatura"), 40, 24, 113, QString());
  joystickRadio_ = MakeRadio(controllerGroup_, tr("Joystick"), 184, 24, 113, QString());
  keyboardRadio_->setChecked(true);

  // Co nowego
  whatsNewMemo_ = new QPlainTextEdit(whatsNewPage_);
  whatsNewMemo_->setGeometry(0, 0, whatsNewPage_->width(), whatsNewPage_->height());
  for (QPlainTextEdit* memo : {keysMemo_, whatsNewMemo_}) {
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }
  // The key help keeps its selection visible when focus moves away.
  QPalette keep = keysMemo_->palette();
  keep.setColor(QPalette::Inactive, QPalette::Highlight,
                keep.color(QPalette::Active, QPalette::Highlight));
  keep.setColor(QPalette::Inactive, QPalette::HighlightedText,
                keep.color(QPalette::Active, QPalette::HighlightedText));
  keysMemo_->setPalette(keep);

  // Dodatki
  extras_ = std::make_unique<ExtrasPage>(extrasSheet_, programFolder_ + QStringLiteral("/Dane"));
  // Klawisze
  keys_ = new KeysPage(keysSheet_);

  saveButton_ = new QPushButton(tr("&Zapisz"), this);
  saveButton_->setGeometry(0, 361, 97, 25);
  SetHint(saveButton_, tr("Zapisz aktualne ustawienia"));
  saveAndRunButton_ = new QPushButton(tr("Z&apisz i uruchom grę"), this);
  saveAndRunButton_->setGeometry(97, 361, 148, 25);
  SetHint(saveAndRunButton_, tr("Zapisz aktualne ustawienia i uruchom grę"));
  closeButton_ = new QPushButton(tr("Za&mknij"), this);
  closeButton_->setGeometry(245, 361, 97, 25);
  SetHint(closeButton_, tr("Zamknij program"));

  // Names as the form has them, so the window can be inspected and tested by name.
  const std::pair<QWidget*, const char*> names[] = {{pages_, "PageControl1"},
                                                    {generalPage_, "TabSheet1"},
                                                    {graphicsPage_, "TabSheet2"},
                                                    {soundPage_, "TabSheet3"},
                                                    {temporaryPage_, "TabSheet4"},
                                                    {keysPage_, "TabSheet5"},
                                                    {whatsNewPage_, "TabSheet6"},
                                                    {picture_, "Image1"},
                                                    {presetGroup_, "GroupBox1"},
                                                    {resolutionGroup_, "GroupBox2"},
                                                    {textureQualityGroup_, "GroupBox3"},
                                                    {mipmapingGroup_, "GroupBox4"},
                                                    {cloudsGroup_, "GroupBox5"},
                                                    {soundDriverGroup_, "GroupBox6"},
                                                    {soundInfoGroup_, "GroupBox7"},
                                                    {folderMp3Group_, "GroupBox8"},
                                                    {alphaFuncGroup_, "GroupBox9"},
                                                    {controllerGroup_, "GroupBox10"},
                                                    {presetRadios_[0], "RadioButton1"},
                                                    {presetRadios_[1], "RadioButton2"},
                                                    {presetRadios_[2], "RadioButton3"},
                                                    {textureHighRadio_, "RadioButton4"},
                                                    {textureLowRadio_, "RadioButton5"},
                                                    {mipmapsOnRadio_, "RadioButton6"},
                                                    {mipmapsOffRadio_, "RadioButton7"},
                                                    {dayRadio_, "RadioButton8"},
                                                    {nightRadio_, "RadioButton9"},
                                                    {alphaTestRadio_, "RadioButton10"},
                                                    {alphaBlendRadio_, "RadioButton11"},
                                                    {keyboardRadio_, "RadioButton12"},
                                                    {joystickRadio_, "RadioButton13"},
                                                    {resolutionCombo_, "ComboBox1"},
                                                    {soundDriverCombo_, "ComboBox2"},
                                                    {folderMp3Edit_, "Edit1"},
                                                    {saveButton_, "Button1"},
                                                    {saveAndRunButton_, "Button2"},
                                                    {closeButton_, "Button3"},
                                                    {browseFolderButton_, "Button4"},
                                                    {defaultFolderButton_, "Button5"},
                                                    {maxSamplesLabel_, "Label1"},
                                                    {maxChannelsLabel_, "Label2"},
                                                    {maxSamplesCaption_, "Label3"},
                                                    {maxChannelsCaption_, "Label4"},
                                                    {keysMemo_, "Memo1"},
                                                    {whatsNewMemo_, "Memo2"}};
  for (const auto& n : names) n.first->setObjectName(QString::fromLatin1(n.second));

  // The controls of the numeric keys, in the file's order.
  settingControls_[ResolutionSetting] = {resolutionCombo_, nullptr, nullptr};
  settingControls_[TextureQualitySetting] = {nullptr, textureHighRadio_, textureLowRadio_};
  settingControls_[MipmapingSetting] = {nullptr, mipmapsOnRadio_, mipmapsOffRadio_};
  settingControls_[SoundDriverSetting] = {soundDriverCombo_, nullptr, nullptr};
  settingControls_[CloudsSetting] = {nullptr, dayRadio_, nightRadio_};
  settingControls_[AlphaFuncSetting] = {nullptr, alphaTestRadio_, alphaBlendRadio_};
  settingControls_[ControllerSetting] = {nullptr, keyboardRadio_, joystickRadio_};

  for (int preset = 0; preset < 3; ++preset)
    connect(presetRadios_[preset], &QRadioButton::clicked, this,
            [this, preset] { ApplyPreset(preset); });
  connect(saveButton_, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(saveAndRunButton_, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(closeButton_, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(browseFolderButton_, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(defaultFolderButton_, &QPushButton::clicked, this, &TForm1::Button5Click);

  // Ctrl+Tab steps through the pages as in any tabbed dialog.
  QShortcut* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
  connect(next, &QShortcut::activated, this,
          [this] { pages_->setCurrentIndex((pages_->currentIndex() + 1) % pages_->count()); });
  QShortcut* prev = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
  connect(prev, &QShortcut::activated, this, [this] {
    pages_->setCurrentIndex((pages_->currentIndex() + pages_->count() - 1) % pages_->count());
  });
}

void TForm1::LoadPictures() {
  //: The picture with its caption in this language, painted by the data generator into
  //: Dane/Jezyki/CODE/Opcje.bmp; Opcje.bmp (Polish) while there is none.
  QPixmap picture(programFolder_ + QLatin1Char('/') + tr("Opcje.bmp"));
  if (picture.isNull()) picture.load(programFolder_ + QStringLiteral("/Opcje.bmp"));
  if (!picture.isNull()) {
    // The frame keeps the designed size; a picture of another size is fitted into it.
    if (picture.size() != picture_->size())
      picture = picture.scaled(picture_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture_->setPixmap(picture);
  }
  // The game's icon picture: pure black is its transparent colour.
  QImage icon(programFolder_ + QStringLiteral("/Trevik.bmp"));
  if (!icon.isNull()) {
    icon = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < icon.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(icon.scanLine(y));
      for (int x = 0; x < icon.width(); ++x)
        if ((line[x] & 0xFFFFFFu) == 0) line[x] = 0;
    }
    setWindowIcon(QIcon(QPixmap::fromImage(icon)));
  }
}

void TForm1::FormCreate() {
  if (!SoundInit(44100, 32)) {
    // Without a sound device this would greet every start: the box comes once per version,
    // later starts only write it to stderr.
    const char* noSound =
        QT_TRANSLATE_NOOP("TForm1", "Inicjalizacja dźwięku zakończyła się niepowodzeniem!");
    const QString text = QCoreApplication::translate("TForm1", noSound);
    if (NoticeDue(programFolder_.toStdString(), "Opcje", noSound))
      ShowOptionsMessage(text, tr("Błąd"), MessageNoIcon);
    else
      std::fprintf(stderr, "%s: %s\n", tr("Błąd").toUtf8().constData(), text.toUtf8().constData());
  }
  const char* second = SoundGetDriverName(1);
  soundDriverCombo_->addItem(second ? QString::fromUtf8(second) : QString());
  soundDriverCombo_->setCurrentIndex(-1);
  maxSamplesLabel_->setText(QString::number(SoundGetMaxSamples()));
  maxSamplesLabel_->adjustSize();
  maxChannelsLabel_->setText(QString::number(SoundGetMaxChannels()));
  maxChannelsLabel_->adjustSize();
  LoadSettings();
  //: The key help file in this language, beside the programs (Klawiszologia.txt until
  //: there is one).
  LoadHelpText(keysMemo_, tr("Klawiszologia.txt"), QStringLiteral("Klawiszologia.txt"));
  //: The release notes in this language, beside the programs.
  LoadHelpText(whatsNewMemo_, tr("Co nowego.txt"), QStringLiteral("Co nowego.txt"));
}

void TForm1::LoadHelpText(QPlainTextEdit* memo, const QString& fileName,
                          const QString& polishName) {
  QFile file(programFolder_ + QLatin1Char('/') + fileName);
  // A language without its own file shows the Polish one; an unreadable file counts as
  // missing rather than stopping the program.
  if (!file.open(QIODevice::ReadOnly) && fileName != polishName) {
    file.setFileName(programFolder_ + QLatin1Char('/') + polishName);
    file.open(QIODevice::ReadOnly);
  }
  if (!file.isOpen()) {
    memo->appendPlainText(tr("Nie mogę znaleźć pliku %1 :(").arg(fileName));
    return;
  }
  QString text = QString::fromUtf8(file.readAll());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);  // a last line end opens no new line
  memo->setPlainText(text);
}

int TForm1::SettingValue(Setting setting) const {
  const SettingControl& shown = settingControls_[setting];
  if (shown.list) return shown.list->currentIndex();
  return shown.first->isChecked() ? 0 : 1;
}

void TForm1::ShowSetting(Setting setting, int value) {
  const SettingControl& shown = settingControls_[setting];
  if (shown.list)
    shown.list->setCurrentIndex(ListIndex(value, shown.list));
  else
    (value != 0 ? shown.second : shown.first)->setChecked(true);
}

void TForm1::LoadSettings() {
  static_assert(NumericSettingCount == kNumericKeyCount, "one control per numeric key");
  SettingsFile ini;
  std::string error;
  // A missing file reads as having no keys; one that cannot be used is said so, then the same.
  if (!SettingsLoad(IniPath().toStdString(), &ini, &error) && !error.empty())
    ShowOptionsMessage(tr("Nie można odczytać ustawień: %1").arg(QString::fromStdString(error)),
                       tr("Błąd"), MessageErrorIcon);
  // Our own section is read key by key: a bad value in [Opcje] does not hide it.
  extras_->Load(ini);
  keys_->Load(ini);
  std::string text[kOptionsKeyCount];
  for (int i = 0; i < kOptionsKeyCount; ++i)
    if (!SettingsGetString(ini, kOptionsSection, kOptionsKeys[i], &text[i])) text[i] = kMissingKey;
  int value[kNumericKeyCount];
  for (int i = 0; i < kNumericKeyCount; ++i)
    if (!ParseWholeNumber(text[i], &value[i])) return;  // silently keep the window as it is

  for (int i = 0; i < kNumericKeyCount; ++i) ShowSetting(Setting(i), value[i]);
  folderMp3Edit_->setText(QString::fromUtf8(text[kNumericKeyCount].c_str()));
}

void TForm1::SaveSettings() {
  int value[kNumericKeyCount];
  for (int i = 0; i < kNumericKeyCount; ++i) value[i] = SettingValue(Setting(i));
  std::string folder = folderMp3Edit_->text().toStdString();
  const std::string path = IniPath().toStdString();

  bool ok = true;
  SettingsFile ini;
  const QFileInfo existing(IniPath());
  if (existing.exists()) {
    // Never write back a file that could not be read whole: its other contents would be lost.
    ok = existing.size() <= qint64(SettingsFileMaxBytes) && SettingsLoad(path, &ini);
  }
  // A line break in the folder would end the line and slip further keys into the file.
  if (folder.find_first_of("\r\n") != std::string::npos) ok = false;
  if (ok) {
    // A value the player left as it was keeps its bytes: "05" stays "05", and a folder in
    // an 8-bit code page is not turned into replacement characters.
    for (int i = 0; i < kNumericKeyCount; ++i) {
      std::string stored;
      const bool present = SettingsGetString(ini, kOptionsSection, kOptionsKeys[i], &stored);
      int was = 0;
      if (present && ParseWholeNumber(stored, &was) && was == value[i]) continue;
      // No driver chosen (none listed, or the file's beyond the list) is no choice to write:
      // the file keeps its value, a new file gets the default device.
      if (i == SoundDriverSetting && value[i] < 0) {
        if (present) continue;
        value[i] = 0;
      }
      SettingsSetInt(&ini, kOptionsSection, kOptionsKeys[i], value[i]);
    }
    std::string stored;
    if (SettingsGetString(ini, kOptionsSection, kKeyFolderMp3, &stored) &&
        QString::fromUtf8(stored.c_str()) == folderMp3Edit_->text())
      folder = stored;
    SettingsSetString(&ini, kOptionsSection, kKeyFolderMp3, folder);
    extras_->Save(&ini);
    keys_->Save(&ini);
    ok = SettingsSave(path, ini);
  }
  if (!ok) ShowOptionsMessage(tr("Błąd zapisu ustawień!"), tr("Błąd"), MessageErrorIcon);
}

void TForm1::ApplyPreset(int preset) {
  for (int i = 0; i < kNumericKeyCount; ++i)
    if (kPresets[preset][i] != kKeep) ShowSetting(Setting(i), kPresets[preset][i]);
}

void TForm1::Button1Click() { SaveSettings(); }

void TForm1::Button2Click() {
  SaveSettings();
  // Only the game beside this program, run in this folder so it reads the file just saved
  // and its Dane/; a failed start is not reported and the window closes anyway.
  QProcess::startDetached(programFolder_ + QStringLiteral("/Trevik"), QStringList(),
                          programFolder_);
  close();
}

void TForm1::Button3Click() { close(); }

void TForm1::Button4Click() {
  // The dialog opens at the folder the box names, a relative one taken from the program's
  // folder as the game takes it; a folder that does not exist leaves the dialog where it was.
  const QString folder = folderMp3Edit_->text();
  if (!folder.isEmpty()) folderDialog_->SetCurrentFolder(QDir(programFolder_).filePath(folder));
  folderDialog_->ShowOver(this);
}

void TForm1::Button5Click() { folderMp3Edit_->setText(U(kDefaultFolderMp3)); }

void TForm1::closeEvent(QCloseEvent* event) {
  FormClose();
  QWidget::closeEvent(event);
}

void TForm1::FormClose() { SoundClose(); }
