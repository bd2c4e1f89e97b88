#include "win/MessageBox.h"

#include <string>

#include "batch/Texts.h"
#include "win/Utf16.h"

namespace win {

namespace {

// The box's buttons get their German texts as soon as it exists, before it
// is shown: a hook on this thread sees the box being activated.
HHOOK button_hook = nullptr;

LRESULT CALLBACK RenameButtons(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_ACTIVATE) {
    HWND box = reinterpret_cast<HWND>(wparam);
    const std::pair<int, std::string_view> names[] = {{IDOK, batch::texts::kOkButton},
                                                      {IDYES, batch::texts::kYesButton},
                                                      {IDNO, batch::texts::kNoButton},
                                                      {IDCANCEL, batch::texts::kCancelButton}};
    for (const auto& [id, text] : names) {
      if (HWND button = GetDlgItem(box, id)) SetWindowTextW(button, ToUtf16(text).c_str());
    }
    UnhookWindowsHookEx(button_hook);
    button_hook = nullptr;
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

int GermanBox(HWND owner, std::string_view text, std::string_view caption, UINT style) {
  button_hook = SetWindowsHookExW(WH_CBT, RenameButtons, nullptr, GetCurrentThreadId());
  const int answer =
      MessageBoxW(owner, ToUtf16(text).c_str(), ToUtf16(caption).c_str(), style | MB_SETFOREGROUND);
  if (button_hook) {
    UnhookWindowsHookEx(button_hook);
    button_hook = nullptr;
  }
  return answer;
}

}  // namespace

batch::MessageAnswer ShowMessageBox(HWND owner, std::string_view text, batch::MessageKind kind,
                                    batch::MessageButtons buttons) {
  std::string_view caption = batch::texts::kInformationCaption;
  UINT style = MB_ICONINFORMATION;
  switch (kind) {
    case batch::MessageKind::Warning:
      caption = batch::texts::kWarningCaption;
      style = MB_ICONWARNING;
      break;
    case batch::MessageKind::Error:
      caption = batch::texts::kErrorCaption;
      style = MB_ICONERROR;
      break;
    case batch::MessageKind::Information:
      break;
  }
  if (buttons == batch::MessageButtons::Ok) {
    GermanBox(owner, text, caption, style | MB_OK);
    return batch::MessageAnswer::Ok;
  }
  switch (GermanBox(owner, text, caption, style | MB_YESNOCANCEL | MB_DEFBUTTON1)) {
    case IDYES:
      return batch::MessageAnswer::Yes;
    case IDNO:
      return batch::MessageAnswer::No;
    default:
      return batch::MessageAnswer::Cancel;
  }
}

void ShowProgramError(HWND owner, std::string_view text) {
  GermanBox(owner, text, batch::texts::kProgramName, MB_ICONERROR | MB_OK);
}

}  // namespace win
