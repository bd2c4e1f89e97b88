// Carrying a file's metadata over to the new file that takes its place:
// owner, group, permission bits, extended attributes with ACLs, and chattr
// flags. Internal to the POSIX file service.
//
//   if (!CarryMetadata(calls, original_fd, original_stat, temp_fd, true))
//     throw FileError(MetadataNotKeptMessage(path), path);
#pragma once

#ifndef _WIN32

#include <sys/stat.h>

#include "batch/SystemCalls.h"

namespace batch::posix {

// Gives the new file `to` what the file `from` (described by `st`) has: its
// owner (when `keep_owner`), its group, its permission bits, extended
// attributes with ACLs (removing those `from` lacks, such as a folder's
// default ACL), and inode flags. Returns false when any of it cannot be
// carried over; then the new file must not take the old one's place.
bool CarryMetadata(SystemCalls& calls, int from, const struct stat& st, int to, bool keep_owner);

}  // namespace batch::posix

#endif  // _WIN32
