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
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "files/FileService.h"
#include "files/Paths.h"
#include "files/windows/Handle.h"
#include "files/windows/Metadata.h"
#include "files/windows/RunClaim.h"
#include "files/windows/TemporaryFiles.h"
#include "files/windows/Utf16.h"
#include "files/windows/WindowsErrors.h"

namespace files {

namespace {

using windows::FileState;
using windows::Handle;
using windows::HasBackupMark;
using windows::kCreatedAttributes;
using windows::kKeptAttributes;
using windows::LastErrno;
using windows::MarkAsBackup;
using windows::ReadFully;
using windows::Rename;
using windows::RenameByHandle;
using windows::RenameErrno;
using windows::RunClaim;
using windows::SameFileAt;
using windows::SameSizeAndTimeAt;
using windows::StaleTemporaryRemover;
using windows::StateOf;
using windows::TemporaryFile;
using windows::WriteAll;

// The path as a message shows it.
std::string Shown(const std::string& path) { return EscapeInvalidUtf8(path); }

FileError CannotOpen(const std::string& path, int error_number) {
  return FileError(CannotOpenMessage(Shown(path)), path, error_number);
}
FileError CannotCreate(const std::string& path, int error_number) {
  return FileError(CannotCreateMessage(Shown(path)), path, error_number);
}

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
