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
// The panels lie behind the controls placed on them and leave them out
// when they paint (WS_CLIPSIBLINGS). Panel3 and Panel4 draw their one-pixel
// raised bevel themselves (WM_DRAWITEM).
inline constexpr DWORD kRaisedPanel = kChild | SS_OWNERDRAW;

enum FontIndex { kWindowFont, kProductFont, kCreditFont, kFreewareFont, kMakerFont, kLinkFont };

struct Control {
  int id;
  const wchar_t* type;
  const char* text;
  int x, y, width, height;
  DWORD style;
  FontIndex font;
  DWORD ex_style = 0;
};

inline constexpr Control kLayout[] = {
    {kIdAboutPanel1, WC_STATICW, "", 0, 0, 378, 89, kChild | SS_WHITERECT, kWindowFont,
     WS_EX_STATICEDGE},
    {kIdAboutBanner, WC_STATICW, "", 59, 9, 259, 70, kChild | SS_BITMAP, kWindowFont},
    {kIdAboutLink, WC_STATICW, "", 275, 200, 0, 13, kChild | SS_NOTIFY | SS_NOPREFIX, kLinkFont},
    {IDOK, WC_BUTTONW, "&OK", 80, 224, 106, 25, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON,
     kWindowFont},
    {kIdAboutPanel3, WC_STATICW, "", 2, 96, 185, 97, kRaisedPanel, kWindowFont},
    {kIdAboutLabel8, WC_STATICW, "", 3, 97, 183, 24, kChild | SS_CENTER, kProductFont},
    {kIdAboutLabel10, WC_STATICW, "von Lena Karvel", 3, 132, 183, 20, kChild | SS_CENTER,
     kCreditFont},
    {kIdAboutLabel7, WC_STATICW, "© Dezember 2026", 3, 152, 183, 20, kChild | SS_CENTER,
     kCreditFont},
    {kIdAboutLabel9, WC_STATICW, "Freeware", 3, 172, 183, 20, kChild | SS_CENTER, kFreewareFont},
    {kIdAboutPanel4, WC_STATICW, "", 192, 96, 185, 97, kRaisedPanel, kWindowFont},
    {kIdAboutLabel11, WC_STATICW, "Eine Entwicklung von", 193, 97, 183, 16, kChild | SS_CENTER,
     kMakerFont},
    {kIdAboutLogo, WC_STATICW, "", 219, 120, 131, 65, kChild | SS_BITMAP, kWindowFont},
    // Never takes the focus: no tab stop, and a click gives the focus back to OK.
    {kIdAboutReadme, WC_BUTTONW, "readme.txt lesen", 192, 224, 105, 25, kChild | BS_PUSHBUTTON,
     kWindowFont},
};

}  // namespace win::about_form
