// Putting files back from the backups a run made beside them. A file's
// backup is its folder part, the backup prefix and its file name (as the run
// names it); its content goes back in place with the same durable
// replacement as a run (FileService::ReplaceContents after loading the file
// itself), so the file holds its old or its restored content whole at every
// moment, keeps its metadata, and is left alone when another program changed
// it in between. The backup is kept.
//
// FindBackups looks for the backups; RestoreFiles restores those found, with
// progress on the window's status panel; RunRestore is the whole command of
// the main window: look, ask once, restore going on after failures, and close
// with a message that names every file it could not restore.
//
//   RunRestore(main_window, platform, *MakeSystemFileService(), selected_or_all);
//   // "2 Dateien aus ihren Sicherheitskopien (backup_...) wiederherstellen? ..."
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace batch {

class RunHost;
class Platform;
class FileService;

// Where the backup of `entry` lies: folder part + prefix + file name.
//   BackupPathOf("/d/a.html", "backup_") -> "/d/backup_a.html"
std::string BackupPathOf(std::string_view entry, std::string_view prefix);

// Whether a regular file (through a link too) exists at `path`.
bool IsRegularFile(const std::string& path);
using FileLookup = std::function<bool(const std::string& path)>;

struct RestoreItem {
  std::string path;
  std::string backup;
  bool has_backup = false;
};

// Each entry with its backup path and whether the backup is there, in the
// entries' order. With an empty prefix a file would be its own backup: it
// has none.
std::vector<RestoreItem> FindBackups(const std::vector<std::string>& entries,
                                     std::string_view prefix, const FileLookup& exists);

// A file that was not restored, with the reason as the user reads it
// (ErrorDisplayText of the error, or NoBackupMessage with a full stop).
struct RestoreFailure {
  std::string path;
  std::string message;
};

// The failure as one line: its message, preceded by "<path>: " when the
// message does not name the file.
std::string RestoreFailureLine(const RestoreFailure& failure);

struct RestoreSettings {
  // Go on with the next file after a failure; otherwise the first failure
  // ends the restore and the later files are not touched.
  bool keep_going = true;
  // Told about each failure as it happens (may be empty).
  std::function<void(const RestoreFailure&)> on_failure;
};

struct RestoreResult {
  int restored = 0;  // files given their backup's content
  // In list order; the files without a backup among them.
  std::vector<RestoreFailure> failures;
  bool end_requested = false;  // window.EndRequested() cut it short
};

// Restores every item that has a backup, in order: reads the backup, loads
// the file, replaces its content by the backup's and commits it at once, so
// that a failure is that file's alone. Reports window.ShowProgress(i, n - 1,
// "<name>: wird wiederhergestellt...") per file and processes pending events
// before each; looks at window.EndRequested() between files. Items without a
// backup are failures (NoBackupMessage), also without keep_going, where they
// do not stop the others. Errors of files (FileError, out of memory) become
// failures; a failed sync of the folders at the end is a failure without a
// path.
RestoreResult RestoreFiles(RunHost& window, Platform& platform, FileService& files,
                           const std::vector<RestoreItem>& items, const RestoreSettings& settings);

// The main window's "Aus Sicherheitskopien wiederherstellen..." over
// `entries` (the selected entries, or all when none is selected), with the
// window's backup prefix:
//  1. nothing when `entries` is empty; the error UnsafeBackupPrefixMessage
//     when the prefix leads out of the files' folders
//     (BackupPrefixStaysInFolder); the warning NoBackupsMessage when no
//     entry has a backup;
//  2. the question RestoreQuestion (warning, Ja/Nein/Abbrechen); any answer
//     but Ja ends it, nothing written;
//  3. inputs disabled and hour-glass; RestoreFiles going on after failures;
//     "Fertig.";
//  4. the information "Alles erledigt." when every entry was restored, else
//     the warning kNotRestored followed by one line per file and its reason;
//  5. ResetStatus, inputs enabled, cursor back. An end request skips the
//     closing message and ResetStatus, as in a run.
// Returns what RestoreFiles gave (empty when it did not start).
RestoreResult RunRestore(RunHost& window, Platform& platform, FileService& files,
                         const std::vector<std::string>& entries,
                         const FileLookup& exists = IsRegularFile);

}  // namespace batch
