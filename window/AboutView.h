// The About window "frmAbout" as its presenter (window::AboutPresenter) sees
// it. A toolkit view (Qt's TfrmAbout, the Win32 window) implements it by
// creating the controls, drawing the banner and the logo, and turning the
// link's and the read-me button's clicks into presenter calls; it decides
// nothing itself. Texts are UTF-8.
#pragma once

#include <string>

namespace window {

class AboutView {
 public:
  virtual ~AboutView() = default;

  // The maker's web host name that the link Label6 shows; Label6 keeps its
  // left edge (275) and takes its text's width.
  virtual void ShowMakerHost(const std::string& host) = 0;
  // A modal message box of the error kind ("Fehler") with "OK", owned by
  // the About window, which stays open.
  virtual void ShowError(const std::string& text) = 0;
  // Centres the window on the screen that holds the mouse pointer.
  virtual void CentreOnScreen() = 0;
  // Gives BtnOk the keyboard focus.
  virtual void FocusOk() = 0;
};

}  // namespace window
