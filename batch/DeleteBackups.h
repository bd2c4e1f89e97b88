// Deleting the backups a run made, only where nothing is lost by it. The
// backup of a file is found as the restore finds it (batch/Restore.h:
// folder part + prefix + name). It is deleted only when it is a backup by
// the folder rule (a regular file PREFIX+NAME with NAME beside it) and NAME's
// current content is what Karvelo's edits can have made of it
// (markup::IsEditResultOf), so that restoring it could undo nothing but
// Karvelo's own work. Every other backup stays and is named with the reason:
// an unrelated older file under the backup's name, a page edited since, the
// backup of a page that is missing (the only copy of it), a folder or a link
// (never followed). Deleting is one FileService::RemoveFile per backup:
// nothing else in the folder is touched.
//
//   RunDeleteBackups(main_window, platform, *MakeSystemFileService(), selected_or_all);
//   // "2 Sicherheitskopien (backup_...) löschen? ..."
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "batch/Restore.h"

namespace files {
class FileService;
}  // namespace files

namespace batch {

class RunHost;
class Platform;

enum class DeleteVerdict {
  kDelete,    // a backup by the folder rule whose file is what the edits made of it
  kNoBackup,  // nothing at the backup's path
  kKept,      // the backup stays: the message says why
};

struct DeleteDecision {
  DeleteVerdict verdict = DeleteVerdict::kNoBackup;
  std::string message;  // for kKept
};

// Decides for the backup of `item.path`: looks at both names (not following
// a link), then reads the backup and the file through `files`. Throws the
// errors of reading them (FileError, std::bad_alloc).
DeleteDecision DecideDeletion(files::FileService& files, const RestoreItem& item,
                              const FileLookup& lookup);

struct DeleteSettings {
  // Go on after a backup that cannot be read or deleted; a kept backup never
  // stops the others.
  bool keep_going = true;
  // Told about each backup deleted, each kept and each failure, as it
  // happens (each may be empty). The failures' and kept ones' paths are the
  // backups'.
  std::function<void(const std::string& backup)> on_deleted;
  std::function<void(const RestoreFailure&)> on_kept;
  std::function<void(const RestoreFailure&)> on_failure;
  FileLookup lookup = LookUpEntry;
};

struct DeleteResult {
  int deleted = 0;
  int without_backup = 0;
  std::vector<RestoreFailure> kept;      // backups that stay, with the reason
  std::vector<RestoreFailure> failures;  // backups that could not be read or deleted
  bool end_requested = false;
};

// Decides and deletes the backup of every item that has one, in order, with
// window.ShowProgress(i, n - 1, "<backup name>: wird gelöscht...") and
// pending events processed before each; looks at window.EndRequested()
// between backups. A backup decided for is looked at again right before it
// is removed.
DeleteResult DeleteBackups(RunHost& window, Platform& platform, files::FileService& files,
                           const std::vector<RestoreItem>& items, const DeleteSettings& settings);

// The main window's "Sicherheitskopien löschen..." over `entries` (the
// selected entries, or all), with the window's backup prefix:
//  1. nothing when `entries` is empty; every backup and file is read to
//     decide (hour-glass); the warning NoBackupsMessage when no entry has a
//     backup; the warning kNotDeleted with every backup that stays when none
//     can be deleted;
//  2. the question DeleteBackupsQuestion with the numbers to delete and to
//     keep (warning, Ja/Nein/Abbrechen); any answer but Ja ends it;
//  3. inputs disabled and hour-glass; DeleteBackups; "Fertig.";
//  4. "Alles erledigt." when nothing stayed, else the warning kNotDeleted
//     followed by one line per backup that stays and its reason;
//  5. ResetStatus, inputs enabled, cursor back (an end request skips the
//     closing message and ResetStatus).
DeleteResult RunDeleteBackups(RunHost& window, Platform& platform, files::FileService& files,
                              const std::vector<std::string>& entries,
                              const FileLookup& lookup = LookUpEntry);

}  // namespace batch
