#include "win/Program.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/windows/Utf16.h"
#include "karvelo/BuildInfo.h"
#include "win/AboutWindow.h"
#include "win/ApplicationWindow.h"
#include "win/ControlIds.h"
#include "win/MainWindow.h"
#include "win/MessageBox.h"
#include "win/PieGauge.h"
#include "window/CommandLine.h"
#include "window/MainPresenter.h"
#include "window/Startup.h"

namespace win {

namespace {

std::vector<std::string> ProgramArguments() {
  std::vector<std::string> arguments;
  int count = 0;
  if (LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 1; i < count; ++i) arguments.push_back(files::ToUtf8(words[i]));
    LocalFree(words);
  }
  return arguments;
}

// Hands `paths` to the main window of a Karvelo that runs already
// (WM_COPYDATA, the paths made absolute, as UTF-8 each ended by a NUL),
// which lists them as its own arguments; whether it took them.
bool HandPathsToRunningWindow(const std::vector<std::string>& paths) {
  HWND running = FindWindowW(kMainClass, nullptr);
  if (!running) return false;
  std::string data;
  for (const std::string& path : paths) {
    const std::wstring given = files::ToUtf16(path);
    std::wstring full(GetFullPathNameW(given.c_str(), 0, nullptr, nullptr), L'\0');
    full.resize(full.empty() ? 0
                             : GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()),
                                                full.data(), nullptr));
    data += full.empty() ? path : files::ToUtf8(full);
    data.push_back('\0');
  }
  DWORD process = 0;
  GetWindowThreadProcessId(running, &process);
  AllowSetForegroundWindow(process);
  COPYDATASTRUCT copy{kHandedPathsTag, static_cast<DWORD>(data.size()), data.data()};
  DWORD_PTR taken = FALSE;
  return SendMessageTimeoutW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), SMTO_NORMAL,
                             60000, &taken) &&
         taken;
}

// Held while a start looks for a running main window and makes its own, so
// that of several starts at once (Explorer starts one per chosen file) one
// makes the window and the others hand their paths to it.
class StartLock {
 public:
  StartLock()
      : mutex_(CreateMutexW(
            nullptr, FALSE,
            files::ToUtf16(std::string("Local\\") + build_info::kAppId + ".start").c_str())) {
    if (mutex_) held_ = WaitForSingleObject(mutex_, 60000) != WAIT_TIMEOUT;
  }
  StartLock(const StartLock&) = delete;
  StartLock& operator=(const StartLock&) = delete;
  ~StartLock() { Release(); }
  void Release() {
    if (held_) ReleaseMutex(mutex_);
    held_ = false;
    if (mutex_) CloseHandle(mutex_);
    mutex_ = nullptr;
  }

 private:
  HANDLE mutex_;
  bool held_ = false;
};

// The Win32 side of the start-up, in window::RunStartup's order, under the
// application window "Karvelo" that carries the task-bar button.
class Win32Startup final : public window::StartupSteps {
 public:
  Win32Startup(HINSTANCE instance, int show, StartLock& start_lock)
      : instance_(instance), show_(show), start_lock_(start_lock), application_(instance) {}

  window::MainPresenter& CreateMainWindow() override {
    haupt_.emplace(instance_, application_.handle());
    start_lock_.Release();  // the window can be found now
    return haupt_->Presenter();
  }
  void CreateAboutWindow() override {
    about_.emplace(instance_);  // hidden until the main window asks for it
    haupt_->SetAboutWindow(&*about_);
  }
  void ShowMainWindow() override {
    application_.Show(haupt_->handle());
    haupt_->Show(show_);
  }
  void WhenLoopRuns(std::function<void()> task) override { haupt_->WhenLoopRuns(std::move(task)); }
  int RunEventLoop() override { return RunMessageLoop(); }

 private:
  HINSTANCE instance_;
  int show_;
  StartLock& start_lock_;
  ApplicationWindow application_;
  std::optional<MainWindow> haupt_;
  std::optional<AboutWindow> about_;  // gone before the main window
};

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
  // One window for all: paths go to the window that runs already.
  StartLock start_lock;
  if (!line.paths.empty() && HandPathsToRunningWindow(line.paths)) return 0;
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  ApplicationWindow::Register(instance);
  MainWindow::Register(instance);
  AboutWindow::Register(instance);
  RegisterPieGauge(instance);
  int result = 0;
  {
    Win32Startup steps(instance, show, start_lock);
    result = window::RunStartup(steps, line.paths);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return result;
}

}  // namespace win
