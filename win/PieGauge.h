// The main window's pie gauge as a Win32 control (class win::kGaugeClass): a
// white disc outlined in black; a black sector from twelve o'clock growing
// clockwise covers the share done; the share in percent is drawn centred in
// the inverse colour of what lies under each of its pixels. It shows the
// values it is given (kGaugeSetValues) and answers kGaugeGetPosition and
// kGaugeGetMaximum; the rules for the values live in window::GaugeValues.
//
//   RegisterPieGauge(instance);
//   HWND gauge = CreateWindowExW(0, kGaugeClass, L"", WS_CHILD | WS_VISIBLE, ...);
//   SendMessageW(gauge, kGaugeSetValues, 3, 4);   // 75 %
#pragma once

#include <windows.h>

namespace win {

void RegisterPieGauge(HINSTANCE instance);

}  // namespace win
