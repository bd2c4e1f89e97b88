// Open descriptors and the loops that read and write them whole, through the
// SystemCalls seam. Internal to the POSIX file service.
//
//   Descriptor in(calls, calls.OpenRead(path));
//   if (in.valid() && ReadFully(calls, in.get(), buffer, size + 1, size) == size) ...
#pragma once

#ifndef _WIN32

#include <sys/types.h>

#include <cstddef>
#include <utility>

#include "files/posix/SystemCalls.h"

namespace files::posix {

// Closes a descriptor through the seam when it goes out of scope.
class Descriptor {
 public:
  Descriptor(SystemCalls& calls, int fd) : calls_(&calls), fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&& other) noexcept : calls_(other.calls_), fd_(other.fd_) { other.fd_ = -1; }
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      Close();
      calls_ = other.calls_;
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~Descriptor() { Close(); }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void Close() {
    if (fd_ >= 0) calls_->Close(std::exchange(fd_, -1));
  }

 private:
  SystemCalls* calls_;
  int fd_;
};

// Writes all `size` bytes, retrying short writes and EINTR; false (errno
// set) when a write fails.
bool WriteAll(SystemCalls& calls, int fd, const char* data, std::size_t size);

// Reads up to `size` bytes; returns the count read, or -1 on a read error.
// A read that comes back short at `expected` bytes has met the end of a
// regular file, so a file of the expected size takes one read.
ssize_t ReadFully(SystemCalls& calls, int fd, char* buffer, std::size_t size,
                  std::size_t expected = static_cast<std::size_t>(-1));

}  // namespace files::posix

#endif  // _WIN32
