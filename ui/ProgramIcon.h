// The program's name on the desktop and its icon. The desktop id (set once
// in CMake as KARVELO_APP_ID) names the installed desktop file, the AppStream
// metadata and the icon, so that menus, docks and window managers match the
// running program to its entry.
//
// Installed, the icon comes from the icon theme under that id, so the window
// shows what the menu shows; run from the build tree, where no theme holds
// it, the compiled-in pictures of the same design serve at every size.
//
//   QGuiApplication::setDesktopFileName(DesktopId());  // "org.example.karvelo"
//   QApplication::setWindowIcon(ProgramIcon());
#pragma once

#include <QIcon>
#include <QString>

namespace ui {

QString DesktopId();

QIcon ProgramIcon();

}  // namespace ui
