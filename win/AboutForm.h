// The About window's form: its caption, and each control's object name,
// kind, caption, parent, place and font in pixels at 96 DPI, the same as the
// Designer form resources/UAbout.ui holds them for the Qt view
// (tests/ui/FormsTest.cpp compares the two). Captions are the form's own
// texts (UTF-8). Plain data without <windows.h>; the Win32 class and styles
// of each kind are in win/FormStyles.h.
#pragma once

#include "win/ControlIds.h"
#include "win/FormControl.h"

namespace win::about_form {

inline constexpr char kTitle[] = "Über Karvelo";

enum FontIndex { kWindowFont, kProductFont, kCreditFont, kFreewareFont, kMakerFont, kLinkFont };

// One control, at its place in its parent's client area (parent 0: the window).
struct Control {
  int id;
  const char* name;  // the object name, as in the Designer form
  ControlKind kind;
  const char* text;
  int parent;
  int x, y, width, height;
  FontIndex font;
  // The program sets the text when the window is made (the version, the
  // maker's host from the build); a control sized to its text takes its
  // width from it then.
  bool text_from_program = false;
  bool sized_to_text = false;
};

using enum ControlKind;

inline constexpr Control kLayout[] = {
    {kIdAboutPanel1, "Panel1", kPanel, "", 0, 0, 0, 378, 89, kWindowFont},
    {kIdAboutBanner, "Image1", kPicture, "", kIdAboutPanel1, 59, 9, 259, 70, kWindowFont},
    {kIdAboutLink, "Label6", kLink, "", 0, 275, 200, 0, 13, kLinkFont, true, true},
    {kIdOk, "BtnOk", kDefaultButton, "&OK", 0, 80, 224, 106, 25, kWindowFont},
    {kIdAboutPanel3, "Panel3", kPanel, "", 0, 2, 96, 185, 97, kWindowFont},
    {kIdAboutLabel8, "Label8", kCentredLabel, "", kIdAboutPanel3, 1, 1, 183, 24, kProductFont,
     true},
    {kIdAboutLabel10, "Label10", kCentredLabel, "von Lena Karvel", kIdAboutPanel3, 1, 36, 183, 20,
     kCreditFont},
    {kIdAboutLabel7, "Label7", kCentredLabel, "© Dezember 2026", kIdAboutPanel3, 1, 56, 183, 20,
     kCreditFont},
    {kIdAboutLabel9, "Label9", kCentredLabel, "Freeware", kIdAboutPanel3, 1, 76, 183, 20,
     kFreewareFont},
    {kIdAboutPanel4, "Panel4", kPanel, "", 0, 192, 96, 185, 97, kWindowFont},
    {kIdAboutLabel11, "Label11", kCentredLabel, "Eine Entwicklung von", kIdAboutPanel4, 1, 1, 183,
     16, kMakerFont},
    {kIdAboutLogo, "ImgLogo", kPicture, "", kIdAboutPanel4, 27, 24, 131, 65, kWindowFont},
    // Never takes the focus: no tab stop, and a click gives the focus back to OK.
    {kIdAboutReadme, "BtnReadme", kFocuslessButton, "readme.txt lesen", 0, 192, 224, 105, 25,
     kWindowFont},
};

}  // namespace win::about_form
