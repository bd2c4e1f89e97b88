// The POSIX calls the file services make, gathered behind one class so that a
// test can wrap them and fail any single call. Each member forwards to the
// call it is named after and returns what that call returns (-1 with errno
// set on failure); the open variants fix the flags the services need.
//   SystemCalls& sys = RealSystemCalls();
//   int fd = sys.OpenRead("/d/a.html");   // open(O_RDONLY|O_NONBLOCK|...)
//
// POSIX systems only.
#pragma once

#ifndef _WIN32

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace batch {

class SystemCalls {
 public:
  virtual ~SystemCalls() = default;

  // open(O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC): never blocks on a FIFO
  // or device, follows symbolic links.
  virtual int OpenRead(const std::string& path);
  // open(O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode): fails when anything
  // exists at `path`, a dangling link included.
  virtual int CreateExclusive(const std::string& path, mode_t mode);
  // open(O_RDONLY | O_DIRECTORY | O_CLOEXEC), for syncing a folder.
  virtual int OpenFolder(const std::string& path);

  virtual ssize_t Read(int fd, void* buffer, std::size_t size);
  virtual ssize_t Write(int fd, const void* data, std::size_t size);
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Fstat(int fd, struct stat& st);
  virtual int Lstat(const std::string& path, struct stat& st);
  virtual int Fchmod(int fd, mode_t mode);
  virtual int Fchown(int fd, uid_t owner, gid_t group);
  // futimens with the access and modification times of `st`.
  virtual int CopyTimes(int fd, const struct stat& st);

  // access(path, W_OK): the effective permission to write, which also fails
  // for root on an immutable file or a read-only mount.
  virtual int AccessWrite(const std::string& path);
  // The canonical path with every symbolic link resolved (realpath); empty
  // on failure.
  virtual std::string Realpath(const std::string& path);

  virtual int Rename(const std::string& from, const std::string& to);
  // renameat2(RENAME_NOREPLACE): fails with EEXIST when `to` exists.
  virtual int RenameNoReplace(const std::string& from, const std::string& to);
  virtual int Link(const std::string& existing, const std::string& new_path);
  virtual int Unlink(const std::string& path);
};

// The process-wide instance that calls the system directly.
SystemCalls& RealSystemCalls();

}  // namespace batch

#endif  // _WIN32
