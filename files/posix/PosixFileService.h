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
// - The check and the rename are one step where the filesystem can swap two
//   names (renameat2 RENAME_EXCHANGE: ext4, XFS, Btrfs, tmpfs, ...): the
//   temporary and the file swap, the file that came out must be the one
//   loaded (same inode, size and modification time), and if it is not, the
//   swap is undone and the file refused (ChangedSinceLoadMessage). Where the
//   swap is refused (EINVAL, ENOSYS, EOPNOTSUPP) the check comes right
//   before a plain rename, which leaves a moment between them: in the
//   concurrent-writer test 3 to 5 of about 1,100 saves of another program
//   fell into it; with the swap, 0 of over 24,000.
// - A service for a run that writes (StaleTemporaries::Remove) holds each
//   file from its load until its new content is renamed into place, through
//   the group: an exclusive flock on the loaded file's open file (an
//   open-file-description lock, which works on a descriptor open for reading
//   and goes with its last close). A file another run holds is refused at
//   its load or replacement (InUseByAnotherRunMessage); a file another run
//   replaced between this run's open and its hold is opened again (up to 3
//   times). So two runs never both put their content in place: 0 edits lost
//   in 40 rounds of two runs over 300 files (1,252 without swap and hold).
//   Where the filesystem has no such locks (flock fails otherwise than
//   EWOULDBLOCK), the swap alone protects. A service made with
//   StaleTemporaries::Leave (dry run, preview) holds nothing.
// - Replacing by rename: a program that keeps a file open and writes to it
//   after the rename writes to the old file, which has no name any more;
//   that write is lost to the page and cannot be seen here (about one
//   append in 6,000 in the concurrent-writer test). The hold is advisory:
//   other programs do not see it.
// - A replacement keeps the file's owner, group, permission bits, extended
//   attributes with ACLs and chattr flags, or fails (MetadataNotKeptMessage);
//   a file with several hard links is refused (HardLinkedMessage); a file
//   that may not be written (read-only mount, immutable) is left.
// - A backup copy belongs to the user who makes it and has the source's
//   group, permission bits, extended attributes with ACLs and times; it never
//   replaces anything (renameat2 RENAME_NOREPLACE, or a hard link where the
//   filesystem cannot do that). It carries the mark user.karvelo.backup
//   (IsMarkedBackup, lgetxattr: a link is not followed), set before it gets
//   its name; where the filesystem keeps no user attributes (ENOTSUP) it is
//   made unmarked, and where setting the mark fails otherwise it is not
//   made. The mark is never carried over by a replacement or a copy.
// - Loading accepts only regular files and never blocks on a FIFO or device.
// - The first time a folder is touched (a file or backup in it loaded,
//   replaced or copied to), every temporary that killed runs left there is
//   removed, a replacement's or a backup copy's, for any name (not by a
//   service made with StaleTemporaries::Leave); one that a live run still
//   holds is left. A temporary file that cannot be removed is named in the
//   error (LeftoverTemporaryMessage).
// - Every FileError names its file (or, for a folder that cannot be synced,
//   the folder; for a temporary that cannot be removed, the temporary) and,
//   where a system call failed, carries its errno: reads, writes, syncs,
//   metadata, creation and rename; ENOMEM for a file too large for memory,
//   EFBIG for one too large for a string, texts::kChangedWhileReading for
//   one whose size changed while it was read. Refusals whose message is the
//   reason (changed since load, held by another run, hard links, a foreign
//   link) carry 0.
//
// The implementation is split by job under files/posix/: Descriptor (I/O
// loops), PathLookup, Metadata, TemporaryFiles and GroupCommit.
#pragma once

#ifndef _WIN32

#include <memory>

#include "files/FileService.h"
#include "files/posix/SystemCalls.h"

namespace files {

// The file services over `calls`, which must outlive the result.
std::unique_ptr<FileService> MakePosixFileService(SystemCalls& calls,
                                                  StaleTemporaries stale = StaleTemporaries::Remove,
                                                  CommitFailureHandler on_commit_failure = {});

}  // namespace files

#endif  // _WIN32
