// The Win32 view of the About window "frmAbout": the banner, the product
// and credit lines, the maker's link and logo place, "&OK" and "readme.txt
// lesen". Created hidden at start, shown modally by the main window, hidden
// again by OK, Enter, Esc or the close box. Tab moves the focus from OK to
// the link and back; Enter or Space on the focused link opens the site (the
// keyboard rule of window::AboutPresenter). The link and the read-me button
// go to window::AboutPresenter; the shell is ShellExecuteW, whose real
// result decides the error message.
//
//   AboutWindow about(instance);
//   about.ShowModal(main_window);   // returns once the window is hidden
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

#include "win/Dpi.h"
#include "window/AboutPresenter.h"
#include "window/AboutView.h"
#include "window/ShellOpener.h"

namespace win {

class AboutWindow : private window::AboutView, private window::ShellOpener {
 public:
  explicit AboutWindow(HINSTANCE instance);
  AboutWindow(const AboutWindow&) = delete;
  AboutWindow& operator=(const AboutWindow&) = delete;
  ~AboutWindow() override;

  HWND handle() const { return window_; }
  void ShowModal(HWND owner);

  static void Register(HINSTANCE instance);

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void CreateControls();
  // A control by its ID, as CreateControls made it (some lie on panels).
  HWND Item(int id) const {
    for (const auto& [control_id, control] : controls_)
      if (control_id == id) return control;
    return nullptr;
  }

  // --- window::AboutView ---
  void ShowMakerHost(const std::string& host) override;
  void ShowError(const std::string& text) override;
  void CentreOnScreen() override;
  void FocusOk() override;
  // --- window::ShellOpener ---
  void Open(const std::string& target, window::ShellVerdict verdict) override;

  HINSTANCE instance_;
  HWND window_ = nullptr;
  std::vector<std::pair<int, HWND>> controls_;  // by ID, in the layout's order
  Dpi dpi_;
  HFONT fonts_[6] =
      {};  // window, product line, credit lines, Freeware, "Eine Entwicklung von", link
  HBITMAP banner_ = nullptr;
  HBITMAP logo_ = nullptr;
  HIMAGELIST ok_pictures_ = nullptr, readme_pictures_ = nullptr;
  bool shown_ = false;
  window::AboutPresenter presenter_;
};

}  // namespace win
