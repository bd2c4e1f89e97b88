// Registering the program's window classes: the arrow cursor, the system's
// button-face colour as background unless it paints all of itself, and the
// program icon (large and small) for the windows that carry it.
//
//   RegisterWindowClass(instance, kPreviewClass, PreviewProc);
//   RegisterWindowClass(instance, kMainClass, Proc, {.program_icon = true});
#pragma once

#include <windows.h>

namespace win {

struct WindowClassLook {
  bool program_icon = false;  // the resource MAINICON
  bool button_face = true;    // else no background brush
};

// False when the class cannot be registered (also when it already is).
bool RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC proc,
                         WindowClassLook look = {});

}  // namespace win
