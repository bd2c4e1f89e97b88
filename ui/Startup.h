// The program's start-up and end: the application object with the name and
// title "Karvelo", the version set in CMake and the desktop file name, Qt's
// German translation (when it is installed) so that Qt's own dialogs speak
// German, the program icon, the main window Haupt, and the event loop.
// Closing the main window ends the loop; nothing is written at the end.
//
//   int main(int argc, char** argv) { return ui::RunKarvelo(argc, argv); }
#pragma once

class QApplication;

namespace ui {

// Name, version, desktop file name, icon and translation of an application
// object that exists.
// Returns whether Qt's German translation was found and installed.
bool SetUpApplication(QApplication& app);

// Creates the main window Haupt and then the hidden About window frmAbout
// that Haupt's About button shows, shows Haupt and runs the application's
// event loop until the window has been closed; returns the loop's exit code.
int RunMainWindow();

// Creates the application, sets it up and runs the main window.
int RunKarvelo(int& argc, char** argv);

}  // namespace ui
