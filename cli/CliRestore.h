// karvelo-cli --restore: puts each selected file's backup (folder part +
// --backup-prefix + name) back in place with batch::RestoreFiles, where the
// file is what Karvelo's edits made of the backup, through the same
// file-service stack as a run (ChangeFilterFileService: dry-run lines and
// --diff of what restoring would change; DryRunFileService for --dry-run, so
// that --dry-run shows the same verdicts and writes nothing). A file changed
// otherwise since its backup is left as it is and named (a warning line);
// --force restores it anyway. A marked backup whose page is missing brings
// the page back.
//
// A file named on the command line that has no backup is an error: without
// --keep-going it stops the restore before anything is written. A file that
// a folder walk found and that has no backup is only counted ("ohne
// Sicherheitskopie"). With --keep-going every file that can be is restored
// and the failures are listed at the end. Exit codes as for a run: 0 all
// restored, 1 a file failed or was left alone, or the restore was
// interrupted.
//
//   RunRestoreCommand(files, backups_left_out, options, console, 0);
//   // stdout: "Ergebnis: 3 wiederhergestellt, 1 unverändert, 0 fehlgeschlagen."
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "batch/Restore.h"
#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "files/FileService.h"

namespace cli {

// The end of a restore or a deletion of backups: with --keep-going the
// files that failed, one a line under FailedHeader; then kInterrupted when
// the user stopped it.
void ReportFailures(Console& console, const std::vector<batch::RestoreFailure>& failures,
                    bool keep_going, bool end_requested);

// `files`: the files collected from the command line; `backups_found`: the
// backups the folder walk left out (a marked one whose page is missing
// brings that page back); `earlier_failures`: folders that could not be
// read, counted as failed; `listed_regular`: the files a folder walk listed
// as regular files, which are not restored through a link that took their
// place since.
int RunRestoreCommand(const std::vector<std::string>& files,
                      const std::vector<std::string>& backups_found, const CliOptions& options,
                      Console& console, int earlier_failures,
                      std::shared_ptr<const files::FileService::PathSet> listed_regular = nullptr);

}  // namespace cli
