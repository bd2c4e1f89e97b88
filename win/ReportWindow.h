// The Win32 view of the report of the last run ("Bericht des letzten
// Laufs..." in the list's menu): a modal window with the report's text in a
// read-only field of a fixed-pitch font that the user can select and copy
// from, "Kopieren" (the whole report to the clipboard) and "Schließen"
// (also Esc). It shows the text that window::RunReport made.
//
//   ShowReportWindow(instance, main_window, title, text);  // returns once closed
#pragma once

#include <windows.h>

#include <string>

namespace win {

void ShowReportWindow(HINSTANCE instance, HWND owner, const std::string& title,
                      const std::string& text);

}  // namespace win
