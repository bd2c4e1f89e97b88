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
#pragma once

#include <windows.h>

#include <functional>

namespace win {

void RunModalLoop(HWND window, HWND owner, const std::function<bool()>& open);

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
