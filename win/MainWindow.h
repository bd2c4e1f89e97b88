// The Win32 view of the main window "Haupt": it creates the controls at their
// layout places (scaled to the monitor's dots per inch), draws, and turns
// Windows messages into calls of window::MainPresenter, which decides
// everything. Control IDs are in win/ControlIds.h.
//
//   MainWindow haupt(instance, application);
//   haupt.SetAboutWindow(&about);
//   haupt.Show(SW_SHOWDEFAULT);
//   RunMessageLoop();
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "win/Dpi.h"
#include "window/MainPresenter.h"
#include "window/MainView.h"

namespace win {

class AboutWindow;

class MainWindow : private window::MainView {
 public:
  // `application`: the application window that owns this one and carries
  // its task-bar button (null: none).
  MainWindow(HINSTANCE instance, HWND application);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;
  ~MainWindow() override;

  HWND handle() const { return window_; }
  window::MainPresenter& Presenter() { return presenter_; }
  // The About window the About button shows (none: the button does nothing).
  void SetAboutWindow(AboutWindow* about) { about_ = about; }
  void Show(int how);
  // Calls `task` once from the message loop.
  void WhenLoopRuns(std::function<void()> task);
  // Paths named on the command line, added as drops are.
  void AddProgramArguments(const std::vector<std::string>& paths);

  static void Register(HINSTANCE instance);

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void CreateControls();
  void Layout();
  void ShowButtonPictures();
  void Command(int id, int code);
  // Adds the paths that other starts handed over (WM_COPYDATA), unless a
  // run holds the list; then they wait for its end.
  void AddHandedPaths();
  // A control of the main window by its ID, as CreateControls made it.
  // Looked up once: under Wine each GetDlgItem asks the server for the
  // window's children, and a run reads the controls many times per file.
  HWND Item(int id) const;
  // The outer size of a client area of `width` x `height` layout pixels.
  SIZE OuterSize(int width, int height) const;
  // The list's scroll width, so that the widest entry can be scrolled to
  // (a scroll bar shows only when an entry is wider than the list); and its
  // tooltip, which shows the whole path of the entry under the pointer.
  void UpdateListExtent();
  void CreateListTip();
  static LRESULT CALLBACK ListTipProc(HWND list, UINT message, WPARAM wparam, LPARAM lparam,
                                      UINT_PTR, DWORD_PTR self);

  // --- window::MainView ---
  bool IsChecked(std::string_view check_box) const override;
  std::string FieldText(window::Field field) const override;
  int EntryCount() const override;
  std::string EntryAt(int index) const override;
  int SelectedEntry() const override;
  void AppendEntries(const std::vector<std::string>& paths) override;
  void RemoveEntry(int index) override;
  void SelectEntry(int index) override;
  void ClearEntries() override;
  int ClientHeight() const override;
  void SetClientHeight(int height) override;
  void ShowGauge(std::int32_t position, std::int32_t maximum) override;
  void ShowStatus(const std::string& text, bool painted_now) override;
  void PaintStatusNow(bool gauge, bool status) override;
  void ProcessPendingEvents() override;
  void WaitForWake() override;
  void Wake() override;
  void SetInputsEnabled(bool enabled) override;
  std::vector<std::string> ChooseFiles(int filter_index, const std::string& start_folder) override;
  std::vector<std::string> ChooseFolders(const std::string& start_folder) override;
  void ShowWarning(const std::string& text) override;
  void ShowAbout() override;
  void ShowPreview(const window::Preview& preview) override;
  void ShowReport(const std::string& title, const std::string& text) override;
  void RequestClose() override;
  void CentreOnScreen() override;
  std::unique_ptr<batch::Platform> MakeRunPlatform() override;

  HINSTANCE instance_;
  HWND application_;
  AboutWindow* about_ = nullptr;
  std::vector<std::function<void()>> loop_tasks_;  // for WhenLoopRuns
  HWND window_ = nullptr;
  HWND focus_ = nullptr;  // the control that had the focus when the window was left
  std::vector<std::string> handed_paths_;
  std::vector<std::pair<int, HWND>> controls_;  // by ID, in the layout's order
  // The list's entries as the list shows them, in UTF-8: a run reads each
  // several times, and under Wine every message to the list (which its
  // tooltip subclasses, keeping its data in a window property that lives in
  // the server) costs a round trip to the server, about 0.1 ms.
  std::vector<std::string> entries_;
  HWND list_tip_ = nullptr;
  int tip_entry_ = -1;     // the entry the tooltip names now
  std::wstring tip_text_;  // its text while the tooltip shows it
  HFONT font_ = nullptr;
  std::array<HIMAGELIST, 5> button_pictures_{};  // the five buttons' glyphs, at dpi_
  Dpi dpi_;
  bool busy_ = false;
  bool woken_ = false;      // Wake()'s message came
  std::wstring open_file_;  // the open dialog's file name: the first file of its last choice
  window::MainPresenter presenter_;

  friend class RunPlatform;
};

// Runs the thread's message loop until WM_QUIT, letting `dialog_keys` (when
// set) handle Tab, Enter, Esc and the Alt accelerators.
int RunMessageLoop();

// Handles the thread's pending messages, then returns; false when WM_QUIT
// came (it is posted again for the outer loop).
bool PumpPendingMessages();

// Waits for the thread's next message and handles it; false when it was
// WM_QUIT (posted again for the outer loop).
bool WaitForMessage();

}  // namespace win
