#include <windows.h>

#include <io.h>

#include "batch/Paths.h"
#include "batch/WindowsPaths.h"
#include "cli/CliSystem.h"

namespace cli {

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
  const std::wstring wide = batch::SystemPath(path);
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
  return FileIdentity(info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
}

bool EntryExists(const std::string& path) {
  const std::wstring wide = batch::SystemPath(path);
  return !wide.empty() && GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsMissing(const std::string& path) {
  const std::wstring wide = batch::SystemPath(path);
  if (wide.empty() || GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool CopyWouldSucceed(const std::string& source, const std::string& target) {
  const DWORD source_attributes = GetFileAttributesW(batch::SystemPath(source).c_str());
  if (source_attributes == INVALID_FILE_ATTRIBUTES ||
      (source_attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return false;
  const std::wstring wide_target = batch::SystemPath(target);
  if (wide_target.empty() || GetFileAttributesW(wide_target.c_str()) != INVALID_FILE_ATTRIBUTES ||
      GetLastError() != ERROR_FILE_NOT_FOUND)
    return false;
  const std::string folder_part = batch::ExtractFileDir(target);
  const std::string folder = folder_part.empty() ? std::string(".") : folder_part;
  const DWORD folder_attributes = GetFileAttributesW(batch::SystemPath(folder).c_str());
  // A read-only attribute on a folder does not stop new files in it.
  return folder_attributes != INVALID_FILE_ATTRIBUTES &&
         (folder_attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::size_t TerminalColumns(std::FILE* stream) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  if (handle != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(handle, &info) != 0) {
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    if (columns > 0) return static_cast<std::size_t>(columns);
  }
  return 80;
}

}  // namespace cli
