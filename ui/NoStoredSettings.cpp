#include "ui/NoStoredSettings.h"

#include <QSettings>
#include <QString>

namespace ui {

void KeepNoStoredSettings() {
  // A resource folder that no resource file holds; nothing can be made in it.
  const QString nowhere = QStringLiteral(":/karvelo-stores-nothing");
  // The native format is an INI file on Linux and other Unix systems, whose
  // folder is set here. On Windows and macOS it is the registry and the
  // preferences, whose places cannot be set: there the INI format becomes
  // the default, which newer Qt versions use for such QSettings too (Qt 6.4
  // still takes the native format for them).
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(format, QSettings::UserScope, nowhere);
    QSettings::setPath(format, QSettings::SystemScope, nowhere);
  }
  QSettings::setDefaultFormat(QSettings::IniFormat);
}

}  // namespace ui
