// The file services on Windows, with the same promises as the POSIX ones:
// every new file is written whole beside its final name, flushed, and moved
// into place in one step (MoveFileExW with write-through), so a file holds its
// old or its new content. Paths are UTF-8 and converted for the wide API; a
// path that is not valid UTF-8 names no file, so every call on it fails.
// Loading opens with no sharing: it fails while anyone holds the file open.
// Loading a file or copying onto a name first removes the temporary files
// killed runs left in its folder. Backup copies carry a mark where the
// filesystem has alternate data streams. Symbolic links are not followed specially here.
#ifdef _WIN32

#include <windows.h>

#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "batch/FileService.h"
#include "batch/Paths.h"
#include "batch/TemporaryName.h"

namespace batch {

namespace {

// The UTF-16 form of a UTF-8 path; empty (which the API refuses as a path)
// when `text` is not valid UTF-8, rather than a name with replacement
// characters that could be another file's.
std::wstring Wide(const std::string& text) {
  if (text.empty() || text.size() > INT_MAX) return std::wstring();
  const int length = static_cast<int>(text.size());
  const int size =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  if (size <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), size) !=
      size)
    return std::wstring();
  return wide;
}

// The UTF-8 form of a name the system gave; empty when it has none.
std::string Narrow(const wchar_t* name) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, name, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, name, -1, narrow.data(), size, nullptr, nullptr);
  narrow.resize(static_cast<std::size_t>(size) - 1);
  return narrow;
}

// The attributes a rewritten file or a copy takes over from the original.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (valid()) CloseHandle(handle_);
  }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  bool Close() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

// A new, exclusively created file beside `final_path`, deleted when it goes
// out of scope unless moved into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& final_path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::wstring path = Wide(TemporaryNameCandidate(final_path));
      HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle != INVALID_HANDLE_VALUE) {
        handle_ = handle;
        path_ = std::move(path);
        return;
      }
      if (GetLastError() != ERROR_FILE_EXISTS) return;
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    if (!path_.empty()) DeleteFileW(path_.c_str());
  }
  bool created() const { return !path_.empty(); }
  HANDLE handle() const { return handle_; }
  const std::wstring& path() const { return path_; }
  bool Close() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) != 0;
  }
  void Release() { path_.clear(); }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  std::wstring path_;
};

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
    if (got == 0) break;
    done += got;
  }
  return done;
}

// The alternate data stream that marks a backup copy the service made, on
// NTFS; a replacement is a new file and has no streams of the one it
// replaces, so the mark is never carried over.
constexpr wchar_t kBackupMarkStream[] = L":karvelo.backup";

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

// Marks the closed file at `path` as a backup copy. Where the filesystem has
// no alternate data streams (FAT, exFAT, a share without them, Wine) the
// file stays unmarked.
void MarkAsBackup(const std::wstring& path) {
  const std::wstring stream = path + kBackupMarkStream;
  {
    Handle mark(CreateFileW(stream.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!mark.valid()) return;
    DWORD written = 0;
    if (WriteFile(mark.get(), "1", 1, &written, nullptr)) FlushFileBuffers(mark.get());
  }
  if (IsFolderEntry(stream)) DeleteFileW(stream.c_str());
}

// Whether the entry at `path` itself (a link is not followed) carries the
// backup mark.
bool HasBackupMark(const std::string& path) {
  const std::wstring wide = Wide(path);
  if (wide.empty()) return false;
  const std::wstring stream = wide + kBackupMarkStream;
  Handle mark(CreateFileW(stream.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING,
                          FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return mark.valid() && !IsFolderEntry(stream);
}

// Removes the temporary files killed runs left in a file's folder, a
// replacement's or a backup copy's, for any name (TemporaryNameCandidate's
// names): each folder is swept once, the first time a file in it is touched.
// A temporary that a running program is writing is open without sharing, so
// DeleteFileW leaves it alone.
class StaleTemporaryRemover {
 public:
  explicit StaleTemporaryRemover(bool enabled) : enabled_(enabled) {}

  void Remove(const std::string& final_path) {
    if (!enabled_) return;
    const std::string folder = ExtractFileDir(final_path);
    if (!swept_.insert(folder).second) return;
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileExW(Wide(folder + "*").c_str(), FindExInfoBasic, &entry,
                                     FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return;
    std::vector<std::string> stale;
    do {
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      std::string name = Narrow(entry.cFileName);
      if (IsTemporaryFileName(name)) stale.push_back(std::move(name));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    for (const std::string& name : stale) DeleteFileW(Wide(folder + name).c_str());
  }

 private:
  const bool enabled_;
  std::set<std::string> swept_;  // folders
};

// A new file written whole beside `path` and moved to its name only where
// nothing is, with the kept attributes of `model`.
void CreateNewFile(const std::string& path, std::string_view contents, const std::string& model) {
  if (GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES)
    throw FileError(CannotCreateMessage(path), path);
  TemporaryFile fresh(path);
  if (!fresh.created()) throw FileError(CannotCreateMessage(path), path);
  if (!WriteAll(fresh.handle(), contents.data(), contents.size()) ||
      !FlushFileBuffers(fresh.handle()) || !fresh.Close())
    throw FileError(std::string(kWriteErrorMessage), path);
  // Without MOVEFILE_REPLACE_EXISTING the move fails when the target exists.
  if (!MoveFileExW(fresh.path().c_str(), Wide(path).c_str(), MOVEFILE_WRITE_THROUGH))
    throw FileError(CannotCreateMessage(path), path);
  fresh.Release();
  const DWORD attributes = GetFileAttributesW(Wide(model).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kKeptAttributes))
    SetFileAttributesW(Wide(path).c_str(), attributes & kKeptAttributes);
}

// One DeleteFileW of a regular file; a link (reparse point), a folder or a
// device is refused and never followed.
void RemoveRegularFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT) || !DeleteFileW(Wide(path).c_str()))
    throw FileError(CannotDeleteMessage(path), path);
}

class WindowsFileService final : public FileService {
 public:
  explicit WindowsFileService(StaleTemporaries stale) : stale_(stale == StaleTemporaries::Remove) {}

  bool CopyWithoutOverwrite(const std::string& source, const std::string& target) override {
    stale_.Remove(target);
    if (GetFileAttributesW(Wide(target).c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    Handle in(CreateFileW(Wide(source).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in.valid() || GetFileType(in.get()) != FILE_TYPE_DISK) return false;
    TemporaryFile copy(target);
    if (!copy.created()) return false;
    // Copied by hand rather than with CopyFileW, so that the bytes can be
    // flushed before the copy takes its name.
    std::string buffer(1 << 17, '\0');
    for (;;) {
      bool failed = false;
      const std::size_t got = ReadFully(in.get(), buffer.data(), buffer.size(), failed);
      if (failed) return false;
      if (got == 0) break;
      if (!WriteAll(copy.handle(), buffer.data(), got)) return false;
    }
    FILETIME written{};
    if (GetFileTime(in.get(), nullptr, nullptr, &written))
      SetFileTime(copy.handle(), nullptr, nullptr, &written);
    if (!FlushFileBuffers(copy.handle()) || !copy.Close()) return false;
    // Marked before it gets its name: a backup never appears unmarked.
    MarkAsBackup(copy.path());
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the target exists.
    if (!MoveFileExW(copy.path().c_str(), Wide(target).c_str(), MOVEFILE_WRITE_THROUGH))
      return false;
    copy.Release();
    // The source's attributes (read-only, hidden...) only once the copy is in
    // place, so that a failed move can still delete the temporary file.
    const DWORD attributes = GetFileAttributesW(Wide(source).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
      SetFileAttributesW(Wide(target).c_str(),
                         attributes & (kKeptAttributes | FILE_ATTRIBUTE_READONLY));
    return true;
  }

  std::string ReadWholeFile(const std::string& path, std::size_t spare) override {
    stale_.Remove(path);
    Handle in(CreateFileW(Wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!in.valid() || GetFileType(in.get()) != FILE_TYPE_DISK || !GetFileSizeEx(in.get(), &size))
      throw FileError(CannotOpenMessage(path));
    const auto bytes = static_cast<std::size_t>(size.QuadPart);
    std::string text;
    text.reserve(bytes + spare);
    text.resize(bytes);
    bool failed = false;
    char probe;
    if (ReadFully(in.get(), text.data(), bytes, failed) != bytes || failed ||
        ReadFully(in.get(), &probe, 1, failed) != 0 || failed)
      throw FileError(std::string(kReadErrorMessage));
    return text;
  }

  void ReplaceContents(const std::string& path, std::string_view contents) override {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) ||
        (attributes & FILE_ATTRIBUTE_DIRECTORY))
      throw FileError(CannotCreateMessage(path));
    TemporaryFile fresh(path);
    if (!fresh.created()) throw FileError(CannotCreateMessage(path));
    if (!WriteAll(fresh.handle(), contents.data(), contents.size()) ||
        !FlushFileBuffers(fresh.handle()) || !fresh.Close())
      throw FileError(std::string(kWriteErrorMessage));
    // A hidden or system file stays one.
    if (attributes & kKeptAttributes)
      SetFileAttributesW(fresh.path().c_str(), attributes & kKeptAttributes);
    if (!MoveFileExW(fresh.path().c_str(), Wide(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      throw FileError(CannotCreateMessage(path));
    fresh.Release();
  }

  // Each replacement is flushed and moved within ReplaceContents: nothing
  // is ever pending.
  void CommitPending() override {}

  // Every move above is already written through.
  void SyncFolders() override {}

  void CreateWithoutOverwrite(const std::string& path, std::string_view contents,
                              const std::string& model) override {
    CreateNewFile(path, contents, model);
  }

  void RemoveFile(const std::string& path) override { RemoveRegularFile(path); }

  bool IsMarkedBackup(const std::string& path) override { return HasBackupMark(path); }

 private:
  StaleTemporaryRemover stale_;
};

}  // namespace

std::unique_ptr<FileService> MakeSystemFileService(StaleTemporaries stale, CommitFailureHandler) {
  // Every file is committed within ReplaceContents, so its error is thrown there.
  return std::make_unique<WindowsFileService>(stale);
}

}  // namespace batch

#endif  // _WIN32
