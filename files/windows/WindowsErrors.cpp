/*
 * Turns the system's last error into an errno value, with the path as a second source where the
 * code alone misleads. ErrnoFromWindowsError is a plain mapping; LastErrno checks the path's
 * encoding and length before using it, and RenameErrno settles "access denied" itself and leaves
 * other codes to LastErrno. Both read GetLastError, so they must be called right after the failed
 * call, before another API call replaces the code.
 */
#ifdef _WIN32

#include "files/windows/WindowsErrors.h"

#include <windows.h>

#include <cerrno>
#include <cstddef>

#include "files/windows/Utf16.h"

namespace files {

namespace {
// Codes that not every SDK's headers name.
constexpr unsigned long kDiskQuotaExceeded = 1295;  // ERROR_DISK_QUOTA_EXCEEDED
constexpr unsigned long kStoppedOnSymlink = 681;    // ERROR_STOPPED_ON_SYMLINK
}  // namespace

int ErrnoFromWindowsError(unsigned long code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_NO_MORE_FILES:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
    // A file deleted while someone holds it open can keep its name until the last handle closes;
    // it counts as gone already.
    case ERROR_DELETE_PENDING:
      return ENOENT;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_ACCESS:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_CANNOT_MAKE:
    case ERROR_CANT_ACCESS_FILE:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_EA_ACCESS_DENIED:
      return EACCES;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES:
    case ERROR_NONPAGED_SYSTEM_RESOURCES:
    case ERROR_PAGED_SYSTEM_RESOURCES:
    case ERROR_WORKING_SET_QUOTA:
    case ERROR_COMMITMENT_LIMIT:
      return ENOMEM;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_DRIVE_LOCKED:
    case ERROR_BUSY:
    case ERROR_CURRENT_DIRECTORY:
    case ERROR_USER_MAPPED_FILE:
    case ERROR_PIPE_BUSY:
      return EBUSY;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
    // A used-up quota reads like a full disk: for this user there is no space left.
    case kDiskQuotaExceeded:
      return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_NAME:
    case ERROR_NEGATIVE_SEEK:
      return EINVAL;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
      return ENAMETOOLONG;
    case ERROR_FILE_TOO_LARGE:
      return EFBIG;
    case ERROR_CANT_RESOLVE_FILENAME:
    case kStoppedOnSymlink:
      return ELOOP;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
      return EOPNOTSUPP;
    case ERROR_CALL_NOT_IMPLEMENTED:
      return ENOSYS;
    case ERROR_OPERATION_ABORTED:
      return EINTR;
    case ERROR_NO_UNICODE_TRANSLATION:
      return EILSEQ;
    default:
      // Device, network and media faults (ERROR_CRC, ERROR_WRITE_FAULT,
      // ERROR_NETNAME_DELETED, ERROR_FILE_CORRUPT ...) and anything else.
      return EIO;
  }
}

}  // namespace files

namespace files::windows {

namespace {

// Whether `path` is longer than the system takes: 32,767 characters in
// all, or a name within it of more than 255.
bool TooLong(const std::wstring& path) {
  // A path of 32,766 characters still passes; at 32,767 there is no room for the terminating null.
  if (path.size() >= 32767) return true;
  std::size_t name = 0;
  for (const wchar_t c : path) {
    // Each separator restarts the count, so it measures single names: C:\ab\c runs through 1, 2,
    // 0, 1, 2, 0, 1.
    name = (c == L'\\' || c == L'/') ? 0 : name + 1;
    if (name > 255) return true;
  }
  return false;
}

}  // namespace

int LastErrno(const std::string& path) {
  // Fetched first, because SystemPath calls the API and may change the last error.
  const DWORD code = GetLastError();
  // An empty `path` converts to an empty text as well, but that is no encoding error, hence the
  // first condition.
  if (!path.empty() && SystemPath(path).empty()) return EILSEQ;
  // Other codes keep their own meaning however long the path is: a sharing violation stays EBUSY.
  if ((code == ERROR_PATH_NOT_FOUND || code == ERROR_FILE_NOT_FOUND ||
       code == ERROR_INVALID_NAME) &&
      TooLong(SystemPath(path)))
    return ENAMETOOLONG;
  return ErrnoFromWindowsError(code);
}

int RenameErrno(const std::string& path) {
  const DWORD code = GetLastError();
  // LastErrno fetches the code again, which still stands because no other API call came between.
  if (code != ERROR_ACCESS_DENIED) return LastErrno(path);
  const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
  // A target with just FILE_ATTRIBUTE_ARCHIVE gives EBUSY; a read-only one, or one whose
  // attributes cannot be read, gives EACCES.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0
             ? EBUSY
             : EACCES;
}

}  // namespace files::windows

#endif  // _WIN32
