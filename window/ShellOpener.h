// Handing a web address or a document to the program the system opens it
// with, as the About window needs it, and the outcome as a result code in the
// manner of the Windows shell: above 32 the request was handed on, 32 or less
// it failed.
//
// ShellOpener is the seam a view supplies: a Win32 view calls ShellExecuteW
// (verb "open", no parameters, no working folder, SW_SHOWMAXIMIZED) and
// passes its real return value on; the Qt view goes through xdg-open and
// gives its verdict later, from the event loop. Tests record the targets.
//
//   shell.Open("https://karvelo.example.org/", [](int code) {
//     if (!ShellSucceeded(code)) { /* tell the user */ }
//   });
#pragma once

#include <functional>
#include <string>

namespace window {

inline constexpr int kShellFileNotFound = 2;    // as the Windows shell's SE_ERR_FNF
inline constexpr int kShellNoAssociation = 31;  // as SE_ERR_NOASSOC
inline constexpr int kShellStarted = 33;        // the lowest success code

// True for codes above 32.
constexpr bool ShellSucceeded(int code) { return code > 32; }

// Receives the result code of one Open().
using ShellVerdict = std::function<void(int code)>;

class ShellOpener {
 public:
  virtual ~ShellOpener() = default;

  // Asks for `target` (a web address, or a document's path as UTF-8 on
  // Windows and as the name's bytes elsewhere) to be opened with its default
  // program. `verdict` is called once with the result code, at once or later
  // from the event loop; never after the window that asked is gone.
  virtual void Open(const std::string& target, ShellVerdict verdict) = 0;
};

}  // namespace window
