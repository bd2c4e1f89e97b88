/*
 * Creates temporary files beside their final names, renames them into place and clears away old
 * ones. A TemporaryFile ends up with either an open handle and a path or an error code and an
 * empty path. Its handle goes to RenameByHandle while still open, and after a successful rename
 * the owner calls Release, or the destructor would delete by the old name.
 */
#ifdef _WIN32

#include "files/windows/TemporaryFiles.h"

#include <cstring>
#include <utility>
#include <vector>

#include "files/Paths.h"
#include "files/TemporaryName.h"
#include "files/windows/Utf16.h"

namespace files::windows {

TemporaryFile::TemporaryFile(const std::string& final_path, DWORD attributes) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring path = SystemPath(TemporaryNameCandidate(final_path));
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      handle_ = Handle(handle);
      path_ = std::move(path);
      return;
    }
    error_ = GetLastError();
    // Only a name already taken is worth another candidate; any other error ends the loop and
    // stays in error_. After a hundred taken names error_ holds ERROR_FILE_EXISTS.
    if (error_ != ERROR_FILE_EXISTS) return;
  }
}

bool RenameByHandle(HANDLE handle, const std::wstring& target, Rename how, bool& unsupported) {
  // FILE_RENAME_INFO with its Flags, laid out by hand: older headers lack
  // FileRenameInfoEx and the union.
  constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
  constexpr DWORD kReplaceIfExists = 0x1, kPosixSemantics = 0x2;
  const std::size_t name_bytes = target.size() * sizeof(wchar_t);
  // The structure's size already includes the start of FileName, so the buffer has room to spare,
  // and the zeroed bytes end the name. FileNameLength counts bytes: a target of 10 characters
  // gives 20.
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + name_bytes);
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  const DWORD flags =
      how == Rename::kOverOpenFile ? kReplaceIfExists | kPosixSemantics : kReplaceIfExists;
  // The flags lie where the classic structure has its one-byte ReplaceIfExists. Their low byte is
  // 1 or 3, so either reading finds it set.
  std::memcpy(buffer.data(), &flags, sizeof(flags));  // also ReplaceIfExists = TRUE
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(name_bytes);
  std::memcpy(info->FileName, target.data(), name_bytes);
  if (SetFileInformationByHandle(handle,
                                 how == Rename::kOverOpenFile ? kFileRenameInfoEx : FileRenameInfo,
                                 info, static_cast<DWORD>(buffer.size())))
    return true;
  const DWORD error = GetLastError();
  // Set only on failure: after a success `unsupported` keeps the caller's value.
  unsupported = error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED ||
                error == ERROR_INVALID_FUNCTION || error == ERROR_CALL_NOT_IMPLEMENTED;
  return false;
}

void StaleTemporaryRemover::Remove(const std::string& final_path) {
  if (!enabled_) return;
  const std::string folder = ExtractFileDir(final_path);
  // The folder is noted before it is read, so one whose listing fails is not tried again.
  if (!listed_.insert(folder).second) return;
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileExW(SystemPath(folder + "*").c_str(), FindExInfoBasic, &entry,
                                   FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  std::vector<std::string> stale;
  do {
    // `continue` goes to the loop's condition, so the next entry is still fetched.
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    std::string name = ToUtf8(entry.cFileName);
    if (IsTemporaryFileName(name)) stale.push_back(std::move(name));
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  for (const std::string& name : stale) DeleteFileW(SystemPath(folder + name).c_str());
}

}  // namespace files::windows

#endif  // _WIN32
