#include "win/PieGauge.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "win/ControlIds.h"
#include "window/Gauge.h"

namespace win {

namespace {

struct GaugeState {
  LONG position = 0;
  LONG maximum = 100;
};

// Valid only from WM_NCCREATE to WM_NCDESTROY; outside that span the user data is null and must
// not be dereferenced.
GaugeState& StateOf(HWND gauge) {
  return *reinterpret_cast<GaugeState*>(GetWindowLongPtrW(gauge, GWLP_USERDATA));
}

// The width of `text` in `font`.
int TextWidth(HDC dc, HFONT font, const std::wstring& text) {
  HGDIOBJ old = SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, old);
  return extent.cx;
}

// The window's font, or, when `text` in it is wider than the inside of the
// disc of `diameter` pixels at the height of the text's digits, the same
// face made smaller until it fits, made into `*smaller` for the caller to
// delete.
HFONT FontFitting(HWND gauge, HDC dc, const std::wstring& text, int diameter, HFONT* smaller) {
  auto font = reinterpret_cast<HFONT>(SendMessageW(GetAncestor(gauge, GA_ROOT), WM_GETFONT, 0, 0));
  TEXTMETRICW metrics{};
  HGDIOBJ old = SelectObject(dc, font);
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  // The chord one pixel inside the outline, half the digits' height off
  // the centre.
  const double radius = diameter / 2.0 - 1.5;
  const double half_digits = (metrics.tmAscent - metrics.tmInternalLeading) / 2.0;
  const int room =
      static_cast<int>(2 * std::sqrt(std::max(0.0, radius * radius - half_digits * half_digits)));
  LOGFONTW shape{};
  if (!font || TextWidth(dc, font, text) <= room || !GetObjectW(font, sizeof shape, &shape))
    return font;
  const LONG sign = shape.lfHeight < 0 ? -1 : 1;
  for (LONG height = std::abs(shape.lfHeight) - 1; height > 4; --height) {
    if (*smaller) DeleteObject(*smaller);
    shape.lfHeight = sign * height;
    *smaller = CreateFontIndirectW(&shape);
    if (!*smaller || TextWidth(dc, *smaller, text) <= room) break;
  }
  return *smaller ? *smaller : font;
}

void Paint(HWND gauge, HDC target) {
  RECT area;
  GetClientRect(gauge, &area);
  const int width = area.right, height = area.bottom;
  // Drawn off screen, then copied: no flicker while a run reports.
  HDC dc = CreateCompatibleDC(target);
  HBITMAP picture = CreateCompatibleBitmap(target, width, height);
  HGDIOBJ old_picture = SelectObject(dc, picture);
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));

  const GaugeState& state = StateOf(gauge);
  const int share = window::GaugeShare(state.position, state.maximum);
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(share >= 100 ? BLACK_BRUSH : WHITE_BRUSH));
  Ellipse(dc, 0, 0, width, height);
  if (share > 0 && share < 100) {
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    const double centre_x = width / 2.0, centre_y = height / 2.0;
    const double angle = 2 * 3.14159265358979 * share / 100.0;
    SetArcDirection(dc, AD_CLOCKWISE);
    Pie(dc, 0, 0, width, height, static_cast<int>(centre_x), 0,
        static_cast<int>(std::lround(centre_x + std::sin(angle) * width)),
        static_cast<int>(std::lround(centre_y - std::cos(angle) * height)));
  }
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);

  // The percentage, inverting what lies under it: white text on black in a
  // mask, XORed onto the picture.
  HDC mask = CreateCompatibleDC(target);
  HBITMAP mask_picture = CreateCompatibleBitmap(target, width, height);
  HGDIOBJ old_mask_picture = SelectObject(mask, mask_picture);
  FillRect(mask, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  std::wstring text = std::to_wstring(share) + L"%";
  HFONT smaller = nullptr;
  HGDIOBJ old_font = SelectObject(mask, FontFitting(gauge, mask, text, width, &smaller));
  SetTextColor(mask, RGB(255, 255, 255));
  SetBkMode(mask, TRANSPARENT);
  RECT text_area = area;
  DrawTextW(mask, text.c_str(), -1, &text_area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(mask, old_font);
  if (smaller) DeleteObject(smaller);
  BitBlt(dc, 0, 0, width, height, mask, 0, 0, SRCINVERT);
  SelectObject(mask, old_mask_picture);
  DeleteObject(mask_picture);
  DeleteDC(mask);

  BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  SelectObject(dc, old_picture);
  DeleteObject(picture);
  DeleteDC(dc);
}

LRESULT CALLBACK GaugeProc(HWND gauge, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NCCREATE:
      // The break leads to DefWindowProcW, whose result lets the creation go on.
      SetWindowLongPtrW(gauge, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new GaugeState));
      break;
    case WM_NCDESTROY:
      delete &StateOf(gauge);
      SetWindowLongPtrW(gauge, GWLP_USERDATA, 0);
      break;
    case kGaugeSetValues: {
      // The picture shows the share alone: new values with the same share
      // leave it as it is, so a run that moves on by one file of thousands
      // does not repaint it each time.
      GaugeState& state = StateOf(gauge);
      const int share = window::GaugeShare(state.position, state.maximum);
      state.position = static_cast<LONG>(wparam);
      state.maximum = static_cast<LONG>(lparam);
      if (window::GaugeShare(state.position, state.maximum) != share)
        InvalidateRect(gauge, nullptr, FALSE);
      return 0;
    }
    case kGaugeGetPosition:
      return StateOf(gauge).position;
    case kGaugeGetMaximum:
      return StateOf(gauge).maximum;
    case WM_ERASEBKGND:
      // Claims the background as erased: Paint covers the whole client area itself, and erasing
      // first would flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(gauge, &paint);
      Paint(gauge, dc);
      EndPaint(gauge, &paint);
      return 0;
    }
  }
  return DefWindowProcW(gauge, message, wparam, lparam);
}

}  // namespace

void RegisterPieGauge(HINSTANCE instance) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = GaugeProc;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.lpszClassName = kGaugeClass;
  RegisterClassExW(&type);
}

}  // namespace win
