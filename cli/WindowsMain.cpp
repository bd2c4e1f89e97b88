// karvelo-cli.exe: the batch run of Karvelo for scripts and pipelines on
// Windows. The arguments arrive as UTF-16 and go on as UTF-8; the output is
// UTF-8, which the console shows as such once its code page is UTF-8 and a
// pipe passes on unchanged.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "cli/CliSeams.h"
#include "files/windows/Utf16.h"

namespace {

// Ctrl+C and Ctrl+Break end the run after the file in hand, as SIGINT does
// on POSIX; closing the console or logging off ends the program, and no file
// is ever half written.
BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    cli::RequestEnd();
    return TRUE;
  }
  return FALSE;
}

bool IsConsole(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

// Lets the console draw the progress line's "erase to the end of the line".
void EnableTerminalSequences(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode) != 0)
    SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCP(CP_UTF8);
  EnableTerminalSequences(STD_ERROR_HANDLE);
  // A --files-from list on standard input is read byte for byte: text mode
  // would end it at the first Ctrl+Z byte.
  _setmode(_fileno(stdin), _O_BINARY);

  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(files::ToUtf8(argv[i]));
  return cli::RunCli(arguments, {.out = stdout,
                                 .err = stderr,
                                 .in = stdin,
                                 .err_is_terminal = IsConsole(STD_ERROR_HANDLE),
                                 .in_is_terminal = IsConsole(STD_INPUT_HANDLE)});
}
