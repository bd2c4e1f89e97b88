#include "cli/CliRestore.h"

#include <memory>

#include "batch/FileService.h"
#include "batch/Platform.h"
#include "batch/Restore.h"
#include "cli/CliFileServices.h"
#include "cli/CliSeams.h"
#include "cli/ReasonFileService.h"
#include "texts/Texts.h"

namespace cli {

namespace {

// The command line's window, with the progress line counting the file that
// the restore reports (it names files by position, not through FileAt).
class RestoreWindow : public CliRunHost {
 public:
  using CliRunHost::CliRunHost;
  void ShowProgress(int position, int maximum, const std::string& text) override {
    if (position >= 0 && position < FileCount()) FileAt(position);
    CliRunHost::ShowProgress(position, maximum, text);
  }
};

std::string Summary(const CliOptions& options, const RunTally& tally, int failed) {
  return options.dry_run ? texts::RestoreDryRunSummary(tally.changed, tally.unchanged, failed)
                         : texts::RestoreSummary(tally.changed, tally.unchanged, failed);
}

}  // namespace

int RunRestoreCommand(const std::vector<std::string>& files, const CliOptions& options,
                      Console& console, int earlier_failures,
                      std::shared_ptr<const batch::FileService::PathSet> listed_regular) {
  const std::vector<batch::RestoreItem> items =
      batch::FindBackups(files, options.backup_prefix, batch::IsRegularFile);
  if (!options.keep_going) {
    // Known before anything is written: refuse the whole restore.
    int missing = 0;
    for (const batch::RestoreItem& item : items) {
      if (item.has_backup) continue;
      ++missing;
      console.Error(texts::ErrorLine(
          batch::ErrorDisplayText(texts::NoBackupMessage(item.path, item.backup))));
    }
    if (missing > 0) {
      console.Error(texts::kNothingRestored);
      return kExitFileFailed;
    }
  }

  const batch::StaleTemporaries stale =
      options.dry_run ? batch::StaleTemporaries::Leave : batch::StaleTemporaries::Remove;
  const std::unique_ptr<batch::FileService> system = batch::MakeSystemFileService(stale);
  system->SetListedRegularFiles(std::move(listed_regular));
  DryRunFileService dry_run(*system);
  RunTally tally;
  // The command's messages give the system's reason.
  ReasonFileService reasons(options.dry_run ? static_cast<batch::FileService&>(dry_run) : *system);
  ChangeFilterFileService filter(
      reasons, {.skip_unchanged = true, .dry_run = options.dry_run, .diff = options.diff}, console,
      tally);

  RestoreWindow window(files, options, console);
  CliPlatform platform(BackupErrorAnswer::Stop, console);
  const batch::RestoreResult result = batch::RestoreFiles(
      window, platform, filter, items,
      {.keep_going = options.keep_going, .on_failure = [&](const batch::RestoreFailure& failure) {
         console.Error(texts::ErrorLine(batch::RestoreFailureLine(failure)));
       }});

  const int failed = static_cast<int>(result.failures.size()) + earlier_failures;
  if (options.keep_going && !result.failures.empty()) {
    console.Error(texts::FailedHeader(result.failures.size()));
    for (const batch::RestoreFailure& failure : result.failures)
      console.Error("  " + batch::RestoreFailureLine(failure));
  }
  if (result.end_requested) console.Error(texts::kInterrupted);
  if (!options.quiet) {
    if (failed == 0 && !result.end_requested) console.Out(texts::kAllDone);
    console.Out(Summary(options, tally, failed));
  }
  return failed > 0 || result.end_requested ? kExitFileFailed : kExitDone;
}

}  // namespace cli
