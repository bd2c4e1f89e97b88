// The Win32 view of a file's preview ("Vorschau..." in the list's menu): a
// modal window with the counts line, the diff's lines with their old and new
// line numbers in a read-only, scrollable text field of a fixed-pitch font,
// the note when the diff is cut short, and "Schließen" (also Enter and Esc).
// It shows a window::Preview as made by the window logic and decides nothing.
//
//   ShowPreviewWindow(instance, main_window, preview);  // returns once closed
//   //  12  12   <p>
//   //  13      -<font face=x>a</font>
//   //      13  +a
#pragma once

#include <windows.h>

#include <string>

namespace window {
struct Preview;
}  // namespace window

namespace win {

// The text field's content: one line per preview line, "\r\n" between them;
// a changed line is its numbers, right-aligned in columns as wide as the
// largest, then '-', '+' or ' ', then the text; a hunk header or the note on
// a missing line end is its text alone.
std::string PreviewFieldText(const window::Preview& preview);

// Shows `preview` modally over `owner` until the user closes it.
void ShowPreviewWindow(HINSTANCE instance, HWND owner, const window::Preview& preview);

}  // namespace win
