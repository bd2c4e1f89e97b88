// The platform side of a batch run that is not about files: the modal message
// dialog, the screen cursor, processing pending window events and the
// application's default error display. The Qt layer implements it; tests use
// a recording fake. File access is the separate FileService seam.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace batch {

enum class MessageKind { Warning, Error, Information };
// YesNoCancelDefaultNo: the same buttons, with "&Nein" as the default, for a
// question whose "&Ja" gives something up.
enum class MessageButtons { Ok, YesNoCancel, YesNoCancelDefaultNo };
enum class MessageAnswer { Ok, Yes, No, Cancel };

class Platform {
 public:
  virtual ~Platform() = default;

  // Shows a modal message box (caption and icon by kind) and returns the
  // button pressed; Esc and the close box give Cancel for the questions and
  // Ok for Ok.
  virtual MessageAnswer ShowMessage(std::string_view text, MessageKind kind,
                                    MessageButtons buttons) = 0;

  // Hour-glass on (true) for the run, default cursor back (false) at its end.
  virtual void SetBusyCursor(bool busy) = 0;

  // Handles every pending window event, then returns.
  virtual void ProcessMessages() = 0;

  // The application's default error display: an error box titled "Karvelo"
  // showing ErrorDisplayText(message).
  virtual void ShowError(std::string_view message) = 0;
};

// The text of the default error display: the message, followed by a full
// stop when its last byte has a higher code than '.'.
//   "Stream-Write-Fehler" -> "Stream-Write-Fehler."
//   "Fertig."             -> "Fertig."
//   ""                    -> ""
std::string ErrorDisplayText(std::string_view message);

// The message of the exception being handled, as the user reads it: its
// what(), "Zu wenig Arbeitsspeicher" for std::bad_alloc, "Unbekannter Fehler"
// for anything that is not a std::exception. Call it only in a catch block.
std::string CurrentErrorMessage();

class RunHost;

// Runs `work` with the window's inputs locked and the hour-glass cursor,
// then unlocks them, takes the cursor back and shows an error that left
// `work` (CurrentErrorMessage) through the default error display, in that
// order. The restore and the deletion of backups run their writing part so.
void RunWithInputsLocked(RunHost& window, Platform& platform, const std::function<void()>& work);

}  // namespace batch
