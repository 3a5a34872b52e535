#pragma once
// The "Dodatki" page: every key of Opcje.ini's [Dodatki] section, each in a box of its own
// with a short explanation. "Klasyczny" sits on top; the single extras below it scroll, so
// keys added later (language, key bindings, routes …) are one more row of kExtras each.

#include <QCoreApplication>
#include <QString>
#include <QVector>

#include <string>
#include <vector>

#include "common/route_file.h"

struct SettingsFile;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QWidget;

class ExtrasPage {
  Q_DECLARE_TR_FUNCTIONS(ExtrasPage)

 public:
  // Builds the controls onto the page's sheet (TForm1's BuildControls). They carry names in
  // the form's manner ("GroupBox11", "CheckBox1", "ComboBox3", …), listed in extras_page.cpp.
  // `dataFolder` is the game's Dane/, where the route list comes from, with the player's own
  // routes folder (PlayerRoutesFolder).
  ExtrasPage(QWidget* sheet, const QString& dataFolder);

  // Shows the [Dodatki] keys of the file as the game reads them: a missing or unusable
  // value shows that key's default.
  void Load(const SettingsFile& file);
  // Writes every [Dodatki] key, the extras in their rows' order and "Klasyczny" last.
  // With "Klasyczny" checked the player's own choices are written, not the designed ones.
  void Save(SettingsFile* file) const;

 private:
  // One extra: its box and the control that holds its value.
  struct Row {
    QGroupBox* group = nullptr;
    QComboBox* list = nullptr;   // a choice among named values
    QSpinBox* number = nullptr;  // a number in a range
    QCheckBox* check = nullptr;  // on (1) or off (0)
    QLabel* explanation = nullptr;
    QLabel* details = nullptr;  // a route's town, length, stops and attribution
    std::string own;            // the player's value while "Klasyczny" shows the designed one
  };

  // The value the control shows, as the file stores it.
  std::string Shown(int row) const;
  void Show(int row, const std::string& value);
  // Checking "Klasyczny" shows every extra as the game was designed, greyed; unchecking
  // brings the player's own values back.
  void ApplyClassic(bool classic);

  QGroupBox* classicGroup_ = nullptr;
  QCheckBox* classicCheck_ = nullptr;
  QLabel* classicExplanation_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QVector<Row> rows_;
  std::vector<RouteSummary> routes_;  // the routes found, by name
  bool classicShown_ = false;
};
