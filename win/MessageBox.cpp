/*
 * Shows a system message box and swaps its button texts for those of a window::MessageBoxLayout.
 * GermanBox sets a hook on the calling thread and calls MessageBoxW; when the box is activated,
 * the hook finds the buttons by their standard IDs, renames them and removes itself. A hook
 * procedure gets no context argument, so the layout and the hook handle travel in two file-level
 * variables that serve one box at a time.
 */
#include "win/MessageBox.h"

#include <string>

#include "files/windows/Utf16.h"
#include "texts/Texts.h"
#include "window/MessageBoxRules.h"

namespace win {

namespace {

// The box's buttons get their German texts as soon as it exists, before it
// is shown: a hook on this thread sees the box being activated.
HHOOK button_hook = nullptr;
// Borrowed from GermanBox's caller and set only while its MessageBoxW call runs; null makes the
// hook pass everything on.
const window::MessageBoxLayout* hooked_layout = nullptr;

int ButtonId(batch::MessageAnswer answer) {
  switch (answer) {
    case batch::MessageAnswer::Yes:
      return IDYES;
    case batch::MessageAnswer::No:
      return IDNO;
    case batch::MessageAnswer::Cancel:
      return IDCANCEL;
    case batch::MessageAnswer::Ok:
      break;
  }
  return IDOK;
}

LRESULT CALLBACK RenameButtons(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_ACTIVATE && hooked_layout) {
    HWND box = reinterpret_cast<HWND>(wparam);
    for (const auto& [answer, text] : hooked_layout->buttons) {
      if (HWND button = GetDlgItem(box, ButtonId(answer)))
        SetWindowTextW(button, files::ToUtf16(text).c_str());
    }
    // One activation is enough; clearing the handle tells GermanBox that the hook is already gone.
    UnhookWindowsHookEx(button_hook);
    button_hook = nullptr;
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

int GermanBox(HWND owner, std::string_view text, std::string_view caption, UINT style,
              const window::MessageBoxLayout& layout) {
  hooked_layout = &layout;
  button_hook = SetWindowsHookExW(WH_CBT, RenameButtons, nullptr, GetCurrentThreadId());
  const int answer = MessageBoxW(owner, files::ToUtf16(text).c_str(),
                                 files::ToUtf16(caption).c_str(), style | MB_SETFOREGROUND);
  // Still set when no activation came, for instance because MessageBoxW failed; a hook left behind
  // would act on the thread's next window.
  if (button_hook) {
    UnhookWindowsHookEx(button_hook);
    button_hook = nullptr;
  }
  hooked_layout = nullptr;
  return answer;
}

}  // namespace

batch::MessageAnswer ShowMessageBox(HWND owner, std::string_view text, batch::MessageKind kind,
                                    batch::MessageButtons buttons) {
  UINT style = MB_ICONINFORMATION;
  if (kind == batch::MessageKind::Warning) style = MB_ICONWARNING;
  if (kind == batch::MessageKind::Error) style = MB_ICONERROR;
  const window::MessageBoxLayout layout = window::LayoutOf(buttons);
  if (buttons == batch::MessageButtons::Ok) {
    GermanBox(owner, text, window::MessageCaption(kind), style | MB_OK, layout);
    return batch::MessageAnswer::Ok;
  }
  // Windows orders Yes, No, Cancel as the layout does; the default is its
  // button, Esc and the close box answer Cancel.
  UINT default_button = MB_DEFBUTTON1;
  if (layout.default_answer == batch::MessageAnswer::No) default_button = MB_DEFBUTTON2;
  if (layout.default_answer == batch::MessageAnswer::Cancel) default_button = MB_DEFBUTTON3;
  switch (GermanBox(owner, text, window::MessageCaption(kind),
                    style | MB_YESNOCANCEL | default_button, layout)) {
    case IDYES:
      return batch::MessageAnswer::Yes;
    case IDNO:
      return batch::MessageAnswer::No;
    // The Cancel button, Esc and the close box all come back as IDCANCEL, and a failed MessageBoxW
    // as 0; all of them count as the escape answer.
    default:
      return layout.escape_answer;
  }
}

void ShowProgramError(HWND owner, std::string_view text) {
  GermanBox(owner, text, texts::kProgramName, MB_ICONERROR | MB_OK,
            window::LayoutOf(batch::MessageButtons::Ok));
}

}  // namespace win
