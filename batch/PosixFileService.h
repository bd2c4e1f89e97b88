// The file services of a batch run on POSIX systems, built over SystemCalls.
//
// Every file that appears at a final name is first written completely to a
// temporary file beside it, flushed to disk and then moved into place in one
// step. Replacements wait in groups (256 files or 64 MiB, fewer files under a
// low limit of open files). A full group is made durable on a helper thread
// while the next group is written: one syncfs per filesystem where that
// syncs everything (SystemCalls::SyncWholeFilesystem), else, and after a
// failed syncfs, an fsync of each file, eight at a time, so that a write
// error names its file. When the next group is full, or CommitPending (or
// SyncFolders) is called, the durable group's files are checked and renamed
// in order, then the changed folders are synced; CommitPending does the same
// for the rest at once (under a CommitFailureHandler, a file that fails
// there is handed to it and the rest of the group is still renamed). A
// replacement's temporary file has no name (O_TMPFILE) while it is written
// and made durable; it is named only right before its rename, so that a run
// ended at any moment leaves at most one named temporary file behind (where
// the filesystem has no unnamed files, it is named when created). The
// replaced files' old contents are released
// (their last descriptor closed) on helper threads, as freeing them may wait
// for the disk.
// Each path is resolved once, when it is loaded: the folder that holds the
// file (for a symbolic link, the folder of the file it resolves to, and the
// link's own folder) is opened and kept open, and every later step works by
// name in that folder (openat, renameat), never by following the path again.
// A symbolic link that another user owns in a shared sticky folder (world
// writable, like /tmp) is not followed, also not by root: ForeignLinkMessage.
// - ReadWholeFile keeps what it saw: device, inode, size and change time of
//   the file, and of the link for a link entry;
// - ReplaceContents checks that again right before the rename and refuses a
//   file that another program changed, replaced or swapped for a link in
//   between; the temporary gets the original's owner and group (set one at
//   a time), permission bits, extended attributes with ACLs (and loses any
//   the folder's default ACL gave it) and chattr flags. When any of that
//   cannot be carried over, or the file has more than one hard link (a new
//   file would split the names), the file is left as it is and the
//   replacement fails with its own message; a file that faccessat(W_OK)
//   refuses (read-only mount, immutable) is left;
// - CopyWithoutOverwrite gives the temporary copy the source's group,
//   permission bits, extended attributes with ACLs and times (the copy
//   belongs to the user who makes it; anything that cannot be carried over
//   fails the copy), then moves it to the backup name with
//   renameat2(RENAME_NOREPLACE), which fails when anything exists there (a
//   hard link where the filesystem cannot do that).
// Temporary files are named by TemporaryName.h, hold an exclusive flock for
// as long as their writer has them open, and are removed on every error
// path; one that cannot be removed is named in the error
// (LeftoverTemporaryMessage). Before a file or backup name is touched, the
// temporaries for that name that a killed run left beside it are removed:
// those whose lock can be taken, since a live run still holds its own (not
// by a service made with StaleTemporaries::Leave, for a run that writes
// nothing).
// Loading opens with O_NONBLOCK and accepts only regular files, so a FIFO or
// device in the list fails at once instead of blocking.
#pragma once

#ifndef _WIN32

#include <memory>
#include <string>
#include <string_view>

#include "batch/FileService.h"
#include "batch/SystemCalls.h"
#include "batch/TemporaryName.h"

namespace batch {

// The file services over `calls`, which must outlive the result.
std::unique_ptr<FileService> MakePosixFileService(SystemCalls& calls,
                                                  StaleTemporaries stale = StaleTemporaries::Remove,
                                                  CommitFailureHandler on_commit_failure = {});

}  // namespace batch

#endif  // _WIN32
