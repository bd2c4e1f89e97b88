/*
 * Answers the same questions through the Windows API, with each path converted by
 * files::SystemPath first. An empty conversion or a failed call leads to no identity, false, or 80
 * columns. Handles from CreateFileW are closed here before the result is returned.
 */
#include <windows.h>

#include <io.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "cli/CliSystem.h"
#include "files/Paths.h"
#include "files/windows/Utf16.h"

namespace cli {

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
  const std::wstring wide = files::SystemPath(path);
  if (wide.empty()) return std::nullopt;
  // FILE_FLAG_BACKUP_SEMANTICS opens folders too; no access right is needed
  // to read the identity, and every sharing mode lets others go on.
  HANDLE handle =
      CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  if (!known) return std::nullopt;
  // The cast widens the high half before the shift, as a 32-bit value cannot be shifted by 32:
  // high 1 and low 2 give 0x100000002.
  return FileIdentity(info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
}

bool CopyWouldSucceed(const std::string& source, const std::string& target) {
  const DWORD source_attributes = GetFileAttributesW(files::SystemPath(source).c_str());
  if (source_attributes == INVALID_FILE_ATTRIBUTES ||
      (source_attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return false;
  const std::wstring wide_target = files::SystemPath(target);
  // The order matters: GetLastError is read only after the attribute call has failed, with no
  // other call between. A missing folder reports a different code, ERROR_PATH_NOT_FOUND, and so
  // ends here too.
  if (wide_target.empty() || GetFileAttributesW(wide_target.c_str()) != INVALID_FILE_ATTRIBUTES ||
      GetLastError() != ERROR_FILE_NOT_FOUND)
    return false;
  const std::string folder_part = files::ExtractFileDir(target);
  const std::string folder = folder_part.empty() ? std::string(".") : folder_part;
  const DWORD folder_attributes = GetFileAttributesW(files::SystemPath(folder).c_str());
  // A read-only attribute on a folder does not stop new files in it.
  return folder_attributes != INVALID_FILE_ATTRIBUTES &&
         (folder_attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::size_t TerminalColumns(std::FILE* stream) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  if (handle != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(handle, &info) != 0) {
    // Both edges belong to the visible window, hence the + 1: left 0 and right 119 make 120
    // columns. The screen buffer itself may be wider.
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    if (columns > 0) return static_cast<std::size_t>(columns);
  }
  return 80;
}

bool FileHoldsContents(const std::string& path, std::string_view contents) {
  const std::wstring wide = files::SystemPath(path);
  if (wide.empty()) return false;
  HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  // Pipes and devices are ruled out before any read, and a different size settles the answer
  // without reading the contents.
  bool same = GetFileType(handle) == FILE_TYPE_DISK && GetFileSizeEx(handle, &size) != 0 &&
              static_cast<std::uint64_t>(size.QuadPart) == contents.size();
  // One block of at most 1 MiB, not zeroed: a small page needs a small one.
  const std::size_t block_size = same ? std::min(contents.size() + 1, std::size_t{1} << 20) : 0;
  // The extra byte in block_size keeps each request above zero, even for empty contents, so a read
  // of 0 bytes can only mean the end. It also shows growth at once: for 5 expected bytes the block
  // holds 6, and a file grown to 6 returns 6, more than the 5 left.
  const std::unique_ptr<char[]> block(new char[block_size]);
  std::size_t done = 0;
  while (same) {
    DWORD got = 0;
    if (!ReadFile(handle, block.get(), static_cast<DWORD>(block_size), &got, nullptr)) {
      same = false;
    } else if (got == 0) {
      // The file may have shrunk since its size was taken, so reaching the end counts as equal
      // only when every expected byte was compared.
      same = done == contents.size();
      break;
    } else {
      same = got <= contents.size() - done &&
             std::memcmp(block.get(), contents.data() + done, got) == 0;
      done += got;
    }
  }
  CloseHandle(handle);
  return same;
}

}  // namespace cli
