/*
 * Loops over WriteFile and ReadFile until the whole buffer is through, because one call may move
 * fewer bytes than asked and counts in 32 bits.
 */
#ifdef _WIN32

#include "files/windows/Handle.h"

namespace files::windows {

bool WriteAll(HANDLE handle, const char* data, std::size_t size) {
  while (size > 0) {
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(handle, data, chunk, &written, nullptr) || written == 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

std::size_t ReadFully(HANDLE handle, char* buffer, std::size_t size, bool& failed) {
  std::size_t done = 0;
  while (done < size) {
    const std::size_t left = size - done;
    const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
    DWORD got = 0;
    if (!ReadFile(handle, buffer + done, chunk, &got, nullptr)) {
      failed = true;
      break;
    }
    // A successful read of zero bytes is the end of the file. `failed` is left untouched then, so
    // the caller must set it to false beforehand.
    if (got == 0) break;
    done += got;
  }
  return done;
}

}  // namespace files::windows

#endif  // _WIN32
