// Hands a web address or a document to the program the system opens it with,
// and reports the outcome as a result code in the manner of the Windows shell:
// a code above 32 means the request was handed on, 32 or less means failure.
//
// Shell is the seam: windows call Open() on the Shell they were given, and
// tests put a fake in its place. SystemShell is the real one:
//   - Windows: ShellExecuteW with the verb "open", no parameters, no working
//     folder and SW_SHOWMAXIMIZED; its own result code is returned.
//   - Elsewhere (Linux and other freedesktop systems): a document that does
//     not exist gives ShellFileNotFound; when no "xdg-open" is found on PATH,
//     or it cannot be started, the result is ShellNoAssociation. Otherwise
//     xdg-open gets the target and up to XdgOpenVerdictMs to give its
//     verdict: exit code 0 gives ShellStarted, 2 ShellFileNotFound, any other
//     ShellNoAssociation (no program found for it, or the program failed).
//     Still running after that, it is showing the target itself (some
//     desktops run the program in the foreground): ShellStarted, and it is
//     left running; nothing waits for the started program. There is no way
//     to ask that program for a maximised window here; the request is
//     dropped.
//
//   SystemShell shell;
//   int code = shell.Open(window, "https://karvelo.example.org/");
//   if (!ShellSucceeded(code)) { /* tell the user */ }
#pragma once

#include <QString>

class QWidget;

namespace ui {

inline constexpr int ShellFileNotFound = 2;    // as the Windows shell's SE_ERR_FNF
inline constexpr int ShellNoAssociation = 31;  // as SE_ERR_NOASSOC
inline constexpr int ShellStarted = 33;        // the lowest success code

// How long SystemShell waits for xdg-open's verdict, in milliseconds.
inline constexpr int XdgOpenVerdictMs = 1500;

// True for codes above 32.
constexpr bool ShellSucceeded(int code) { return code > 32; }

// True when `target` is a web address (or any URL with a scheme of two or
// more letters followed by ':'), false for a path. "C:\x" is a path.
//   "https://karvelo.example.org/" -> true,  "/opt/karvelo/readme.txt" -> false
bool LooksLikeUrl(const QString& target);

class Shell {
 public:
  virtual ~Shell() = default;

  // Opens `target` (a web address or a document's path) with its default
  // program, on behalf of the window `owner` (may be null). Returns the
  // result code described above.
  virtual int Open(QWidget* owner, const QString& target) = 0;
};

class SystemShell final : public Shell {
 public:
  int Open(QWidget* owner, const QString& target) override;
};

}  // namespace ui
