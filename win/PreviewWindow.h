// The Win32 view of a file's preview ("Vorschau..." in the list's menu): a
// modal window with the counts line, the diff's lines with their old and new
// line numbers in a read-only, scrollable rich-text field of a fixed-pitch
// font, coloured like the Qt preview (a plain field where no rich-text
// control can be loaded), above it the places where the edits touch code
// or text (picking one puts the diff's caret on its row),
// the note when the diff is cut short, and "Schließen" (also Enter and Esc).
// Ctrl+F shows a search field below the diff: typing selects the first match
// from where the selection stands, Enter the next one (from the top again
// after the last), whatever the case. The window opens at its layout size
// over the main window, or smaller where the free area of that monitor is
// smaller at its scale, and lies wholly on that monitor.
// It shows a window::Preview as made by the window logic and decides nothing.
//
//   ShowPreviewWindow(instance, main_window, preview);  // returns once closed
//   //  12  12   <p>
//   //  13      - <font face=x>a</font>
//   //      13  + a
#pragma once

#include <windows.h>

#include <string>

namespace window {
struct Preview;
}  // namespace window

namespace win {

// The text field's plain content: one row per preview line
// (window::PreviewRow), "\r\n" between them.
std::string PreviewFieldText(const window::Preview& preview);

// The same rows as Rich Text for the field: removed rows on red, added rows
// on green (window::PreviewColoursFor, the light set), the bytes that
// changed within them on the stronger colour, headers in italics; the text
// as \uN escapes outside ASCII, so the field shows every character.
std::string PreviewRtf(const window::Preview& preview);

// The diff field: a read-only rich-text control where the system has one,
// else a plain multi-line field; FillPreviewField puts the rows in (as
// Rich Text or as plain text, as the field takes them).
HWND CreatePreviewField(HWND parent, HINSTANCE instance, int id, DWORD style);
void FillPreviewField(HWND field, const window::Preview& preview);

// Shows `preview` modally over `owner` until the user closes it.
void ShowPreviewWindow(HINSTANCE instance, HWND owner, const window::Preview& preview);

}  // namespace win
