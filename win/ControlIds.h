// The fixed control IDs of Karvelo.exe's windows and the private messages of
// its pie gauge: the program and anything that drives it through window
// messages (the end-to-end test) find the controls by these numbers, never
// by their captions.
//
//   HWND exec = GetDlgItem(main_window, win::kIdBtnExec);
//   PostMessageW(exec, BM_CLICK, 0, 0);
//   SendMessageW(GetDlgItem(main_window, win::kIdGauge), win::kGaugeGetPosition, 0, 0);
//
// Plain numbers without <windows.h>, so that the forms (win/MainForm.h,
// win/AboutForm.h) can be read by the test that compares them with the Qt
// forms on any system; win/FormStyles.h checks the Windows values.
#pragma once

#include <cstdint>

namespace win {

// The first private message number and the dialog's OK and Cancel IDs, as
// <windows.h> has them (WM_APP, IDOK, IDCANCEL).
inline constexpr unsigned kAppMessage = 0x8000;
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

// Window classes.
inline constexpr wchar_t kMainClass[] = L"KarveloHaupt";
// The hidden application window that owns the main window and carries the
// task-bar button "Karvelo".
inline constexpr wchar_t kApplicationClass[] = L"KarveloApplication";
inline constexpr wchar_t kAboutClass[] = L"KarveloAbout";
inline constexpr wchar_t kGaugeClass[] = L"KarveloGauge";
inline constexpr wchar_t kPreviewClass[] = L"KarveloPreview";
inline constexpr wchar_t kReportClass[] = L"KarveloReport";

// The main window "Haupt".
inline constexpr int kIdGroupBox1 = 101;
inline constexpr int kIdBoxFiles = 102;
inline constexpr int kIdBtnAddItem = 103;
inline constexpr int kIdBtnRemoveItem = 104;
inline constexpr int kIdGroupBox2 = 105;
inline constexpr int kIdCheckFont = 106;
inline constexpr int kIdCheckAlign = 107;
inline constexpr int kIdGroupBox3 = 108;
inline constexpr int kIdCheckBackUp = 109;
inline constexpr int kIdEdBackUpPrefix = 110;
inline constexpr int kIdLabel1 = 111;
inline constexpr int kIdBtnExec = 112;
inline constexpr int kIdBtnAbout = 113;
inline constexpr int kIdBtnExit = 114;
inline constexpr int kIdGroupBox4 = 115;
inline constexpr int kIdCheckDelCss = 116;
inline constexpr int kIdCheckAddCss = 117;
inline constexpr int kIdEdLinkHref = 118;
inline constexpr int kIdLabel2 = 119;
inline constexpr int kIdPanel1 = 120;
inline constexpr int kIdGauge = 121;
inline constexpr int kIdLblStatus = 122;

// The About window "frmAbout". BtnOk is IDOK (kIdOk), so Enter and Esc reach it.
inline constexpr int kIdAboutBanner = 201;
inline constexpr int kIdAboutLink = 202;
inline constexpr int kIdAboutReadme = 203;
inline constexpr int kIdAboutPanel1 = 204;
inline constexpr int kIdAboutPanel3 = 205;
inline constexpr int kIdAboutPanel4 = 206;
inline constexpr int kIdAboutLabel7 = 207;
inline constexpr int kIdAboutLabel8 = 208;
inline constexpr int kIdAboutLabel9 = 209;
inline constexpr int kIdAboutLabel10 = 210;
inline constexpr int kIdAboutLabel11 = 211;
inline constexpr int kIdAboutLogo = 212;

// The preview window. Its "Schließen" is IDCANCEL, so Enter and Esc reach it.
inline constexpr int kIdPreviewCounts = 301;
inline constexpr int kIdPreviewLines = 302;
inline constexpr int kIdPreviewNote = 303;
inline constexpr int kIdPreviewWarningCounts = 304;
inline constexpr int kIdPreviewWarnings = 305;
// The search field that Ctrl+F shows below the diff; Enter in it finds the
// next match.
inline constexpr int kIdPreviewFind = 306;

// The report of the last run: its text field and "Kopieren"; "Schließen" is
// IDCANCEL.
inline constexpr int kIdReportText = 311;
inline constexpr int kIdReportCopy = 312;

// WM_COPYDATA's dwData when a second start hands its paths to the running
// main window: the paths as UTF-8, each ended by a NUL.
inline constexpr std::uintptr_t kHandedPathsTag = 0x4B415256;  // "KARV"

// Sent to the gauge: its position, its maximum.
inline constexpr unsigned kGaugeGetPosition = kAppMessage + 1;
inline constexpr unsigned kGaugeGetMaximum = kAppMessage + 2;
// Sent to the gauge: new values, position in wParam, maximum in lParam.
inline constexpr unsigned kGaugeSetValues = kAppMessage + 3;

}  // namespace win
