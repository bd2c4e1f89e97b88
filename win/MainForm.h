// The main window's form: each control's class, caption, place and style
// in pixels at 96 DPI, as a Designer form holds them for the Qt view. Captions are the form's own
// texts (UTF-8). Included by MainWindow.cpp only.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "win/ControlIds.h"

namespace win::main_form {

// One control of the layout, at its place in the window's client area.
struct Control {
  int id;
  const wchar_t* type;
  const char* text;  // UTF-8
  int x, y, width, height;
  DWORD style;
  DWORD ex_style = 0;
};

inline constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
inline constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
inline constexpr DWORD kCheck = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
inline constexpr DWORD kGroup = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
inline constexpr DWORD kEdit = kChild | WS_TABSTOP | ES_AUTOHSCROLL;
inline constexpr DWORD kLabel = kChild | SS_LEFT | SS_NOPREFIX;

// Positions inside a group are the group's place plus the control's place in it.
inline constexpr Control kLayout[] = {
    {kIdGroupBox1, WC_BUTTONW, "Dateien", 5, 8, 209, 265, kGroup},
    {kIdBoxFiles, WC_LISTBOXW, "", 5 + 16, 8 + 24, 177, 201,
     kChild | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT,
     WS_EX_CLIENTEDGE},
    {kIdBtnAddItem, WC_BUTTONW, "&Hinzufügen", 5 + 14, 8 + 232, 99, 25, kButton},
    {kIdBtnRemoveItem, WC_BUTTONW, "&Entfernen", 5 + 118, 8 + 232, 75, 25, kButton},
    {kIdGroupBox2, WC_BUTTONW, "Allgemein", 221, 8, 185, 81, kGroup},
    {kIdCheckFont, WC_BUTTONW, "FONT-Tags entfernen", 221 + 16, 8 + 24, 129, 17, kCheck},
    {kIdCheckAlign, WC_BUTTONW, "ALIGN-Attribute entfernen", 221 + 16, 8 + 48, 145, 17, kCheck},
    {kIdGroupBox3, WC_BUTTONW, "Optionen", 221, 200, 185, 73, kGroup},
    {kIdCheckBackUp, WC_BUTTONW, "Sicherheitskopien erstellen", 221 + 16, 200 + 24, 161, 17,
     kCheck},
    {kIdEdBackUpPrefix, WC_EDITW, "backup_", 221 + 104, 200 + 40, 73, 21, kEdit, WS_EX_CLIENTEDGE},
    {kIdLabel1, WC_STATICW, "Dateiprefix:", 221 + 40, 200 + 44, 53, 13, kLabel},
    {kIdBtnExec, WC_BUTTONW, "&Ausführen", 5, 280, 209, 25, kButton},
    {kIdBtnAbout, WC_BUTTONW, "Ü&ber", 223, 280, 89, 25, kButton},
    {kIdBtnExit, WC_BUTTONW, "Been&den", 319, 280, 89, 25, kButton},
    {kIdGroupBox4, WC_BUTTONW, "Link Rel=\"Stylesheet\"", 221, 96, 185, 97, kGroup},
    {kIdCheckDelCss, WC_BUTTONW, "Entfernen", 221 + 16, 96 + 24, 97, 17, kCheck},
    {kIdCheckAddCss, WC_BUTTONW, "Hinzufügen", 221 + 16, 96 + 48, 97, 17, kCheck},
    {kIdEdLinkHref, WC_EDITW, "stylesheet.css", 221 + 72, 96 + 64, 105, 21, kEdit,
     WS_EX_CLIENTEDGE},
    {kIdLabel2, WC_STATICW, "Href:", 221 + 40, 96 + 68, 23, 13, kLabel},
    {kIdPanel1, WC_STATICW, "", 6, 312, 401, 33, WS_CHILD | WS_VISIBLE | SS_ETCHEDFRAME},
    {kIdGauge, kGaugeClass, "", 6 + 4, 312 + 4, 25, 25, kChild},
    {kIdLblStatus, WC_STATICW, "Bereit", 6 + 40, 312 + 10, 353, 13, kLabel | SS_LEFTNOWORDWRAP},
};

}  // namespace win::main_form
