#pragma once
// Shared pieces of the Opcje tests: a private program folder, captured message boxes, and
// the window's settings state in the order the file stores it.

#include <QByteArray>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTemporaryDir>

#include "options/form1.h"
#include "options/messages.h"

struct CapturedMessage {
  QString caption;
  QString text;
  OptionsMessageIcon icon;
};

inline QList<CapturedMessage>& Messages() {
  static QList<CapturedMessage> list;
  return list;
}

inline void CaptureMessage(const QString& caption, const QString& text, OptionsMessageIcon icon) {
  Messages().push_back({caption, text, icon});
}

inline int CountMessages(const QString& text) {
  int n = 0;
  for (const CapturedMessage& m : Messages()) n += m.text == text ? 1 : 0;
  return n;
}

// A control of a window, found by the name the form gives it ("RadioButton4", "Button1", …).
template <class T = QWidget>
T* Control(const QWidget& window, const char* name) {
  T* control = window.findChild<T*>(QString::fromLatin1(name));
  if (!control) qFatal("%s has no control %s", qPrintable(window.objectName()), name);
  return control;
}
inline QRadioButton* Radio(const QWidget& window, const char* name) {
  return Control<QRadioButton>(window, name);
}
inline QComboBox* Combo(const QWidget& window, const char* name) {
  return Control<QComboBox>(window, name);
}
inline QPushButton* Button(const QWidget& window, const char* name) {
  return Control<QPushButton>(window, name);
}
inline QLineEdit* Edit(const QWidget& window, const char* name) {
  return Control<QLineEdit>(window, name);
}
inline QLabel* Label(const QWidget& window, const char* name) {
  return Control<QLabel>(window, name);
}
inline QPlainTextEdit* Memo(const QWidget& window, const char* name) {
  return Control<QPlainTextEdit>(window, name);
}

// A program folder of the test's own (the window reads and writes only there).
struct ProgramFolder {
  QTemporaryDir dir;
  QString Path() const { return dir.path(); }
  QString File(const QString& name) const { return dir.filePath(name); }
  void Write(const QString& name, const QByteArray& bytes) const {
    QFile f(File(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
  }
  QByteArray Read(const QString& name) const {
    QFile f(File(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  bool Has(const QString& name) const { return QFile::exists(File(name)); }
};

// The eight values as the window would save them: "resolution,quality,mipmaps,driver,
// clouds,alpha,joystick,folder".
inline QString FormState(const TForm1& f) {
  return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8")
      .arg(Combo(f, "ComboBox1")->currentIndex())
      .arg(Radio(f, "RadioButton4")->isChecked() ? 0 : 1)
      .arg(Radio(f, "RadioButton6")->isChecked() ? 0 : 1)
      .arg(Combo(f, "ComboBox2")->currentIndex())
      .arg(Radio(f, "RadioButton8")->isChecked() ? 0 : 1)
      .arg(Radio(f, "RadioButton10")->isChecked() ? 0 : 1)
      .arg(Radio(f, "RadioButton12")->isChecked() ? 0 : 1)
      .arg(Edit(f, "Edit1")->text());
}

// The window as designed, before any file is read.
inline QString DesignedDefaults() { return QStringLiteral("5,1,1,-1,0,1,0,Dane/Radio/"); }

// An [Opcje] section holding the state written as FormState gives it.
inline QByteArray IniFor(const QString& state) {
  const QStringList v = state.split(QLatin1Char(','));
  const char* keys[8] = {"Rozdzielczosc", "JakoscTekstur", "Mipmaping", "KartaDzwiekowa",
                         "Zachmurzenie",  "AlphaFunc",     "Joystick",  "FolderMp3"};
  QByteArray out = "[Opcje]\n";
  for (int i = 0; i < 8; ++i) out += QByteArray(keys[i]) + "=" + v.value(i).toUtf8() + "\n";
  return out;
}
