// Karvelo.exe as its layout, frame and resources describe it, checked on the
// running program under Wine: which window holds each control, the task-bar
// button, the width after minimising, the labels' widths, the focus at
// start, the About window's banner and bevels and the gauge's text read from
// the screen's pixels, and the version resource of the file.
#include <windows.h>

#include <commctrl.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KarveloDriver.h"
#include "WinProcess.h"
#include "files/windows/Utf16.h"
#include "texts/Texts.h"
#include "win/ControlIds.h"
#include "win/Dpi.h"

namespace {

using namespace karvelo_driver;

constexpr int kOuterWidth = 421;  // the main window's fixed outer width at 96 DPI

// --- Which window holds each control, and where ---

struct Placement {
  const char* name;
  int id, parent;  // parent 0: the main window
  int x, y;        // in the parent's client area
};
void PrintTo(const Placement& c, std::ostream* os) { *os << c.name; }

// `control` is a child of `parent` at the place `p` gives, in the parent's
// client area.
void ExpectChildAt(HWND control, HWND parent, const Placement& p) {
  EXPECT_EQ(GetParent(control), parent);
  RECT box{};
  GetWindowRect(control, &box);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&box), 2);
  EXPECT_EQ(box.left, p.x);
  EXPECT_EQ(box.top, p.y);
}

class ControlParentTest : public testing::TestWithParam<Placement> {};

TEST_P(ControlParentTest, IsAChildOfItsGroupOrPanelAtItsPlace) {
  const Placement& p = GetParam();
  KarveloWindow karvelo({});
  ASSERT_NE(karvelo.main(), nullptr);
  HWND control = karvelo.Item(p.id);
  ASSERT_NE(control, nullptr);
  ExpectChildAt(control, p.parent ? karvelo.Item(p.parent) : karvelo.main(), p);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, ControlParentTest,
    testing::Values(Placement{"BoxFiles", win::kIdBoxFiles, win::kIdGroupBox1, 16, 24},
                    Placement{"BtnAddItem", win::kIdBtnAddItem, win::kIdGroupBox1, 14, 232},
                    Placement{"BtnRemoveItem", win::kIdBtnRemoveItem, win::kIdGroupBox1, 118, 232},
                    Placement{"CheckFONT", win::kIdCheckFont, win::kIdGroupBox2, 16, 24},
                    Placement{"CheckALIGN", win::kIdCheckAlign, win::kIdGroupBox2, 16, 48},
                    Placement{"CheckBackUp", win::kIdCheckBackUp, win::kIdGroupBox3, 16, 24},
                    Placement{"EdBackUpPrefix", win::kIdEdBackUpPrefix, win::kIdGroupBox3, 104, 40},
                    Placement{"Label1", win::kIdLabel1, win::kIdGroupBox3, 40, 44},
                    Placement{"CheckDelCSS", win::kIdCheckDelCss, win::kIdGroupBox4, 16, 24},
                    Placement{"CheckAddCSS", win::kIdCheckAddCss, win::kIdGroupBox4, 16, 48},
                    Placement{"EdLinkHref", win::kIdEdLinkHref, win::kIdGroupBox4, 72, 64},
                    Placement{"Label2", win::kIdLabel2, win::kIdGroupBox4, 40, 68},
                    Placement{"GaugeStatus", win::kIdGauge, win::kIdPanel1, 4, 4},
                    Placement{"LblStatus", win::kIdLblStatus, win::kIdPanel1, 40, 10},
                    Placement{"GroupBox1", win::kIdGroupBox1, 0, 5, 8},
                    Placement{"BtnExec", win::kIdBtnExec, 0, 5, 280},
                    Placement{"Panel1", win::kIdPanel1, 0, 6, 312}),
    [](const testing::TestParamInfo<Placement>& row) { return std::string(row.param.name); });

// A group's buttons, keys and accelerators still reach the window: the list
// removes its selected entry on a click of "&Entfernen", on Alt+E and on
// the Delete key.
struct RemoveWay {
  const char* name;
  void (*remove)(KarveloWindow&);
};
void PrintTo(const RemoveWay& c, std::ostream* os) { *os << c.name; }

class GroupRoutingTest : public testing::TestWithParam<RemoveWay> {};

TEST_P(GroupRoutingTest, RemovesTheSelectedEntry) {
  KarveloWindow karvelo({"C:\\a.html", "C:\\b.html"});
  ASSERT_NE(karvelo.main(), nullptr);
  HWND list = karvelo.Item(win::kIdBoxFiles);
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) == 2; }));
  SendMessageW(list, LB_SETCURSEL, 0, 0);
  GetParam().remove(karvelo);
  EXPECT_TRUE(WaitUntil([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) == 1; }));
  wchar_t left[MAX_PATH] = {};
  SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(left));
  EXPECT_STREQ(left, L"C:\\b.html");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, GroupRoutingTest,
    testing::Values(RemoveWay{"Click", [](KarveloWindow& k) { k.Click(win::kIdBtnRemoveItem); }},
                    // Alt+E as the message loop gets it: the dialog keys find "&Entfernen"
                    // inside its group.
                    RemoveWay{"AltE",
                              [](KarveloWindow& k) {
                                PostMessageW(k.Item(win::kIdBoxFiles), WM_SYSCHAR, L'e', 1 << 29);
                              }},
                    RemoveWay{"DeleteKey",
                              [](KarveloWindow& k) {
                                PostMessageW(k.Item(win::kIdBoxFiles), WM_KEYDOWN, VK_DELETE, 1);
                              }}),
    [](const testing::TestParamInfo<RemoveWay>& row) { return std::string(row.param.name); });

// --- The list ---

// The tooltip windows of the process that have the list as a tool.
int ListTools(DWORD process, HWND list) {
  struct Search {
    DWORD process;
    HWND list;
    int tools = 0;
  } search{process, list};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t type[64] = {};
        GetClassNameW(window, type, 64);
        if (owner != s->process || std::wstring(type) != TOOLTIPS_CLASSW) return TRUE;
        const int count = static_cast<int>(SendMessageW(window, TTM_GETTOOLCOUNT, 0, 0));
        s->tools += count;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.tools;
}

// An entry wider than the list can be scrolled to, and the list has a
// tooltip that names the entry under the pointer; short entries need no
// scrolling.
TEST(KarveloList, LongEntriesScrollSidewaysAndHaveATooltip) {
  const std::string long_path =
      "C:\\users\\webmaster\\sites\\mysite\\archiv\\2003\\unterseiten\\preise\\preise.htm";
  KarveloWindow karvelo({"C:\\a.html", long_path});
  ASSERT_NE(karvelo.main(), nullptr);
  HWND list = karvelo.Item(win::kIdBoxFiles);
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) == 2; }));
  RECT area{};
  GetClientRect(list, &area);
  EXPECT_GT(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), area.right);
  EXPECT_GE(ListTools(karvelo.process_id(), list), 1);
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  PostMessageW(list, WM_KEYDOWN, VK_DELETE, 1);
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) == 1; }));
  EXPECT_LE(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), area.right);
}

// --- The frame ---

// The windows that get a task-bar button: visible top-level windows that
// no other window owns and that are no tool windows, or that ask for a
// button (WS_EX_APPWINDOW).
std::vector<HWND> TaskBarWindows(DWORD process) {
  struct Search {
    DWORD process;
    std::vector<HWND> found;
  } search{process, {}};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        DWORD owner_process = 0;
        GetWindowThreadProcessId(window, &owner_process);
        const LONG_PTR ex_style = GetWindowLongPtrW(window, GWL_EXSTYLE);
        const bool button = (ex_style & WS_EX_APPWINDOW) ||
                            (!GetWindow(window, GW_OWNER) && !(ex_style & WS_EX_TOOLWINDOW));
        if (owner_process == s.process && IsWindowVisible(window) && button)
          s.found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

TEST(KarveloFrame, TheTaskBarButtonReadsTheApplicationTitle) {
  KarveloWindow karvelo({});
  ASSERT_NE(karvelo.main(), nullptr);
  const std::vector<HWND> buttons = TaskBarWindows(karvelo.process_id());
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(TextOf(buttons[0]), texts::kProgramName);
  // The main window keeps its caption; its owner carries the button.
  EXPECT_EQ(GetWindow(karvelo.main(), GW_OWNER), buttons[0]);
  EXPECT_NE(TextOf(karvelo.main()), texts::kProgramName);
}

// Minimised and restored, however it is done, the window comes back 421 wide.
struct MinimiseWay {
  const char* name;
  void (*minimise)(HWND main);
  void (*restore)(HWND main);
};
void PrintTo(const MinimiseWay& c, std::ostream* os) { *os << c.name; }

class MinimiseTest : public testing::TestWithParam<MinimiseWay> {};

TEST_P(MinimiseTest, RestoresTheFixedWidth) {
  KarveloWindow karvelo({});
  ASSERT_NE(karvelo.main(), nullptr);
  RECT frame{};
  GetWindowRect(karvelo.main(), &frame);
  ASSERT_EQ(frame.right - frame.left, kOuterWidth);
  const LONG height = frame.bottom - frame.top;
  GetParam().minimise(karvelo.main());
  ASSERT_TRUE(
      WaitUntil([&] { return IsIconic(karvelo.main()) || !IsWindowVisible(karvelo.main()); }));
  Sleep(200);
  GetParam().restore(karvelo.main());
  ASSERT_TRUE(
      WaitUntil([&] { return !IsIconic(karvelo.main()) && IsWindowVisible(karvelo.main()); }));
  Sleep(200);
  GetWindowRect(karvelo.main(), &frame);
  EXPECT_EQ(frame.right - frame.left, kOuterWidth);
  EXPECT_EQ(frame.bottom - frame.top, height);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MinimiseTest,
    testing::Values(MinimiseWay{"ShowWindow", [](HWND main) { ShowWindow(main, SW_MINIMIZE); },
                                [](HWND main) { ShowWindow(main, SW_RESTORE); }},
                    // The title bar's minimise button, then the task-bar button.
                    MinimiseWay{
                        "TitleBarAndTaskBar",
                        [](HWND main) { PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0); },
                        [](HWND main) {
                          PostMessageW(GetWindow(main, GW_OWNER), WM_SYSCOMMAND, SC_RESTORE, 0);
                        }}),
    [](const testing::TestParamInfo<MinimiseWay>& row) { return std::string(row.param.name); });

TEST(KarveloFrame, TheListHasTheFocusAtStart) {
  KarveloWindow karvelo({});
  ASSERT_NE(karvelo.main(), nullptr);
  const DWORD thread = GetWindowThreadProcessId(karvelo.main(), nullptr);
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  EXPECT_TRUE(WaitUntil([&] {
    return GetGUIThreadInfo(thread, &info) && info.hwndFocus == karvelo.Item(win::kIdBoxFiles);
  }));
}

// --- Labels sized to their text ---

struct Label {
  const char* name;
  int id;
  const wchar_t* text;
};
void PrintTo(const Label& c, std::ostream* os) { *os << c.name; }

class LabelWidthTest : public testing::TestWithParam<Label> {};

TEST_P(LabelWidthTest, IsAsWideAsItsTextInTheWindowFont) {
  KarveloWindow karvelo({});
  ASSERT_NE(karvelo.main(), nullptr);
  HWND label = karvelo.Item(GetParam().id);
  ASSERT_NE(label, nullptr);
  HFONT font = win::MakeFont(win::DpiOf(label), 11);
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPoint32W(dc, GetParam().text, static_cast<int>(wcslen(GetParam().text)), &extent);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  DeleteObject(font);
  RECT box{};
  GetWindowRect(label, &box);
  EXPECT_EQ(box.right - box.left, extent.cx);
  EXPECT_EQ(box.bottom - box.top, 13);
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelWidthTest,
                         testing::Values(Label{"Label1", win::kIdLabel1, L"Dateiprefix:"},
                                         Label{"Label2", win::kIdLabel2, L"Href:"}),
                         [](const testing::TestParamInfo<Label>& row) {
                           return std::string(row.param.name);
                         });

// --- The gauge's text ---

TEST(KarveloGauge, TheFullGaugesPercentageStaysInsideItsDisc) {
  KarveloWindow karvelo({});
  ASSERT_NE(karvelo.main(), nullptr);
  // The status panel in view (the expanded height), the gauge full.
  RECT frame{};
  GetWindowRect(karvelo.main(), &frame);
  SetWindowPos(karvelo.main(), nullptr, 0, 0, frame.right - frame.left, 375,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  HWND gauge = karvelo.Item(win::kIdGauge);
  SendMessageW(gauge, win::kGaugeSetValues, 100, 100);
  RedrawWindow(gauge, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Sleep(300);
  RECT box{};
  GetWindowRect(gauge, &box);
  const int size = box.right - box.left;
  ASSERT_EQ(size, 25);
  // The full disc is black on the panel's colour; the text is drawn
  // inverted over it, so every pixel of another colour is the text's
  // (smoothed edges included), and none may fall on the outline or beside
  // the disc.
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  HDC screen = GetDC(nullptr);
  int text_pixels = 0;
  const double radius = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const COLORREF pixel = GetPixel(screen, box.left + x, box.top + y);
      if (pixel == RGB(0, 0, 0) || pixel == face) continue;
      ++text_pixels;
      const double distance = std::hypot(x + 0.5 - radius, y + 0.5 - radius);
      EXPECT_LE(distance, radius - 1.0) << "text pixel at " << x << "," << y;
    }
  }
  ReleaseDC(nullptr, screen);
  EXPECT_GT(text_pixels, 10) << "no percentage drawn";
}

// --- The About window ---

class AboutWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(karvelo_.main(), nullptr);
    karvelo_.Click(win::kIdBtnAbout);
    about_ = WaitFor([&] { return FindTopWindow(karvelo_.process_id(), win::kAboutClass); });
    ASSERT_NE(about_, nullptr);
    Sleep(300);
  }
  void TearDown() override {
    if (about_) PostMessageW(about_, WM_COMMAND, IDCANCEL, 0);
  }
  KarveloWindow karvelo_{std::vector<std::string>{}};
  HWND about_ = nullptr;
};

TEST_F(AboutWindowTest, TheBannerIsDrawnAlsoAfterTheWindowIsRepainted) {
  HWND banner = test_support::FindControl(about_, win::kIdAboutBanner);
  EXPECT_TRUE(WaitUntil([&] { return ColoursOf(banner).size() > 20; }));
  RedrawWindow(about_, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Sleep(300);
  EXPECT_GT(ColoursOf(banner).size(), 20u) << "the white panel painted over the banner";
}

// The keyboard: OK has the focus, Tab moves it to the link Label6 (shown in
// the selection's colours then) and back to OK; "readme.txt lesen" never
// takes it.
TEST_F(AboutWindowTest, TabGoesFromOkToTheLinkAndBack) {
  const auto focus = [&] {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(about_, nullptr), &info) ? info.hwndFocus
                                                                              : nullptr;
  };
  HWND ok = test_support::FindControl(about_, IDOK);
  HWND link = test_support::FindControl(about_, win::kIdAboutLink);
  ASSERT_TRUE(WaitUntil([&] { return focus() == ok; }));
  const std::set<COLORREF> unfocused = ColoursOf(link);
  PostMessageW(ok, WM_KEYDOWN, VK_TAB, 1);
  ASSERT_TRUE(WaitUntil([&] { return focus() == link; }));
  EXPECT_TRUE(WaitUntil([&] { return ColoursOf(link).count(GetSysColor(COLOR_HIGHLIGHT)) > 0; }));
  PostMessageW(link, WM_KEYDOWN, VK_TAB, 1);
  EXPECT_TRUE(WaitUntil([&] { return focus() == ok; }));
  EXPECT_TRUE(WaitUntil([&] { return ColoursOf(link) == unfocused; }));
}

// Panel3 and Panel4: a one-pixel raised bevel, light on the top and left
// edges, dark on the bottom and right, the panel's colour right inside.
TEST_F(AboutWindowTest, Panel3AndPanel4HaveAOnePixelRaisedBevel) {
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW),
                 face = GetSysColor(COLOR_BTNFACE);
  for (const int id : {win::kIdAboutPanel3, win::kIdAboutPanel4}) {
    SCOPED_TRACE(id);
    RECT box{};
    GetWindowRect(test_support::FindControl(about_, id), &box);
    ASSERT_EQ(box.right - box.left, 185);
    ASSERT_EQ(box.bottom - box.top, 97);
    HDC screen = GetDC(nullptr);
    // Sampled beside the labels' and the logo's places: on the panel's
    // left and right edges at the height between the top label and the rest.
    const int y = box.top + 20;
    EXPECT_EQ(GetPixel(screen, box.left, y), light);
    EXPECT_EQ(GetPixel(screen, box.left + 1, y), face);
    EXPECT_EQ(GetPixel(screen, box.right - 1, y), dark);
    EXPECT_EQ(GetPixel(screen, box.right - 2, y), face);
    EXPECT_EQ(GetPixel(screen, box.left + 92, box.top), light);
    EXPECT_EQ(GetPixel(screen, box.left + 92, box.bottom - 1), dark);
    ReleaseDC(nullptr, screen);
  }
}

// The banner lies on Panel1, the product and credit lines on Panel3, the
// maker's line and logo on Panel4, each at its place in its panel.
TEST_F(AboutWindowTest, ControlsLieOnTheirPanels) {
  const Placement kPlaces[] = {
      {"Image1", win::kIdAboutBanner, win::kIdAboutPanel1, 59, 9},
      {"Label8", win::kIdAboutLabel8, win::kIdAboutPanel3, 1, 1},
      {"Label10", win::kIdAboutLabel10, win::kIdAboutPanel3, 1, 36},
      {"Label7", win::kIdAboutLabel7, win::kIdAboutPanel3, 1, 56},
      {"Label9", win::kIdAboutLabel9, win::kIdAboutPanel3, 1, 76},
      {"Label11", win::kIdAboutLabel11, win::kIdAboutPanel4, 1, 1},
      {"Logo", win::kIdAboutLogo, win::kIdAboutPanel4, 27, 24},
      {"Panel3", win::kIdAboutPanel3, 0, 2, 96},
  };
  for (const Placement& p : kPlaces) {
    SCOPED_TRACE(p.name);
    HWND control = test_support::FindControl(about_, p.id);
    ASSERT_NE(control, nullptr);
    ExpectChildAt(control, p.parent ? test_support::FindControl(about_, p.parent) : about_, p);
  }
}

// The lines on Panel3 keep their black text on the window's colour.
TEST_F(AboutWindowTest, ThePanelsLinesAreBlackOnTheWindowsColour) {
  const std::set<COLORREF> colours =
      ColoursOf(test_support::FindControl(about_, win::kIdAboutLabel9));
  EXPECT_TRUE(colours.count(GetSysColor(COLOR_BTNFACE)));
  EXPECT_TRUE(colours.count(RGB(0, 0, 0)));
}

// --- The version resource ---

std::wstring VersionText(const std::vector<char>& info, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring key = std::wstring(L"\\StringFileInfo\\040704E4\\") + name;
  if (!VerQueryValueW(info.data(), key.c_str(), &value, &length)) return L"<none>";
  return length ? std::wstring(static_cast<const wchar_t*>(value)) : std::wstring();
}

TEST(KarveloVersion, TheResourceHoldsTheVersionsAndTexts) {
  const std::wstring program = (test_support::ProgramFolder() / L"Karvelo.exe").wstring();
  DWORD ignored = 0;
  std::vector<char> info(GetFileVersionInfoSizeW(program.c_str(), &ignored));
  ASSERT_FALSE(info.empty());
  ASSERT_TRUE(
      GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1));  // 1.0
  EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(2, 0));  // .0.2
  EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 1));
  EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(2, 0));
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  EXPECT_EQ(VersionText(info, L"FileVersion"), L"1.0.0.2");
  EXPECT_EQ(VersionText(info, L"ProductVersion"), L"1.0");
  EXPECT_EQ(VersionText(info, L"ProductName"), L"Karvelo");
  EXPECT_EQ(VersionText(info, L"Comments"), L"Freeware");
  for (const wchar_t* empty :
       {L"FileDescription", L"InternalName", L"LegalTrademarks", L"OriginalFilename"})
    EXPECT_EQ(VersionText(info, empty), L"") << files::ToUtf8(empty);
  struct Translation {
    WORD language, code_page;
  }* translation = nullptr;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &length));
  EXPECT_EQ(translation->language, 0x0407);
  EXPECT_EQ(translation->code_page, 1252);
}

}  // namespace
