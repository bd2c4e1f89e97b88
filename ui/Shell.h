// Hands a web address or a document to the program the system opens it with,
// and reports the outcome as a result code in the manner of the Windows shell:
// a code above 32 means the request was handed on, 32 or less means failure.
//
// Opening never blocks the window: Open() returns at once and the verdict
// comes later, from the event loop, however long the system takes to give
// it. Shell is the seam: windows call Open() on the Shell they were given,
// and tests put a fake in its place. SystemShell is the real one:
//   - Windows: ShellExecuteW with the verb "open", no parameters, no working
//     folder and SW_SHOWMAXIMIZED; its own result code is the verdict.
//   - Elsewhere (Linux and other freedesktop systems): a document that does
//     not exist gives kShellFileNotFound; when no "xdg-open" is found on PATH,
//     or it cannot be started, the verdict is kShellNoAssociation. Otherwise
//     xdg-open is started with the target as its one argument (no shell in
//     between) and its exit gives the verdict, whenever it comes: exit code
//     0 gives kShellStarted, 2 kShellFileNotFound, any other or a crash
//     kShellNoAssociation (no program found for it, or the program failed).
//     Some desktops run the program in the foreground, so the verdict may
//     come only when the user closes it. There is no way to ask that program
//     for a maximised window here; the request is dropped.
//   xdg-open is the one channel used: Qt's QDesktopServices goes through it
//   as well but only says whether it could be started, and "gio open" is
//   missing on many desktops.
//
//   SystemShell shell;
//   shell.Open(window, "https://karvelo.example.org/", [](int code) {
//     if (!ShellSucceeded(code)) { /* tell the user */ }
//   });
#pragma once

#include <functional>

#include <QString>

#include "window/ShellOpener.h"

class QWidget;

namespace ui {

// The result codes and their rule are the window layer's (window/ShellOpener.h).
using window::kShellFileNotFound;   // as the Windows shell's SE_ERR_FNF
using window::kShellNoAssociation;  // as SE_ERR_NOASSOC
using window::kShellStarted;        // the lowest success code
using window::ShellSucceeded;       // true for codes above 32

// True when `target` is a web address (or any URL with a scheme of two or
// more letters followed by ':'), false for a path. "C:\x" is a path.
//   "https://karvelo.example.org/" -> true,  "/opt/karvelo/readme.txt" -> false
bool LooksLikeUrl(const QString& target);

// Receives the result code of one Open().
using window::ShellVerdict;

class Shell {
 public:
  virtual ~Shell() = default;

  // Asks for `target` (a web address or a document's path) to be opened
  // with its default program, on behalf of the window `owner` (may be null),
  // and returns at once. `verdict` is called exactly once with the result
  // code described above, from the event loop and never before Open()
  // returns; not at all when `owner` is destroyed before the verdict comes.
  virtual void Open(QWidget* owner, const QString& target, ShellVerdict verdict) = 0;
};

class SystemShell final : public Shell {
 public:
  void Open(QWidget* owner, const QString& target, ShellVerdict verdict) override;
};

}  // namespace ui
