// The message loop of a modal Win32 window (the About and the preview
// window): dispatches the thread's messages, the dialog keys (Tab, Enter,
// Esc) of `window` first, for as long as `open` says so, then enables
// `owner` again and makes it the active window. A WM_QUIT that ends the
// loop early is posted again, so that the program's own loop ends as well.
// The caller disables `owner` and shows `window` before.
//
//   EnableWindow(owner, FALSE);
//   ShowWindow(window, SW_SHOW);
//   RunModalLoop(window, owner, [&] { return IsWindowVisible(window) != FALSE; });
//
// `accelerators` (when set) are translated first, into WM_COMMAND messages
// to `window` (the preview's Ctrl+F). ModalFrame gives such a window's frame
// over its owner, fitted onto the owner's monitor at its scale.
#pragma once

#include <windows.h>

#include <functional>

#include "win/Dpi.h"

namespace win {

void RunModalLoop(HWND window, HWND owner, const std::function<bool()>& open,
                  HACCEL accelerators = nullptr);

// The frame (screen coordinates, right and bottom exclusive) of a modal
// window with the styles given and a client area of `width` x `height`
// layout pixels at `dpi`: no larger than nine tenths of the free area of
// the owner's monitor, centred on the owner, wholly inside that area
// (window::FittedFrame).
RECT ModalFrame(HWND owner, int width, int height, const Dpi& dpi, DWORD style, DWORD ex_style);

// The state a modal window was made with (CreateWindowExW's last argument),
// kept in its GWLP_USERDATA from WM_NCCREATE on; null before. Its window
// procedure calls it first with every message.
//   auto* state = StateOf<ReportState>(window, message, lparam);
template <typename State>
State* StateOf(HWND window, UINT message, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(
        window, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
  }
  return reinterpret_cast<State*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace win
