// Small helpers of the window tests: a window's control by its objectName,
// files chosen in the open dialog as a user does, whole files as bytes, and
// the event loop caught up with everything posted so far.
//
//   auto* list = FindControl<QListWidget>(window, "BoxFiles");  // fatal if missing
//   ChooseFiles(dialog, folder, {"a.html", "b.htm"});           // typed, then "Öffnen"
//   QVERIFY(Write(path, "<HEAD>"));  QCOMPARE(ReadAll(path), QByteArray("<HEAD>"));
//   QVERIFY(RunPostedEvents());  // then check that nothing more happened
#pragma once

#include <limits>

#include <QByteArray>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QLatin1String>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace test_support {

// The child of `window` named `name`; ends the test program when there is
// none, so that a renamed control fails loudly.
template <typename T = QWidget>
T* FindControl(const QWidget* window, const char* name) {
  T* control = window->findChild<T*>(QLatin1String(name));
  if (!control) qFatal("no control %s", name);
  return control;
}

// Types the names (quoted) into the open dialog's file name field while it
// shows `folder`, and presses "Öffnen". A dialog that refuses the names is
// cancelled, so that a test fails instead of hanging.
inline void ChooseFiles(QFileDialog* dialog, const QString& folder, const QStringList& names) {
  dialog->setDirectory(folder);
  QStringList quoted;
  for (const QString& name : names) quoted << QLatin1Char('"') + name + QLatin1Char('"');
  if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    edit->setText(quoted.join(QLatin1Char(' ')));
  static_cast<QDialog*>(dialog)->accept();
  if (dialog->isVisible()) dialog->reject();
}

// The bytes of the file at `path`, or "<missing>" when it cannot be read.
inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Makes or empties the file at `path` and writes `bytes`; false on failure.
inline bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Handles every event posted so far, the low-priority ones such as a
// widget's repaint request included: a sentinel posted last, at the lowest
// priority, marks the end. False when it did not arrive within `timeoutMs`.
// For checks that nothing more happens once the event loop has caught up,
// in place of a fixed wait.
inline bool RunPostedEvents(int timeoutMs = 5000) {
  class Sentinel : public QObject {
   public:
    bool arrived = false;
    bool event(QEvent* event) override {
      if (event->type() != QEvent::User) return QObject::event(event);
      arrived = true;
      return true;
    }
  } sentinel;
  QCoreApplication::postEvent(&sentinel, new QEvent(QEvent::User), std::numeric_limits<int>::min());
  return QTest::qWaitFor([&] { return sentinel.arrived; }, timeoutMs);
}

}  // namespace test_support
