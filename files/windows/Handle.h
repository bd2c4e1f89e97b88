// An owned Windows handle, closed when it goes out of scope, and reads and
// writes of whole buffers through one, in chunks the API takes (1 GiB).
#pragma once

#ifdef _WIN32

#include <windows.h>

#include <cstddef>

namespace files::windows {

// A handle that closes itself.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle(Handle&& other) noexcept : handle_(other.handle_) { other.handle_ = INVALID_HANDLE_VALUE; }
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = other.handle_;
      other.handle_ = INVALID_HANDLE_VALUE;
    }
    return *this;
  }
  ~Handle() { Close(); }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  bool Close() {
    if (!valid()) return true;
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Writes all `size` bytes; false when a write fails.
bool WriteAll(HANDLE handle, const char* data, std::size_t size);

// Reads up to `size` bytes, fewer only at the end of the file or when a
// read fails (`failed` is then set); returns how many arrived.
std::size_t ReadFully(HANDLE handle, char* buffer, std::size_t size, bool& failed);

}  // namespace files::windows

#endif  // _WIN32
