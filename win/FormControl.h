// The kinds of control the Win32 forms (win/MainForm.h, win/AboutForm.h)
// are made of, without <windows.h>: each kind stands for one window class
// with its styles (win/FormStyles.h), so that the forms are plain data that
// the test comparing them with the Qt forms reads on any system.
#pragma once

namespace win {

enum class ControlKind {
  kGroup,            // a group box whose controls are its children
  kList,             // the file list
  kButton,           // a push button with a tab stop
  kDefaultButton,    // the dialog's default push button (Enter)
  kFocuslessButton,  // a push button that never takes the focus
  kCheck,            // a check box
  kEdit,             // a one-line edit field
  kLabel,            // a left-aligned label, '&' shown as it is
  kCentredLabel,     // a centred label
  kPanel,            // an About panel: draws its own bevel, holds its controls
  kStatusPanel,      // the main window's status panel: an etched frame
  kGauge,            // the pie gauge
  kStatusLine,       // the status line: one line, cut at its right edge
  kPicture,          // a bitmap
  kLink,             // the About window's link: takes clicks
};

}  // namespace win
