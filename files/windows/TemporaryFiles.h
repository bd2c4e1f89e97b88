// The temporary files of the Windows file services: a new file written
// beside its final name, renamed over it by its handle, and the removal of
// the temporaries a killed run left.
#pragma once

#ifdef _WIN32

#include <windows.h>

#include <set>
#include <string>

#include "files/windows/Handle.h"

namespace files::windows {

// A new, exclusively created file beside `final_path` with `attributes`,
// deleted when it goes out of scope unless moved into place. Opened with
// the right to rename it by its handle.
class TemporaryFile {
 public:
  TemporaryFile(const std::string& final_path, DWORD attributes);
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
bool RenameByHandle(HANDLE handle, const std::wstring& target, Rename how, bool& unsupported);

// Removes the temporary files a killed run left in a folder: every name
// TemporaryNameCandidate can give, whatever file it was for (a backup's
// included). Each folder is listed once, the first time a file in it is
// touched. A temporary that a running program is writing is open without
// sharing, so DeleteFileW leaves it alone.
class StaleTemporaryRemover {
 public:
  explicit StaleTemporaryRemover(bool enabled) : enabled_(enabled) {}

  void Remove(const std::string& final_path);

 private:
  const bool enabled_;
  std::set<std::string> listed_;  // folders
};

}  // namespace files::windows

#endif  // _WIN32
