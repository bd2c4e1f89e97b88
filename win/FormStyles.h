// The window class and styles that make each kind of form control
// (win/FormControl.h) on Windows.
//
//   const FormStyle style = FormStyleOf(ControlKind::kEdit);
//   CreateWindowExW(style.ex_style, style.type, L"", style.style, ...);
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "win/ControlIds.h"
#include "win/FormControl.h"

namespace win {

static_assert(kAppMessage == WM_APP && kIdOk == IDOK && kIdCancel == IDCANCEL);

struct FormStyle {
  const wchar_t* type;
  DWORD style;
  DWORD ex_style = 0;
};

inline FormStyle FormStyleOf(ControlKind kind) {
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  constexpr DWORD kLabel = kChild | SS_LEFT | SS_NOPREFIX;
  switch (kind) {
    case ControlKind::kGroup:
      // Tab and the Alt accelerators go into a group's controls.
      return {WC_BUTTONW, kChild | BS_GROUPBOX, WS_EX_CONTROLPARENT};
    case ControlKind::kList:
      return {WC_LISTBOXW,
              kChild | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                  LBS_WANTKEYBOARDINPUT,
              WS_EX_CLIENTEDGE};
    case ControlKind::kButton:
      return {WC_BUTTONW, kChild | WS_TABSTOP | BS_PUSHBUTTON};
    case ControlKind::kDefaultButton:
      return {WC_BUTTONW, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON};
    case ControlKind::kFocuslessButton:
      // No tab stop; the window gives the focus back after a click.
      return {WC_BUTTONW, kChild | BS_PUSHBUTTON};
    case ControlKind::kCheck:
      return {WC_BUTTONW, kChild | WS_TABSTOP | BS_AUTOCHECKBOX};
    case ControlKind::kEdit:
      return {WC_EDITW, kChild | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::kLabel:
      return {WC_STATICW, kLabel};
    case ControlKind::kCentredLabel:
      return {WC_STATICW, kChild | SS_CENTER};
    case ControlKind::kPanel:
      // Leaves the controls it holds out when it paints (WS_CLIPCHILDREN) and
      // draws its background and one-pixel bevel inside its own area
      // (WM_DRAWITEM), so that a control at 1, 1 lies just inside the bevel.
      return {WC_STATICW, kChild | WS_CLIPCHILDREN | SS_OWNERDRAW};
    case ControlKind::kStatusPanel:
      return {WC_STATICW, kChild | SS_ETCHEDFRAME};
    case ControlKind::kGauge:
      return {kGaugeClass, kChild};
    case ControlKind::kStatusLine:
      return {WC_STATICW, kLabel | SS_LEFTNOWORDWRAP};
    case ControlKind::kPicture:
      return {WC_STATICW, kChild | SS_BITMAP};
    case ControlKind::kLink:
      // Reached with Tab; a click leaves the focus where it is.
      return {WC_STATICW, kChild | WS_TABSTOP | SS_NOTIFY | SS_NOPREFIX};
  }
  return {WC_STATICW, kChild};
}

}  // namespace win
