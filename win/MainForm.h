// The main window's form: each control's class, caption, parent, place and
// style in pixels at 96 DPI, as a Designer form holds them for the Qt view.
// Places are relative to the parent's client area: the window's, a group's
// or the status panel's. Captions are the form's own texts (UTF-8). Included
// by MainWindow.cpp only.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "win/ControlIds.h"

namespace win::main_form {

// One control of the layout, at its place in its parent's client area.
struct Control {
  int id;
  const wchar_t* type;
  const char* text;  // UTF-8
  int parent;        // the ID of the group or panel that holds it; 0: the window
  int x, y, width, height;
  DWORD style;
  DWORD ex_style = 0;
  bool sized_to_text = false;  // a label as wide as its caption in the window's font
};

inline constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
inline constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
inline constexpr DWORD kCheck = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
inline constexpr DWORD kGroup = kChild | BS_GROUPBOX;
// Tab and the Alt accelerators go into a group's controls.
inline constexpr DWORD kGroupEx = WS_EX_CONTROLPARENT;
inline constexpr DWORD kEdit = kChild | WS_TABSTOP | ES_AUTOHSCROLL;
inline constexpr DWORD kLabel = kChild | SS_LEFT | SS_NOPREFIX;

// In tab order: the window's controls, each group's controls right after it.
inline constexpr Control kLayout[] = {
    {kIdGroupBox1, WC_BUTTONW, "Dateien", 0, 5, 8, 209, 265, kGroup, kGroupEx},
    {kIdBoxFiles, WC_LISTBOXW, "", kIdGroupBox1, 16, 24, 177, 201,
     kChild | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
         LBS_WANTKEYBOARDINPUT,
     WS_EX_CLIENTEDGE},
    {kIdBtnAddItem, WC_BUTTONW, "&Hinzufügen", kIdGroupBox1, 14, 232, 99, 25, kButton},
    {kIdBtnRemoveItem, WC_BUTTONW, "&Entfernen", kIdGroupBox1, 118, 232, 75, 25, kButton},
    {kIdGroupBox2, WC_BUTTONW, "Allgemein", 0, 221, 8, 185, 81, kGroup, kGroupEx},
    {kIdCheckFont, WC_BUTTONW, "FONT-Tags entfernen", kIdGroupBox2, 16, 24, 129, 17, kCheck},
    {kIdCheckAlign, WC_BUTTONW, "ALIGN-Attribute entfernen", kIdGroupBox2, 16, 48, 145, 17, kCheck},
    {kIdGroupBox3, WC_BUTTONW, "Optionen", 0, 221, 200, 185, 73, kGroup, kGroupEx},
    {kIdCheckBackUp, WC_BUTTONW, "Sicherheitskopien erstellen", kIdGroupBox3, 16, 24, 161, 17,
     kCheck},
    {kIdEdBackUpPrefix, WC_EDITW, "backup_", kIdGroupBox3, 104, 40, 73, 21, kEdit,
     WS_EX_CLIENTEDGE},
    {kIdLabel1, WC_STATICW, "Dateiprefix:", kIdGroupBox3, 40, 44, 53, 13, kLabel, 0, true},
    {kIdBtnExec, WC_BUTTONW, "&Ausführen", 0, 5, 280, 209, 25, kButton},
    {kIdBtnAbout, WC_BUTTONW, "Ü&ber", 0, 223, 280, 89, 25, kButton},
    {kIdBtnExit, WC_BUTTONW, "Been&den", 0, 319, 280, 89, 25, kButton},
    {kIdGroupBox4, WC_BUTTONW, "Link Rel=\"Stylesheet\"", 0, 221, 96, 185, 97, kGroup, kGroupEx},
    {kIdCheckDelCss, WC_BUTTONW, "Entfernen", kIdGroupBox4, 16, 24, 97, 17, kCheck},
    {kIdCheckAddCss, WC_BUTTONW, "Hinzufügen", kIdGroupBox4, 16, 48, 97, 17, kCheck},
    {kIdEdLinkHref, WC_EDITW, "stylesheet.css", kIdGroupBox4, 72, 64, 105, 21, kEdit,
     WS_EX_CLIENTEDGE},
    {kIdLabel2, WC_STATICW, "Href:", kIdGroupBox4, 40, 68, 23, 13, kLabel, 0, true},
    {kIdPanel1, WC_STATICW, "", 0, 6, 312, 401, 33, kChild | SS_ETCHEDFRAME},
    {kIdGauge, kGaugeClass, "", kIdPanel1, 4, 4, 25, 25, kChild},
    {kIdLblStatus, WC_STATICW, "Bereit", kIdPanel1, 40, 10, 353, 13, kLabel | SS_LEFTNOWORDWRAP},
};

// The check boxes a run reads, by the object names that the Qt form gives
// them and the edit table uses (batch::EditRow::check_box).
struct NamedCheckBox {
  const char* name;
  int id;
};
inline constexpr NamedCheckBox kCheckBoxes[] = {
    {"CheckFONT", kIdCheckFont},     {"CheckALIGN", kIdCheckAlign},
    {"CheckBackUp", kIdCheckBackUp}, {"CheckDelCSS", kIdCheckDelCss},
    {"CheckAddCSS", kIdCheckAddCss},
};

}  // namespace win::main_form
