/*
 * Builds the modal preview of a diff, runs it and takes it down again. ShowPreviewWindow creates
 * the window and its controls around a PreviewState on its own stack, fills the diff field with
 * RTF or, without a rich-text control, with plain text, and stays in RunModalLoop until the state
 * says closed. PreviewProc reaches the same state through the window's user data and turns
 * commands into searches, jumps to warnings or the closed flag. The controls are created without a
 * size; LayoutControls alone places them, from what the state says is shown.
 */
#include "win/PreviewWindow.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "files/windows/Utf16.h"
#include "texts/Texts.h"
#include "win/ControlIds.h"
#include "win/Dpi.h"
#include "win/ModalLoop.h"
#include "win/WindowClass.h"
#include "window/Preview.h"

namespace win {

namespace {

// ModalFrame and CreateWindowExW must get the same two style values, or the frame would be
// computed for a border that the window does not have.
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

// The commands of Ctrl+F (an accelerator) and of Enter in the search field,
// apart from the controls' IDs and from IDOK and IDCANCEL.
constexpr WORD kCommandShowFind = 0x7F01;
constexpr WORD kCommandFindNext = 0x7F02;

// The preview window's state while it is shown.
struct PreviewState {
  // Null while CreateWindowExW runs, so that a WM_SIZE sent during creation does not lay out
  // controls that are not there yet.
  HWND window = nullptr;
  Dpi dpi;
  HFONT font = nullptr;
  HFONT bold = nullptr;
  HFONT fixed = nullptr;
  bool has_note = false;
  bool find_shown = false;  // the search field, from the first Ctrl+F on
  // Set by the window procedure and read by the loop's condition; closing only sets this flag, and
  // ShowPreviewWindow destroys the window.
  bool closed = false;
  // The diff row each warning leads to (npos where the diff does not show it).
  std::vector<std::size_t> warning_rows;
};

// The most rows the warning list is high, at 15 layout pixels each and 4 more: 5 * 15 + 4 = 79.
constexpr int kWarningRows = 5;
constexpr int kFindHeight = 21;

// Places the controls from the top down and gives the diff the height that is left over. It has to
// run again whenever the client size or find_shown changes. Controls the preview may lack are
// touched only when warning_rows or has_note says that they were made.
void LayoutControls(const PreviewState& state) {
  RECT client;
  GetClientRect(state.window, &client);
  const Dpi& dpi = state.dpi;
  const int width = static_cast<int>(client.right) - dpi(2 * kMargin);
  // What goes below the diff: the search field, the note, the button row.
  const int bottom_controls = dpi(kButtonHeight + kMargin) +
                              (state.find_shown ? dpi(kFindHeight + kMargin / 2) : 0) +
                              (state.has_note ? dpi(kLabelHeight + kMargin / 2) : 0);
  int y = dpi(kMargin);
  MoveWindow(GetDlgItem(state.window, kIdPreviewCounts), dpi(kMargin), y, width, dpi(kLabelHeight),
             TRUE);
  y += dpi(kLabelHeight + kMargin / 2);
  if (!state.warning_rows.empty()) {
    MoveWindow(GetDlgItem(state.window, kIdPreviewWarningCounts), dpi(kMargin), y, width,
               dpi(kLabelHeight), TRUE);
    y += dpi(kLabelHeight);
    // Five rows, fewer in a window too low for them beside the diff.
    const int room = static_cast<int>(client.bottom) - y - bottom_controls - dpi(kMargin);
    // A third of the room, but at least 19 and at most 79 layout pixels. In a client area 480 high
    // at 96 dots per inch, without note and search field, room is 480 - 48 - 33 - 8 = 391, a third
    // is 130, and the list gets 79. The std::min keeps the lower bound from exceeding the upper
    // one, which std::clamp requires.
    const int list_height = std::clamp(room / 3, std::min(dpi(19), dpi(kWarningRows * 15 + 4)),
                                       dpi(kWarningRows * 15 + 4));
    MoveWindow(GetDlgItem(state.window, kIdPreviewWarnings), dpi(kMargin), y, width, list_height,
               TRUE);
    y += list_height + dpi(kMargin / 2);
  }
  // Without warnings, note and search field, 480 pixels at 96 dots per inch give 480 - 30 - 33 - 8
  // = 409: the diff ends at 439, and the button starts at 447. In a very low window the diff keeps
  // 40 layout pixels and may reach under the button.
  const int field_height =
      std::max(dpi(40), static_cast<int>(client.bottom) - y - bottom_controls - dpi(kMargin));
  MoveWindow(GetDlgItem(state.window, kIdPreviewLines), dpi(kMargin), y, width, field_height, TRUE);
  y += field_height + dpi(kMargin / 2);
  if (state.find_shown) {
    MoveWindow(GetDlgItem(state.window, kIdPreviewFind), dpi(kMargin), y, width, dpi(kFindHeight),
               TRUE);
    y += dpi(kFindHeight + kMargin / 2);
  }
  if (state.has_note) {
    MoveWindow(GetDlgItem(state.window, kIdPreviewNote), dpi(kMargin), y, width, dpi(kLabelHeight),
               TRUE);
  }
  // The button keeps its place at the bottom right, also in a window too
  // low for everything above it.
  MoveWindow(GetDlgItem(state.window, IDCANCEL), client.right - dpi(kMargin + kButtonWidth),
             client.bottom - dpi(kMargin + kButtonHeight), dpi(kButtonWidth), dpi(kButtonHeight),
             TRUE);
}

// Whether `field` is the plain multi-line field (no rich-text control).
bool IsPlainField(HWND field) {
  wchar_t type[32] = {};
  GetClassNameW(field, type, 32);
  return std::wstring_view(type) == WC_EDITW;
}

// The field's text with one character for each position its selection
// counts: a rich-text field ends a paragraph with "\r" alone, a plain field
// a line with "\r\n".
std::wstring SearchableText(HWND field) {
  if (IsPlainField(field)) {
    // One character more for the terminating null that GetWindowTextW writes; the resize then cuts
    // the string to what was really copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
    return text;
  }
  // Length and text are both asked for without the CRLF option, so each paragraph end counts as
  // one character, as it does in EM_GETSEL and EM_SETSEL. With "\r\n" each match would be selected
  // one place further off per line above it.
  GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
  const LRESULT count =
      SendMessageW(field, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
  if (count <= 0) return {};
  std::wstring text(static_cast<std::size_t>(count) + 1, L'\0');
  GETTEXTEX get{};
  // Counted in bytes, including the room for the terminating null.
  get.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  get.flags = GT_DEFAULT;
  get.codepage = 1200;  // UTF-16
  text.resize(static_cast<std::size_t>(SendMessageW(
      field, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// Selects the next place in the diff that holds the search field's text,
// whatever the case, from the end of the diff's selection on (from its start
// while the text is being typed, so that the match grows), from the top
// again after the last one.
void FindInDiff(const PreviewState& state, bool from_selection_start) {
  HWND field = GetDlgItem(state.window, kIdPreviewLines);
  HWND find = GetDlgItem(state.window, kIdPreviewFind);
  std::wstring needle(static_cast<std::size_t>(GetWindowTextLengthW(find)) + 1, L'\0');
  needle.resize(static_cast<std::size_t>(
      GetWindowTextW(find, needle.data(), static_cast<int>(needle.size()))));
  // An emptied search field leaves the diff's selection where it is.
  if (needle.empty()) return;
  std::wstring text = SearchableText(field);
  // Both sides are put in upper case in place, unit for unit, so a position found in `text` is
  // also a position in the field.
  CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  CharUpperBuffW(needle.data(), static_cast<DWORD>(needle.size()));
  DWORD start = 0, end = 0;
  // The positions are fetched through the pointers because the message's return value has only 16
  // bits for each, too few for a long diff.
  SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // With "ab" selected at 10 to 12, typing a "c" searches from 10 and can extend the match to
  // "abc" at the same place; Enter searches from 12 and moves on to the next one.
  std::size_t at = text.find(needle, from_selection_start ? start : end);
  if (at == std::wstring::npos) at = text.find(needle);
  if (at == std::wstring::npos) return;
  // The end is exclusive. The diff field has ES_NOHIDESEL, so the match stays visible while the
  // focus is in the search field.
  SendMessageW(field, EM_SETSEL, at, static_cast<LPARAM>(at + needle.size()));
  SendMessageW(field, EM_SCROLLCARET, 0, 0);
}

// Enter in the search field finds the next match rather than pressing the
// window's default button.
LRESULT CALLBACK FindFieldProc(HWND field, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                               DWORD_PTR) {
  const auto is_return = [](const MSG* key) {
    return key && (key->message == WM_KEYDOWN || key->message == WM_CHAR) &&
           (key->wParam == VK_RETURN || key->wParam == L'\r');
  };
  switch (message) {
    // IsDialogMessageW asks this before it treats a key as a dialog key, with the message in
    // lparam, or null when it asks in general. Only Enter is claimed, so Tab and Esc keep working
    // as dialog keys.
    case WM_GETDLGCODE:
      if (is_return(reinterpret_cast<const MSG*>(lparam)))
        return DefSubclassProc(field, message, wparam, lparam) | DLGC_WANTALLKEYS;
      break;
    case WM_KEYDOWN:
      if (wparam == VK_RETURN) {
        SendMessageW(GetParent(field), WM_COMMAND, MAKEWPARAM(kCommandFindNext, 0),
                     reinterpret_cast<LPARAM>(field));
        return 0;
      }
      break;
    case WM_CHAR:
      // TranslateMessage makes this character from the same key press; a single-line field would
      // answer it with a beep.
      if (wparam == L'\r') return 0;
      break;
  }
  return DefSubclassProc(field, message, wparam, lparam);
}

// Ctrl+F: the search field comes into view (once) and takes the focus with
// its text selected.
void ShowFind(PreviewState& state) {
  HWND find = GetDlgItem(state.window, kIdPreviewFind);
  if (!state.find_shown) {
    // Set before the layout, which reserves and assigns the field's place only when this is true.
    state.find_shown = true;
    LayoutControls(state);
    ShowWindow(find, SW_SHOW);
  }
  SetFocus(find);
  SendMessageW(find, EM_SETSEL, 0, -1);
}

// Puts the diff's caret on the row of the warning picked in the list.
void ShowWarningRow(const PreviewState& state) {
  // The list is unsorted and filled in the order of warning_rows, so its index is valid for both.
  // Without a selection the result is negative.
  const LRESULT picked = SendDlgItemMessageW(state.window, kIdPreviewWarnings, LB_GETCURSEL, 0, 0);
  if (picked < 0 || static_cast<std::size_t>(picked) >= state.warning_rows.size()) return;
  const std::size_t row = state.warning_rows[static_cast<std::size_t>(picked)];
  if (row == std::string::npos) return;
  HWND field = GetDlgItem(state.window, kIdPreviewLines);
  // Turns a row into the position of its first character. This relies on one field line for each
  // diff row, which is why the field is created with ES_AUTOHSCROLL and does not wrap.
  const LRESULT at = SendMessageW(field, EM_LINEINDEX, row, 0);
  if (at < 0) return;
  SendMessageW(field, EM_SETSEL, static_cast<WPARAM>(at), at);
  SendMessageW(field, EM_SCROLLCARET, 0, 0);
}

// StateOf gives null for messages that come before WM_NCCREATE, hence the checks of `state` before
// each use.
LRESULT CALLBACK PreviewProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = StateOf<PreviewState>(window, message, lparam);
  switch (message) {
    case WM_SIZE:
      if (state && state->window) LayoutControls(*state);
      return 0;
    case WM_COMMAND:
      // IDCANCEL comes from the close button and, through IsDialogMessageW, from Esc.
      if (LOWORD(wparam) == IDCANCEL || LOWORD(wparam) == IDOK) {
        if (state) state->closed = true;
        return 0;
      }
      if (LOWORD(wparam) == kIdPreviewWarnings && HIWORD(wparam) == LBN_SELCHANGE && state) {
        ShowWarningRow(*state);
        return 0;
      }
      if (!state) break;
      if (LOWORD(wparam) == kCommandShowFind && HIWORD(wparam) == 1) {  // the accelerator
        ShowFind(*state);
        return 0;
      }
      if (LOWORD(wparam) == kCommandFindNext) {
        FindInDiff(*state, false);
        return 0;
      }
      // Each change of the text searches again from the start of the selection, so the match
      // follows the typing.
      if (LOWORD(wparam) == kIdPreviewFind && HIWORD(wparam) == EN_CHANGE) {
        FindInDiff(*state, true);
        return 0;
      }
      break;
    case WM_CLOSE:
      // Not passed to DefWindowProcW, which would destroy the window while the loop and
      // ShowPreviewWindow still use it.
      if (state) state->closed = true;
      return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void RegisterOnce(HINSTANCE instance) {
  // The static's initialiser runs on the first call alone, so the class is registered once however
  // often the preview is opened.
  static const bool registered = RegisterWindowClass(instance, kPreviewClass, PreviewProc);
  (void)registered;
}

// Creates a child of state.window, which must be set by then, from UTF-8 text. Its size is zero
// until LayoutControls runs. The control does not own `font`, which must outlive it.
HWND AddControl(const PreviewState& state, HINSTANCE instance, int id, const wchar_t* type,
                const std::string& text, DWORD style, DWORD ex_style, HFONT font) {
  HWND control =
      CreateWindowExW(ex_style, type, files::ToUtf16(text).c_str(), style, 0, 0, 0, 0, state.window,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

}  // namespace

std::string PreviewFieldText(const window::Preview& preview) {
  // Computed once over the whole preview, so that the text starts in the same column in each row.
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
  const std::wstring wide = files::ToUtf16(text);
  for (const wchar_t unit : wide) {
    if (unit == L'\\' || unit == L'{' || unit == L'}') {
      out += '\\';
      out += static_cast<char>(unit);
    } else if (unit == L'\t') {
      // The space ends the control word and is not shown.
      out += "\\tab ";
    } else if (unit >= 0x20 && unit < 0x80) {
      out += static_cast<char>(unit);
    } else {
      out += "\\u" + std::to_string(static_cast<short>(unit)) + "?";
    }
  }
}

// The closing semicolon ends the entry in the colour table.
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
  // The order fixes the numbers that the \highlight words below use. The lone semicolon after
  // \colortbl is entry 0, the automatic colour, so the first colour here is number 1.
  for (const window::PreviewRgb& rgb :
       {colours.removed, colours.added, colours.removed_mark, colours.added_mark})
    AppendRtfColour(out, rgb);
  // \fs counts half points, so 20 is a 10 point font.
  out += "}\\f0\\fs20 ";
  const std::size_t width = window::NumberWidth(preview);
  bool first = true;
  for (const window::PreviewLine& line : preview.lines) {
    // \par stands between rows, not after the last one, which would add an empty line; RTF readers
    // skip the plain line break.
    if (!first) out += "\\par\n";
    first = false;
    const std::string row = window::PreviewRow(line, width);
    // The braces confine the italics to this row.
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
    // The marks must be in ascending order, must not overlap and must not split a UTF-8 character:
    // start - at is unsigned, and each piece is converted on its own.
    for (const markup::ByteRange& range : line.marks) {
      // A mark counts bytes within the line's text, and the column moves it past the row's prefix.
      // If the text began at 12, a mark at 4 of length 3 would give bytes 0 to 16 plain, 16 to 19
      // marked and the rest plain from 19 on.
      const std::size_t start = window::PreviewTextColumn(width) + range.start;
      AppendRtfText(out, rest.substr(at, start - at));
      out += marked;
      AppendRtfText(out, rest.substr(start, range.length));
      out += plain;
      at = start + range.length;
    }
    AppendRtfText(out, rest.substr(at));
    // Switched off here, or the background would run on into the next row.
    out += "\\highlight0 ";
  }
  out += "}";
  return out;
}

namespace {

// The rich-text control's class, loaded once: RichEdit 4.1 or 2.0, or none.
const wchar_t* RichEditClass() {
  // Loading the library registers its window class, so it stays loaded for the life of the
  // process. Null sends CreatePreviewField to the plain edit control.
  static const wchar_t* const kClass = []() -> const wchar_t* {
    if (LoadLibraryW(L"Msftedit.dll") != nullptr) return MSFTEDIT_CLASS;
    if (LoadLibraryW(L"Riched20.dll") != nullptr) return RICHEDIT_CLASSW;
    return nullptr;
  }();
  return kClass;
}

// A read position in a string that it does not own; the string must stay alive until EM_STREAMIN
// returns.
struct RtfSource {
  const std::string* text;
  std::size_t at = 0;
};

DWORD CALLBACK ReadRtf(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* read) {
  auto* source = reinterpret_cast<RtfSource*>(cookie);
  // Hands over as much as fits and is left. A text of 10000 bytes read in blocks of 4096 gives
  // 4096, 4096 and 1808, then 0, which tells the control that the stream has ended.
  const std::size_t n = std::min(static_cast<std::size_t>(size), source->text->size() - source->at);
  std::memcpy(buffer, source->text->data() + source->at, n);
  source->at += n;
  *read = static_cast<LONG>(n);
  // Zero means no error; anything else would stop the streaming.
  return 0;
}

}  // namespace

void FillPreviewField(HWND field, const window::Preview& preview) {
  wchar_t type[32] = {};
  GetClassNameW(field, type, 32);
  // The plain edit control would show RTF as raw markup, so it gets the bare rows without colours.
  if (std::wstring_view(type) == WC_EDITW) {
    SetWindowTextW(field, files::ToUtf16(PreviewFieldText(preview)).c_str());
    return;
  }
  // Streaming in RTF is held to the field's text limit, so the limit has to be raised before
  // EM_STREAMIN.
  SendMessageW(field, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
  const std::string rtf = PreviewRtf(preview);
  RtfSource source{&rtf};
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
  stream.pfnCallback = ReadRtf;
  // Runs to the end before it returns, calling ReadRtf as often as needed, so `rtf` and `source`
  // can be locals.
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
  // The window keeps a pointer to this local, which holds because the function destroys the window
  // before it returns.
  PreviewState state;
  state.has_note = !preview.limit_note.empty();
  state.dpi = DpiOf(owner);
  // Its layout size, or less where the owner's monitor is smaller at its
  // scale: the button stays on the screen.
  const RECT frame = ModalFrame(owner, kWidth, kHeight, state.dpi, kPreviewStyle, kPreviewExStyle);
  HWND window =
      CreateWindowExW(kPreviewExStyle, kPreviewClass, files::ToUtf16(preview.title).c_str(),
                      kPreviewStyle, frame.left, frame.top, frame.right - frame.left,
                      frame.bottom - frame.top, owner, nullptr, instance, &state);
  // Nothing to undo yet: the fonts are not made and the owner is still enabled.
  if (!window) return;
  state.font = MakeFont(state.dpi, 11);
  state.bold = MakeFont(state.dpi, 11, true);
  // The negative height asks for a character height rather than a cell height.
  state.fixed = CreateFontW(-state.dpi(13), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            CLEARTYPE_QUALITY, FIXED_PITCH | FF_MODERN, L"Consolas");
  // From here on AddControl has its parent, and a WM_SIZE leads to a layout.
  state.window = window;
  AddControl(state, instance, kIdPreviewCounts, WC_STATICW, preview.counts,
             kChild | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0, state.bold);
  if (!preview.warnings.empty()) {
    // Adds one row for each warning, npos included, so that the indices keep matching the list's.
    for (const window::PreviewWarning& warning : preview.warnings)
      state.warning_rows.push_back(window::LineIndexOf(preview, warning.line));
    AddControl(state, instance, kIdPreviewWarningCounts, WC_STATICW, preview.warning_counts,
               kChild | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0, state.font);
    HWND list = AddControl(
        state, instance, kIdPreviewWarnings, WC_LISTBOXW, std::string(),
        kChild | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
        WS_EX_CLIENTEDGE, state.font);
    for (const window::PreviewWarning& warning : preview.warnings)
      SendMessageW(list, LB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(files::ToUtf16(warning.text).c_str()));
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
  // Hidden until Ctrl+F; after the diff in the tab order.
  HWND find = AddControl(state, instance, kIdPreviewFind, WC_EDITW, std::string(),
                         (kChild & ~WS_VISIBLE) | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                         state.font);
  // TRUE keeps the hint visible in the empty field while it has the focus, which ShowFind gives it
  // at once.
  SendMessageW(find, EM_SETCUEBANNER, TRUE,
               reinterpret_cast<LPARAM>(files::ToUtf16(texts::kPreviewFindPlaceholder).c_str()));
  SetWindowSubclass(find, FindFieldProc, 0, 0);
  AddControl(state, instance, IDCANCEL, WC_BUTTONW, std::string(texts::kPreviewCloseButton),
             kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, state.font);
  // Needed here because the WM_SIZE sent during creation found state.window null and laid out
  // nothing.
  LayoutControls(state);

  ACCEL find_key{FCONTROL | FVIRTKEY, 'F', kCommandShowFind};
  // If this fails, `keys` is null and RunModalLoop leaves out the accelerator step; the preview
  // then works without Ctrl+F.
  HACCEL keys = CreateAcceleratorTableW(&find_key, 1);
  // Disabled only once everything is built; RunModalLoop enables the owner again at its end.
  EnableWindow(owner, FALSE);
  ShowWindow(window, SW_SHOW);
  SetFocus(lines);
  RunModalLoop(
      window, owner, [&state] { return !state.closed; }, keys);
  if (keys) DestroyAcceleratorTable(keys);
  RemoveWindowSubclass(find, FindFieldProc, 0);
  // Must come after RunModalLoop has enabled the owner: destroying the active window while its
  // owner is disabled would let Windows activate some other window.
  DestroyWindow(window);
  // The controls only borrowed the fonts, so these are deleted after the window and its children
  // are gone.
  for (HFONT font : {state.font, state.bold, state.fixed}) {
    if (font) DeleteObject(font);
  }
}

}  // namespace win
