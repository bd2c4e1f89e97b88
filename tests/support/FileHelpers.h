// Real files for the Linux-only file service, fault and kill tests: the
// portable helpers, plus the memory filesystem and the immutable attribute.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "PortableFileHelpers.h"
#include "files/posix/PosixFileService.h"

namespace test_support {

// The memory filesystem when there is one, else the temporary folder;
// /dev/shm makes fsync free for tests about logic.
inline std::string FastTempBase() {
  std::error_code ec;
  return fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
             ? std::string("/dev/shm")
             : fs::temp_directory_path().string();
}

// Sets or clears the immutable attribute (chattr +i); false where the
// filesystem does not support it.
inline bool SetImmutable(const std::string& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

// Sets the inode flags (chattr); false where the filesystem refuses.
inline bool SetFlags(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return ok;
}

}  // namespace test_support
