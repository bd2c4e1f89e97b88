// The preview window's diff field: the rows as plain text, the same rows as
// Rich Text, and what the system's rich-text control makes of them: the
// colours of removed and added rows and of the bytes marked within them.
#include <windows.h>

#include <richedit.h>

#include <string>

#include <gtest/gtest.h>

#include "win/PreviewWindow.h"
#include "window/Preview.h"

namespace {

using Kind = window::PreviewLine::Kind;

window::Preview Sample() {
  window::Preview preview;
  preview.lines = {{Kind::kHunk, 0, 0, "@@ -9,3 +9,2 @@"},
                   {Kind::kSame, 9, 9, "<p>{ä}"},
                   {Kind::kRemoved, 10, 0, "<font>a</font>", {{0, 6}, {7, 7}}},
                   {Kind::kAdded, 0, 10, "a"},
                   {Kind::kSame, 11, 11, "</p>"},
                   {Kind::kNoNewline, 0, 0, "\\ Kein Zeilenende am Dateiende"}};
  return preview;
}

TEST(PreviewFieldText, TheRowsOfTheWindowLogic) {
  EXPECT_EQ(win::PreviewFieldText(Sample()),
            "        @@ -9,3 +9,2 @@\r\n"
            " 9  9   <p>{ä}\r\n"
            "10    - <font>a</font>\r\n"
            "   10 + a\r\n"
            "11 11   </p>\r\n"
            "        \\ Kein Zeilenende am Dateiende");
  EXPECT_EQ(win::PreviewFieldText(window::Preview{}), "");
}

TEST(PreviewRtf, EscapesAndColours) {
  const std::string rtf = win::PreviewRtf(Sample());
  EXPECT_NE(rtf.find("\\red255\\green220\\blue220;"), std::string::npos);
  EXPECT_NE(rtf.find(" 9  9   <p>\\{\\u228?\\}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\highlight1 10    - \\highlight3 <font>\\highlight1 a\\highlight3 "
                     "</font>\\highlight1 \\highlight0 "),
            std::string::npos)
      << rtf;
  EXPECT_NE(rtf.find("{\\i         \\\\ Kein"), std::string::npos) << rtf;
}

// Rich Text as the system's control shows it: the background of a byte of
// each kind of row, read back from the control.
COLORREF BackgroundAt(HWND field, LONG at) {
  CHARRANGE range{at, at + 1};
  SendMessageW(field, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  SendMessageW(field, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  if ((format.dwEffects & CFE_AUTOBACKCOLOR) != 0) return CLR_INVALID;
  return format.crBackColor;
}

TEST(PreviewRtf, TheRichTextControlShowsTheColours) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, instance, nullptr);
  ASSERT_NE(parent, nullptr);
  HWND field = win::CreatePreviewField(parent, instance, 1,
                                       WS_CHILD | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL);
  ASSERT_NE(field, nullptr);
  wchar_t type[32] = {};
  GetClassNameW(field, type, 32);
  ASSERT_NE(std::wstring(type), L"Edit") << "no rich-text control";
  win::FillPreviewField(field, Sample());
  const int length = GetWindowTextLengthW(field);
  ASSERT_GT(length, 0);
  // Where each row starts in the control's own text.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(field, text.data(), length + 1);
  const auto row = [&text](const wchar_t* start) {
    const std::size_t at = text.find(start);
    EXPECT_NE(at, std::wstring::npos) << "row " << start;
    return static_cast<LONG>(at);
  };
  const LONG removed_row = row(L"10    - ");
  const LONG added_row = row(L"   10 + ");
  const LONG same_row = row(L" 9  9   ");
  EXPECT_EQ(BackgroundAt(field, removed_row), RGB(0xff, 0xdc, 0xdc));
  EXPECT_EQ(BackgroundAt(field, removed_row + 8), RGB(0xff, 0xa8, 0xa8));  // "<font>"
  EXPECT_EQ(BackgroundAt(field, added_row), RGB(0xd8, 0xf5, 0xd8));
  EXPECT_EQ(BackgroundAt(field, same_row), CLR_INVALID);
  DestroyWindow(parent);
}

}  // namespace
