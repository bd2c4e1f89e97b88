/*
 * Most members here forward a single call; the rest combine several to create locked temporary
 * files, list a folder or decide whether a whole-filesystem sync may be used. Failures travel
 * through errno, so a path that cleans up after a failed step saves errno first and puts it back.
 * Where the build lacks a feature, the member fails with an errno that a system without it would
 * give, and callers need only one fallback. The class has no fields of its own.
 */
#include "files/posix/SystemCalls.h"

#ifndef _WIN32

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#ifndef RENAME_NOREPLACE
// These are the kernel's own flag values, needed because older C library headers lack the names
// while the call itself goes through syscall.
#define RENAME_NOREPLACE (1 << 0)
#endif
#ifndef RENAME_EXCHANGE
#define RENAME_EXCHANGE (1 << 1)
#endif

namespace files {

int SystemCalls::OpenRead(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

int SystemCalls::OpenReadAt(int dir, const std::string& name) {
  // With O_NOFOLLOW a symbolic link at `name` fails with ELOOP instead of opening its target.
  return ::openat(dir, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
}

int SystemCalls::OpenFolder(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

namespace {

#ifdef O_TMPFILE
// Whether an unnamed file can be named: through /proc/self/fd, or by
// descriptor, which the kernel allows only with CAP_DAC_READ_SEARCH.
bool CanNameUnnamedFiles() {
  // Worked out on the first call and kept for the life of the process, so a later change of user
  // or of the /proc mount is not noticed.
  static const bool can = ::access("/proc/self/fd", X_OK) == 0 || ::geteuid() == 0;
  return can;
}

int CreateUnnamed(int dir, mode_t mode) {
  if (!CanNameUnnamedFiles()) {
    // This is one of the errors NoUnnamedFiles accepts, so CreateLockedAt goes on to create a
    // named file instead of failing.
    errno = EOPNOTSUPP;
    return -1;
  }
  // O_EXCL must stay out of these flags: together with O_TMPFILE it would forbid linking the file
  // to a name later.
  const int fd = ::openat(dir, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // close may overwrite errno. It also frees the file, which has no name, so there is nothing to
    // unlink.
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

int NameUnnamed(int fd, int dir, const std::string& name) {
  // The prefix has 14 characters and a descriptor at most 10 digits, so 25 bytes with the
  // terminator would do. Descriptor 7 gives /proc/self/fd/7.
  char proc_path[64];
  std::snprintf(proc_path, sizeof proc_path, "/proc/self/fd/%d", fd);
  // AT_SYMLINK_FOLLOW makes linkat link the open file; without it the call would try to link the
  // /proc entry itself, which lies on another filesystem.
  if (::linkat(AT_FDCWD, proc_path, dir, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  // ENOENT can mean a missing /proc or a missing folder, and only the first is worth the second
  // attempt. EEXIST returns at once with errno intact, which the retry in TemporaryFile::Name
  // relies on.
  if (errno != ENOENT || ::access("/proc/self/fd", X_OK) == 0) return -1;
  return ::linkat(fd, "", dir, name.c_str(), AT_EMPTY_PATH);
}

// The errors of a filesystem without unnamed files.
bool NoUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }
#endif

}  // namespace

int SystemCalls::CreateUnnamedAt(int dir, mode_t mode) {
#ifdef O_TMPFILE
  return CreateUnnamed(dir, mode);
#else
  errno = EOPNOTSUPP;
  return -1;
#endif
}

int SystemCalls::NameAt(int fd, int dir, const std::string& name) {
#ifdef O_TMPFILE
  return NameUnnamed(fd, dir, name);
#else
  errno = EOPNOTSUPP;
  return -1;
#endif
}

int SystemCalls::CreateLockedAt(int dir, const std::string& name, mode_t mode) {
#ifdef O_TMPFILE
  const int fd = CreateUnnamed(dir, mode);
  if (fd >= 0) {
    // A failure to name the file, EEXIST included, ends the call without trying O_CREAT; the
    // caller picks another name.
    if (NameUnnamed(fd, dir, name) == 0) return fd;
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  // Errors such as ENOSPC or EACCES say nothing about unnamed files, so they are returned instead
  // of being hidden by a second attempt.
  if (!NoUnnamedFiles(errno)) return -1;
#endif
  const int created = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (created < 0) return -1;
  // The name is already visible here, so another run's sweep may hold the lock first. The new file
  // is then given up, and its name removed.
  if (::flock(created, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::unlinkat(dir, name.c_str(), 0);
    ::close(created);
    errno = error;
    return -1;
  }
  return created;
}

int SystemCalls::TryLock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB); }

// Short counts and EINTR pass through unchanged, here and in Write, so looping is up to the
// caller.
ssize_t SystemCalls::Read(int fd, void* buffer, std::size_t size) {
  return ::read(fd, buffer, size);
}

ssize_t SystemCalls::Write(int fd, const void* data, std::size_t size) {
  return ::write(fd, data, size);
}

int SystemCalls::Fsync(int fd) { return ::fsync(fd); }

int SystemCalls::SyncWholeFilesystem(int fd) {
#ifdef __linux__
  struct statfs filesystem {};
  if (::fstatfs(fd, &filesystem) != 0) return -1;
  switch (filesystem.f_type) {
    // ext2 and ext3 report this same magic number, so this case covers them too.
    case EXT4_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
      return ::syncfs(fd);
    default:
      break;
  }
#endif
  errno = ENOTSUP;
  return -1;
}

int SystemCalls::Close(int fd) { return ::close(fd); }

int SystemCalls::Fstat(int fd, struct stat& st) { return ::fstat(fd, &st); }

int SystemCalls::FstatAt(int dir, const std::string& name, struct stat& st) {
  return ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW);
}

int SystemCalls::Fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

// A change of owner can clear the set-user-ID and set-group-ID bits, so a mode that must keep them
// has to be set afterwards.
int SystemCalls::Fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }

int SystemCalls::CopyTimes(int fd, const struct stat& st) {
  // futimens expects the access time first. A later write would move the modification time again,
  // so this belongs after the last one.
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  return ::futimens(fd, times);
}

ssize_t SystemCalls::ListXattrs(int fd, char* list, std::size_t size) {
  // A size of 0 asks only for the length needed; a buffer that is too small fails with ERANGE. The
  // names come back one after another, each ended by a null byte.
  return ::flistxattr(fd, list, size);
}

ssize_t SystemCalls::GetXattr(int fd, const char* name, void* value, std::size_t size) {
  return ::fgetxattr(fd, name, value, size);
}

int SystemCalls::SetXattr(int fd, const char* name, const void* value, std::size_t size) {
  return ::fsetxattr(fd, name, value, size, 0);
}

int SystemCalls::RemoveXattr(int fd, const char* name) { return ::fremovexattr(fd, name); }

ssize_t SystemCalls::GetEntryXattr(const std::string& path, const char* name, void* value,
                                   std::size_t size) {
  return ::lgetxattr(path.c_str(), name, value, size);
}

int SystemCalls::GetFlags(int fd, int& flags) { return ::ioctl(fd, FS_IOC_GETFLAGS, &flags); }

// Replaces the whole set of flags, so changing one means starting from the value GetFlags gave.
int SystemCalls::SetFlags(int fd, int flags) { return ::ioctl(fd, FS_IOC_SETFLAGS, &flags); }

int SystemCalls::AccessWriteAt(int dir, const std::string& name) {
  return ::faccessat(dir, name.c_str(), W_OK, 0);
}

std::string SystemCalls::Realpath(const std::string& path) {
  // Given a null buffer, realpath allocates the result with malloc, hence free as the deleter.
  std::unique_ptr<char, decltype(&::free)> resolved(::realpath(path.c_str(), nullptr), &::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

bool SystemCalls::ListFolder(int dir, std::vector<std::string>& names) {
  // A descriptor of its own: readdir moves the position of the one it reads.
  const int fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // On success the stream owns `fd` and closedir closes it; only on failure must it be closed by
  // hand.
  DIR* folder = ::fdopendir(fd);
  if (!folder) {
    ::close(fd);
    return false;
  }
  // readdir returns null both at the end and on an error, and only errno tells them apart, so it
  // must be 0 beforehand.
  errno = 0;
  while (const struct dirent* entry = ::readdir(folder)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.emplace_back(entry->d_name);
  }
  // Taken before closedir, which may change errno. When this is false, `names` still holds the
  // entries read so far.
  const bool complete = errno == 0;
  ::closedir(folder);
  return complete;
}

int SystemCalls::RenameAt(int dir, const std::string& from, const std::string& to) {
  return ::renameat(dir, from.c_str(), dir, to.c_str());
}

int SystemCalls::RenameNoReplaceAt(int dir, const std::string& from, const std::string& to) {
#ifdef SYS_renameat2
  return static_cast<int>(
      ::syscall(SYS_renameat2, dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE));
#else
  errno = ENOSYS;
  return -1;
#endif
}

int SystemCalls::ExchangeAt(int dir, const std::string& a, const std::string& b) {
#ifdef SYS_renameat2
  // Calling this again with the same names undoes the swap, provided neither was changed in
  // between.
  return static_cast<int>(
      ::syscall(SYS_renameat2, dir, a.c_str(), dir, b.c_str(), RENAME_EXCHANGE));
#else
  errno = ENOSYS;
  return -1;
#endif
}

int SystemCalls::LinkAt(int dir, const std::string& existing, const std::string& new_name) {
  // With flags 0 a symbolic link at `existing` is itself linked, not its target.
  return ::linkat(dir, existing.c_str(), dir, new_name.c_str(), 0);
}

int SystemCalls::UnlinkAt(int dir, const std::string& name) {
  // Without AT_REMOVEDIR this refuses folders.
  return ::unlinkat(dir, name.c_str(), 0);
}

SystemCalls& RealSystemCalls() {
  static SystemCalls calls;
  return calls;
}

}  // namespace files

#endif  // _WIN32
