// karvelo-cli --restore: puts each selected file's backup (folder part +
// --backup-prefix + name) back in place with batch::RestoreFiles, through
// the same file-service stack as a run (ChangeFilterFileService: files equal
// to their backup are left alone, dry-run lines and --diff of what restoring
// would change; DryRunFileService for --dry-run). Without --keep-going a
// file without a backup stops the restore before anything is written, and
// the first failing file ends it; with it, every file that can be is
// restored and the others are listed at the end. Exit codes as for a run:
// 0 all restored, 1 a file not restored or the restore interrupted.
//
//   RunRestoreCommand(files, options, console, 0);
//   // stdout: "Ergebnis: 3 wiederhergestellt, 1 unverändert, 0 fehlgeschlagen."
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "batch/FileService.h"
#include "cli/CliOptions.h"
#include "cli/Console.h"

namespace cli {

// `earlier_failures`: folders that could not be read, counted as failed.
// `listed_regular`: the files a folder walk listed as regular files, which
// are not restored through a link that took their place since.
int RunRestoreCommand(const std::vector<std::string>& files, const CliOptions& options,
                      Console& console, int earlier_failures,
                      std::shared_ptr<const batch::FileService::PathSet> listed_regular = nullptr);

}  // namespace cli
