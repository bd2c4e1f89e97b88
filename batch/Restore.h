// Putting files back from the backups a run made beside them, and only where
// that undoes nothing but Karvelo's own edits. A file's backup is its folder
// part, the backup prefix and its file name (as the run names it).
//
// A file is restored only when its current bytes are what Karvelo's edits can
// have made of its backup's bytes (markup::IsEditResultOf): a page edited by
// hand after the run, or an unrelated older file that happens to carry the
// backup's name, is left exactly as it is and named with the reason
// (ChangedOtherwiseMessage), unless the restore is forced. A backup that is a
// folder, a link (never followed), anything but a regular file, unreadable or
// too large for memory leaves its file as it is, with a message that names
// the backup and the reason. A page that is missing comes back from a backup
// that the file service says is marked (FileService::IsMarkedBackup).
//
// The backup's content goes back in place with the same durable replacement
// as a run (FileService::ReplaceContents after loading the file itself, whose
// content the decision used), so the file holds its old or its restored
// content whole at every moment, keeps its metadata, and is left alone when
// another program changes it while the restore decides. The backup is kept.
//
// FindBackups looks for the backups; DecideRestore decides for one file;
// RestoreFiles decides and restores, with progress on the window's status
// panel; RunRestore is the whole command of the main window: look, ask once,
// restore going on after failures, close with a message that names every file
// it did not restore, and ask a second time, with "&Nein" as the default,
// before restoring the files that were changed otherwise.
//
//   RunRestore(main_window, platform, *MakeSystemFileService(), selected_or_all);
//   // "2 Dateien aus ihren Sicherheitskopien (backup_...) wiederherstellen? ..."
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace files {
class FileService;
}  // namespace files

namespace batch {

class RunHost;
class Platform;

// Where the backup of `entry` lies: folder part + prefix + file name.
//   BackupPathOf("/d/a.html", "backup_") -> "/d/backup_a.html"
std::string BackupPathOf(std::string_view entry, std::string_view prefix);

// Whether a backup prefix keeps the backup inside the file's own folder:
// it may name a subfolder ("alt/", "alt/backup_"), but it must not be
// absolute ("/tmp/", on Windows also "\\x", "C:x"), hold a ".." component
// ("../", "a/../b"; '\\' separates too on Windows), or, on Windows, hold a
// colon (it would name a drive or another stream of a file). An empty prefix
// stays: the backup path is then the file's own, and the copy is refused.
//   BackupPrefixStaysInFolder("backup_") -> true
//   BackupPrefixStaysInFolder("sub/")    -> true
//   BackupPrefixStaysInFolder("../x")    -> false
bool BackupPrefixStaysInFolder(std::string_view prefix);

// What a name is, a symbolic link not followed.
enum class EntryKind { kMissing, kFile, kFolder, kLink, kOther };
EntryKind LookUpEntry(const std::string& path);
using FileLookup = std::function<EntryKind(const std::string& path)>;

struct RestoreItem {
  std::string path;
  std::string backup;
  // What was at `backup` when it was looked for; kMissing: no backup.
  EntryKind backup_kind = EntryKind::kMissing;
  // A file the user named: without a backup it is a failure. A file a
  // folder walk found is only counted then.
  bool named = true;
};

// Each entry with its backup path and what is there, in the entries' order.
// With an empty prefix a file would be its own backup: it has none.
//   FindBackups({"/d/a.html"}, "backup_", LookUpEntry)
//     -> {{"/d/a.html", "/d/backup_a.html", EntryKind::kFile, true}}
std::vector<RestoreItem> FindBackups(const std::vector<std::string>& entries,
                                     std::string_view prefix, const FileLookup& lookup);

// The page that `candidate`, a marked backup, is the backup of, when that
// page is missing: the item that recreates it (not named). None for anything
// else: no prefix, not a regular file, not marked, or the page is there.
//   DeletedPageOf("/d/backup_a.html", "backup_", lookup, files)
//     -> {"/d/a.html", "/d/backup_a.html", EntryKind::kFile, false} when a.html is gone
std::optional<RestoreItem> DeletedPageOf(const std::string& candidate, std::string_view prefix,
                                         const FileLookup& lookup, files::FileService& files);

// What the restore does with one file.
enum class RestoreVerdict {
  kRestore,           // the file gets its backup's content back
  kUnchanged,         // the file holds its backup's bytes already
  kRecreate,          // the file is missing; it is created from its backup
  kNoBackup,          // nothing at the backup's path
  kChangedOtherwise,  // not what Karvelo's edits made of the backup: left alone
  kRefused,           // the backup cannot be used, or the page is missing
                      // and its backup is not marked: left alone
};

struct RestoreDecision {
  RestoreVerdict verdict = RestoreVerdict::kNoBackup;
  // The backup's bytes, for kRestore and kRecreate.
  std::string backup_content;
  // Why, as the user reads it, for every verdict that leaves the file.
  std::string message;
};

// Decides for `item`: looks at the backup (not following a link), reads it
// and then the file itself through `files` (so that a replacement that
// follows is checked against the file as loaded here), and compares them
// with markup::IsEditResultOf. `force` restores a file that was changed
// otherwise, and recreates a missing page from an unmarked backup. Throws the
// errors of reading the file (FileError, std::bad_alloc) and FileError for a
// backup that cannot be read, naming the backup.
RestoreDecision DecideRestore(files::FileService& files, const RestoreItem& item,
                              const FileLookup& lookup, bool force);

// A file that was not restored, with the reason as the user reads it
// (ErrorDisplayText of the error or message).
struct RestoreFailure {
  std::string path;
  std::string message;
};

// The failure as one line: its message, preceded by "<path>: " when the
// message does not name the file.
std::string RestoreFailureLine(const RestoreFailure& failure);

struct RestoreSettings {
  // Go on with the next file after a failure; otherwise the first failure
  // ends the restore and the later files are not touched. A file without a
  // backup and a file changed otherwise do not stop it.
  bool keep_going = true;
  // Restore the files changed otherwise too (see DecideRestore).
  bool force = false;
  // Told about each failure, and each file left alone as changed otherwise,
  // as it happens (either may be empty).
  std::function<void(const RestoreFailure&)> on_failure;
  std::function<void(const RestoreFailure&)> on_left_alone;
  FileLookup lookup = LookUpEntry;
};

struct RestoreResult {
  int restored = 0;        // files given their backup's content (recreated ones too)
  int unchanged = 0;       // files that held it already
  int without_backup = 0;  // files found in a folder that have no backup
  // In list order: named files without a backup, refused backups, errors.
  std::vector<RestoreFailure> failures;
  // Files changed otherwise since their backup, left as they are.
  std::vector<RestoreFailure> left_alone;
  bool end_requested = false;  // window.EndRequested() cut it short
};

// Decides and restores every item in order, each replacement committed at
// once so that a failure is that file's alone. Reports window.ShowProgress(i,
// n - 1, "<name>: wird wiederhergestellt...") per file with a backup and
// processes pending events before each; looks at window.EndRequested()
// between files. Errors of files (FileError, out of memory) become failures;
// a failed sync of the folders at the end is a failure without a path.
RestoreResult RestoreFiles(RunHost& window, Platform& platform, files::FileService& files,
                           const std::vector<RestoreItem>& items, const RestoreSettings& settings);

// The main window's "Aus Sicherheitskopien wiederherstellen..." over
// `entries` (the selected entries, or all), with the window's backup prefix:
//  1. nothing when `entries` is empty; the error UnsafeBackupPrefixMessage
//     when the prefix leads out of the files' folders
//     (BackupPrefixStaysInFolder); every file and backup is read to
//     decide (hour-glass); the warning NoBackupsMessage when no entry has a
//     backup;
//  2. when a file will be restored, the question RestoreQuestion with the
//     numbers to restore, without a backup and changed otherwise (warning,
//     Ja/Nein/Abbrechen); any answer but Ja ends it, nothing written;
//  3. inputs disabled and hour-glass; RestoreFiles over all but the files
//     changed otherwise, going on after failures; "Fertig.";
//  4. the information "Alles erledigt." when every entry was restored, else
//     the warning kNotRestored followed by one line per file and its reason,
//     the files changed otherwise among them;
//  5. when files were left alone as changed otherwise, the question
//     ForceRestoreQuestion, whose default and Esc answers are not Ja; Ja
//     restores them anyway, then closes as in 4;
//  6. ResetStatus, inputs enabled, cursor back. An end request skips the
//     closing messages and ResetStatus, as in a run.
// Returns what the restores gave, the forced one added (empty when none ran).
RestoreResult RunRestore(RunHost& window, Platform& platform, files::FileService& files,
                         const std::vector<std::string>& entries,
                         const FileLookup& lookup = LookUpEntry);

}  // namespace batch
