/*
 * Looks the icon up in the theme under the application id, with compiled-in PNGs of seven sizes as
 * fallback.
 */
#include "ui/ProgramIcon.h"

#include "karvelo/BuildInfo.h"

namespace ui {

QString DesktopId() { return QString::fromLatin1(build_info::kAppId); }

QIcon ProgramIcon() {
  QIcon compiled_in;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    compiled_in.addFile(QStringLiteral(":/icons/karvelo-%1.png").arg(size), QSize(size, size));
  return QIcon::fromTheme(DesktopId(), compiled_in);
}

}  // namespace ui
