#include "files/posix/Metadata.h"

#ifndef _WIN32

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace files::posix {

namespace {

// The inode flags (chattr) a new file takes over: those a user sets on a
// regular file to say how it is kept (no dump, no atime, synchronous,
// compressed, no copy-on-write, data journalling, secure or undeletable).
// Immutable and append-only files are never replaced at all.
constexpr int kCarriedFlags = 0x00000001 | 0x00000002 | 0x00000004 | 0x00000008 | 0x00000040 |
                              0x00000080 | 0x00004000 | 0x00008000 | 0x00800000;

// The extended attribute names of `fd` (ACLs included); false when they
// cannot be listed. A filesystem without extended attributes has none.
bool ListXattrNames(SystemCalls& calls, int fd, std::vector<std::string>& names) {
  std::vector<char> list;
  for (;;) {
    const ssize_t size = calls.ListXattrs(fd, nullptr, 0);
    if (size < 0) return errno == ENOTSUP;
    if (size == 0) return true;  // none: most files
    list.resize(static_cast<std::size_t>(size));
    const ssize_t got = calls.ListXattrs(fd, list.data(), list.size());
    if (got >= 0) {
      list.resize(static_cast<std::size_t>(got));
      break;
    }
    if (errno != ERANGE) return false;  // grew in between: ask again
  }
  for (std::size_t at = 0; at < list.size();) {
    const std::string name(list.data() + at);
    at += name.size() + 1;
    // The backup mark says what a file is, not how it is kept.
    if (!name.empty() && name != kBackupMark) names.push_back(name);
  }
  return true;
}

// Gives `to` the extended attributes of `from`, ACLs included, and removes
// those `from` lacks (a default ACL of the folder, for one): the new file
// grants exactly what the old one did.
bool CopyXattrs(SystemCalls& calls, int from, int to) {
  std::vector<std::string> wanted, present;
  if (!ListXattrNames(calls, from, wanted) || !ListXattrNames(calls, to, present)) return false;
  std::vector<char> value;
  for (const auto& name : wanted) {
    for (;;) {
      const ssize_t size = calls.GetXattr(from, name.c_str(), nullptr, 0);
      if (size < 0) return false;
      value.resize(static_cast<std::size_t>(size));
      const ssize_t got = calls.GetXattr(from, name.c_str(), value.data(), value.size());
      if (got >= 0) {
        value.resize(static_cast<std::size_t>(got));
        break;
      }
      if (errno != ERANGE) return false;
    }
    if (calls.SetXattr(to, name.c_str(), value.data(), value.size()) != 0) return false;
  }
  for (const auto& name : present) {
    if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
        calls.RemoveXattr(to, name.c_str()) != 0)
      return false;
  }
  return true;
}

}  // namespace

bool MarkAsBackup(SystemCalls& calls, int fd) {
  static constexpr char kValue[] = "1";
  if (calls.SetXattr(fd, kBackupMark, kValue, std::strlen(kValue)) == 0) return true;
  return errno == ENOTSUP;
}

// Owner and group are set one at a time, so that a process that may set only
// the group keeps that much.
bool CarryMetadata(SystemCalls& calls, int from, const struct stat& st, int to, bool keep_owner) {
  struct stat now {};
  if (calls.Fstat(to, now) != 0) return false;
  // Owner first: a change of owner clears the set-user-ID bits.
  if (keep_owner && now.st_uid != st.st_uid &&
      calls.Fchown(to, st.st_uid, static_cast<gid_t>(-1)) != 0)
    return false;
  if (now.st_gid != st.st_gid && calls.Fchown(to, static_cast<uid_t>(-1), st.st_gid) != 0)
    return false;
  if (calls.Fchmod(to, st.st_mode & 07777) != 0) return false;
  if (!CopyXattrs(calls, from, to)) return false;
  int flags = 0;
  if (calls.GetFlags(from, flags) == 0 && (flags & kCarriedFlags) != 0) {
    int new_flags = 0;
    if (calls.GetFlags(to, new_flags) != 0 ||
        calls.SetFlags(to, new_flags | (flags & kCarriedFlags)) != 0)
      return false;
  }
  // The kernel may drop a set-group-ID bit silently.
  return calls.Fstat(to, now) == 0 && (now.st_mode & 07777) == (st.st_mode & 07777) &&
         (!keep_owner || now.st_uid == st.st_uid) && now.st_gid == st.st_gid;
}

}  // namespace files::posix

#endif  // _WIN32
