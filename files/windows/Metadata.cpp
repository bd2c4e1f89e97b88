/*
 * Takes the state of a file from an open handle or by its path and compares it with the state kept
 * from the load. StateAt opens the path and passes the handle to StateOf, which joins two queries
 * of the API with the index from ntdll; SameFileAt builds on them, while SameSizeAndTimeAt does
 * without the open and the index. MarkAsBackup and HasBackupMark meet in one stream name, and both
 * ask IsFolderEntry whether that name turned into a file of its own.
 */
#ifdef _WIN32

#include "files/windows/Metadata.h"

#include "files/windows/Handle.h"
#include "files/windows/Utf16.h"

namespace files::windows {

namespace {

// The file index, from NtQueryInformationFile(FileInternalInformation):
// GetFileInformationByHandle gives it too, but asks for the volume's serial
// number as well, which costs Wine a fifth of a millisecond or more.
std::optional<std::uint64_t> FileIndexOf(HANDLE handle) {
  struct IoStatus {
    void* status;
    ULONG_PTR information;
  };
  using Query = LONG(WINAPI*)(HANDLE, IoStatus*, void*, ULONG, int);
  // Looked up once and kept in a static. ntdll is loaded in every Windows process, so
  // GetModuleHandleW, which takes no reference, is enough.
  static const Query query = [] {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll ? reinterpret_cast<Query>(
                       reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQueryInformationFile")))
                 : nullptr;
  }();
  constexpr int kFileInternalInformation = 6;
  IoStatus io{};
  LARGE_INTEGER index{};
  if (!query || query(handle, &io, &index, sizeof index, kFileInternalInformation) < 0)
    return std::nullopt;
  return static_cast<std::uint64_t>(index.QuadPart);
}

// Whether `stream_path` ("file:stream") is an entry of its own in the folder
// rather than a stream of the file: Wine on a Linux filesystem makes a file
// of such a name.
bool IsFolderEntry(const std::wstring& stream_path) {
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW(stream_path.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

}  // namespace

std::optional<FileState> StateOf(HANDLE handle) {
  FILE_STANDARD_INFO standard{};
  FILE_BASIC_INFO basic{};
  if (!GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard) ||
      !GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic))
    return std::nullopt;
  const std::optional<std::uint64_t> index = FileIndexOf(handle);
  if (!index) return std::nullopt;
  FileState state;
  state.index = *index;
  state.size = static_cast<std::uint64_t>(standard.EndOfFile.QuadPart);
  state.written = basic.LastWriteTime.QuadPart;
  state.attributes = basic.FileAttributes;
  return state;
}

std::optional<FileState> StateAt(const std::wstring& path) {
  // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS, so a folder at the path gets
  // a state too instead of failing here.
  Handle handle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.valid()) return std::nullopt;
  return StateOf(handle.get());
}

bool SameFileAt(const std::wstring& path, const FileState& loaded) {
  const std::optional<FileState> now = StateAt(path);
  return now && now->SameFileAndContent(loaded);
}

bool SameSizeAndTimeAt(const std::wstring& path, const FileState& loaded) {
  WIN32_FILE_ATTRIBUTE_DATA now{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &now)) return false;
  // The system gives 64-bit values in two halves. The high one is widened before the shift, which
  // would otherwise drop it: high 1 and low 5 give 4294967301 bytes.
  const std::uint64_t size =
      (static_cast<std::uint64_t>(now.nFileSizeHigh) << 32) | now.nFileSizeLow;
  const std::int64_t written = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(now.ftLastWriteTime.dwHighDateTime) << 32) |
      now.ftLastWriteTime.dwLowDateTime);
  // A folder that has taken the name does not pass, whatever size and time it reports.
  return size == loaded.size && written == loaded.written &&
         (now.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void MarkAsBackup(const std::wstring& path) {
  const std::wstring stream = path + kBackupMarkStream;
  {
    // The inner block closes the mark before the cleanup below: it is opened without sharing, so
    // DeleteFileW would fail while this handle is open.
    Handle mark(CreateFileW(stream.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!mark.valid()) return;
    DWORD written = 0;
    if (WriteFile(mark.get(), "1", 1, &written, nullptr)) FlushFileBuffers(mark.get());
  }
  // Where the stream name became a file of its own, it is removed again, so that no stray entry
  // stays beside the copy.
  if (IsFolderEntry(stream)) DeleteFileW(stream.c_str());
}

bool HasBackupMark(const std::string& path) {
  const std::wstring wide = SystemPath(path);
  // Without this check an empty conversion would leave the bare stream suffix as the name to open.
  if (wide.empty()) return false;
  const std::wstring stream = wide + kBackupMarkStream;
  // Access 0 is enough to learn whether the stream exists, and needs no right to read it.
  Handle mark(CreateFileW(stream.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING,
                          FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return mark.valid() && !IsFolderEntry(stream);
}

}  // namespace files::windows

#endif  // _WIN32
