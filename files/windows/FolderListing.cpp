/*
 * Lists a folder and resolves links through the wide-character Windows API, handing back UTF-8
 * names. ListFolder reports failure as an errno value beside the entries, FollowLink as an empty
 * optional.
 */
#ifdef _WIN32

#include "files/windows/FolderListing.h"

#include <windows.h>

#include <cwchar>

#include "files/Paths.h"
#include "files/windows/Utf16.h"
#include "files/windows/WindowsErrors.h"

namespace files {

std::vector<FolderEntry> ListFolder(const std::string& folder, int& error_number) {
  std::vector<FolderEntry> entries;
  error_number = 0;
  WIN32_FIND_DATAW entry;
  // FindExInfoBasic skips the short 8.3 names, which are not used here.
  HANDLE search = FindFirstFileExW(SystemPath(EnsureTrailingSeparator(folder) + "*").c_str(),
                                   FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    error_number = ErrnoFromWindowsError(GetLastError());
    return entries;
  }
  do {
    if (std::wcscmp(entry.cFileName, L".") == 0 || std::wcscmp(entry.cFileName, L"..") == 0)
      continue;
    FolderEntry found;
    found.name = ToUtf8(entry.cFileName);
    found.folder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // dwReserved0 holds the reparse tag only when the attribute is set. Other kinds of reparse
    // point are not reported as links.
    found.link = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
                 (entry.dwReserved0 == IO_REPARSE_TAG_SYMLINK ||
                  entry.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
    entries.push_back(std::move(found));
  } while (FindNextFileW(search, &entry));
  // Read before FindClose, which may overwrite it. Entries found before an error are still
  // returned.
  const DWORD end = GetLastError();
  FindClose(search);
  if (end != ERROR_NO_MORE_FILES) error_number = ErrnoFromWindowsError(end);
  return entries;
}

std::optional<LinkTarget> FollowLink(const std::string& path) {
  // Access 0 is enough to query the file, and FILE_FLAG_BACKUP_SEMANTICS is needed to open a
  // folder. Without FILE_FLAG_OPEN_REPARSE_POINT the link is followed to its target.
  HANDLE file = CreateFileW(SystemPath(path).c_str(), 0,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::wstring final_path(32768, L'\0');
  const DWORD length =
      GetFinalPathNameByHandleW(file, final_path.data(), static_cast<DWORD>(final_path.size()), 0);
  FILE_BASIC_INFO basic{};
  const bool known = GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) != 0;
  CloseHandle(file);
  // On success the length leaves out the terminator; for a buffer too small it is the size needed,
  // so 32768 or more means no usable path.
  if (length == 0 || length >= final_path.size() || !known) return std::nullopt;
  final_path.resize(length);
  LinkTarget target;
  target.name = ExtractFileName(ToUtf8(final_path.c_str()));
  target.folder = (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return target;
}

}  // namespace files

#endif  // _WIN32
