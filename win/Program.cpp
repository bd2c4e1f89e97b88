#include "win/Program.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "karvelo/BuildInfo.h"
#include "win/AboutWindow.h"
#include "win/ApplicationWindow.h"
#include "win/MainWindow.h"
#include "win/MessageBox.h"
#include "win/PieGauge.h"
#include "win/Utf16.h"
#include "window/CommandLine.h"

namespace win {

namespace {

std::vector<std::string> ProgramArguments() {
  std::vector<std::string> arguments;
  int count = 0;
  if (LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 1; i < count; ++i) arguments.push_back(ToUtf8(words[i]));
    LocalFree(words);
  }
  return arguments;
}

}  // namespace

int RunProgram(HINSTANCE instance, int show) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  // A window program has no console to print to: --help, --version and a
  // refused option show their text in a message box.
  const window::CommandLine line =
      window::ParseCommandLine(ProgramArguments(), build_info::kVersion);
  switch (line.action) {
    case window::CommandLine::Action::Help:
    case window::CommandLine::Action::Version:
      ShowMessageBox(nullptr, line.message, batch::MessageKind::Information,
                     batch::MessageButtons::Ok);
      return 0;
    case window::CommandLine::Action::Refuse:
      ShowProgramError(nullptr, line.message);
      return 2;
    case window::CommandLine::Action::Run:
      break;
  }
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  ApplicationWindow::Register(instance);
  MainWindow::Register(instance);
  AboutWindow::Register(instance);
  RegisterPieGauge(instance);
  int result = 0;
  {
    ApplicationWindow application(instance);
    AboutWindow about(instance);  // hidden until the main window asks for it
    MainWindow haupt(instance, application.handle(), about);
    application.Show(haupt.handle());
    haupt.Show(show);
    haupt.AddProgramArguments(line.paths);
    result = RunMessageLoop();
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return result;
}

}  // namespace win
