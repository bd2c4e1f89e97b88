// Pixel sizes of the layout (given at 96 dots per inch) at a window's dots per
// inch, for a per-monitor DPI-aware program.
//   Dpi dpi{144};  dpi(10) == 15,  dpi.Unscale(15) == 10
#pragma once

#include <windows.h>

namespace win {

struct Dpi {
  int value = USER_DEFAULT_SCREEN_DPI;
  int operator()(int pixels) const { return MulDiv(pixels, value, USER_DEFAULT_SCREEN_DPI); }
  int Unscale(int pixels) const { return MulDiv(pixels, USER_DEFAULT_SCREEN_DPI, value); }
};

// The window's dots per inch (GetDpiForWindow where the system has it).
Dpi DpiOf(HWND window);

// A font of the given pixel height at 96 dots per inch, scaled.
HFONT MakeFont(const Dpi& dpi, int pixel_height, bool bold = false, bool underline = false);

}  // namespace win
