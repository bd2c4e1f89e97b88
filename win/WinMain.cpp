// Karvelo.exe: the Win32 windows of Karvelo.
#include <windows.h>

#include "win/Program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  return win::RunProgram(instance, show);
}
