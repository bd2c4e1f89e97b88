// The POSIX calls the file services make, gathered behind one class so that a
// test can wrap them and fail any single call, or act between two of them
// (another program saving a file, a link swapped in). Each member forwards to
// the call it is named after and returns what that call returns (-1 with
// errno set on failure); the open variants fix the flags the services need.
// The *At members work relative to a folder descriptor, so that a name is
// looked up in the folder that was opened, never by following a path again.
//   SystemCalls& sys = RealSystemCalls();
//   int dir = sys.OpenFolder("/d/");
//   int fd = sys.OpenReadAt(dir, "a.html");   // openat(O_RDONLY|O_NOFOLLOW|...)
//
// POSIX systems only.
#pragma once

#ifndef _WIN32

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace files {

class SystemCalls {
 public:
  virtual ~SystemCalls() = default;

  // open(O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC): never blocks on a FIFO
  // or device, follows symbolic links.
  virtual int OpenRead(const std::string& path);
  // openat(O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC).
  virtual int OpenReadAt(int dir, const std::string& name);
  // open(O_RDONLY | O_DIRECTORY | O_CLOEXEC), for working in a folder and
  // syncing it.
  virtual int OpenFolder(const std::string& path);
  // A new file `name` in `dir`, open for writing with `mode`, that already
  // holds an exclusive flock when its name appears: made unnamed (O_TMPFILE),
  // locked, then linked to `name`; where the filesystem has no O_TMPFILE,
  // created with O_CREAT | O_EXCL and locked right after. Fails with EEXIST
  // when anything exists at `name`, a dangling link included.
  virtual int CreateLockedAt(int dir, const std::string& name, mode_t mode);
  // A new file in `dir` with no name yet (O_TMPFILE), open for writing with
  // `mode` and holding an exclusive flock; NameAt gives it its name. Fails
  // with EOPNOTSUPP, EISDIR or EINVAL where the filesystem has no such
  // files, and with EOPNOTSUPP where one could not be named later (no
  // /proc/self/fd, and not root).
  virtual int CreateUnnamedAt(int dir, mode_t mode);
  // Gives the unnamed file `fd` the name `name` in `dir` (linkat through
  // /proc/self/fd, or by descriptor with AT_EMPTY_PATH). Fails with EEXIST
  // when anything exists at `name`, a dangling link included.
  virtual int NameAt(int fd, int dir, const std::string& name);
  // flock(LOCK_EX | LOCK_NB): fails with EWOULDBLOCK while another open file
  // holds the lock. The lock belongs to the open file (the description, not
  // the process) and goes with its last descriptor; it works on a file open
  // for reading only.
  virtual int TryLock(int fd);

  virtual ssize_t Read(int fd, void* buffer, std::size_t size);
  virtual ssize_t Write(int fd, const void* data, std::size_t size);
  // May be called from several threads at once, for different files.
  virtual int Fsync(int fd);
  // syncfs(fd) on the local disk filesystems known to write and flush all
  // they hold in that one call (ext2/3/4, XFS, Btrfs, F2FS; tmpfs, which
  // keeps nothing on disk): when it returns 0, everything written there
  // before the call is durable. It fails when a write error happened
  // anywhere on that filesystem since `fd` was opened. On every other
  // filesystem (network, FUSE, ...), where only each file's own fsync is
  // certain, it syncs nothing and fails with ENOTSUP.
  virtual int SyncWholeFilesystem(int fd);
  virtual int Close(int fd);
  virtual int Fstat(int fd, struct stat& st);
  // fstatat(AT_SYMLINK_NOFOLLOW): a link describes itself.
  virtual int FstatAt(int dir, const std::string& name, struct stat& st);
  virtual int Fchmod(int fd, mode_t mode);
  // fchown; -1 leaves the owner or the group as it is.
  virtual int Fchown(int fd, uid_t owner, gid_t group);
  // futimens with the access and modification times of `st`.
  virtual int CopyTimes(int fd, const struct stat& st);
  // flistxattr, fgetxattr, fsetxattr (flags 0), fremovexattr. ACLs are the
  // extended attributes "system.posix_acl_access" and "...default".
  virtual ssize_t ListXattrs(int fd, char* list, std::size_t size);
  virtual ssize_t GetXattr(int fd, const char* name, void* value, std::size_t size);
  virtual int SetXattr(int fd, const char* name, const void* value, std::size_t size);
  virtual int RemoveXattr(int fd, const char* name);
  // lgetxattr: an extended attribute of the entry at `path` itself (a
  // symbolic link is not followed).
  virtual ssize_t GetEntryXattr(const std::string& path, const char* name, void* value,
                                std::size_t size);
  // The inode flags of chattr (ioctl FS_IOC_GETFLAGS / FS_IOC_SETFLAGS).
  virtual int GetFlags(int fd, int& flags);
  virtual int SetFlags(int fd, int flags);

  // faccessat(dir, name, W_OK): the effective permission to write, which
  // also fails for root on an immutable file or a read-only mount.
  virtual int AccessWriteAt(int dir, const std::string& name);
  // The canonical path with every symbolic link resolved (realpath); empty
  // on failure.
  virtual std::string Realpath(const std::string& path);
  // The names in the folder `dir` ("." and ".." left out); false when the
  // folder cannot be read.
  virtual bool ListFolder(int dir, std::vector<std::string>& names);

  // renameat within one folder.
  virtual int RenameAt(int dir, const std::string& from, const std::string& to);
  // renameat2(RENAME_NOREPLACE) within one folder: fails with EEXIST when
  // `to` exists, EINVAL or ENOSYS where the filesystem cannot do it.
  virtual int RenameNoReplaceAt(int dir, const std::string& from, const std::string& to);
  // renameat2(RENAME_EXCHANGE) within one folder: the two names swap their
  // files in one step. Fails with EINVAL, ENOSYS or EOPNOTSUPP where the
  // filesystem cannot do it, ENOENT when either name is missing.
  virtual int ExchangeAt(int dir, const std::string& a, const std::string& b);
  // linkat within one folder.
  virtual int LinkAt(int dir, const std::string& existing, const std::string& new_name);
  virtual int UnlinkAt(int dir, const std::string& name);
};

// The process-wide instance that calls the system directly.
SystemCalls& RealSystemCalls();

}  // namespace files

#endif  // _WIN32
