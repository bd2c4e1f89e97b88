// Start and end of Karvelo.exe: the common controls and COM for the folder
// dialog, the application window, the main window and the hidden About
// window, the paths named on the command line (CommandLineToArgvW, as UTF-8)
// in the list, and the message loop until the main window closes. While a
// main window runs, a start with paths hands them to it (WM_COPYDATA) and
// ends: choosing several files in Explorer gives one window listing them all.
//
//   int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
//     return win::RunProgram(instance, show);
//   }
#pragma once

#include <windows.h>

namespace win {

int RunProgram(HINSTANCE instance, int show);

}  // namespace win
