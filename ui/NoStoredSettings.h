// Karvelo stores nothing between launches, but Qt's own dialogs would: the
// open dialog reads its history, last folder and view mode from QSettings
// "QtProject" when it is created and writes them back when it is destroyed
// (QtProject.conf in the user's configuration folder, or the registry).
//
// KeepNoStoredSettings() points every QSettings that names no file of its
// own (organisation and application only) at a file inside a folder of Qt's
// read-only resource system. Such a file can be neither found nor created
// there: reading gives nothing, and writing fails quietly (the QSettings
// object reports AccessError) before anything touches the disk: no folder,
// no temporary file, no lock file. It changes process-wide defaults only and
// may be called any number of times; call it before the first such
// QSettings is made, so before the first QFileDialog. (Windows and macOS
// keep such settings in the registry and the preferences, which Qt cannot
// redirect: there only Qt versions that take the default format for them
// are covered.)
//
//   KeepNoStoredSettings();
//   QFileDialog dialog;   // starts with no history and leaves none behind
#pragma once

namespace ui {

void KeepNoStoredSettings();

}  // namespace ui
