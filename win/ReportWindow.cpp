#include "win/ReportWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

#include "files/windows/Utf16.h"
#include "texts/Texts.h"
#include "win/ControlIds.h"
#include "win/Dpi.h"
#include "win/ModalLoop.h"
#include "win/WindowClass.h"

namespace win {
namespace {

constexpr DWORD kReportStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr DWORD kReportExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
constexpr int kWidth = 640, kHeight = 400, kMargin = 8, kButtonWidth = 90, kButtonHeight = 25;

struct ReportState {
  HWND window = nullptr;
  Dpi dpi;
  std::wstring text;  // the report with "\r\n" line ends
  bool closed = false;
};

void Layout(const ReportState& state) {
  RECT client;
  GetClientRect(state.window, &client);
  const Dpi& dpi = state.dpi;
  const int button_top = static_cast<int>(client.bottom) - dpi(kMargin + kButtonHeight);
  MoveWindow(GetDlgItem(state.window, kIdReportText), dpi(kMargin), dpi(kMargin),
             static_cast<int>(client.right) - dpi(2 * kMargin),
             std::max(dpi(40), button_top - dpi(2 * kMargin)), TRUE);
  MoveWindow(GetDlgItem(state.window, IDCANCEL), client.right - dpi(kMargin + kButtonWidth),
             button_top, dpi(kButtonWidth), dpi(kButtonHeight), TRUE);
  MoveWindow(GetDlgItem(state.window, kIdReportCopy),
             client.right - dpi(2 * kMargin + 2 * kButtonWidth), button_top, dpi(kButtonWidth),
             dpi(kButtonHeight), TRUE);
}

void CopyToClipboard(const ReportState& state) {
  if (!OpenClipboard(state.window)) return;
  EmptyClipboard();
  const std::size_t bytes = (state.text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    std::memcpy(GlobalLock(memory), state.text.c_str(), bytes);
    GlobalUnlock(memory);
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
  }
  CloseClipboard();
}

LRESULT CALLBACK ReportProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = StateOf<ReportState>(window, message, lparam);
  switch (message) {
    case WM_SIZE:
      if (state && state->window) Layout(*state);
      return 0;
    case WM_COMMAND:
      if (!state) break;
      if (LOWORD(wparam) == IDCANCEL || LOWORD(wparam) == IDOK) {
        state->closed = true;
        return 0;
      }
      if (LOWORD(wparam) == kIdReportCopy) {
        CopyToClipboard(*state);
        return 0;
      }
      break;
    case WM_CLOSE:
      if (state) state->closed = true;
      return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

void ShowReportWindow(HINSTANCE instance, HWND owner, const std::string& title,
                      const std::string& text) {
  static const bool registered = RegisterWindowClass(instance, kReportClass, ReportProc);
  (void)registered;
  ReportState state;
  state.dpi = DpiOf(owner);
  for (const wchar_t c : files::ToUtf16(text)) {
    if (c == L'\n') state.text += L'\r';
    state.text += c;
  }
  const RECT frame = ModalFrame(owner, kWidth, kHeight, state.dpi, kReportStyle, kReportExStyle);
  HWND window = CreateWindowExW(kReportExStyle, kReportClass, files::ToUtf16(title).c_str(),
                                kReportStyle, frame.left, frame.top, frame.right - frame.left,
                                frame.bottom - frame.top, owner, nullptr, instance, &state);
  if (!window) return;
  state.window = window;
  HFONT font = MakeFont(state.dpi, 11);
  HFONT fixed = CreateFontW(-state.dpi(13), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            CLEARTYPE_QUALITY, FIXED_PITCH | FF_MODERN, L"Consolas");
  const auto add = [&](int id, const wchar_t* type, const std::wstring& caption, DWORD style,
                       DWORD ex_style, HFONT with) {
    HWND control =
        CreateWindowExW(ex_style, type, caption.c_str(), style, 0, 0, 0, 0, window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(with), FALSE);
    return control;
  };
  HWND field = add(kIdReportText, WC_EDITW, L"",
                   kChild | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                       ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL,
                   WS_EX_CLIENTEDGE, fixed);
  SendMessageW(field, EM_SETLIMITTEXT, 0, 0);
  SetWindowTextW(field, state.text.c_str());
  add(kIdReportCopy, WC_BUTTONW, files::ToUtf16(texts::kReportCopyButton), kChild | WS_TABSTOP, 0,
      font);
  add(IDCANCEL, WC_BUTTONW, files::ToUtf16(texts::kPreviewCloseButton),
      kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, font);
  Layout(state);
  EnableWindow(owner, FALSE);
  ShowWindow(window, SW_SHOW);
  SetFocus(field);
  RunModalLoop(window, owner, [&state] { return !state.closed; });
  DestroyWindow(window);
  DeleteObject(font);
  DeleteObject(fixed);
}

}  // namespace win
