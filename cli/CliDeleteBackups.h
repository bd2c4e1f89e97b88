// karvelo-cli --delete-backups: deletes the backup of each collected file
// (folder part + --backup-prefix + name) with batch::DeleteBackups, only
// where it is a backup by the folder rule and the file beside it is what
// Karvelo's edits made of it. Every backup that stays is named with its
// reason on a note line; a page whose name begins with the prefix but that
// has no file beside it ("backup_finish.html") is a page, not a backup, and
// is never touched. With --dry-run each backup that would go is listed
// ("würde gelöscht: ...") and nothing is deleted. Exit codes: 0 when nothing
// failed (backups kept for their reason included), 1 when a backup could not
// be read or deleted, or the run was interrupted.
//
//   RunDeleteBackupsCommand(files, options, console, 0);
//   // stdout: "Ergebnis: 3 Sicherheitskopien gelöscht, 1 behalten, ..."
#pragma once

#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/Console.h"

namespace cli {

// `earlier_failures`: folders that could not be read, counted as failed.
int RunDeleteBackupsCommand(const std::vector<std::string>& files, const CliOptions& options,
                            Console& console, int earlier_failures);

}  // namespace cli
