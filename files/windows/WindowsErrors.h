// The system's reason for a failed Windows file operation, as the errno value
// whose German text (texts::SystemReason) the command shows after a file's
// error, so that karvelo-cli.exe explains a failure in the same words as the
// Linux command. Every code maps to a reason; one without a closer match is
// an input/output error (EIO), never a bare number.
//   ErrnoFromWindowsError(ERROR_SHARING_VIOLATION)    -> EBUSY
//   ErrnoFromWindowsError(ERROR_FILENAME_EXCED_RANGE) -> ENAMETOOLONG
#pragma once

#ifdef _WIN32

namespace files {

// `code` as GetLastError gives it (a DWORD).
int ErrnoFromWindowsError(unsigned long code);

}  // namespace files

#endif  // _WIN32
