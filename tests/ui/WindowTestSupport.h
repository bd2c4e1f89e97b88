// Small helpers of the window tests: a window's control by its objectName,
// where screenshots go, and files chosen in the open dialog as a user does.
//
//   auto* list = FindControl<QListWidget>(window, "BoxFiles");  // fatal if missing
//   window->grab().save(ScreenshotPath("haupt-collapsed.png"));
//   ChooseFiles(dialog, folder, {"a.html", "b.htm"});           // typed, then "Öffnen"
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLatin1String>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

// The child of `window` named `name`; ends the test program when there is
// none, so that a renamed control fails loudly.
template <typename T = QWidget>
T* FindControl(const QWidget* window, const char* name) {
  T* control = window->findChild<T*>(QLatin1String(name));
  if (!control) qFatal("no control %s", name);
  return control;
}

// <test program's folder>/screenshots/<name>; the folder is made when missing.
inline QString ScreenshotPath(const QString& name) {
  QDir dir(QCoreApplication::applicationDirPath());
  dir.mkpath(QStringLiteral("screenshots"));
  return dir.filePath(QStringLiteral("screenshots/") + name);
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
