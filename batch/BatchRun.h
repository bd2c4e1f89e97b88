// The batch run behind the main window's execute button: start check, backup
// copies, then load, edit and rewrite every listed file, with progress
// reports, questions and closing messages. Synchronous; keeps no state from
// one run to the next.
//
// Before anything is locked or copied, a backup prefix that would lead out
// of the files' folders (BackupPrefixStaysInFolder) is refused with the
// error UnsafeBackupPrefixMessage, and the run does not start.
//
// RunBatch reads the file list and each choice from `window` at the moment it
// needs it, so a change made while the run processes pending events takes
// effect at the next read. An error that leaves the run (a FileError from
// `files`, or any other exception) ends it: the inputs are enabled again, the
// cursor restored, the status panel keeps its last text, and then
// platform.ShowError shows the message. When window.EndRequested() turns true
// the run finishes the backup copy or file in hand, starts nothing further,
// shows no question and no closing message, leaves the status panel as it is
// (no ResetStatus: the window is about to close), restores inputs and cursor
// and returns.
// Replacements that `files` holds back (FileService::CommitPending) are put
// in place before the closing message, before an error is shown and when the
// run ends early; when one of them fails, its error is the one shown and the
// status line names that file again (name + ": wird geschrieben...").
// A listed file that is a backup copy Karvelo made (FileService::
// IsMarkedBackup) is neither backed up nor edited, whatever its name and its
// neighbours; right after the start check one warning names every such
// entry ("Datei /d/backup_a.html ist eine Sicherheitskopie von Karvelo und
// bleibt, wie sie ist."), and the run goes on with the others.
//
//   RunBatch(main_window, qt_platform, *MakeSystemFileService());
#pragma once

#include <string>

namespace files {
class FileService;
}  // namespace files

namespace batch {

class RunHost;
class Platform;

void RunBatch(RunHost& window, Platform& platform, files::FileService& files);

// Copies `source` to `backup_path`, never overwriting an existing file, and
// reports a failure to the user itself: when the copy throws, the error
// "Fataler Fehler: " + its message ("Zu wenig Arbeitsspeicher" when memory ran
// out, as for an error that ends the run); for every failed copy, the error
// "Fehler beim Erstellen der Sicherheiskopie '<backup_path>'.". Returns
// whether the copy succeeded.
bool CopyBackup(Platform& platform, files::FileService& files, const std::string& source,
                const std::string& backup_path);

}  // namespace batch
