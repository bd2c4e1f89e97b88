/*
 * Thin forwarding to the POSIX calls, with no retry, loop or logging: a short read or write, or an
 * EINTR, reaches the caller as it is. The class holds no state, so descriptors belong to the
 * caller, who must pass each one to Close.
 */
#include "batch/SystemCalls.h"

#ifndef _WIN32

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#ifndef RENAME_NOREPLACE
// Fallback for headers that lack the name; the value is part of the kernel's interface and must
// stay bit 0.
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace batch {

int SystemCalls::OpenRead(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

int SystemCalls::CreateExclusive(const std::string& path, mode_t mode) {
  // The umask still clears bits from `mode`: 0666 under umask 022 gives 0644. Fchmod sets bits
  // exactly.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

int SystemCalls::OpenFolder(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

ssize_t SystemCalls::Read(int fd, void* buffer, std::size_t size) {
  return ::read(fd, buffer, size);
}

ssize_t SystemCalls::Write(int fd, const void* data, std::size_t size) {
  return ::write(fd, data, size);
}

int SystemCalls::Fsync(int fd) { return ::fsync(fd); }

int SystemCalls::Close(int fd) { return ::close(fd); }

int SystemCalls::Fstat(int fd, struct stat& st) { return ::fstat(fd, &st); }

int SystemCalls::Lstat(const std::string& path, struct stat& st) {
  return ::lstat(path.c_str(), &st);
}

int SystemCalls::Fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int SystemCalls::Fchown(int fd, uid_t owner, gid_t group) {
  return ::fchown(fd, owner, group);
}

int SystemCalls::CopyTimes(int fd, const struct stat& st) {
  // futimens takes the access time first, then the modification time.
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  return ::futimens(fd, times);
}

int SystemCalls::AccessWrite(const std::string& path) {
  return ::access(path.c_str(), W_OK);
}

std::string SystemCalls::Realpath(const std::string& path) {
  // Given a null buffer, realpath allocates the result with malloc, so it must be released with
  // free, not delete.
  std::unique_ptr<char, decltype(&::free)> resolved(::realpath(path.c_str(), nullptr),
                                                    &::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

int SystemCalls::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str());
}

int SystemCalls::RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef SYS_renameat2
  return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD,
                                    to.c_str(), RENAME_NOREPLACE));
#else
  // The same errno a kernel without renameat2 gives, so callers can handle both cases alike.
  errno = ENOSYS;
  return -1;
#endif
}

int SystemCalls::Link(const std::string& existing, const std::string& new_path) {
  return ::link(existing.c_str(), new_path.c_str());
}

int SystemCalls::Unlink(const std::string& path) { return ::unlink(path.c_str()); }

SystemCalls& RealSystemCalls() {
  // Built on the first call; initialization is thread-safe.
  static SystemCalls calls;
  return calls;
}

}  // namespace batch

#endif  // _WIN32
