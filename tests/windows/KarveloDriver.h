// Driving Karvelo.exe from a test program under Wine (or Windows) through
// window messages: starting it with arguments, finding its controls by their
// fixed IDs at any depth (they live in their groups and panels), clicking,
// reading and answering its message boxes, reading the screen.
//
//   KarveloWindow karvelo({dir / "a.html"});
//   karvelo.Click(win::kIdBtnExec);
//   Box done = karvelo.Answer(IDOK);   // done.text == "Alles erledigt."
#pragma once

#include <windows.h>

#include <chrono>
#include <cwchar>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "WinProcess.h"
#include "win/ControlIds.h"

namespace karvelo_driver {

using test_support::FindTopWindow;
using test_support::TextOf;

// Waits up to 30 s for `holds` to turn true; whether it did.
inline bool WaitUntil(const std::function<bool()>& holds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!holds()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Sleep(20);
  }
  return true;
}

// Waits up to 30 s for `found` to give a window; null when none came.
inline HWND WaitFor(const std::function<HWND()>& found) {
  HWND window = nullptr;
  WaitUntil([&] { return (window = found()) != nullptr; });
  return window;
}

// The colours the screen shows inside `control`, as COLORREFs.
inline std::set<COLORREF> ColoursOf(HWND control) {
  RECT box{};
  GetWindowRect(control, &box);
  HDC screen = GetDC(nullptr);
  std::set<COLORREF> colours;
  for (LONG y = box.top; y < box.bottom; ++y)
    for (LONG x = box.left; x < box.right; ++x) colours.insert(GetPixel(screen, x, y));
  ReleaseDC(nullptr, screen);
  return colours;
}

// A message box as the user sees it.
struct Box {
  std::string caption, text;
  std::vector<std::string> buttons;
};

class KarveloWindow {
 public:
  explicit KarveloWindow(const std::vector<std::string>& arguments)
      : process_(test_support::ProgramFolder() / L"Karvelo.exe", arguments) {
    process_id_ = GetProcessId(process_.handle());
    main_ = WaitFor([&] { return FindTopWindow(process_id_, win::kMainClass); });
  }
  ~KarveloWindow() {
    // Ended before the next test starts one: a start with paths would
    // hand them to a window still on its way out.
    if (WaitForSingleObject(process_.handle(), 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.handle(), 1);
      WaitForSingleObject(process_.handle(), 10000);
    }
  }

  HWND main() const { return main_; }
  DWORD process_id() const { return process_id_; }
  HWND Item(int id) const { return test_support::FindControl(main_, id); }
  void Click(int id) { PostMessageW(Item(id), BM_CLICK, 0, 0); }
  void Check(int id, bool on) {
    SendMessageW(Item(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  std::string Status() const { return TextOf(Item(win::kIdLblStatus)); }
  LRESULT GaugePosition() const {
    return SendMessageW(Item(win::kIdGauge), win::kGaugeGetPosition, 0, 0);
  }
  LRESULT GaugeMaximum() const {
    return SendMessageW(Item(win::kIdGauge), win::kGaugeGetMaximum, 0, 0);
  }
  int ClientHeight() const {
    RECT client;
    GetClientRect(main_, &client);
    return client.bottom;
  }

  // Opens the list's context menu from the keyboard (at the list's corner)
  // and picks the entry whose accelerator letter is `letter`; false when no
  // menu came.
  bool PickFromListMenu(wchar_t letter) {
    PostMessageW(main_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Item(win::kIdBoxFiles)),
                 MAKELPARAM(-1, -1));
    HWND popup = WaitFor([&] { return FindTopWindow(process_id_, L"#32768"); });
    if (popup) PostMessageW(popup, WM_CHAR, letter, 0);
    return popup != nullptr;
  }

  // Waits for the next message box, reads it and answers with `button`.
  Box Answer(int button) {
    HWND box = WaitFor([&] { return FindTopWindow(process_id_, L"#32770"); });
    Box seen;
    if (!box) return seen;
    seen.caption = TextOf(box);
    EnumChildWindows(
        box,
        [](HWND child, LPARAM data) -> BOOL {
          auto& b = *reinterpret_cast<Box*>(data);
          wchar_t type[64] = {};
          GetClassNameW(child, type, 64);
          const std::string text = TextOf(child);
          if (wcscmp(type, L"Button") == 0 && IsWindowVisible(child)) b.buttons.push_back(text);
          if (wcscmp(type, L"Static") == 0 && text.size() > b.text.size()) b.text = text;
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen));
    PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
    WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); });
    return seen;
  }

  DWORD WaitForEnd() {
    WaitForSingleObject(process_.handle(), 30000);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process_.handle(), &code);
    return code;
  }

 private:
  test_support::Process process_;
  DWORD process_id_ = 0;
  HWND main_ = nullptr;
};

}  // namespace karvelo_driver
