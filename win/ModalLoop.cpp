/*
 * Runs a nested message loop for a modal window and computes such a window's frame. The loop asks
 * `open` before it waits for each message, so a handler that closes the window ends it once that
 * message is handled. The owner is enabled while the window still exists, and the caller destroys
 * it afterwards.
 */
#include "win/ModalLoop.h"

#include "window/Placement.h"

namespace win {

void RunModalLoop(HWND window, HWND owner, const std::function<bool()>& open, HACCEL accelerators) {
  MSG message{};
  while (open() && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (accelerators && TranslateAcceleratorW(window, accelerators, &message)) continue;
    if (!IsDialogMessageW(window, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // GetMessageW has taken WM_QUIT off the queue, so without this the outer loop would keep
  // waiting.
  if (message.message == WM_QUIT) PostQuitMessage(static_cast<int>(message.wParam));
  EnableWindow(owner, TRUE);
  SetActiveWindow(owner);
}

RECT ModalFrame(HWND owner, int width, int height, const Dpi& dpi, DWORD style, DWORD ex_style) {
  RECT outer{0, 0, dpi(width), dpi(height)};
  AdjustWindowRectExForDpi(&outer, style, FALSE, ex_style, static_cast<UINT>(dpi.value));
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  RECT owner_frame{};
  GetWindowRect(owner, &owner_frame);
  const window::Rect fitted =
      window::FittedFrame({outer.right - outer.left, outer.bottom - outer.top},
                          {work.left, work.top, work.right - work.left, work.bottom - work.top},
                          {owner_frame.left, owner_frame.top, owner_frame.right - owner_frame.left,
                           owner_frame.bottom - owner_frame.top});
  return {fitted.x, fitted.y, fitted.x + fitted.width, fitted.y + fitted.height};
}

}  // namespace win
