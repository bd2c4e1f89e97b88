// The file services of a batch run on POSIX systems, built over SystemCalls.
//
// Every file that appears at a final name is first written completely to a
// temporary file beside it, flushed to disk (fsync) and then moved into place
// in one step; SyncFolders later syncs each folder so changed once.
// Each path is resolved once, when it is loaded: the folder that holds the
// file (for a symbolic link, the folder of the file it resolves to, and the
// link's own folder) is opened and kept open, and every later step works by
// name in that folder (openat, renameat), never by following the path again.
// - ReadWholeFile keeps what it saw: device, inode, size and change time of
//   the file, and of the link for a link entry;
// - ReplaceContents checks that again right before the rename and refuses a
//   file that another program changed, replaced or swapped for a link in
//   between; the temporary gets the original's permission bits (or the
//   replacement fails) and its owner and group where the process may set
//   them; a file that faccessat(W_OK) refuses (read-only mount, immutable) is
//   left;
// - CopyWithoutOverwrite gives the temporary copy the source's permission
//   bits (or fails) and times, then moves it to the backup name with
//   renameat2(RENAME_NOREPLACE), which fails when anything exists there (a
//   hard link where the filesystem cannot do that).
// Temporary files are named by TemporaryName.h and removed on every error
// path; one that cannot be removed is named in the error.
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
std::unique_ptr<FileService> MakePosixFileService(SystemCalls& calls);

}  // namespace batch

#endif  // _WIN32
