/*
 * Finds a window's dots per inch and makes fonts scaled to it.
 */
#include "win/Dpi.h"

namespace win {

Dpi DpiOf(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  // Looked up once at run time, since older Windows lacks this export and a direct import would
  // stop the program loading.
  static const auto get_dpi = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (get_dpi) {
    if (const UINT dpi = get_dpi(window); dpi > 0) return Dpi{static_cast<int>(dpi)};
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return Dpi{dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI};
}

HFONT MakeFont(const Dpi& dpi, int pixel_height, bool bold, bool underline) {
  // Negative means character height without internal leading; 11 at 144 DPI gives -17.
  return CreateFontW(-dpi(pixel_height), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, underline,
                     FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Microsoft Sans Serif");
}

}  // namespace win
