// The message dialog of Karvelo.exe: a Windows message box with a German
// caption and icon by kind and German buttons ("OK", or "&Ja", "&Nein",
// "Abbrechen"), whatever the system's language. "OK" or "&Ja" is the default
// button; Esc and the close box answer "Abbrechen" or "OK". The box is the
// system's own (#32770), so tools that read message boxes read it too.
//
//   ShowMessageBox(owner, "Alles erledigt.", batch::MessageKind::Information,
//                  batch::MessageButtons::Ok);   // -> MessageAnswer::Ok
#pragma once

#include <windows.h>

#include <string_view>

#include "batch/Platform.h"

namespace win {

batch::MessageAnswer ShowMessageBox(HWND owner, std::string_view text, batch::MessageKind kind,
                                    batch::MessageButtons buttons);

// The application's default error display: an error box titled "Karvelo".
void ShowProgramError(HWND owner, std::string_view text);

}  // namespace win
