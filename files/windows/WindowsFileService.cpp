// The file services on Windows, with the same promises as the POSIX ones:
// every new file is written whole beside its final name, flushed, and renamed
// into place in one step (by its handle; MoveFileExW where that cannot be
// done), so a file holds its old or its new content. Paths are UTF-8 and
// converted for the wide API (in the \\?\ form when they are longer than the
// classic limit); a path that is not valid UTF-8 names no file, so every call
// on it fails, and its message shows the bytes escaped.
//
// A loaded file stays open from ReadWholeFile until its replacement (or the
// next load, CommitPending or SyncFolders), shared for reading and deleting
// only: while Karvelo holds it, another program's save fails with the
// system's sharing violation rather than being overwritten. A run also
// claims the file (a global name made from its file index) until its new
// content is in place: a second Karvelo run's load of the same file fails
// (EBUSY) instead of both runs replacing it. At the replacement the file at
// the path must still be the loaded one (file index, size, last write time;
// while it is held, size and last write time suffice, as nobody could write
// it) or nothing is replaced (ChangedSinceLoadMessage). The new file is
// renamed over it while the handle is open where the system can (POSIX
// rename semantics, Windows 10 1809 and later on NTFS); elsewhere (older
// systems, FAT, Wine) a file open by anyone cannot be replaced, so the handle
// is closed, size and time looked at once more, and the new file renamed by
// its handle at once: only between these calls could another program still
// save and lose that save.
//
// Loading a file or copying onto a name first removes the temporary files a
// killed run left in its folder: every one that no running program holds
// open. Backup copies carry a mark where the filesystem has alternate data
// streams. Symbolic links are not followed specially here. Each FileError
// carries its path and the system's reason as an errno value
// (ErrnoFromWindowsError), which karvelo-cli.exe shows after the message.
#ifdef _WIN32

#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "files/FileService.h"
#include "files/Paths.h"
#include "files/TemporaryName.h"
#include "files/windows/WindowsErrors.h"
#include "files/windows/WindowsPaths.h"

namespace files {

namespace {

// The path as a message shows it.
std::string Shown(const std::string& path) { return EscapeInvalidUtf8(path); }

// Whether `path` is longer than the system takes: 32,767 characters in
// all, or a name within it of more than 255.
bool TooLong(const std::wstring& path) {
  if (path.size() >= 32767) return true;
  std::size_t name = 0;
  for (const wchar_t c : path) {
    name = (c == L'\\' || c == L'/') ? 0 : name + 1;
    if (name > 255) return true;
  }
  return false;
}

// The errno value for the latest failed call; EILSEQ for a path that is not
// UTF-8 (the API saw an empty name), ENAMETOOLONG for a path that the system
// "does not find" or calls invalid because of its length.
int LastErrno(const std::string& path) {
  const DWORD code = GetLastError();
  if (!path.empty() && SystemPath(path).empty()) return EILSEQ;
  if ((code == ERROR_PATH_NOT_FOUND || code == ERROR_FILE_NOT_FOUND ||
       code == ERROR_INVALID_NAME) &&
      TooLong(SystemPath(path)))
    return ENAMETOOLONG;
  return ErrnoFromWindowsError(code);
}

// The reason a rename onto `path` failed: the system says "access denied"
// also when another program merely holds the file open, which is the case
// unless the file is read-only.
int RenameErrno(const std::string& path) {
  const DWORD code = GetLastError();
  if (code != ERROR_ACCESS_DENIED) return LastErrno(path);
  const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0
             ? EBUSY
             : EACCES;
}

FileError CannotOpen(const std::string& path, int error_number) {
  return FileError(CannotOpenMessage(Shown(path)), path, error_number);
}
FileError CannotCreate(const std::string& path, int error_number) {
  return FileError(CannotCreateMessage(Shown(path)), path, error_number);
}

// The attributes a rewritten file or a copy takes over from the original.
// A new file has FILE_ATTRIBUTE_ARCHIVE already, which a changed file should
// have anyway; the others are given to the CreateFileW that makes it.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
constexpr DWORD kCreatedAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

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

// A Karvelo run's claim on one file from its load until after its
// replacement: a named event that exists while the claim lasts, named after
// the file's index in the global namespace, so that every run in every
// session on the machine sees it. Whoever creates the name holds the claim;
// anyone who finds it existing, this program included, does not. Unlike a
// lock on the file itself it outlives the moment the file must be let go to
// be replaced, and it costs two calls: create and close. A killed run's
// claim ends with its handles.
class RunClaim {
 public:
  // False when another run (or another service of this program) holds the
  // file. A system that gives no such names leaves the file unclaimed
  // rather than refused.
  bool Take(std::uint64_t index) {
    Give();
    wchar_t name[64];
    std::swprintf(name, 64, L"Global\\Karvelo-file-%016llx",
                  static_cast<unsigned long long>(index));
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, name);
    if (!event) event = CreateEventW(nullptr, TRUE, FALSE, name + 7);  // this session's
    if (!event) return true;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
      CloseHandle(event);
      return false;
    }
    event_ = Handle(event);
    return true;
  }

  void Give() { event_.Close(); }

 private:
  Handle event_;
};

// What tells whether the file at a path is still the one that was loaded:
// its file index on the volume (the path stays on one volume), size and
// last write time.
struct FileState {
  std::uint64_t index = 0;
  std::uint64_t size = 0;
  std::int64_t written = 0;
  DWORD attributes = 0;

  bool SameFileAndContent(const FileState& other) const {
    return index == other.index && size == other.size && written == other.written;
  }
};

// The file index, from NtQueryInformationFile(FileInternalInformation):
// GetFileInformationByHandle gives it too, but asks for the volume's serial
// number as well, which costs Wine a fifth of a millisecond or more.
std::optional<std::uint64_t> FileIndexOf(HANDLE handle) {
  struct IoStatus {
    void* status;
    ULONG_PTR information;
  };
  using Query = LONG(WINAPI*)(HANDLE, IoStatus*, void*, ULONG, int);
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

// The state of whatever is at `path` now, read without any access right to
// its content and sharing everything, so that nobody's handle is in the way.
std::optional<FileState> StateAt(const std::wstring& path) {
  Handle handle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.valid()) return std::nullopt;
  return StateOf(handle.get());
}

// Whether the file at `path` is the file `loaded` describes, with the same
// content: same index, size and last write time.
bool SameFileAt(const std::wstring& path, const FileState& loaded) {
  const std::optional<FileState> now = StateAt(path);
  return now && now->SameFileAndContent(loaded);
}

// The check while the loaded file is still held: nobody can have written it,
// only renamed it away and put another file in its place, which then has
// another size or last write time (to the 100 ns). Reading them by the path
// costs a fraction of opening it.
bool SameSizeAndTimeAt(const std::wstring& path, const FileState& loaded) {
  WIN32_FILE_ATTRIBUTE_DATA now{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &now)) return false;
  const std::uint64_t size =
      (static_cast<std::uint64_t>(now.nFileSizeHigh) << 32) | now.nFileSizeLow;
  const std::int64_t written = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(now.ftLastWriteTime.dwHighDateTime) << 32) |
      now.ftLastWriteTime.dwLowDateTime);
  return size == loaded.size && written == loaded.written &&
         (now.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A new, exclusively created file beside `final_path` with `attributes`,
// deleted when it goes out of scope unless moved into place. Opened with
// the right to rename it by its handle.
class TemporaryFile {
 public:
  TemporaryFile(const std::string& final_path, DWORD attributes) {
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
      if (error_ != ERROR_FILE_EXISTS) return;
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    handle_.Close();
    if (!path_.empty()) DeleteFileW(path_.c_str());
  }
  bool created() const { return !path_.empty(); }
  DWORD error() const { return error_; }
  HANDLE handle() const { return handle_.get(); }
  const std::wstring& path() const { return path_; }
  bool Close() { return handle_.Close(); }
  void Release() { path_.clear(); }

 private:
  Handle handle_;
  std::wstring path_;
  DWORD error_ = 0;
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
  const std::wstring wide = SystemPath(path);
  if (wide.empty()) return false;
  const std::wstring stream = wide + kBackupMarkStream;
  Handle mark(CreateFileW(stream.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING,
                          FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return mark.valid() && !IsFolderEntry(stream);
}

// How RenameByHandle replaces the file at the target.
enum class Rename {
  // POSIX semantics: also a file that others hold open with delete sharing
  // (Windows 10 1809 and later, on NTFS).
  kOverOpenFile,
  // Classic: fails while anyone holds the target open.
  kOverClosedFile,
};

// Renames the open file behind `handle` to `target`, replacing what is
// there, in one call. Unlike MoveFileExW it needs no lookup of the source's
// name. False when the system refuses; `unsupported` then tells whether it
// cannot rename so at all.
bool RenameByHandle(HANDLE handle, const std::wstring& target, Rename how, bool& unsupported) {
  // FILE_RENAME_INFO with its Flags, laid out by hand: older headers lack
  // FileRenameInfoEx and the union.
  constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
  constexpr DWORD kReplaceIfExists = 0x1, kPosixSemantics = 0x2;
  const std::size_t name_bytes = target.size() * sizeof(wchar_t);
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + name_bytes);
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  const DWORD flags =
      how == Rename::kOverOpenFile ? kReplaceIfExists | kPosixSemantics : kReplaceIfExists;
  std::memcpy(buffer.data(), &flags, sizeof(flags));  // also ReplaceIfExists = TRUE
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(name_bytes);
  std::memcpy(info->FileName, target.data(), name_bytes);
  if (SetFileInformationByHandle(handle,
                                 how == Rename::kOverOpenFile ? kFileRenameInfoEx : FileRenameInfo,
                                 info, static_cast<DWORD>(buffer.size())))
    return true;
  const DWORD error = GetLastError();
  unsupported = error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED ||
                error == ERROR_INVALID_FUNCTION || error == ERROR_CALL_NOT_IMPLEMENTED;
  return false;
}

// Removes the temporary files a killed run left in a folder: every name
// TemporaryNameCandidate can give, whatever file it was for (a backup's
// included). Each folder is listed once, the first time a file in it is
// touched. A temporary that a running program is writing is open without
// sharing, so DeleteFileW leaves it alone.
class StaleTemporaryRemover {
 public:
  explicit StaleTemporaryRemover(bool enabled) : enabled_(enabled) {}

  void Remove(const std::string& final_path) {
    if (!enabled_) return;
    const std::string folder = ExtractFileDir(final_path);
    if (!listed_.insert(folder).second) return;
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileExW(SystemPath(folder + "*").c_str(), FindExInfoBasic, &entry,
                                     FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return;
    std::vector<std::string> stale;
    do {
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      std::string name = Narrow(entry.cFileName);
      if (IsTemporaryFileName(name)) stale.push_back(std::move(name));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    for (const std::string& name : stale) DeleteFileW(SystemPath(folder + name).c_str());
  }

 private:
  const bool enabled_;
  std::set<std::string> listed_;  // folders
};

// A new file written whole beside `path` and moved to its name only where
// nothing is, with the kept attributes of `model`.
void CreateNewFile(const std::string& path, std::string_view contents, const std::string& model) {
  if (GetFileAttributesW(SystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES)
    throw FileError(CannotCreateMessage(path), path);
  // The kept attributes of the model go to the new file as it is made.
  const DWORD model_attributes = GetFileAttributesW(SystemPath(model).c_str());
  TemporaryFile fresh(
      path, model_attributes == INVALID_FILE_ATTRIBUTES ? 0 : model_attributes & kKeptAttributes);
  if (!fresh.created()) throw FileError(CannotCreateMessage(path), path);
  if (!WriteAll(fresh.handle(), contents.data(), contents.size()) ||
      !FlushFileBuffers(fresh.handle()) || !fresh.Close())
    throw FileError(std::string(kWriteErrorMessage), path);
  // Without MOVEFILE_REPLACE_EXISTING the move fails when the target exists.
  if (!MoveFileExW(fresh.path().c_str(), SystemPath(path).c_str(), MOVEFILE_WRITE_THROUGH))
    throw FileError(CannotCreateMessage(path), path);
  fresh.Release();
}

// One DeleteFileW of a regular file; a link (reparse point), a folder or a
// device is refused and never followed.
void RemoveRegularFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT) || !DeleteFileW(SystemPath(path).c_str()))
    throw FileError(CannotDeleteMessage(path), path);
}

class WindowsFileService final : public FileService {
 public:
  explicit WindowsFileService(StaleTemporaries stale) : stale_(stale == StaleTemporaries::Remove) {}

  bool CopyWithoutOverwrite(const std::string& source, const std::string& target) override {
    stale_.Remove(target);
    if (GetFileAttributesW(SystemPath(target).c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    Handle in(CreateFileW(SystemPath(source).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in.valid() || GetFileType(in.get()) != FILE_TYPE_DISK) return false;
    TemporaryFile copy(target, 0);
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
    if (!MoveFileExW(copy.path().c_str(), SystemPath(target).c_str(), MOVEFILE_WRITE_THROUGH))
      return false;
    copy.Release();
    // The source's attributes (read-only, hidden...) only once the copy is in
    // place, so that a failed move can still delete the temporary file.
    const DWORD attributes = GetFileAttributesW(SystemPath(source).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
      SetFileAttributesW(SystemPath(target).c_str(),
                         attributes & (kKeptAttributes | FILE_ATTRIBUTE_READONLY));
    return true;
  }

  std::string ReadWholeFile(const std::string& path, std::size_t spare) override {
    Release();
    stale_.Remove(path);
    const std::wstring wide = SystemPath(path);
    // Readers may share it; writers may not, until the replacement. Delete
    // sharing lets a replacement with POSIX semantics go over it.
    Handle in(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in.valid()) {
      int error_number = LastErrno(path);
      if (error_number == EACCES) {
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
          error_number = EISDIR;
      }
      throw CannotOpen(path, error_number);
    }
    if (GetFileType(in.get()) != FILE_TYPE_DISK) throw CannotOpen(path, texts::kNotRegularFile);
    const std::optional<FileState> state = StateOf(in.get());
    if (!state) throw CannotOpen(path, LastErrno(path));
    if (state->attributes & FILE_ATTRIBUTE_DIRECTORY) throw CannotOpen(path, EISDIR);
    // Another Karvelo run that holds this file has claimed it.
    RunClaim claim;
    if (!claim.Take(state->index)) throw CannotOpen(path, EBUSY);

    const auto bytes = static_cast<std::size_t>(state->size);
    std::string text;
    text.reserve(bytes + spare);
    text.resize(bytes);
    bool failed = false;
    char probe;
    if (ReadFully(in.get(), text.data(), bytes, failed) != bytes || failed ||
        ReadFully(in.get(), &probe, 1, failed) != 0 || failed)
      throw FileError(std::string(kReadErrorMessage), path, failed ? LastErrno(path) : EIO);
    loaded_path_ = path;
    loaded_ = *state;
    held_ = std::move(in);
    claim_ = std::move(claim);
    return text;
  }

  void ReplaceContents(const std::string& path, std::string_view contents) override {
    const std::wstring wide = SystemPath(path);
    if (wide.empty()) throw CannotCreate(path, EILSEQ);
    // The loaded file's state and, while it is held, its handle: this
    // call's to close.
    std::optional<FileState> loaded;
    Handle held;
    RunClaim claim;  // given back once the new file is in place, or not
    if (loaded_path_ && *loaded_path_ == path) {
      loaded = loaded_;
      held = std::move(held_);
      claim = std::move(claim_);
    }
    Release();
    // The attributes as loaded; without a load, as they are now.
    DWORD attributes = loaded ? loaded->attributes : GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) throw CannotCreate(path, LastErrno(path));
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) throw CannotCreate(path, EISDIR);
    if (attributes & FILE_ATTRIBUTE_READONLY) throw CannotCreate(path, EACCES);
    TemporaryFile fresh(path, attributes & kCreatedAttributes);
    if (!fresh.created()) {
      SetLastError(fresh.error());
      throw CannotCreate(path, LastErrno(path));
    }
    if (!WriteAll(fresh.handle(), contents.data(), contents.size()) ||
        !FlushFileBuffers(fresh.handle()))
      throw FileError(std::string(kWriteErrorMessage), path, LastErrno(path));
    // As late as possible: the file at the path is the one loaded, unchanged.
    if (loaded && !(held.valid() ? SameSizeAndTimeAt(wide, *loaded) : SameFileAt(wide, *loaded)))
      throw FileError(ChangedSinceLoadMessage(Shown(path)), path);
    bool unsupported = false;
    if (held.valid() && posix_rename_) {
      if (RenameByHandle(fresh.handle(), wide, Rename::kOverOpenFile, unsupported)) {
        fresh.Release();
        return;
      }
      if (unsupported) posix_rename_ = false;
    }
    // Here a system without POSIX renames cannot replace a file that is
    // open, also by this service: it lets the file go, looks once more
    // (without a call that waits for the system's server under Wine) and
    // renames at once, so that another program's save can only fall between
    // these two calls.
    if (held.valid()) {
      held.Close();
      if (!SameSizeAndTimeAt(wide, *loaded))
        throw FileError(ChangedSinceLoadMessage(Shown(path)), path);
    }
    unsupported = false;
    if (RenameByHandle(fresh.handle(), wide, Rename::kOverClosedFile, unsupported)) {
      fresh.Release();
      return;
    }
    if (!unsupported) throw CannotCreate(path, RenameErrno(path));
    if (!fresh.Close()) throw FileError(std::string(kWriteErrorMessage), path, LastErrno(path));
    if (!MoveFileExW(fresh.path().c_str(), wide.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      throw CannotCreate(path, RenameErrno(path));
    fresh.Release();
  }

  // Each replacement is flushed and moved within ReplaceContents: nothing
  // is ever pending. A loaded file is let go (others may write it again)
  // and is still checked if it is replaced after all.
  void CommitPending() override { LetGo(); }

  // A rename within a volume is one step of the filesystem's own journal
  // (NTFS), and a move between volumes is written through: there is no
  // folder to sync.
  void SyncFolders() override { LetGo(); }

  void CreateWithoutOverwrite(const std::string& path, std::string_view contents,
                              const std::string& model) override {
    CreateNewFile(path, contents, model);
  }

  void RemoveFile(const std::string& path) override { RemoveRegularFile(path); }

  bool IsMarkedBackup(const std::string& path) override { return HasBackupMark(path); }

 private:
  // Lets the loaded file go: others may write it and other runs load it.
  void LetGo() {
    held_.Close();
    claim_.Give();
  }
  // Also forgets it.
  void Release() {
    LetGo();
    loaded_path_.reset();
  }

  StaleTemporaryRemover stale_;
  // The latest loaded file, until it is replaced or another one is loaded,
  // and its handle while it is held.
  std::optional<std::string> loaded_path_;
  FileState loaded_;
  Handle held_;
  RunClaim claim_;
  // Whether renames with POSIX semantics may work here; off after the first
  // refusal as unsupported.
  bool posix_rename_ = true;
};

}  // namespace

std::unique_ptr<FileService> MakeSystemFileService(StaleTemporaries stale, CommitFailureHandler) {
  // Every file is committed within ReplaceContents, so its error is thrown there.
  return std::make_unique<WindowsFileService>(stale);
}

}  // namespace files

#endif  // _WIN32
