// Karvelo.exe's preview and report windows, driven through window messages
// and keys as a user works them: Ctrl+F and the search field, the warnings
// list and the diff's caret, the window's fit on a small work area, and the
// report of the last run with its "Kopieren".
#include <windows.h>

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KarveloDriver.h"
#include "PortableFileHelpers.h"
#include "WinProcess.h"
#include "files/FileService.h"
#include "files/windows/Utf16.h"
#include "markup/EditCounts.h"
#include "texts/Texts.h"
#include "win/ControlIds.h"
#include "window/Preview.h"
#include "window/RunReport.h"

namespace {

using namespace karvelo_driver;
using test_support::FindControl;
using test_support::FindTopWindow;
using test_support::TempFolder;
using test_support::TextOf;

// Two places where removing ALIGN touches code or text, and ALIGN twice in
// markup.
const std::string kPage =
    "<HTML><HEAD></HEAD><BODY>\r\n"
    "<P ALIGN=center>eins</P>\r\n"
    "<script>el.align=\"center\";</script>\r\n"
    "<table><tr><td VALIGN=top>zwei</td></tr></table>\r\n"
    "<DIV align=left>drei</DIV>\r\n"
    "</BODY></HTML>\r\n";

// The diff's selection, as character positions of its text.
struct Selection {
  LRESULT start = -1, end = -1;
  friend bool operator==(const Selection&, const Selection&) = default;
};

Selection SelectionOf(HWND field) {
  const LRESULT packed = SendMessageW(field, EM_GETSEL, 0, 0);
  return {LOWORD(packed), HIWORD(packed)};
}

// The diff's text with one character per position its selection counts (the
// rich-text field ends each paragraph with "\r" alone), upper-cased.
std::wstring CountedText(HWND field) {
  std::wstring text = files::ToUtf16(TextOf(field));
  std::wstring counted;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    counted += text[i] == L'\n' ? L'\r' : text[i];
  }
  CharUpperBuffW(counted.data(), static_cast<DWORD>(counted.size()));
  return counted;
}

// The focused control of the program's window thread.
HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

// Ctrl+F from the keyboard, to the window that has the focus.
void PressCtrlF() {
  INPUT keys[4] = {};
  const WORD codes[4] = {VK_CONTROL, 'F', 'F', VK_CONTROL};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = codes[i];
    keys[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
  }
  SendInput(4, keys, sizeof(INPUT));
}

// Karvelo.exe with one page listed, ALIGN ticked, and its preview open.
class PreviewWindowTest : public testing::Test {
 protected:
  void OpenPreview() {
    test_support::WriteFile(dir_ / "a.html", kPage);
    karvelo_ = std::make_unique<KarveloWindow>(std::vector<std::string>{dir_ / "a.html"});
    ASSERT_NE(karvelo_->main(), nullptr) << "no main window";
    karvelo_->Check(win::kIdCheckAlign, true);
    SendMessageW(karvelo_->Item(win::kIdBoxFiles), LB_SETCURSEL, 0, 0);
    ASSERT_TRUE(karvelo_->PickFromListMenu(L'v')) << "no menu";
    preview_ = WaitFor([&] { return FindTopWindow(karvelo_->process_id(), win::kPreviewClass); });
    ASSERT_NE(preview_, nullptr) << "no preview";
    diff_ = FindControl(preview_, win::kIdPreviewLines);
    ASSERT_NE(diff_, nullptr);
  }
  void TearDown() override {
    if (preview_) PostMessageW(preview_, WM_COMMAND, IDCANCEL, 0);
  }

  // What the window logic makes of the page: the preview that must show.
  window::Preview Expected() const {
    const auto files = files::MakeSystemFileService(files::StaleTemporaries::Leave);
    return window::MakePreview({.edits = {markup::Edit::kRemoveAlign}, .href = "stylesheet.css"},
                               dir_ / "a.html", *files);
  }

  TempFolder dir_;
  std::unique_ptr<KarveloWindow> karvelo_;
  HWND preview_ = nullptr;
  HWND diff_ = nullptr;
};

TEST_F(PreviewWindowTest, CtrlFFindsAndSelectsTextAndEnterTheNextMatch) {
  OpenPreview();
  HWND find = FindControl(preview_, win::kIdPreviewFind);
  ASSERT_NE(find, nullptr);
  EXPECT_FALSE(IsWindowVisible(find)) << "the search field waits for Ctrl+F";
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == preview_; }));
  PressCtrlF();
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(find) && FocusOf(preview_) == find; }))
      << "Ctrl+F shows the search field with the focus";

  // "Align" in any case: every ALIGN of the diff, in order, then the first
  // again.
  const std::wstring text = CountedText(diff_);
  std::vector<LRESULT> matches;
  for (std::size_t at = text.find(L"ALIGN"); at != std::wstring::npos;
       at = text.find(L"ALIGN", at + 1))
    matches.push_back(static_cast<LRESULT>(at));
  ASSERT_GE(matches.size(), 3u) << files::ToUtf8(text);
  for (const wchar_t c : std::wstring(L"Align")) PostMessageW(find, WM_CHAR, c, 1);
  EXPECT_TRUE(WaitUntil([&] {
    return SelectionOf(diff_) == Selection{matches[0], matches[0] + 5};
  })) << SelectionOf(diff_).start
      << " " << matches[0];
  for (std::size_t next = 1; next <= matches.size(); ++next) {
    const LRESULT at = matches[next % matches.size()];
    PostMessageW(find, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_TRUE(WaitUntil([&] {
      return SelectionOf(diff_) == Selection{at, at + 5};
    })) << "match "
        << next << ": " << SelectionOf(diff_).start << " " << at;
  }
  EXPECT_TRUE(IsWindowVisible(preview_)) << "Enter in the search field does not close";
}

TEST_F(PreviewWindowTest, TheWarningsListShowsTheWarningsAndPickingOneGoesToItsRow) {
  OpenPreview();
  const window::Preview expected = Expected();
  ASSERT_GE(expected.warnings.size(), 2u);
  HWND list = FindControl(preview_, win::kIdPreviewWarnings);
  ASSERT_NE(list, nullptr) << "no warnings list";
  EXPECT_EQ(TextOf(FindControl(preview_, win::kIdPreviewWarningCounts)), expected.warning_counts);
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(expected.warnings.size()));
  for (std::size_t i = 0; i < expected.warnings.size(); ++i) {
    wchar_t entry[512] = {};
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(entry));
    EXPECT_EQ(files::ToUtf8(entry), expected.warnings[i].text) << i;
  }
  // Down the list from the keyboard: each warning puts the diff's caret on
  // the row of its line.
  for (std::size_t i = 0; i < expected.warnings.size(); ++i) {
    const std::size_t row = window::LineIndexOf(expected, expected.warnings[i].line);
    ASSERT_NE(row, std::string::npos);
    ASSERT_GT(row, 0u) << "a row the caret is not on from the start";
    PostMessageW(list, WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_TRUE(WaitUntil([&] {
      return SendMessageW(diff_, EM_LINEFROMCHAR, static_cast<WPARAM>(SelectionOf(diff_).start),
                          0) == static_cast<LRESULT>(row);
    })) << "warning "
        << i;
  }
}

// The free area of the monitor the window is on.
RECT WorkAreaOf(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor.rcWork;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Karvelo.exe started at 250 % (the prefix's LogPixels while it starts): the
// preview's layout size, 720 x 480 at 96 dpi, is larger than the screen, so
// the window shrinks onto the work area, and "Schließen" stays on it.
class LogPixelsWhileStarting {
 public:
  explicit LogPixelsWhileStarting(DWORD dpi) {
    DWORD size = sizeof old_;
    had_ = RegGetValueW(HKEY_CURRENT_USER, kKey, L"LogPixels", RRF_RT_REG_DWORD, nullptr, &old_,
                        &size) == ERROR_SUCCESS;
    RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"LogPixels", REG_DWORD, &dpi, sizeof dpi);
  }
  ~LogPixelsWhileStarting() { Restore(); }
  void Restore() {
    if (restored_) return;
    restored_ = true;
    if (had_) {
      RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"LogPixels", REG_DWORD, &old_, sizeof old_);
    } else {
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"LogPixels");
    }
  }

 private:
  static constexpr wchar_t kKey[] = L"Control Panel\\Desktop";
  DWORD old_ = 0;
  bool had_ = false;
  bool restored_ = false;
};

TEST_F(PreviewWindowTest, FitsAWorkAreaSmallerThanItsLayoutAtTheMonitorsScale) {
  {
    LogPixelsWhileStarting scale(240);
    OpenPreview();
  }
  RECT frame{};
  GetWindowRect(preview_, &frame);
  const RECT work = WorkAreaOf(preview_);
  ASSERT_LT(work.right - work.left, MulDiv(720, 240, 96)) << "the screen is large enough";
  EXPECT_TRUE(Inside(frame, work)) << frame.left << "," << frame.top << " " << frame.right << ","
                                   << frame.bottom << " in " << work.right << "x" << work.bottom;
  RECT button{};
  GetWindowRect(FindControl(preview_, IDCANCEL), &button);
  EXPECT_TRUE(Inside(button, work));
  EXPECT_TRUE(Inside(button, frame));
  EXPECT_GT(button.bottom - button.top, 0);
}

// The report of the last run: one line per listed file with its counts,
// and "Kopieren" puts the whole report on the clipboard.
std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = files::ToUtf8(units);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

TEST(KarveloReport, ListsEachFileOfTheLastRunWithItsCountsAndCopiesIt) {
  TempFolder dir;
  const std::string changed = "<P><FONT face=x>a</FONT><FONT>b</FONT></P>\r\n";
  const std::string unchanged = "<P>c</P>\r\n";
  test_support::WriteFile(dir / "a.html", changed);
  test_support::WriteFile(dir / "b.html", unchanged);
  KarveloWindow karvelo({dir / "a.html", dir / "b.html"});
  ASSERT_NE(karvelo.main(), nullptr) << "no main window";
  karvelo.Check(win::kIdCheckFont, true);
  karvelo.Click(win::kIdBtnExec);
  EXPECT_EQ(karvelo.Answer(IDOK).text, texts::kAllDone);
  // The run is over once the inputs are back (the menu waits for them).
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(karvelo.Item(win::kIdBtnExec)) != FALSE; }));

  // What the window logic makes of this run.
  window::RunReport expected;
  expected.Start({dir / "a.html", dir / "b.html"}, {markup::Edit::kRemoveFont});
  std::string edited = changed;
  batch::EntryReport a{.outcome = batch::EntryReport::Outcome::kChanged};
  a.counts = markup::CountEdits(edited, {markup::Edit::kRemoveFont}, "");
  ASSERT_EQ(a.counts[markup::Edit::kRemoveFont], 4u);
  expected.Add(0, a);
  expected.Add(1, {.outcome = batch::EntryReport::Outcome::kUnchanged});
  std::string shown;
  for (const char c : expected.Text()) {
    if (c == '\n') shown += '\r';
    shown += c;
  }
  ASSERT_NE(shown.find(dir / "b.html"), std::string::npos);

  // The list's menu, opened again when it did not come or was cancelled
  // (by the activation after the closing box) before it was picked from.
  HWND report = nullptr;
  for (int attempt = 0; attempt < 3 && !report; ++attempt) {
    if (!karvelo.PickFromListMenu(L'b')) continue;
    report = WaitFor([&] { return FindTopWindow(karvelo.process_id(), win::kReportClass); });
  }
  ASSERT_NE(report, nullptr) << "no report window";
  EXPECT_EQ(TextOf(report), texts::kReportTitle);
  EXPECT_EQ(TextOf(FindControl(report, win::kIdReportText)), shown);

  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
  PostMessageW(FindControl(report, win::kIdReportCopy), BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return ClipboardText() == shown; })) << ClipboardText();
  PostMessageW(report, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(report); }));
  karvelo.Click(win::kIdBtnExit);
  EXPECT_EQ(karvelo.WaitForEnd(), 0u);
}

}  // namespace
