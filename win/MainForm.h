// The main window's form: each control's object name, kind, caption, parent
// and place in pixels at 96 DPI, the same as the Designer form
// resources/UHaupt.ui holds them for the Qt view (tests/ui/FormsTest.cpp
// compares the two). Places are relative to the parent's client area: the
// window's, a group's or the status panel's. Captions are the form's own
// texts (UTF-8). Plain data without <windows.h>; the Win32 class and styles
// of each kind are in win/FormStyles.h.
#pragma once

#include "win/ControlIds.h"
#include "win/FormControl.h"

namespace win::main_form {

// One control of the layout, at its place in its parent's client area.
struct Control {
  int id;
  const char* name;  // the object name, as in the Designer form
  ControlKind kind;
  const char* text;  // UTF-8
  int parent;        // the ID of the group or panel that holds it; 0: the window
  int x, y, width, height;
  bool sized_to_text = false;  // a label as wide as its caption in the window's font
};

using enum ControlKind;

// In tab order: the window's controls, each group's controls right after it.
inline constexpr Control kLayout[] = {
    {kIdGroupBox1, "GroupBox1", kGroup, "Dateien", 0, 5, 8, 209, 265},
    {kIdBoxFiles, "BoxFiles", kList, "", kIdGroupBox1, 16, 24, 177, 201},
    {kIdBtnAddItem, "BtnAddItem", kButton, "&Hinzufügen", kIdGroupBox1, 14, 232, 99, 25},
    {kIdBtnRemoveItem, "BtnRemoveItem", kButton, "&Entfernen", kIdGroupBox1, 118, 232, 75, 25},
    {kIdGroupBox2, "GroupBox2", kGroup, "Allgemein", 0, 221, 8, 185, 81},
    {kIdCheckFont, "CheckFONT", kCheck, "FONT-Tags entfernen", kIdGroupBox2, 16, 24, 129, 17},
    {kIdCheckAlign, "CheckALIGN", kCheck, "ALIGN-Attribute entfernen", kIdGroupBox2, 16, 48, 145,
     17},
    {kIdGroupBox3, "GroupBox3", kGroup, "Optionen", 0, 221, 200, 185, 73},
    {kIdCheckBackUp, "CheckBackUp", kCheck, "Sicherheitskopien erstellen", kIdGroupBox3, 16, 24,
     161, 17},
    {kIdEdBackUpPrefix, "EdBackUpPrefix", kEdit, "backup_", kIdGroupBox3, 104, 40, 73, 21},
    {kIdLabel1, "Label1", kLabel, "Dateiprefix:", kIdGroupBox3, 40, 44, 53, 13, true},
    {kIdBtnExec, "BtnExec", kButton, "&Ausführen", 0, 5, 280, 209, 25},
    {kIdBtnAbout, "BtnAbout", kButton, "Ü&ber", 0, 223, 280, 89, 25},
    {kIdBtnExit, "BtnExit", kButton, "Been&den", 0, 319, 280, 89, 25},
    {kIdGroupBox4, "GroupBox4", kGroup, "Link Rel=\"Stylesheet\"", 0, 221, 96, 185, 97},
    {kIdCheckDelCss, "CheckDelCSS", kCheck, "Entfernen", kIdGroupBox4, 16, 24, 97, 17},
    {kIdCheckAddCss, "CheckAddCSS", kCheck, "Hinzufügen", kIdGroupBox4, 16, 48, 97, 17},
    {kIdEdLinkHref, "EdLinkHref", kEdit, "stylesheet.css", kIdGroupBox4, 72, 64, 105, 21},
    {kIdLabel2, "Label2", kLabel, "Href:", kIdGroupBox4, 40, 68, 23, 13, true},
    {kIdPanel1, "Panel1", kStatusPanel, "", 0, 6, 312, 401, 33},
    {kIdGauge, "GaugeStatus", kGauge, "", kIdPanel1, 4, 4, 25, 25},
    {kIdLblStatus, "LblStatus", kStatusLine, "Bereit", kIdPanel1, 40, 10, 353, 13},
};

}  // namespace win::main_form
