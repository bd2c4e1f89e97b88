/*
 * Keeps one window's messages flowing while its owner waits.
 */
#include "win/ModalLoop.h"

namespace win {

void RunModalLoop(HWND window, HWND owner, const std::function<bool()>& open) {
  MSG message{};
  // open() is asked before each wait, so the message that closes the window is the last one
  // fetched.
  while (open() && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (!IsDialogMessageW(window, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  if (message.message == WM_QUIT) PostQuitMessage(static_cast<int>(message.wParam));
  EnableWindow(owner, TRUE);
  SetActiveWindow(owner);
}

}  // namespace win
