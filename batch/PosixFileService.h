// The file services of a batch run on POSIX systems, built over SystemCalls.
//
// Every file that appears at a final name is first written completely to a
// temporary file beside it, flushed to disk (fsync) and then moved into place
// in one step; SyncFolders later syncs each folder so changed once:
// - ReplaceContents renames the temporary file over the original (atomic),
//   after giving it the original's permission bits (or failing) and its
//   owner and group where the process may set them; a link is resolved and
//   its target replaced; a file that access(W_OK) refuses (read-only mount,
//   immutable) is left;
// - CopyWithoutOverwrite gives the temporary copy the source's permission
//   bits (or fails) and times, then links it to the backup name, which fails
//   when anything exists there (renameat2 with RENAME_NOREPLACE where the
//   filesystem has no hard links).
// Temporary files are named by TemporaryName.h and removed on every error
// path. A killed process leaves at most one per file.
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
