// The file services of a batch run on POSIX systems, built over SystemCalls:
// what FileService promises, with the numbers a caller sees here.
//
//   auto files = MakePosixFileService(RealSystemCalls());
//   std::string text = files->ReadWholeFile("/d/a.html", 64);
//   files->ReplaceContents("/d/a.html", text);  // may wait in a group
//   files->CommitPending();                      // now in place and durable
//
// - A new content or a backup copy is written in full to a temporary file
//   beside its final name, made durable, and moved into place in one rename.
//   A run ended at any moment leaves each file with its old or its new
//   content, and at most one named temporary file behind (a replacement's
//   temporary has no name until right before its rename, where the
//   filesystem allows unnamed files).
// - Replacements wait in groups of up to 256 files or 64 MiB (fewer files
//   when the limit of open files is low: a sixteenth of it, as every waiting
//   file is held open). A full group is made durable on a helper thread while
//   the caller writes the next one, and is put in place when that one is full
//   or at CommitPending/SyncFolders, in the order the files were replaced.
// - A group is made durable by one whole-filesystem sync (syncfs) where 16 or
//   more of its files lie on ext2/3/4, XFS, Btrfs, F2FS or tmpfs; otherwise,
//   and when that sync fails, each file is fsynced on its own, 8 at a time
//   for 16 or more files, so that a write error names its file.
// - The replaced files are closed on 4 helper threads for a group of 16 or
//   more (freeing their old content may wait for the disk).
// - Each path is resolved once, when it is loaded; a file that another
//   program changed, replaced or swapped for a link since is refused
//   (ChangedSinceLoadMessage). A symbolic link stays a link. A link that
//   another user owns in a shared sticky folder (world writable, like /tmp)
//   is not followed, also not by root (ForeignLinkMessage).
// - A replacement keeps the file's owner, group, permission bits, extended
//   attributes with ACLs and chattr flags, or fails (MetadataNotKeptMessage);
//   a file with several hard links is refused (HardLinkedMessage); a file
//   that may not be written (read-only mount, immutable) is left.
// - A backup copy belongs to the user who makes it and has the source's
//   group, permission bits, extended attributes with ACLs and times; it never
//   replaces anything (renameat2 RENAME_NOREPLACE, or a hard link where the
//   filesystem cannot do that).
// - Loading accepts only regular files and never blocks on a FIFO or device.
// - Before a file or backup name is touched, the temporaries for that name
//   that a killed run left beside it are removed (not by a service made with
//   StaleTemporaries::Leave); one that a live run still holds is left. A
//   temporary file that cannot be removed is named in the error
//   (LeftoverTemporaryMessage).
//
// The implementation is split by job under batch/posix/: Descriptor (I/O
// loops), PathLookup, Metadata, TemporaryFiles and GroupCommit.
#pragma once

#ifndef _WIN32

#include <memory>

#include "batch/FileService.h"
#include "batch/SystemCalls.h"

namespace batch {

// The file services over `calls`, which must outlive the result.
std::unique_ptr<FileService> MakePosixFileService(SystemCalls& calls,
                                                  StaleTemporaries stale = StaleTemporaries::Remove,
                                                  CommitFailureHandler on_commit_failure = {});

}  // namespace batch

#endif  // _WIN32
