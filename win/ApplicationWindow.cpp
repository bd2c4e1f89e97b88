#include "win/ApplicationWindow.h"

#include "files/windows/Utf16.h"
#include "texts/Texts.h"
#include "win/ControlIds.h"
#include "win/WindowClass.h"

namespace win {

namespace {

constexpr DWORD kApplicationStyle =
    WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;

// Posted to itself once activated: hands the activation on.
constexpr UINT kActivateMain = WM_APP + 30;

}  // namespace

ApplicationWindow::ApplicationWindow(HINSTANCE instance) {
  const std::wstring title = files::ToUtf16(texts::kProgramName);
  window_ = CreateWindowExW(0, kApplicationClass, title.c_str(), kApplicationStyle,
                            GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0,
                            0, nullptr, nullptr, instance, this);
}

ApplicationWindow::~ApplicationWindow() {
  if (window_) DestroyWindow(window_);
}

void ApplicationWindow::Register(HINSTANCE instance) {
  RegisterWindowClass(instance, kApplicationClass, Proc,
                      {.program_icon = true, .button_face = false});
}

void ApplicationWindow::Show(HWND main) {
  main_ = main;
  SetWindowPos(window_, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void ApplicationWindow::FollowState() {
  // The main window leaves the screen with the application and comes back
  // with it, without being shown anew (ShowWindow's WM_SHOWWINDOW would
  // collapse its status panel).
  if (IsIconic(window_) && IsWindowVisible(main_)) {
    hid_main_ = true;
    SetWindowPos(main_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  } else if (!IsIconic(window_) && hid_main_) {
    hid_main_ = false;
    SetWindowPos(main_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    SetActiveWindow(GetLastActivePopup(main_));
  }
}

LRESULT CALLBACK ApplicationWindow::Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<ApplicationWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<ApplicationWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self || !self->main_ || !IsWindow(self->main_))
    return DefWindowProcW(window, message, wparam, lparam);
  HWND main = self->main_;
  switch (message) {
    case WM_SYSCOMMAND:
    case WM_WINDOWPOSCHANGED: {
      // Minimised or restored, from the task bar, the main window's title
      // bar (which sends its SC_MINIMIZE here) or a call of ShowWindow.
      const LRESULT result = DefWindowProcW(window, message, wparam, lparam);
      self->FollowState();
      return result;
    }
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE && !HIWORD(wparam))
        PostMessageW(window, kActivateMain, 0, 0);
      return 0;
    case kActivateMain:
      if (IsWindowVisible(main) && GetActiveWindow() == window)
        SetActiveWindow(GetLastActivePopup(main));
      return 0;
    case WM_CLOSE:
      PostMessageW(main, WM_CLOSE, 0, 0);
      return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace win
