// Hands a web address or a document to the program the system opens it with,
// and reports the outcome as a result code in the manner of the Windows shell:
// a code above 32 means the request was handed on, 32 or less means failure.
//
// Opening never blocks the window: Open() returns at once and the verdict
// comes later, from the event loop, however long the system takes to give
// it. The seam is the window layer's window::ShellOpener: windows call Open()
// on the opener they were given, and tests put a fake in its place.
// SystemShell is the real one, on Linux and other freedesktop systems: a
// document that does not exist gives kShellFileNotFound; when no "xdg-open"
// is found on PATH, or it cannot be started, the verdict is
// kShellNoAssociation. Otherwise xdg-open is started with the target as its
// one argument (no shell in between) and its exit gives the verdict, whenever
// it comes: exit code 0 gives kShellStarted, 2 kShellFileNotFound, any other
// or a crash kShellNoAssociation (no program found for it, or the program
// failed). Some desktops run the program in the foreground, so the verdict
// may come only when the user closes it. There is no way to ask that program
// for a maximised window here; the request is dropped.
//   xdg-open is the one channel used: Qt's QDesktopServices goes through it
//   as well but only says whether it could be started, and "gio open" is
//   missing on many desktops.
//
//   SystemShell shell(&about_window);
//   shell.Open("https://karvelo.example.org/", [](int code) {
//     if (!ShellSucceeded(code)) { /* tell the user */ }
//   });
#pragma once

#include <string>

#include <QString>

#include "window/ShellOpener.h"

class QObject;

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

using window::ShellVerdict;

// Opens on behalf of `owner` (may be null: the application): the verdict is
// called exactly once with the result code described above, from the event
// loop and never before Open() returns; not at all when `owner` is destroyed
// before the verdict comes. `target` is UTF-8.
class SystemShell final : public window::ShellOpener {
 public:
  explicit SystemShell(QObject* owner = nullptr) : owner_(owner) {}
  void Open(const std::string& target, ShellVerdict verdict) override;

 private:
  QObject* owner_;
};

}  // namespace ui
