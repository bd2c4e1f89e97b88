/*
 * Loops over single system calls until the whole size is handled, a call fails or, when reading,
 * the file ends. A call interrupted by a signal (EINTR) is repeated.
 */
#include "files/posix/Descriptor.h"

#ifndef _WIN32

#include <cerrno>

namespace files::posix {

bool WriteAll(SystemCalls& calls, int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = calls.Write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = EIO;  // a regular file never takes nothing
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

ssize_t ReadFully(SystemCalls& calls, int fd, char* buffer, std::size_t size,
                  std::size_t expected) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = calls.Read(fd, buffer + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
    // With size 11 and expected 10, a 10-byte file ends here without another read to find its end;
    // a count of 11 shows that it has grown.
    if (done == expected) break;
  }
  return static_cast<ssize_t>(done);
}

}  // namespace files::posix

#endif  // _WIN32
