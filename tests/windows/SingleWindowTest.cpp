// One Karvelo window for many starts: a start of Karvelo.exe with paths,
// while a main window runs, hands its paths to that window and ends, so
// that Explorer's verb on several files (one start per file) or "Senden an"
// gives one window listing them all. No registry entry is involved: the
// programs of the zip do it too.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KarveloDriver.h"
#include "PortableFileHelpers.h"
#include "WinProcess.h"
#include "win/ControlIds.h"

namespace {

using namespace karvelo_driver;

std::vector<std::string> Entries(HWND list) {
  std::vector<std::string> entries;
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t text[MAX_PATH * 4] = {};
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    entries.push_back(files::ToUtf8(text));
  }
  return entries;
}

// Every main window of Karvelo on the desktop.
std::vector<HWND> MainWindows() {
  std::vector<HWND> found;
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        wchar_t type[64] = {};
        GetClassNameW(window, type, 64);
        if (wcscmp(type, win::kMainClass) == 0 && IsWindowVisible(window))
          reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

DWORD ExitCodeWithin(test_support::Process& process, DWORD milliseconds) {
  if (WaitForSingleObject(process.handle(), milliseconds) != WAIT_OBJECT_0) return STILL_ACTIVE;
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process.handle(), &code);
  return code;
}

TEST(SingleWindow, ASecondStartHandsItsFileToTheRunningWindowAndEnds) {
  test_support::TempFolder dir;
  test_support::WriteFile(dir / "a.html", "<P>a</P>");
  test_support::WriteFile(dir / "b.html", "<P>b</P>");
  KarveloWindow first({dir / "a.html"});
  ASSERT_NE(first.main(), nullptr);
  test_support::Process second(test_support::ProgramFolder() / L"Karvelo.exe", {dir / "b.html"});
  ASSERT_TRUE(second.started());
  EXPECT_EQ(ExitCodeWithin(second, 30000), 0u);
  HWND list = first.Item(win::kIdBoxFiles);
  EXPECT_TRUE(WaitUntil([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) == 2; }));
  EXPECT_EQ(Entries(list), (std::vector<std::string>{dir / "a.html", dir / "b.html"}));
  EXPECT_EQ(MainWindows(), std::vector<HWND>{first.main()});
  first.Click(win::kIdBtnExit);
  EXPECT_EQ(first.WaitForEnd(), 0u);
}

// Explorer starts one program per chosen file, all at once: whichever comes
// first makes the window, the others hand their files to it.
TEST(SingleWindow, StartsAtOnceEndWithOneWindowListingEveryFile) {
  test_support::TempFolder dir;
  std::vector<std::string> files;
  for (const char* name : {"a.html", "b.htm", "c.php3"}) {
    files.push_back(dir / name);
    test_support::WriteFile(files.back(), "<P>x</P>");
  }
  std::vector<std::unique_ptr<test_support::Process>> starts;
  for (const std::string& file : files)
    starts.push_back(std::make_unique<test_support::Process>(
        test_support::ProgramFolder() / L"Karvelo.exe", std::vector<std::string>{file}));
  HWND main = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    const std::vector<HWND> windows = MainWindows();
    if (windows.size() != 1) return false;
    main = windows[0];
    return SendMessageW(test_support::FindControl(main, win::kIdBoxFiles), LB_GETCOUNT, 0, 0) == 3;
  }));
  std::size_t ended = 0;
  for (auto& start : starts) {
    if (ExitCodeWithin(*start, 10000) == 0) ++ended;
  }
  EXPECT_EQ(ended, files.size() - 1) << "all but the window's own start end";
  EXPECT_EQ(MainWindows().size(), 1u);
  std::vector<std::string> listed = Entries(test_support::FindControl(main, win::kIdBoxFiles));
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, files);
  PostMessageW(main, WM_CLOSE, 0, 0);
  for (auto& start : starts) EXPECT_EQ(ExitCodeWithin(*start, 30000), 0u);
}

// A run reads the list by index: a file handed over while it lasts is
// listed once it is over.
TEST(SingleWindow, AFileHandedOverDuringARunIsListedAfterIt) {
  test_support::TempFolder dir;
  test_support::WriteFile(dir / "a.html", "<P>a</P>");
  test_support::WriteFile(dir / "backup_a.html", "<P>a</P>");  // the backup fails
  test_support::WriteFile(dir / "b.html", "<P>b</P>");
  KarveloWindow first({dir / "a.html"});
  ASSERT_NE(first.main(), nullptr);
  first.Check(win::kIdCheckFont, true);
  first.Check(win::kIdCheckBackUp, true);
  first.Click(win::kIdBtnExec);
  // The run waits at the failed copy's message.
  ASSERT_NE(WaitFor([&] { return FindTopWindow(first.process_id(), L"#32770"); }), nullptr);
  test_support::Process second(test_support::ProgramFolder() / L"Karvelo.exe", {dir / "b.html"});
  EXPECT_EQ(ExitCodeWithin(second, 30000), 0u);
  HWND list = first.Item(win::kIdBoxFiles);
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
  first.Answer(IDOK);  // the copy's error
  first.Answer(IDNO);  // the question: no run
  EXPECT_TRUE(WaitUntil([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) == 2; }));
  EXPECT_EQ(Entries(list), (std::vector<std::string>{dir / "a.html", dir / "b.html"}));
}

// A start without paths is a window of its own, as before.
TEST(SingleWindow, AStartWithoutPathsOpensItsOwnWindow) {
  KarveloWindow first({});
  ASSERT_NE(first.main(), nullptr);
  KarveloWindow second({});
  ASSERT_NE(second.main(), nullptr);
  EXPECT_NE(first.main(), second.main());
}

}  // namespace
