/*
 * Restores in two stages. RestoreItems first turns the collected paths into a list of items, each
 * pairing a file with its backup, and RunRestoreCommand then hands that list to
 * batch::RestoreFiles through a stack of file services. Without keep_going, a check between the
 * stages can refuse the whole restore while nothing has been written. The list has to be final
 * before the window is built, because progress refers to files by their position in it. Failures
 * and files left alone are printed as they occur, then the result becomes the summary and the exit
 * code.
 */
#include "cli/CliRestore.h"

#include <memory>
#include <optional>
#include <unordered_set>

#include "batch/FileCollection.h"
#include "batch/Platform.h"
#include "batch/Restore.h"
#include "cli/CliFileServices.h"
#include "cli/CliSeams.h"
#include "cli/ReasonFileService.h"
#include "files/FileService.h"
#include "texts/Texts.h"

namespace cli {

namespace {

// The command line's window, with the progress line counting the file that
// the restore reports (it names files by position, not through FileAt).
class RestoreWindow : public CliRunHost {
 public:
  using CliRunHost::CliRunHost;
  void ShowProgress(int position, int maximum, const std::string& text) override {
    // FileAt is called for its effect on the window, and its result is dropped. With three files,
    // positions 0 to 2 reach it; -1 or 3 only goes on to the base class.
    if (position >= 0 && position < FileCount()) FileAt(position);
    CliRunHost::ShowProgress(position, maximum, text);
  }
};

// `failed` is passed in because it also counts earlier failures, which `result` knows nothing of.
std::string Summary(const CliOptions& options, const batch::RestoreResult& result, int failed) {
  const int left_alone = static_cast<int>(result.left_alone.size());
  return options.dry_run ? texts::RestoreDryRunSummary(result.restored, result.unchanged, failed,
                                                       result.without_backup, left_alone)
                         : texts::RestoreSummary(result.restored, result.unchanged, failed,
                                                 result.without_backup, left_alone);
}

// The restore's items: each collected file with its backup (a file named on
// the command line is `named`; one that a folder walk found is not), then
// the deleted pages of the marked backups among the files and the backups
// found.
std::vector<batch::RestoreItem> RestoreItems(const std::vector<std::string>& files,
                                             const std::vector<std::string>& backups_found,
                                             const CliOptions& options,
                                             files::FileService& service) {
  // Matching is by exact spelling, so an item counts as named only when its path is written as in
  // options.paths.
  std::unordered_set<std::string> named;
  for (const std::string& path : options.paths)
    if (!batch::IsFolder(path)) named.insert(path);
  std::vector<batch::RestoreItem> items =
      batch::FindBackups(files, options.backup_prefix, batch::LookUpEntry);
  std::unordered_set<std::string> listed;
  for (batch::RestoreItem& item : items) {
    item.named = named.count(item.path) > 0;
    listed.insert(item.path);
  }
  std::vector<batch::RestoreItem> pages;
  for (const std::vector<std::string>* list : {&files, &backups_found}) {
    for (const std::string& candidate : *list) {
      std::optional<batch::RestoreItem> page =
          batch::DeletedPageOf(candidate, options.backup_prefix, batch::LookUpEntry, service);
      // The insert into `listed` keeps out a page that is already an item or that an earlier
      // candidate brought back, so no path is restored twice.
      if (page && listed.insert(page->path).second) pages.push_back(std::move(*page));
    }
  }
  // A backup found in a folder that brings its page back is not a page of
  // its own to restore.
  std::unordered_set<std::string> used;
  for (const batch::RestoreItem& page : pages) used.insert(page.backup);
  // If backup_a.html brings back a.html, its own item would otherwise count as one more file, most
  // likely without a backup. A backup named by the user keeps its item.
  std::erase_if(items, [&](const batch::RestoreItem& item) {
    return !item.named && used.count(item.path) > 0;
  });
  items.insert(items.end(), pages.begin(), pages.end());
  return items;
}

}  // namespace

void ReportFailures(Console& console, const std::vector<batch::RestoreFailure>& failures,
                    bool keep_going, bool end_requested) {
  if (keep_going && !failures.empty()) {
    console.Error(texts::FailedHeader(failures.size()));
    for (const batch::RestoreFailure& failure : failures)
      console.Error("  " + batch::RestoreFailureLine(failure));
  }
  if (end_requested) console.Error(texts::kInterrupted);
}

int RunRestoreCommand(const std::vector<std::string>& files,
                      const std::vector<std::string>& backups_found, const CliOptions& options,
                      Console& console, int earlier_failures,
                      std::shared_ptr<const files::FileService::PathSet> listed_regular) {
  const files::StaleTemporaries stale =
      options.dry_run ? files::StaleTemporaries::Leave : files::StaleTemporaries::Remove;
  const std::unique_ptr<files::FileService> system = files::MakeSystemFileService(stale);
  // Set before RestoreItems runs, since that already uses this service to examine candidates.
  system->SetListedRegularFiles(std::move(listed_regular));
  const std::vector<batch::RestoreItem> items =
      RestoreItems(files, backups_found, options, *system);
  // Neither a dry run nor --force lifts this check. Each missing backup is printed before
  // returning, so the user sees them all at once.
  if (!options.keep_going) {
    // Known before anything is written: refuse the whole restore.
    int missing = 0;
    for (const batch::RestoreItem& item : items) {
      if (item.backup_kind != batch::EntryKind::kMissing || !item.named) continue;
      ++missing;
      console.Error(texts::ErrorLine(
          batch::ErrorDisplayText(texts::NoBackupMessage(item.path, item.backup))));
    }
    if (missing > 0) {
      console.Error(texts::kNothingRestored);
      return kExitFileFailed;
    }
  }

  DryRunFileService dry_run(*system);
  RunTally tally;
  // The command's messages give the system's reason.
  ReasonFileService reasons(options.dry_run ? static_cast<files::FileService&>(dry_run) : *system);
  // The filter needs a tally, but the summary and exit code below come from the RestoreResult.
  ChangeFilterFileService filter(
      reasons, {.skip_unchanged = true, .dry_run = options.dry_run, .diff = options.diff}, console,
      tally);

  // Keeps the order of `items`; a different order would make the progress line name the wrong
  // file.
  std::vector<std::string> paths;
  paths.reserve(items.size());
  for (const batch::RestoreItem& item : items) paths.push_back(item.path);
  RestoreWindow window(std::move(paths), options, console);
  // The answer is fixed because --on-backup-error needs --backup, which the option checks refuse
  // together with --restore.
  CliPlatform platform(BackupErrorAnswer::Stop, console);
  const batch::RestoreResult result = batch::RestoreFiles(
      window, platform, filter, items,
      {.keep_going = options.keep_going,
       .force = options.force,
       .on_failure =
           [&](const batch::RestoreFailure& failure) {
             console.Error(texts::ErrorLine(batch::RestoreFailureLine(failure)));
           },
       .on_left_alone =
           [&](const batch::RestoreFailure& left) {
             console.Error(texts::WarningLine(batch::RestoreFailureLine(left)));
           }});

  const int failed = static_cast<int>(result.failures.size()) + earlier_failures;
  ReportFailures(console, result.failures, options.keep_going, result.end_requested);
  // Files left alone are not in `failed`, yet they prevent success: 3 restored, 0 failed and 1
  // left alone still gives kExitFileFailed.
  const bool done = failed == 0 && result.left_alone.empty() && !result.end_requested;
  if (!options.quiet) {
    if (done) console.Out(texts::kAllDone);
    console.Out(Summary(options, result, failed));
  }
  return done ? kExitDone : kExitFileFailed;
}

}  // namespace cli
