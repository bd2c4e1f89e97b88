#include "win/PreviewWindow.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "texts/Texts.h"
#include "win/ControlIds.h"
#include "win/Dpi.h"
#include "win/ModalLoop.h"
#include "win/Utf16.h"
#include "win/WindowClass.h"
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

// The preview window's state while it is shown.
struct PreviewState {
  HWND window = nullptr;
  Dpi dpi;
  HFONT font = nullptr;
  HFONT bold = nullptr;
  HFONT fixed = nullptr;
  bool has_note = false;
  bool closed = false;
  // The diff row each warning leads to (npos where the diff does not show it).
  std::vector<std::size_t> warning_rows;
};

constexpr int kWarningRows = 5;

void LayoutControls(const PreviewState& state) {
  RECT client;
  GetClientRect(state.window, &client);
  const Dpi& dpi = state.dpi;
  const int width = static_cast<int>(client.right) - dpi(2 * kMargin);
  int y = dpi(kMargin);
  MoveWindow(GetDlgItem(state.window, kIdPreviewCounts), dpi(kMargin), y, width, dpi(kLabelHeight),
             TRUE);
  y += dpi(kLabelHeight + kMargin / 2);
  if (!state.warning_rows.empty()) {
    MoveWindow(GetDlgItem(state.window, kIdPreviewWarningCounts), dpi(kMargin), y, width,
               dpi(kLabelHeight), TRUE);
    y += dpi(kLabelHeight);
    const int list_height = dpi(kWarningRows * 15 + 4);
    MoveWindow(GetDlgItem(state.window, kIdPreviewWarnings), dpi(kMargin), y, width, list_height,
               TRUE);
    y += list_height + dpi(kMargin / 2);
  }
  const int bottom_controls =
      dpi(kButtonHeight + kMargin) + (state.has_note ? dpi(kLabelHeight + kMargin / 2) : 0);
  const int field_height =
      std::max(dpi(40), static_cast<int>(client.bottom) - y - bottom_controls - dpi(kMargin));
  MoveWindow(GetDlgItem(state.window, kIdPreviewLines), dpi(kMargin), y, width, field_height, TRUE);
  y += field_height + dpi(kMargin / 2);
  if (state.has_note) {
    MoveWindow(GetDlgItem(state.window, kIdPreviewNote), dpi(kMargin), y, width, dpi(kLabelHeight),
               TRUE);
  }
  MoveWindow(GetDlgItem(state.window, IDCANCEL), client.right - dpi(kMargin + kButtonWidth),
             client.bottom - dpi(kMargin + kButtonHeight), dpi(kButtonWidth), dpi(kButtonHeight),
             TRUE);
}

// Puts the diff's caret on the row of the warning picked in the list.
void ShowWarningRow(const PreviewState& state) {
  const LRESULT picked = SendDlgItemMessageW(state.window, kIdPreviewWarnings, LB_GETCURSEL, 0, 0);
  if (picked < 0 || static_cast<std::size_t>(picked) >= state.warning_rows.size()) return;
  const std::size_t row = state.warning_rows[static_cast<std::size_t>(picked)];
  if (row == std::string::npos) return;
  HWND field = GetDlgItem(state.window, kIdPreviewLines);
  const LRESULT at = SendMessageW(field, EM_LINEINDEX, row, 0);
  if (at < 0) return;
  SendMessageW(field, EM_SETSEL, static_cast<WPARAM>(at), at);
  SendMessageW(field, EM_SCROLLCARET, 0, 0);
}

LRESULT CALLBACK PreviewProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = StateOf<PreviewState>(window, message, lparam);
  switch (message) {
    case WM_SIZE:
      if (state && state->window) LayoutControls(*state);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDCANCEL || LOWORD(wparam) == IDOK) {
        if (state) state->closed = true;
        return 0;
      }
      if (LOWORD(wparam) == kIdPreviewWarnings && HIWORD(wparam) == LBN_SELCHANGE && state) {
        ShowWarningRow(*state);
        return 0;
      }
      break;
    case WM_CLOSE:
      if (state) state->closed = true;
      return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void RegisterOnce(HINSTANCE instance) {
  static const bool registered = RegisterWindowClass(instance, kPreviewClass, PreviewProc);
  (void)registered;
}

HWND AddControl(const PreviewState& state, HINSTANCE instance, int id, const wchar_t* type,
                const std::string& text, DWORD style, DWORD ex_style, HFONT font) {
  HWND control =
      CreateWindowExW(ex_style, type, ToUtf16(text).c_str(), style, 0, 0, 0, 0, state.window,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

}  // namespace

std::string PreviewFieldText(const window::Preview& preview) {
  const std::size_t width = window::NumberWidth(preview);
  std::string text;
  for (const window::PreviewLine& line : preview.lines) {
    if (!text.empty()) text += "\r\n";
    text += window::PreviewRow(line, width);
  }
  return text;
}

namespace {

// Appends UTF-8 `text` as Rich Text: RTF's own characters escaped, every
// character outside ASCII as \uN (UTF-16 units, signed) with '?' for readers
// that do not know it.
void AppendRtfText(std::string& out, std::string_view text) {
  const std::wstring wide = ToUtf16(text);
  for (const wchar_t unit : wide) {
    if (unit == L'\\' || unit == L'{' || unit == L'}') {
      out += '\\';
      out += static_cast<char>(unit);
    } else if (unit == L'\t') {
      out += "\\tab ";
    } else if (unit >= 0x20 && unit < 0x80) {
      out += static_cast<char>(unit);
    } else {
      out += "\\u" + std::to_string(static_cast<short>(unit)) + "?";
    }
  }
}

void AppendRtfColour(std::string& out, const window::PreviewRgb& rgb) {
  out += "\\red" + std::to_string(rgb.red) + "\\green" + std::to_string(rgb.green) + "\\blue" +
         std::to_string(rgb.blue) + ";";
}

}  // namespace

std::string PreviewRtf(const window::Preview& preview) {
  using Kind = window::PreviewLine::Kind;
  const window::PreviewColours colours = window::PreviewColoursFor(false);
  // Colour 1 removed, 2 added, 3 removed mark, 4 added mark.
  std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Consolas;}}{\\colortbl ;";
  for (const window::PreviewRgb& rgb :
       {colours.removed, colours.added, colours.removed_mark, colours.added_mark})
    AppendRtfColour(out, rgb);
  out += "}\\f0\\fs20 ";
  const std::size_t width = window::NumberWidth(preview);
  bool first = true;
  for (const window::PreviewLine& line : preview.lines) {
    if (!first) out += "\\par\n";
    first = false;
    const std::string row = window::PreviewRow(line, width);
    if (line.kind == Kind::kHunk || line.kind == Kind::kNoNewline) {
      out += "{\\i ";
      AppendRtfText(out, row);
      out += "}";
      continue;
    }
    if (line.kind == Kind::kSame) {
      AppendRtfText(out, row);
      continue;
    }
    const bool removed = line.kind == Kind::kRemoved;
    const std::string plain = removed ? "\\highlight1 " : "\\highlight2 ";
    const std::string marked = removed ? "\\highlight3 " : "\\highlight4 ";
    const std::string_view rest(row);
    out += plain;
    std::size_t at = 0;
    for (const markup::ByteRange& range : line.marks) {
      const std::size_t start = window::PreviewTextColumn(width) + range.start;
      AppendRtfText(out, rest.substr(at, start - at));
      out += marked;
      AppendRtfText(out, rest.substr(start, range.length));
      out += plain;
      at = start + range.length;
    }
    AppendRtfText(out, rest.substr(at));
    out += "\\highlight0 ";
  }
  out += "}";
  return out;
}

namespace {

// The rich-text control's class, loaded once: RichEdit 4.1 or 2.0, or none.
const wchar_t* RichEditClass() {
  static const wchar_t* const kClass = []() -> const wchar_t* {
    if (LoadLibraryW(L"Msftedit.dll") != nullptr) return MSFTEDIT_CLASS;
    if (LoadLibraryW(L"Riched20.dll") != nullptr) return RICHEDIT_CLASSW;
    return nullptr;
  }();
  return kClass;
}

struct RtfSource {
  const std::string* text;
  std::size_t at = 0;
};

DWORD CALLBACK ReadRtf(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* read) {
  auto* source = reinterpret_cast<RtfSource*>(cookie);
  const std::size_t n = std::min(static_cast<std::size_t>(size), source->text->size() - source->at);
  std::memcpy(buffer, source->text->data() + source->at, n);
  source->at += n;
  *read = static_cast<LONG>(n);
  return 0;
}

}  // namespace

void FillPreviewField(HWND field, const window::Preview& preview) {
  wchar_t type[32] = {};
  GetClassNameW(field, type, 32);
  if (std::wstring_view(type) == WC_EDITW) {
    SetWindowTextW(field, ToUtf16(PreviewFieldText(preview)).c_str());
    return;
  }
  SendMessageW(field, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
  const std::string rtf = PreviewRtf(preview);
  RtfSource source{&rtf};
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
  stream.pfnCallback = ReadRtf;
  SendMessageW(field, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
}

HWND CreatePreviewField(HWND parent, HINSTANCE instance, int id, DWORD style) {
  const wchar_t* rich = RichEditClass();
  return CreateWindowExW(WS_EX_CLIENTEDGE, rich != nullptr ? rich : WC_EDITW, L"", style, 0, 0, 0,
                         0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                         nullptr);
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
  const int x =
      std::max(0, static_cast<int>(owner_frame.left + owner_frame.right - outer_width) / 2);
  const int y =
      std::max(0, static_cast<int>(owner_frame.top + owner_frame.bottom - outer_height) / 2);
  HWND window =
      CreateWindowExW(kPreviewExStyle, kPreviewClass, ToUtf16(preview.title).c_str(), kPreviewStyle,
                      x, y, outer_width, outer_height, owner, nullptr, instance, &state);
  if (!window) return;
  state.font = MakeFont(state.dpi, 11);
  state.bold = MakeFont(state.dpi, 11, true);
  state.fixed = CreateFontW(-state.dpi(13), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            CLEARTYPE_QUALITY, FIXED_PITCH | FF_MODERN, L"Consolas");
  state.window = window;
  AddControl(state, instance, kIdPreviewCounts, WC_STATICW, preview.counts,
             kChild | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0, state.bold);
  if (!preview.warnings.empty()) {
    for (const window::PreviewWarning& warning : preview.warnings)
      state.warning_rows.push_back(window::LineIndexOf(preview, warning.line));
    AddControl(state, instance, kIdPreviewWarningCounts, WC_STATICW, preview.warning_counts,
               kChild | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0, state.font);
    HWND list = AddControl(
        state, instance, kIdPreviewWarnings, WC_LISTBOXW, std::string(),
        kChild | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
        WS_EX_CLIENTEDGE, state.font);
    for (const window::PreviewWarning& warning : preview.warnings)
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToUtf16(warning.text).c_str()));
  }
  HWND lines = CreatePreviewField(window, instance, kIdPreviewLines,
                                  kChild | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                      ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL);
  SendMessageW(lines, WM_SETFONT, reinterpret_cast<WPARAM>(state.fixed), FALSE);
  SendMessageW(lines, EM_SETLIMITTEXT, 0, 0);  // the largest a multi-line field holds
  FillPreviewField(lines, preview);
  if (state.has_note) {
    AddControl(state, instance, kIdPreviewNote, WC_STATICW, preview.limit_note,
               kChild | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0, state.font);
  }
  AddControl(state, instance, IDCANCEL, WC_BUTTONW, std::string(texts::kPreviewCloseButton),
             kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, state.font);
  LayoutControls(state);

  EnableWindow(owner, FALSE);
  ShowWindow(window, SW_SHOW);
  SetFocus(lines);
  RunModalLoop(window, owner, [&state] { return !state.closed; });
  DestroyWindow(window);
  for (HFONT font : {state.font, state.bold, state.fixed}) {
    if (font) DeleteObject(font);
  }
}

}  // namespace win
