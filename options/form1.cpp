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
#include <string>

#include "common/settings_file.h"
#include "game/sound/sound_layer.h"
#include "options/form2.h"
#include "options/messages.h"
#include "options/page_control.h"

namespace {
constexpr int kHintMs = 6000;  // hints stay up this long
const char* const kSection = "Opcje";
const char* const kMissingKey = "Auto-off.ini";  // what a missing key reads as
const char* const kDefaultFolder = "Dane/Radio/";
// Keys in the order they are read and written; the last one is the folder text.
const char* const kKeys[8] = {"Rozdzielczosc", "JakoscTekstur", "Mipmaping", "KartaDzwiekowa",
                              "Zachmurzenie",  "AlphaFunc",     "Joystick",  "FolderMp3"};

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

void SetHint(QWidget* w, const char* hint) {
  w->setToolTip(U(hint));
  w->setToolTipDuration(kHintMs);
}

QGroupBox* MakeGroup(QWidget* parent, const char* caption, int x, int y, int w, int h) {
  QGroupBox* g = new QGroupBox(U(caption), parent);
  g->setGeometry(x, y, w, h);
  return g;
}

QRadioButton* MakeRadio(QWidget* parent, const char* caption, int x, int y, int w,
                        const char* hint) {
  QRadioButton* r = new QRadioButton(U(caption), parent);
  r->setGeometry(x, y, w, 17);
  if (hint) SetHint(r, hint);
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
  setWindowTitle(U("Trevik: Opcje"));
  setFont(FormFont(11));
  setFixedSize(342, 386);
  move(193, 106);
  BuildControls();
  LoadPictures();
  FormCreate();
  // The folder dialog lives as long as this window, hidden until "szukaj" shows it.
  Form2 = new TForm2(this, QDir::currentPath());
}

TForm1::~TForm1() {
  if (SoundIsOpen()) SoundClose();
}

QString TForm1::IniPath() const { return programFolder_ + QStringLiteral("/Opcje.ini"); }

void TForm1::BuildControls() {
  PageControl1 = new PageControl(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setGeometry(0, 0, 342, 361);
  TabSheet1 = PageControl1->AddPage(U("Ogólne"));
  TabSheet2 = PageControl1->AddPage(U("Grafika"));
  TabSheet3 = PageControl1->AddPage(U("Dźwięk"));
  TabSheet4 = PageControl1->AddPage(U("Tymczasowe opcje"));
  TabSheet5 = PageControl1->AddPage(U("Klawiszologia"));
  TabSheet6 = PageControl1->AddPage(U("Co nowego"));

  // Ogólne
  Image1 = new QLabel(TabSheet1);
  Image1->setGeometry(8, 8, 318, 224);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  GroupBox1 = MakeGroup(TabSheet1, " Autoustawienia ", 8, 240, 318, 57);
  RadioButton1 = MakeRadio(GroupBox1, "Niskie", 19, 24, 97,
                           "Ustawienia dla najwolniejszych komputerów. Największa wydajność "
                           "kosztem najgorszej grafiki.");
  RadioButton2 = MakeRadio(GroupBox1, "Średnie", 121, 24, 97,
                           "Ustawienia dla średnich komputerów. Średnia grafika kosztem "
                           "mniejszej wydajności.");
  RadioButton3 = MakeRadio(GroupBox1, "Wysokie", 226, 24, 85,
                           "Ustawienia dla najlepszych komputerów. Najlepsza grafika kosztem "
                           "najgorszej wydajności.");

  // Grafika
  GroupBox2 = MakeGroup(TabSheet2, " Rozdzielczość ", 8, 8, 153, 65);
  ComboBox1 = new QComboBox(GroupBox2);
  ComboBox1->setGeometry(16, 24, 121, 21);
  ComboBox1->addItems({U("640 X 480 X 16"), U("800 X 600 X 16"), U("1024 X 768 X 16"),
                       U("640 X 480 X 32"), U("800 X 600 X 32"), U("1024 X 768 X 32")});
  ComboBox1->setCurrentIndex(5);
  SetHint(ComboBox1, "Rozdzielczość z jaką ma się uruchomić gra");
  GroupBox3 = MakeGroup(TabSheet2, " Jakość tekstur ", 172, 8, 153, 65);
  RadioButton4 = MakeRadio(GroupBox3, "Wysoka", 16, 20, 121, "Tekstury o najwyższej rozdzielczości");
  RadioButton5 = MakeRadio(GroupBox3, "Niska", 16, 40, 121, "Tekstury o najniższej rozdzielczości");
  RadioButton5->setChecked(true);
  GroupBox4 = MakeGroup(TabSheet2, " Mipmaping ", 172, 79, 153, 65);
  RadioButton6 = MakeRadio(GroupBox4, "Włączony", 16, 20, 121,
                           "Włącz mipmaping (gorsza grafika, lepsza wydajność)");
  RadioButton7 = MakeRadio(GroupBox4, "Wyłączony", 16, 40, 121,
                           "Wyłącz mipmaping (lepsza grafika, gorsza wydajność)");
  RadioButton7->setChecked(true);
  GroupBox9 = MakeGroup(TabSheet2, " Funkcja alpha ", 8, 79, 153, 65);
  RadioButton10 = MakeRadio(GroupBox9, "Alpha test", 16, 20, 121,
                            "Gorsza grafika, ale lepsza wydajność");
  RadioButton11 = MakeRadio(GroupBox9, "Blend", 16, 40, 121, "Lepsza grafika, ale gorsza wydajność");
  RadioButton11->setChecked(true);

  // Dźwięk
  GroupBox6 = MakeGroup(TabSheet3, " Karta dźwiękowa ", 8, 8, 318, 63);
  ComboBox2 = new QComboBox(GroupBox6);
  ComboBox2->setGeometry(15, 24, 289, 21);
  ComboBox2->addItem(U("Podstawowy sterownik dźwięku"));
  ComboBox2->setCurrentIndex(-1);
  SetHint(ComboBox2, "Sterowniki karty dźwiękowej");
  GroupBox8 = MakeGroup(TabSheet3, " Folder dla plików mp3 (Radio) ", 8, 77, 318, 65);
  Edit1 = new QLineEdit(U(kDefaultFolder), GroupBox8);
  Edit1->setGeometry(15, 24, 242, 21);
  Button4 = new QPushButton(U("szukaj"), GroupBox8);
  Button4->setGeometry(264, 24, 41, 10);
  SetHint(Button4, "Przeszukaj folder z plikami muzycznymi");
  Button5 = new QPushButton(U("domyślny"), GroupBox8);
  Button5->setGeometry(264, 35, 41, 10);
  SetHint(Button5, "Ustaw domyślny katalog");
  for (QPushButton* small : {Button4, Button5}) {
    small->setFont(FormFont(7));
    // The stock bevel leaves no room for text in a 10-pixel button.
    small->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; margin: 0px; }"));
  }
  GroupBox7 = MakeGroup(TabSheet3, " Info o karcie dźwiękowej ", 8, 148, 318, 66);
  Label3 = MakeLabel(GroupBox7, U("Maksymalna ilość sampli:"), 16, 20);
  Label1 = MakeLabel(GroupBox7, QString(), 155, 20);
  Label4 = MakeLabel(GroupBox7, U("Maksymalna ilość kanałów:"), 16, 36);
  Label2 = MakeLabel(GroupBox7, QString(), 155, 36);

  // Tymczasowe opcje
  GroupBox5 = MakeGroup(TabSheet4, " Zachmurzenie (Pora dnia) ", 8, 8, 153, 65);
  RadioButton8 = MakeRadio(GroupBox5, "Małe (Dzień)", 16, 20, 121, "Wyłącz zachmurzenie (Dzień)");
  RadioButton9 = MakeRadio(GroupBox5, "Duże (Noc)", 16, 40, 121, "Włącz zachmurzenie (Noc)");
  RadioButton8->setChecked(true);

  // Klawiszologia
  Memo1 = new QPlainTextEdit(TabSheet5);
  Memo1->setGeometry(0, 0, 334, 241);
  GroupBox10 = MakeGroup(TabSheet5, " Sterowanie ", 8, 248, 318, 57);
  RadioButton12 = MakeRadio(GroupBox10, "Klawiatura", 40, 24, 113, nullptr);
  RadioButton13 = MakeRadio(GroupBox10, "Joystick", 184, 24, 113, nullptr);
  RadioButton12->setChecked(true);

  // Co nowego
  Memo2 = new QPlainTextEdit(TabSheet6);
  Memo2->setGeometry(0, 0, TabSheet6->width(), TabSheet6->height());
  for (QPlainTextEdit* memo : {Memo1, Memo2}) {
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }
  // Memo1 keeps its selection visible when focus moves away.
  QPalette keep = Memo1->palette();
  keep.setColor(QPalette::Inactive, QPalette::Highlight,
                keep.color(QPalette::Active, QPalette::Highlight));
  keep.setColor(QPalette::Inactive, QPalette::HighlightedText,
                keep.color(QPalette::Active, QPalette::HighlightedText));
  Memo1->setPalette(keep);

  Button1 = new QPushButton(U("&Zapisz"), this);
  Button1->setGeometry(0, 361, 97, 25);
  SetHint(Button1, "Zapisz aktualne ustawienia");
  Button2 = new QPushButton(U("Z&apisz i uruchom grę"), this);
  Button2->setGeometry(97, 361, 148, 25);
  SetHint(Button2, "Zapisz aktualne ustawienia i uruchom grę");
  Button3 = new QPushButton(U("Za&mknij"), this);
  Button3->setGeometry(245, 361, 97, 25);
  SetHint(Button3, "Zamknij program");

  // Names as the form has them, so the window can be inspected and tested by name.
  const std::pair<QWidget*, const char*> names[] = {
      {TabSheet1, "TabSheet1"},       {TabSheet2, "TabSheet2"},       {TabSheet3, "TabSheet3"},
      {TabSheet4, "TabSheet4"},       {TabSheet5, "TabSheet5"},       {TabSheet6, "TabSheet6"},
      {Image1, "Image1"},             {GroupBox1, "GroupBox1"},       {GroupBox2, "GroupBox2"},
      {GroupBox3, "GroupBox3"},       {GroupBox4, "GroupBox4"},       {GroupBox5, "GroupBox5"},
      {GroupBox6, "GroupBox6"},       {GroupBox7, "GroupBox7"},       {GroupBox8, "GroupBox8"},
      {GroupBox9, "GroupBox9"},       {GroupBox10, "GroupBox10"},     {RadioButton1, "RadioButton1"},
      {RadioButton2, "RadioButton2"}, {RadioButton3, "RadioButton3"}, {RadioButton4, "RadioButton4"},
      {RadioButton5, "RadioButton5"}, {RadioButton6, "RadioButton6"}, {RadioButton7, "RadioButton7"},
      {RadioButton8, "RadioButton8"}, {RadioButton9, "RadioButton9"}, {RadioButton10, "RadioButton10"},
      {RadioButton11, "RadioButton11"}, {RadioButton12, "RadioButton12"},
      {RadioButton13, "RadioButton13"}, {ComboBox1, "ComboBox1"},     {ComboBox2, "ComboBox2"},
      {Edit1, "Edit1"},               {Button1, "Button1"},           {Button2, "Button2"},
      {Button3, "Button3"},           {Button4, "Button4"},           {Button5, "Button5"},
      {Label1, "Label1"},             {Label2, "Label2"},             {Label3, "Label3"},
      {Label4, "Label4"},             {Memo1, "Memo1"},               {Memo2, "Memo2"}};
  for (const auto& n : names) n.first->setObjectName(QString::fromLatin1(n.second));

  connect(RadioButton1, &QRadioButton::clicked, this, &TForm1::RadioButton1Click);
  connect(RadioButton2, &QRadioButton::clicked, this, &TForm1::RadioButton2Click);
  connect(RadioButton3, &QRadioButton::clicked, this, &TForm1::RadioButton3Click);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);

  // Ctrl+Tab steps through the pages as in any tabbed dialog.
  QShortcut* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
  connect(next, &QShortcut::activated, this,
          [this] { PageControl1->setCurrentIndex((PageControl1->currentIndex() + 1) % 6); });
  QShortcut* prev = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
  connect(prev, &QShortcut::activated, this,
          [this] { PageControl1->setCurrentIndex((PageControl1->currentIndex() + 5) % 6); });
}

void TForm1::LoadPictures() {
  QPixmap picture(programFolder_ + QStringLiteral("/Opcje.bmp"));
  if (!picture.isNull()) {
    // The frame keeps the designed size; a picture of another size is fitted into it.
    if (picture.size() != Image1->size())
      picture = picture.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Image1->setPixmap(picture);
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
  if (!SoundInit(44100, 32))
    ShowOptionsMessage(U("Inicjalizacja dźwięku zakończyła się niepowodzeniem!"), U("Błąd"),
                       MessageNoIcon);
  const char* second = SoundGetDriverName(1);
  ComboBox2->addItem(second ? QString::fromUtf8(second) : QString());
  ComboBox2->setCurrentIndex(-1);
  Label1->setText(QString::number(SoundGetMaxSamples()));
  Label1->adjustSize();
  Label2->setText(QString::number(SoundGetMaxChannels()));
  Label2->adjustSize();
  LoadSettings();
  LoadHelpText(Memo1, QStringLiteral("Klawiszologia.txt"));
  LoadHelpText(Memo2, QStringLiteral("Co nowego.txt"));
}

void TForm1::LoadHelpText(QPlainTextEdit* memo, const QString& fileName) {
  QFile file(programFolder_ + QLatin1Char('/') + fileName);
  // An unreadable file counts as missing rather than stopping the program.
  if (!file.open(QIODevice::ReadOnly)) {
    memo->appendPlainText(U("Nie mogę znaleźć pliku ") + fileName + U(" :("));
    return;
  }
  QString text = QString::fromUtf8(file.readAll());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);  // a last line end opens no new line
  memo->setPlainText(text);
}

void TForm1::LoadSettings() {
  SettingsFile ini;
  std::string error;
  // A missing file reads as having no keys; one that cannot be used is said so, then the same.
  if (!SettingsLoad(IniPath().toStdString(), &ini, &error) && !error.empty())
    ShowOptionsMessage(U("Nie można odczytać ustawień: ") + QString::fromStdString(error),
                       U("Błąd"), MessageErrorIcon);
  std::string text[8];
  for (int i = 0; i < 8; ++i)
    if (!SettingsGetString(ini, kSection, kKeys[i], &text[i])) text[i] = kMissingKey;
  int value[7];
  for (int i = 0; i < 7; ++i)
    if (!ParseWholeNumber(text[i], &value[i])) return;  // silently keep the window as it is

  ComboBox1->setCurrentIndex(ListIndex(value[0], ComboBox1));
  (value[1] != 0 ? RadioButton5 : RadioButton4)->setChecked(true);
  (value[2] != 0 ? RadioButton7 : RadioButton6)->setChecked(true);
  ComboBox2->setCurrentIndex(ListIndex(value[3], ComboBox2));
  (value[4] != 0 ? RadioButton9 : RadioButton8)->setChecked(true);
  (value[5] != 0 ? RadioButton11 : RadioButton10)->setChecked(true);
  (value[6] != 0 ? RadioButton13 : RadioButton12)->setChecked(true);
  Edit1->setText(QString::fromUtf8(text[7].c_str()));
}

void TForm1::SaveSettings() {
  const int value[7] = {
      ComboBox1->currentIndex(),         RadioButton4->isChecked() ? 0 : 1,
      RadioButton6->isChecked() ? 0 : 1, ComboBox2->currentIndex(),
      RadioButton8->isChecked() ? 0 : 1, RadioButton10->isChecked() ? 0 : 1,
      RadioButton12->isChecked() ? 0 : 1};
  std::string folder = Edit1->text().toStdString();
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
    for (int i = 0; i < 7; ++i) {
      std::string stored;
      int was = 0;
      if (SettingsGetString(ini, kSection, kKeys[i], &stored) && ParseWholeNumber(stored, &was) &&
          was == value[i])
        continue;
      SettingsSetInt(&ini, kSection, kKeys[i], value[i]);
    }
    std::string stored;
    if (SettingsGetString(ini, kSection, kKeys[7], &stored) &&
        QString::fromUtf8(stored.c_str()) == Edit1->text())
      folder = stored;
    SettingsSetString(&ini, kSection, kKeys[7], folder);
    ok = SettingsSave(path, ini);
  }
  if (!ok) ShowOptionsMessage(U("Błąd zapisu ustawień!"), U("Błąd"), MessageErrorIcon);
}

void TForm1::RadioButton1Click() {
  ComboBox1->setCurrentIndex(0);
  RadioButton5->setChecked(true);
  RadioButton6->setChecked(true);
  RadioButton10->setChecked(true);
  ComboBox2->setCurrentIndex(1);
}

void TForm1::RadioButton2Click() {
  ComboBox1->setCurrentIndex(4);
  RadioButton4->setChecked(true);
  RadioButton6->setChecked(true);
  RadioButton11->setChecked(true);
  ComboBox2->setCurrentIndex(1);
}

void TForm1::RadioButton3Click() {
  ComboBox1->setCurrentIndex(5);
  RadioButton4->setChecked(true);
  RadioButton7->setChecked(true);
  RadioButton11->setChecked(true);
  ComboBox2->setCurrentIndex(1);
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

void TForm1::Button4Click() { Form2->ShowOver(this); }

void TForm1::Button5Click() { Edit1->setText(U(kDefaultFolder)); }

void TForm1::closeEvent(QCloseEvent* event) {
  FormClose();
  QWidget::closeEvent(event);
}

void TForm1::FormClose() { SoundClose(); }
