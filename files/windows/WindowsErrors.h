// The system's reason for a failed Windows file operation, as the errno value
// whose German text (texts::SystemReason) the command shows after a file's
// error, so that karvelo-cli.exe explains a failure in the same words as the
// Linux command. Every code maps to a reason; one without a closer match is
// an input/output error (EIO), never a bare number.
//   ErrnoFromWindowsError(ERROR_SHARING_VIOLATION)    -> EBUSY
//   ErrnoFromWindowsError(ERROR_FILENAME_EXCED_RANGE) -> ENAMETOOLONG
#pragma once

#ifdef _WIN32

#include <string>

namespace files {

// `code` as GetLastError gives it (a DWORD).
int ErrnoFromWindowsError(unsigned long code);

}  // namespace files

namespace files::windows {

// The errno value for the latest failed call on `path`; EILSEQ for a path that is not
// UTF-8 (the API saw an empty name), ENAMETOOLONG for a path that the system
// "does not find" or calls invalid because of its length.
int LastErrno(const std::string& path);

// The reason a rename onto `path` failed: the system says "access denied"
// also when another program merely holds the file open, which is the case
// unless the file is read-only.
int RenameErrno(const std::string& path);

}  // namespace files::windows

#endif  // _WIN32
