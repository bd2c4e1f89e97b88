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

}  // namespace win
