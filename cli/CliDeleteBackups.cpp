/*
 * Turns the collected files into backup items, has batch::DeleteBackups work through them, and
 * converts its result into console lines and an exit code. File access goes through a
 * reason-adding layer over either the system's service or, in a dry run, a wrapper whose removals
 * do nothing. Both modes therefore take the same path and differ only in that layer and in what is
 * printed.
 */
#include "cli/CliDeleteBackups.h"

#include <memory>

#include "batch/DeleteBackups.h"
#include "batch/Platform.h"
#include "cli/CliFileServices.h"
#include "cli/CliRestore.h"
#include "cli/CliSeams.h"
#include "cli/ReasonFileService.h"
#include "files/FileService.h"
#include "texts/Texts.h"

namespace cli {

int RunDeleteBackupsCommand(const std::vector<std::string>& files, const CliOptions& options,
                            Console& console, int earlier_failures) {
  // A dry run must leave the disk as it is, so leftover temporaries are not removed either.
  const files::StaleTemporaries stale =
      options.dry_run ? files::StaleTemporaries::Leave : files::StaleTemporaries::Remove;
  const std::unique_ptr<files::FileService> system = files::MakeSystemFileService(stale);
  DryRunFileService dry_run(*system);
  // The command's messages give the system's reason.
  ReasonFileService reasons(options.dry_run ? static_cast<files::FileService&>(dry_run) : *system);

  const std::vector<batch::RestoreItem> items =
      batch::FindBackups(files, options.backup_prefix, batch::LookUpEntry);
  CliRunHost window(files, options, console);
  CliPlatform platform(BackupErrorAnswer::Stop, console);
  const batch::DeleteResult result = batch::DeleteBackups(
      window, platform, reasons, items,
      {.keep_going = options.keep_going,
       .on_deleted =
           [&](const std::string& backup) {
             // A real run prints no line per deleted backup; only the summary counts them.
             if (options.dry_run) console.Out(texts::WouldDeleteLine(backup));
           },
       .on_kept =
           [&](const batch::RestoreFailure& kept) {
             console.Error(texts::NoteLine(batch::RestoreFailureLine(kept)));
           },
       .on_failure =
           [&](const batch::RestoreFailure& failure) {
             console.Error(texts::ErrorLine(batch::RestoreFailureLine(failure)));
           }});

  // Two failed backups plus one unreadable folder give 3 and thus kExitFileFailed; kept backups do
  // not count.
  const int failed = static_cast<int>(result.failures.size()) + earlier_failures;
  ReportFailures(console, result.failures, options.keep_going, result.end_requested);
  const int kept = static_cast<int>(result.kept.size());
  if (!options.quiet) {
    // The summary still follows when this line is withheld after a failure, an interruption or a
    // dry run.
    if (failed == 0 && !result.end_requested && !options.dry_run) console.Out(texts::kAllDone);
    console.Out(
        options.dry_run
            ? texts::DeleteBackupsDryRunSummary(result.deleted, kept, result.without_backup, failed)
            : texts::DeleteBackupsSummary(result.deleted, kept, result.without_backup, failed));
  }
  return failed > 0 || result.end_requested ? kExitFileFailed : kExitDone;
}

}  // namespace cli
