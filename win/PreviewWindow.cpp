/*
 * Builds a modal window for a file's differences, runs it and tears it down before returning.
 * ShowPreviewWindow keeps a PreviewState on its stack and hands its address through
 * CreateWindowExW to PreviewProc, which stores it in the window's user data. Messages that close
 * the window only set a flag there; the modal loop sees it and ends, and then the window and its
 * fonts are destroyed. LayoutControls places the controls before the window is shown and again
 * whenever its size changes.
 */
#include "win/PreviewWindow.h"

#include <commctrl.h>

#include <algorithm>

#include "texts/Texts.h"
#include "win/ControlIds.h"
#include "win/Dpi.h"
#include "win/ModalLoop.h"
#include "win/Utf16.h"
#include "window/Preview.h"

namespace win {

namespace {

constexpr DWORD kPreviewStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr DWORD kPreviewExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
// The window's client size at 96 dots per inch, and its margins.
constexpr int kWidth = 720;
constexpr int kHeight = 480;
constexpr int kMargin = 8;
constexpr int kLabelHeight = 18;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 25;

// Right-aligns `number` in `width` columns; 0 means no number and leaves them blank. With width 3,
// 12 becomes one space and "12", and 0 becomes three spaces. The min keeps the unsigned
// subtraction from wrapping when the digits are wider than the column.
void AppendNumber(std::string& text, std::size_t number, std::size_t width) {
  const std::string digits = number == 0 ? std::string() : std::to_string(number);
  text.append(width - std::min(width, digits.size()), ' ');
  text += digits;
}

// The preview window's state while it is shown.
struct PreviewState {
  // Null until the fonts exist, which makes PreviewProc pass over the sizes reported during
  // creation.
  HWND window = nullptr;
  Dpi dpi;
  HFONT font = nullptr;
  HFONT bold = nullptr;
  HFONT fixed = nullptr;
  // Whether the note's control exists; the layout reserves a row for it only then.
  bool has_note = false;
  // Ends the modal loop once set; the window itself still exists at that point.
  bool closed = false;
};

void LayoutControls(const PreviewState& state) {
  RECT client;
  GetClientRect(state.window, &client);
  const Dpi& dpi = state.dpi;
  const int width = static_cast<int>(client.right) - dpi(2 * kMargin);
  int y = dpi(kMargin);
  MoveWindow(GetDlgItem(state.window, kIdPreviewCounts), dpi(kMargin), y, width, dpi(kLabelHeight),
             TRUE);
  y += dpi(kLabelHeight + kMargin / 2);
  const int bottom_controls =
      dpi(kButtonHeight + kMargin) + (state.has_note ? dpi(kLabelHeight + kMargin / 2) : 0);
  // The field gets the height the other rows leave, but at least 40 layout pixels, so a tiny
  // window cannot make it negative. At 96 dots per inch, with a client height of 480 and a note, y
  // is 8 + 22 = 30 and the controls below take 33 + 22 = 55, which leaves 480 - 30 - 55 - 8 = 387.
  const int field_height =
      std::max(dpi(40), static_cast<int>(client.bottom) - y - bottom_controls - dpi(kMargin));
  MoveWindow(GetDlgItem(state.window, kIdPreviewLines), dpi(kMargin), y, width, field_height, TRUE);
  y += field_height + dpi(kMargin / 2);
  if (state.has_note) {
    MoveWindow(GetDlgItem(state.window, kIdPreviewNote), dpi(kMargin), y, width, dpi(kLabelHeight),
               TRUE);
  }
  // Placed from the bottom right corner, so it keeps its distance from the edges at any size.
  MoveWindow(GetDlgItem(state.window, IDCANCEL), client.right - dpi(kMargin + kButtonWidth),
             client.bottom - dpi(kMargin + kButtonHeight), dpi(kButtonWidth), dpi(kButtonHeight),
             TRUE);
}

LRESULT CALLBACK PreviewProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // This message brings the pointer given to CreateWindowExW. Windows can send others before it,
  // so the state is checked for null below.
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(
        window, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
  }
  auto* state = reinterpret_cast<PreviewState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_SIZE:
      if (state && state->window) LayoutControls(*state);
      return 0;
    case WM_COMMAND:
      // Esc and the close button arrive as IDCANCEL. Enter can arrive as IDOK, because a window
      // that is not a real dialog names no default button when asked for it.
      if (LOWORD(wparam) == IDCANCEL || LOWORD(wparam) == IDOK) {
        if (state) state->closed = true;
        return 0;
      }
      break;
    case WM_CLOSE:
      // Returning here keeps DefWindowProcW from destroying the window while the modal loop still
      // uses it.
      if (state) state->closed = true;
      return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void RegisterOnce(HINSTANCE instance) {
  // The static's initialiser runs at the first call only; registering the same class name again
  // would fail.
  static const bool registered = [instance] {
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = PreviewProc;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    type.lpszClassName = kPreviewClass;
    return RegisterClassExW(&type) != 0;
  }();
  (void)registered;
}

HWND AddControl(const PreviewState& state, HINSTANCE instance, int id, const wchar_t* type,
                const std::string& text, DWORD style, DWORD ex_style, HFONT font) {
  // The control starts without a size, as LayoutControls places it later. For a child window the
  // menu argument carries the control's ID.
  HWND control =
      CreateWindowExW(ex_style, type, ToUtf16(text).c_str(), style, 0, 0, 0, 0, state.window,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

}  // namespace

std::string PreviewFieldText(const window::Preview& preview) {
  using Kind = window::PreviewLine::Kind;
  std::size_t largest = 0;
  std::size_t bytes = 0;
  for (const window::PreviewLine& line : preview.lines) {
    largest = std::max({largest, line.old_number, line.new_number});
    bytes += line.text.size();
  }
  // Both number columns share this width, which is at least 1, as 0 also has one digit.
  const std::size_t width = std::to_string(largest).size();
  std::string text;
  // The 5 stands for two spaces, the mark and "\r\n". Lines without numbers need less, so the text
  // never outgrows the reserved space.
  text.reserve(bytes + preview.lines.size() * (2 * width + 5));
  for (const window::PreviewLine& line : preview.lines) {
    if (!text.empty()) text += "\r\n";
    if (line.kind == Kind::kHunk || line.kind == Kind::kNoNewline) {
      text += line.text;
      continue;
    }
    AppendNumber(text, line.old_number, width);
    text += ' ';
    AppendNumber(text, line.new_number, width);
    text += ' ';
    text += line.kind == Kind::kRemoved ? '-' : line.kind == Kind::kAdded ? '+' : ' ';
    text += line.text;
  }
  return text;
}

void ShowPreviewWindow(HINSTANCE instance, HWND owner, const window::Preview& preview) {
  RegisterOnce(instance);
  PreviewState state;
  state.has_note = !preview.limit_note.empty();
  state.dpi = DpiOf(owner);
  RECT frame{0, 0, state.dpi(kWidth), state.dpi(kHeight)};
  AdjustWindowRectEx(&frame, kPreviewStyle, FALSE, kPreviewExStyle);
  RECT owner_frame{};
  GetWindowRect(owner, &owner_frame);
  const int outer_width = static_cast<int>(frame.right - frame.left);
  const int outer_height = static_cast<int>(frame.bottom - frame.top);
  // Centres the window over its owner: an owner from 100 to 900 and a width of 736 give (100 + 900
  // - 736) / 2 = 132. A negative result becomes 0.
  const int x =
      std::max(0, static_cast<int>(owner_frame.left + owner_frame.right - outer_width) / 2);
  const int y =
      std::max(0, static_cast<int>(owner_frame.top + owner_frame.bottom - outer_height) / 2);
  // The window keeps the address of `state`, so it must be destroyed before this function returns.
  HWND window =
      CreateWindowExW(kPreviewExStyle, kPreviewClass, ToUtf16(preview.title).c_str(), kPreviewStyle,
                      x, y, outer_width, outer_height, owner, nullptr, instance, &state);
  // Nothing has to be undone yet: the fonts are not made and the owner is still enabled.
  if (!window) return;
  state.font = MakeFont(state.dpi, 11);
  state.bold = MakeFont(state.dpi, 11, true);
  state.fixed = CreateFontW(-state.dpi(13), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            CLEARTYPE_QUALITY, FIXED_PITCH | FF_MODERN, L"Consolas");
  // AddControl takes its parent from here, so this must come before the first control.
  state.window = window;
  AddControl(state, instance, kIdPreviewCounts, WC_STATICW, preview.counts,
             kChild | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0, state.bold);
  HWND lines = AddControl(state, instance, kIdPreviewLines, WC_EDITW, std::string(),
                          kChild | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                              ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL,
                          WS_EX_CLIENTEDGE, state.fixed);
  SendMessageW(lines, EM_SETLIMITTEXT, 0, 0);  // the largest a multi-line field holds
  SetWindowTextW(lines, ToUtf16(PreviewFieldText(preview)).c_str());
  if (state.has_note) {
    AddControl(state, instance, kIdPreviewNote, WC_STATICW, preview.limit_note,
               kChild | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0, state.font);
  }
  AddControl(state, instance, IDCANCEL, WC_BUTTONW, std::string(texts::kPreviewCloseButton),
             kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, state.font);
  // Needed once by hand, since the sizes reported during creation were passed over.
  LayoutControls(state);

  EnableWindow(owner, FALSE);
  ShowWindow(window, SW_SHOW);
  // The field has the focus from the start, so the arrow and page keys scroll it at once.
  SetFocus(lines);
  RunModalLoop(window, owner, [&state] { return !state.closed; });
  // Comes after the loop has enabled the owner again; destroying the window over a disabled owner
  // could activate another program's window.
  DestroyWindow(window);
  // Controls do not own the fonts set with WM_SETFONT, so these are deleted here, once no control
  // uses them.
  for (HFONT font : {state.font, state.bold, state.fixed}) {
    if (font) DeleteObject(font);
  }
}

}  // namespace win
