// Carrying a file's metadata over to the new file that takes its place:
// owner, group, permission bits, extended attributes with ACLs, and chattr
// flags. Internal to the POSIX file service.
//
//   if (!CarryMetadata(calls, original_fd, original_stat, temp_fd, true))
//     throw FileError(MetadataNotKeptMessage(path), path);
#pragma once

#ifndef _WIN32

#include <sys/stat.h>

#include "files/posix/SystemCalls.h"

namespace files::posix {

// The extended attribute that marks a backup copy the service made. It is
// never carried over from one file to another: a file that takes a marked
// file's place, or a copy of it, gets its own mark or none.
inline constexpr char kBackupMark[] = "user.karvelo.backup";

// Marks the new file `fd` as a backup copy. True when it is marked, and also
// when its filesystem keeps no user attributes (ENOTSUP, such as tmpfs
// without user_xattr): the copy is then made unmarked. False (errno set)
// when setting the mark failed otherwise.
bool MarkAsBackup(SystemCalls& calls, int fd);

// Gives the new file `to` what the file `from` (described by `st`) has: its
// owner (when `keep_owner`), its group, its permission bits, extended
// attributes with ACLs (removing those `from` lacks, such as a folder's
// default ACL; the backup mark is neither carried nor removed), and inode
// flags. Returns false when any of it cannot be
// carried over; then the new file must not take the old one's place.
bool CarryMetadata(SystemCalls& calls, int from, const struct stat& st, int to, bool keep_owner);

}  // namespace files::posix

#endif  // _WIN32
