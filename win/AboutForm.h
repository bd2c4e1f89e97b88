// The About window's form: its caption, and each control's class, caption,
// place, style and font in pixels at 96 DPI, as a Designer form holds them
// for the Qt view. Captions are the form's own texts (UTF-8). Included by
// AboutWindow.cpp only.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "win/ControlIds.h"

namespace win::about_form {

inline constexpr char kTitle[] = "Über Karvelo";
inline constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
// The panels hold the controls placed on them and leave them out when they
// paint (WS_CLIPCHILDREN); they draw their background and one-pixel bevel
// inside their own area (WM_DRAWITEM), so that a control at 1, 1 lies just
// inside the bevel.
inline constexpr DWORD kPanel = kChild | WS_CLIPCHILDREN | SS_OWNERDRAW;

enum FontIndex { kWindowFont, kProductFont, kCreditFont, kFreewareFont, kMakerFont, kLinkFont };

// One control, at its place in its parent's client area (parent 0: the window).
struct Control {
  int id;
  const wchar_t* type;
  const char* text;
  int parent;
  int x, y, width, height;
  DWORD style;
  FontIndex font;
  DWORD ex_style = 0;
};

inline constexpr Control kLayout[] = {
    {kIdAboutPanel1, WC_STATICW, "", 0, 0, 0, 378, 89, kPanel, kWindowFont},
    {kIdAboutBanner, WC_STATICW, "", kIdAboutPanel1, 59, 9, 259, 70, kChild | SS_BITMAP,
     kWindowFont},
    {kIdAboutLink, WC_STATICW, "", 0, 275, 200, 0, 13, kChild | SS_NOTIFY | SS_NOPREFIX, kLinkFont},
    {IDOK, WC_BUTTONW, "&OK", 0, 80, 224, 106, 25, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON,
     kWindowFont},
    {kIdAboutPanel3, WC_STATICW, "", 0, 2, 96, 185, 97, kPanel, kWindowFont},
    {kIdAboutLabel8, WC_STATICW, "", kIdAboutPanel3, 1, 1, 183, 24, kChild | SS_CENTER,
     kProductFont},
    {kIdAboutLabel10, WC_STATICW, "von Lena Karvel", kIdAboutPanel3, 1, 36, 183, 20,
     kChild | SS_CENTER, kCreditFont},
    {kIdAboutLabel7, WC_STATICW, "© Dezember 2026", kIdAboutPanel3, 1, 56, 183, 20,
     kChild | SS_CENTER, kCreditFont},
    {kIdAboutLabel9, WC_STATICW, "Freeware", kIdAboutPanel3, 1, 76, 183, 20, kChild | SS_CENTER,
     kFreewareFont},
    {kIdAboutPanel4, WC_STATICW, "", 0, 192, 96, 185, 97, kPanel, kWindowFont},
    {kIdAboutLabel11, WC_STATICW, "Eine Entwicklung von", kIdAboutPanel4, 1, 1, 183, 16,
     kChild | SS_CENTER, kMakerFont},
    {kIdAboutLogo, WC_STATICW, "", kIdAboutPanel4, 27, 24, 131, 65, kChild | SS_BITMAP,
     kWindowFont},
    // Never takes the focus: no tab stop, and a click gives the focus back to OK.
    {kIdAboutReadme, WC_BUTTONW, "readme.txt lesen", 0, 192, 224, 105, 25, kChild | BS_PUSHBUTTON,
     kWindowFont},
};

}  // namespace win::about_form
