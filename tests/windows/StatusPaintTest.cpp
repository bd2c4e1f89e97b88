// What Karvelo.exe's progress reports rely on, with the real status line
// (a static control) and pie gauge: after the text is set and the gauge
// given its values, the message pump that each report runs leaves nothing
// unpainted, and the status line's pixels on the screen are those of its new
// text. So no report needs an UpdateWindow of its own before the next step
// of the run.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/windows/Utf16.h"
#include "texts/Texts.h"
#include "win/ControlIds.h"
#include "win/Dpi.h"
#include "win/MainWindow.h"
#include "win/PieGauge.h"

namespace {

constexpr wchar_t kPanelWindowClass[] = L"KarveloTestStatusPanel";
HFONT panel_font = nullptr;

LRESULT CALLBACK PanelWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_GETFONT) return reinterpret_cast<LRESULT>(panel_font);
  return DefWindowProcW(window, message, wparam, lparam);
}

// The bits that `paint` leaves in a bitmap of `control`'s client size.
std::vector<DWORD> Pixels(HWND control, const std::function<void(HDC)>& paint) {
  RECT area{};
  GetClientRect(control, &area);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO format{};
  format.bmiHeader = {sizeof(BITMAPINFOHEADER), area.right, -area.bottom, 1, 32, BI_RGB};
  void* bits = nullptr;
  HBITMAP picture = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, picture);
  paint(memory);
  GdiFlush();
  std::vector<DWORD> pixels(static_cast<const DWORD*>(bits),
                            static_cast<const DWORD*>(bits) + area.right * area.bottom);
  SelectObject(memory, old);
  DeleteObject(picture);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// The status panel of the main window, in this process: its frame, the
// gauge and the status line at their layout places, shown on the screen.
class StatusPaintTest : public testing::Test {
 protected:
  void SetUp() override {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    win::RegisterPieGauge(instance);
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = PanelWindowProc;
    type.hInstance = instance;
    type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    type.lpszClassName = kPanelWindowClass;
    RegisterClassExW(&type);
    window_ = CreateWindowExW(0, kPanelWindowClass, L"", WS_POPUP, 100, 100, 421, 375, nullptr,
                              nullptr, instance, nullptr);
    panel_font = win::MakeFont(win::DpiOf(window_), 11);
    HWND panel = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_ETCHEDFRAME, 6, 312,
                                 401, 33, window_, nullptr, instance, nullptr);
    gauge_ = CreateWindowExW(0, win::kGaugeClass, L"", WS_CHILD | WS_VISIBLE, 4, 4, 25, 25, panel,
                             nullptr, instance, nullptr);
    status_ = CreateWindowExW(0, L"STATIC", L"Bereit",
                              WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_LEFTNOWORDWRAP, 40,
                              10, 353, 13, panel, nullptr, instance, nullptr);
    SendMessageW(status_, WM_SETFONT, reinterpret_cast<WPARAM>(panel_font), FALSE);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    UpdateWindow(window_);
    win::PumpPendingMessages();
  }
  void TearDown() override {
    DestroyWindow(window_);
    DeleteObject(panel_font);
    win::PumpPendingMessages();
  }

  // One progress report as the main window makes it, without UpdateWindow.
  void Report(int position, int maximum, const std::string& text) {
    SendMessageW(gauge_, win::kGaugeSetValues, static_cast<WPARAM>(position), maximum);
    SetWindowTextW(status_, files::ToUtf16(text).c_str());
    win::PumpPendingMessages();
  }

  HWND window_ = nullptr, gauge_ = nullptr, status_ = nullptr;
};

TEST_F(StatusPaintTest, EveryReportIsPaintedByItsPump) {
  const std::string name = "seite.html";
  const std::vector<std::string> reports = {std::string(texts::kPreparing),
                                            texts::LoadingText(name),
                                            texts::RemovingFontText(name),
                                            texts::RemovingAlignText(name),
                                            texts::RemovingStylesheetText(name),
                                            texts::InsertingStylesheetText(name),
                                            texts::WritingText(name),
                                            std::string(texts::kFinished)};
  std::vector<DWORD> before = Pixels(status_, [&](HDC dc) {
    HDC on_screen = GetDC(status_);
    BitBlt(dc, 0, 0, 353, 13, on_screen, 0, 0, SRCCOPY);
    ReleaseDC(status_, on_screen);
  });
  for (std::size_t i = 0; i < reports.size(); ++i) {
    SCOPED_TRACE(reports[i]);
    Report(static_cast<int>(i) + 1, static_cast<int>(reports.size()), reports[i]);
    EXPECT_FALSE(GetUpdateRect(gauge_, nullptr, FALSE)) << "the gauge waits for its paint";
    EXPECT_FALSE(GetUpdateRect(status_, nullptr, FALSE)) << "the status line waits for its paint";
    const std::vector<DWORD> shown = Pixels(status_, [&](HDC dc) {
      HDC on_screen = GetDC(status_);
      BitBlt(dc, 0, 0, 353, 13, on_screen, 0, 0, SRCCOPY);
      ReleaseDC(status_, on_screen);
    });
    const std::vector<DWORD> text = Pixels(status_, [&](HDC dc) {
      SendMessageW(status_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    });
    EXPECT_EQ(shown, text) << "the screen does not show the new text";
    EXPECT_NE(shown, before) << "the screen still shows the text before";
    before = shown;
  }
}

}  // namespace
