#include "win/WindowClass.h"

namespace win {

bool RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC proc,
                         WindowClassLook look) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = proc;
  type.hInstance = instance;
  if (look.program_icon) {
    type.hIcon = LoadIconW(instance, L"MAINICON");
    type.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), 0));
  }
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  if (look.button_face) type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  type.lpszClassName = name;
  return RegisterClassExW(&type) != 0;
}

}  // namespace win
