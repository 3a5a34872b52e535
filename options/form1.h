#pragma once
// TForm1, the options window: edits Opcje.ini beside the program, shows the sound output's
// names and limits and the two help texts, and can start the game.

#include <QString>
#include <QWidget>

#include <memory>

class ExtrasPage;
class KeysPage;
class PageControl;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TForm2;

// The window's font, standing in for the 11-pixel "MS Sans Serif" the layout was drawn in.
QFont FormFont(int pixelSize);

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // Built once by main with the program's folder (tests pass a folder of their own): the
  // folder holds Opcje.ini, the help texts, the picture, the icon and the game. Runs FormCreate.
  // The controls carry the form's names ("RadioButton1", "Button1", …) as object names, so
  // the window can be inspected and tested by them.
  explicit TForm1(const QString& programFolder, QWidget* parent = nullptr);
  ~TForm1() override;

  // Folder of the program and the settings file in it.
  QString ProgramFolder() const { return programFolder_; }
  QString IniPath() const;

  // Read the settings into the controls (all or nothing) / write the controls to the file.
  void LoadSettings();
  void SaveSettings();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The numeric keys in the order the file stores them.
  enum Setting {
    ResolutionSetting,
    TextureQualitySetting,
    MipmapingSetting,
    SoundDriverSetting,
    CloudsSetting,
    AlphaFuncSetting,
    ControllerSetting,
    NumericSettingCount
  };
  // The control showing a setting: a list (the value is the item index) or a pair of radio
  // buttons (0 checks the first, any other value the second).
  struct SettingControl {
    QComboBox* list = nullptr;
    QRadioButton* first = nullptr;
    QRadioButton* second = nullptr;
  };

  void BuildControls();
  void LoadPictures();
  // Shows a text file of the program folder: fileName (the language's), else polishName.
  void LoadHelpText(QPlainTextEdit* memo, const QString& fileName, const QString& polishName);
  // A setting's value as the file stores it (−1 for a list with nothing selected).
  int SettingValue(Setting setting) const;
  // Shows a value read from the file or a preset; an index outside the list selects nothing.
  void ShowSetting(Setting setting, int value);
  // Sets the controls the preset names (0 "Niskie", 1 "Średnie", 2 "Wysokie").
  void ApplyPreset(int preset);

  // Event handlers, named after the form's controls.
  void FormCreate();
  void FormClose();
  void Button1Click();  // "&Zapisz"
  void Button2Click();  // "Z&apisz i uruchom grę"
  void Button3Click();  // "Za&mknij"
  void Button4Click();  // "szukaj"
  void Button5Click();  // "domyślny"

  PageControl* pages_ = nullptr;
  QWidget* generalPage_ = nullptr;    // "Ogólne"
  QWidget* graphicsPage_ = nullptr;   // "Grafika"
  QWidget* soundPage_ = nullptr;      // "Dźwięk"
  QWidget* temporaryPage_ = nullptr;  // "Tymczasowe opcje"
  QWidget* keysPage_ = nullptr;       // "Klawiszologia"
  QWidget* whatsNewPage_ = nullptr;   // "Co nowego"
  QWidget* extrasSheet_ = nullptr;    // "Dodatki", our own page after the designed six
  QWidget* keysSheet_ = nullptr;      // "Klawisze", the key bindings, after "Dodatki"

  QLabel* picture_ = nullptr;
  QGroupBox* presetGroup_ = nullptr;
  QRadioButton* presetRadios_[3] = {};  // "Niskie", "Średnie", "Wysokie"

  QGroupBox* resolutionGroup_ = nullptr;
  QComboBox* resolutionCombo_ = nullptr;
  QGroupBox* textureQualityGroup_ = nullptr;
  QRadioButton* textureHighRadio_ = nullptr;
  QRadioButton* textureLowRadio_ = nullptr;
  QGroupBox* mipmapingGroup_ = nullptr;
  QRadioButton* mipmapsOnRadio_ = nullptr;
  QRadioButton* mipmapsOffRadio_ = nullptr;
  QGroupBox* alphaFuncGroup_ = nullptr;
  QRadioButton* alphaTestRadio_ = nullptr;
  QRadioButton* alphaBlendRadio_ = nullptr;

  QGroupBox* soundDriverGroup_ = nullptr;
  QComboBox* soundDriverCombo_ = nullptr;
  QGroupBox* folderMp3Group_ = nullptr;
  QLineEdit* folderMp3Edit_ = nullptr;
  QPushButton* browseFolderButton_ = nullptr;
  QPushButton* defaultFolderButton_ = nullptr;
  QGroupBox* soundInfoGroup_ = nullptr;
  QLabel* maxSamplesCaption_ = nullptr;
  QLabel* maxSamplesLabel_ = nullptr;
  QLabel* maxChannelsCaption_ = nullptr;
  QLabel* maxChannelsLabel_ = nullptr;

  QGroupBox* cloudsGroup_ = nullptr;
  QRadioButton* dayRadio_ = nullptr;
  QRadioButton* nightRadio_ = nullptr;

  QPlainTextEdit* keysMemo_ = nullptr;
  QGroupBox* controllerGroup_ = nullptr;
  QRadioButton* keyboardRadio_ = nullptr;
  QRadioButton* joystickRadio_ = nullptr;

  QPlainTextEdit* whatsNewMemo_ = nullptr;

  QPushButton* saveButton_ = nullptr;
  QPushButton* saveAndRunButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;

  TForm2* folderDialog_ = nullptr;
  std::unique_ptr<ExtrasPage> extras_;  // the controls of [Dodatki]
  KeysPage* keys_ = nullptr;            // the controls of [Klawisze], owned by its sheet

  SettingControl settingControls_[NumericSettingCount];

  QString programFolder_;
};
