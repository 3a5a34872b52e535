#pragma once
// TForm1, the options window: edits Opcje.ini beside the program, shows the sound output's
// names and limits and the two help texts, and can start the game.

#include <QString>
#include <QWidget>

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
  explicit TForm1(const QString& programFolder, QWidget* parent = nullptr);
  ~TForm1() override;

  // Folder of the program and the settings file in it.
  QString ProgramFolder() const { return programFolder_; }
  QString IniPath() const;

  // Read the settings into the controls (all or nothing) / write the controls to the file.
  void LoadSettings();
  void SaveSettings();

  // Event handlers, connected to their controls; public so tests can drive them directly.
  void FormCreate();
  void RadioButton1Click();
  void RadioButton2Click();
  void RadioButton3Click();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();

  PageControl* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QWidget* TabSheet3 = nullptr;
  QWidget* TabSheet4 = nullptr;
  QWidget* TabSheet5 = nullptr;
  QWidget* TabSheet6 = nullptr;
  QLabel* Image1 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  QGroupBox* GroupBox4 = nullptr;
  QGroupBox* GroupBox5 = nullptr;
  QGroupBox* GroupBox6 = nullptr;
  QGroupBox* GroupBox7 = nullptr;
  QGroupBox* GroupBox8 = nullptr;
  QGroupBox* GroupBox9 = nullptr;
  QGroupBox* GroupBox10 = nullptr;
  QRadioButton* RadioButton1 = nullptr;
  QRadioButton* RadioButton2 = nullptr;
  QRadioButton* RadioButton3 = nullptr;
  QRadioButton* RadioButton4 = nullptr;
  QRadioButton* RadioButton5 = nullptr;
  QRadioButton* RadioButton6 = nullptr;
  QRadioButton* RadioButton7 = nullptr;
  QRadioButton* RadioButton8 = nullptr;
  QRadioButton* RadioButton9 = nullptr;
  QRadioButton* RadioButton10 = nullptr;
  QRadioButton* RadioButton11 = nullptr;
  QRadioButton* RadioButton12 = nullptr;
  QRadioButton* RadioButton13 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button4 = nullptr;
  QPushButton* Button5 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPlainTextEdit* Memo2 = nullptr;
  TForm2* Form2 = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void LoadPictures();
  void LoadHelpText(QPlainTextEdit* memo, const QString& fileName);
  void FormClose();

  QString programFolder_;
  bool soundOpen_ = false;
};
