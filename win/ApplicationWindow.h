// The application window of Karvelo.exe: an invisible window (no size)
// titled "Karvelo" that owns the main window, as the program's class library
// makes one. Its task-bar button reads "Karvelo" whatever the main window's
// caption; the owned main window has none of its own. Minimising the main
// window minimises this one, which takes its owned windows out of view;
// restoring it from the task bar brings them back. Activating it activates
// the main window (or the box that holds it), and closing it from the task
// bar closes the main window.
//
//   ApplicationWindow application(instance);
//   MainWindow haupt(instance, application.handle(), about);
//   application.Show(haupt.handle());
#pragma once

#include <windows.h>

namespace win {

class ApplicationWindow {
 public:
  explicit ApplicationWindow(HINSTANCE instance);
  ApplicationWindow(const ApplicationWindow&) = delete;
  ApplicationWindow& operator=(const ApplicationWindow&) = delete;
  ~ApplicationWindow();

  HWND handle() const { return window_; }
  // Shows the window (it has no size: only its task-bar button is seen)
  // for the main window `main`, without activating it.
  void Show(HWND main);

  static void Register(HINSTANCE instance);

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  // Hides the main window while this one is minimised, shows it again after.
  void FollowState();

  HWND window_ = nullptr;
  HWND main_ = nullptr;
  bool hid_main_ = false;  // the main window went out of view with the application
};

}  // namespace win
