// The program's start-up and end: the application object with the name and
// title "Karvelo", the version set in CMake and the desktop file name, Qt's
// German translation (when it is installed) so that Qt's own dialogs speak
// German, the program icon, the main window Haupt, and the event loop.
// Closing the main window ends the loop; nothing is written at the end.
//
// Program arguments: `karvelo FILE|FOLDER...` starts with those entries in
// the list, added as a drop adds them (THaupt::AddPaths); `--help` and
// `--version` print and end; `--` makes every later argument a path; any
// other option is refused with exit code 2.
//
//   int main(int argc, char** argv) { return ui::RunKarvelo(argc, argv); }
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "window/CommandLine.h"

class QApplication;

namespace ui {

// What the program arguments (without the program's name) ask for
// (window::ParseCommandLine), on Qt's types.
struct CommandLine {
  using Action = window::CommandLine::Action;
  Action action = Action::Run;
  QList<QByteArray> paths;  // for Run, as given
  QString message;          // for Help, Version and Refuse: the text to print
};
CommandLine ParseCommandLine(const QList<QByteArray>& arguments);

// Name, version, desktop file name, icon and translation of an application
// object that exists.
// Returns whether Qt's German translation was found and installed.
bool SetUpApplication(QApplication& app);

// Starts as window::RunStartup orders it: the main window Haupt, then the
// hidden About window frmAbout that Haupt's About button shows, `paths`
// (absolute) into the list, Haupt shown, what the adding has to tell from
// the event loop; then runs the loop until the window has been closed and
// returns its exit code.
int RunMainWindow(const QList<QByteArray>& paths = {});

// Creates the application, sets it up and runs the main window.
int RunKarvelo(int& argc, char** argv);

}  // namespace ui
