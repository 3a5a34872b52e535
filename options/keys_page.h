#pragma once
// The "Klawisze" page: every action of the game with the keys and controller buttons that
// trigger it, as Opcje.ini's [Klawisze] section binds them. A key is bound by choosing the
// action and pressing the key ("press a key to bind"); a key that another action has too is
// warned about; "restore defaults" brings every action back to its own keys.

#include <QCoreApplication>
#include <QObject>
#include <QString>

#include <string>

#include "game/sim/key_bindings.h"

struct SettingsFile;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

class KeysPage : public QObject {
  Q_OBJECT

 public:
  // Builds the controls onto the page's sheet.
  explicit KeysPage(QWidget* sheet);

  // Shows the bindings as the game reads them from the file (lines it cannot use read as
  // their actions' defaults).
  void Load(const SettingsFile& file);
  // Writes [Klawisze]: a line for every action bound otherwise than by default, and the
  // lines already in the file set to what the page shows.
  void Save(SettingsFile* file) const;

  // The bindings the page shows (tests).
  const KeyBindingsRecord& Bindings() const { return bindings_; }
  // The position (SDL scancode) of a key press as Qt reports it: by the keyboard's own code
  // where the window system gives one, else by the key's name; 0 for none.
  static int ScancodeOfKeyEvent(const QKeyEvent* event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void StartCapture();
  void Bind(int action, int scancode);
  void RestoreDefaults();
  void ShowRows();

  QTableWidget* table_ = nullptr;
  QPushButton* bindButton_ = nullptr;
  QPushButton* defaultsButton_ = nullptr;
  QLabel* status_ = nullptr;
  KeyBindingsRecord bindings_ = DefaultKeyBindings();
  int capturing_ = -1;  // the action waiting for its key, -1 when none
};
