// Karvelo.exe's run beside the core's run on the same files, under Wine (or
// on Windows), in one program run. Repetitions alternate which one goes
// first; before each one the files are written afresh and flushed to disk.
//
//   core    batch::RunBatch with the Windows file service and a window side
//           that shows nothing (test_support::UnattendedWindow), all four
//           edits, href "neu.css", no backups;
//   window  Karvelo.exe started with the files' folder as its argument (it
//           lists every page in it), the same choices ticked and typed
//           through window messages; the clock runs from the posted click on
//           "&Ausführen" until the closing box "Alles erledigt." is shown
//           (polled every 10 ms). Starting and ending the program
//           are outside the clock;
//   floor   the reports alone, in this program, without any file I/O: a
//           window with the status panel's frame, the real pie gauge and
//           status line at their layout places, shown on the screen, given
//           exactly the progress reports of the run (the texts of the
//           loading, the four edits and the writing for every file, the
//           gauge's values, "Vorbereiten..." and "Fertig."), each followed by
//           the message pump of Karvelo.exe (win::PumpPendingMessages), and
//           one more pump at the top of every file, as the run makes them.
//
// Karvelo.exe can at best take the core's time plus the floor's: the
// table gives window / (core + floor) beside window / core.
//
// After every run each file is compared with what the edits make of it (the
// core's output of an unclocked first round, which must differ from the
// page, hold no FONT tag and link "neu.css"), and the folder must hold the
// pages alone: no temporary file, no backup. A difference ends the program
// with exit code 1. The table gives the median and the least seconds of each
// side and their ratios.
//
// KARVELO_BENCH_FILES (default 2000), KARVELO_BENCH_BYTES (default 4096, the
// size of a page), KARVELO_BENCH_REPETITIONS (default 5), KARVELO_BENCH_DIR
// (default the temporary folder) where the files' folder is made.
//   make bench-windows
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PortableFileHelpers.h"
#include "UnattendedRun.h"
#include "WinBenchSupport.h"
#include "WinProcess.h"
#include "batch/BatchRun.h"
#include "files/FileService.h"
#include "files/TemporaryName.h"
#include "files/windows/Utf16.h"
#include "texts/Texts.h"
#include "win/ControlIds.h"
#include "win/Dpi.h"
#include "win/MainWindow.h"
#include "win/PieGauge.h"
#include "win/WindowClass.h"

namespace {

using Clock = std::chrono::steady_clock;
using test_support::FindTopWindow;
using test_support::TextOf;
using win_bench::EnvNumber;
using win_bench::Page;

// How often the window is looked at for its closing box.
constexpr DWORD kPollMilliseconds = 10;
const long kFiles = EnvNumber("KARVELO_BENCH_FILES", 2000);
const long kBytes = EnvNumber("KARVELO_BENCH_BYTES", 4096);
const long kRepetitions = EnvNumber("KARVELO_BENCH_REPETITIONS", 5);

[[noreturn]] void Fail(const std::string& what) { win_bench::Fail("window_run_bench", what); }

std::string EntryName(long index) {
  char name[32];
  std::snprintf(name, sizeof name, "seite%05ld.html", index);
  return name;
}

// Writes every page afresh and flushes each to disk, so that no write-back
// of the preparation falls into the clocked run.
void PrepareFiles(const test_support::TempFolder& folder) {
  for (long i = 0; i < kFiles; ++i) {
    if (!win_bench::WriteFlushed(folder / EntryName(i), Page(i, kBytes)))
      Fail("cannot write " + folder / EntryName(i));
  }
}

// Each file holds `expected`, and the folder nothing else.
void CheckFiles(const test_support::TempFolder& folder, const std::vector<std::string>& expected,
                const char* side) {
  for (long i = 0; i < kFiles; ++i) {
    if (test_support::ReadFile(folder / EntryName(i)) != expected[static_cast<std::size_t>(i)])
      Fail(std::string("after the ") + side + "'s run " + EntryName(i) + " is not as edited");
  }
  const std::vector<std::string> names = test_support::NamesIn(folder.path());
  if (static_cast<long>(names.size()) != kFiles)
    Fail(std::string("after the ") + side + "'s run the folder holds " +
         std::to_string(names.size()) + " files");
}

// Seconds of the core's run over the files.
double CoreRun(const test_support::TempFolder& folder) {
  test_support::UnattendedWindow window([&folder](int i) { return folder / EntryName(i); },
                                        static_cast<int>(kFiles), false);
  test_support::UnattendedPlatform platform;
  const auto service = files::MakeSystemFileService();
  const Clock::time_point start = Clock::now();
  batch::RunBatch(window, platform, *service);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!platform.error.empty()) Fail("the core's run failed: " + platform.error);
  return seconds;
}

// --- The report floor ---

constexpr wchar_t kFloorClass[] = L"KarveloBenchReportFloor";
HFONT floor_font = nullptr;

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_GETFONT) return reinterpret_cast<LRESULT>(floor_font);
  return DefWindowProcW(window, message, wparam, lparam);
}

// Seconds of the run's progress reports over kFiles files, without the files.
double ReportFloor() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  static const bool registered = [&] {
    win::RegisterPieGauge(instance);
    return win::RegisterWindowClass(instance, kFloorClass, FloorProc);
  }();
  if (!registered) Fail("cannot register the report floor's window");
  HWND window = CreateWindowExW(0, kFloorClass, L"report floor",
                                WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 100, 100,
                                421, 375, nullptr, nullptr, instance, nullptr);
  floor_font = win::MakeFont(win::DpiOf(window), 11);
  HWND panel = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_ETCHEDFRAME, 6, 312,
                               401, 33, window, nullptr, instance, nullptr);
  HWND gauge = CreateWindowExW(0, win::kGaugeClass, L"", WS_CHILD | WS_VISIBLE, 4, 4, 25, 25, panel,
                               nullptr, instance, nullptr);
  HWND status = CreateWindowExW(0, L"STATIC", L"Bereit",
                                WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_LEFTNOWORDWRAP,
                                40, 10, 353, 13, panel, nullptr, instance, nullptr);
  SendMessageW(status, WM_SETFONT, reinterpret_cast<WPARAM>(floor_font), FALSE);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  win::PumpPendingMessages();

  LONG maximum = 100, position = 0;
  auto report = [&](LONG new_position, LONG new_maximum, const std::string& text) {
    if (new_maximum > 0) maximum = new_maximum;
    if (new_position > 0) position = std::min(new_position, maximum);
    if (new_maximum > 0 || new_position > 0)
      SendMessageW(gauge, win::kGaugeSetValues, static_cast<WPARAM>(position), maximum);
    SetWindowTextW(status, files::ToUtf16(text).c_str());
    win::PumpPendingMessages();
  };
  const Clock::time_point start = Clock::now();
  report(0, kFiles - 1, std::string(texts::kPreparing));
  for (long i = 0; i < kFiles; ++i) {
    win::PumpPendingMessages();
    const std::string name = EntryName(i);
    report(i, -1, texts::LoadingText(name));
    report(-1, -1, texts::RemovingFontText(name));
    report(-1, -1, texts::RemovingAlignText(name));
    report(-1, -1, texts::RemovingStylesheetText(name));
    report(-1, -1, texts::InsertingStylesheetText(name));
    report(-1, -1, texts::WritingText(name));
  }
  report(-1, -1, std::string(texts::kFinished));
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  DestroyWindow(window);
  DeleteObject(floor_font);
  floor_font = nullptr;
  win::PumpPendingMessages();
  return seconds;
}

// --- Karvelo.exe through window messages ---

// Polls `found` until it gives a window or `seconds` have passed.
template <typename Find>
HWND WaitFor(Find found, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (HWND window = found()) return window;
    if (Clock::now() > end) return nullptr;
    Sleep(kPollMilliseconds);
  }
}

// The largest static text of a message box: its message.
std::string BoxText(HWND box) {
  std::string text;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM data) -> BOOL {
        wchar_t type[64] = {};
        GetClassNameW(child, type, 64);
        const std::string child_text = TextOf(child);
        auto& longest = *reinterpret_cast<std::string*>(data);
        if (wcscmp(type, L"Static") == 0 && child_text.size() > longest.size())
          longest = child_text;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&text));
  return text;
}

// A visible message box of `process`, or null. One look-up of the boxes
// (FindWindowExW by class) rather than a walk over every window: the poll
// during the clocked run should cost Wine's server, which Karvelo.exe
// needs for every file, as little as it can.
HWND MessageBoxOf(DWORD process) {
  for (HWND box = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); box;
       box = FindWindowExW(nullptr, box, L"#32770", nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(box, &owner);
    if (owner == process && IsWindowVisible(box)) return box;
  }
  return nullptr;
}

// Seconds of Karvelo.exe's run over the files, from the click to the closing box.
double WindowRun(const test_support::TempFolder& folder) {
  test_support::Process karvelo(test_support::ProgramFolder() / L"Karvelo.exe", {folder.path()});
  if (!karvelo.started()) Fail("Karvelo.exe did not start");
  const DWORD id = GetProcessId(karvelo.handle());
  HWND main = WaitFor([&] { return FindTopWindow(id, win::kMainClass); }, 120);
  if (!main) Fail("Karvelo.exe showed no main window");
  auto item = [&](int control) { return test_support::FindControl(main, control); };
  WaitForInputIdle(karvelo.handle(), 30000);
  if (SendMessageW(item(win::kIdBoxFiles), LB_GETCOUNT, 0, 0) != kFiles)
    Fail("Karvelo.exe did not list every file of the folder");
  for (const int check :
       {win::kIdCheckFont, win::kIdCheckAlign, win::kIdCheckDelCss, win::kIdCheckAddCss})
    SendMessageW(item(check), BM_SETCHECK, BST_CHECKED, 0);
  SendMessageW(item(win::kIdCheckBackUp), BM_SETCHECK, BST_UNCHECKED, 0);
  SendMessageW(item(win::kIdEdLinkHref), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"neu.css"));
  if (TextOf(item(win::kIdLblStatus)) != texts::kReady) Fail("Karvelo.exe is not ready");

  const Clock::time_point start = Clock::now();
  PostMessageW(item(win::kIdBtnExec), BM_CLICK, 0, 0);
  HWND box = WaitFor([&] { return MessageBoxOf(id); }, 3600);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!box) Fail("Karvelo.exe's run showed no closing box");
  const std::string caption = TextOf(box), text = BoxText(box);
  if (caption != texts::kInformationCaption || text != texts::kAllDone)
    Fail("Karvelo.exe's run ended with \"" + caption + "\": " + text);

  PostMessageW(box, WM_COMMAND, IDOK, 0);
  WaitFor([&] { return TextOf(item(win::kIdLblStatus)) == texts::kReady ? main : nullptr; }, 30);
  PostMessageW(item(win::kIdBtnExit), BM_CLICK, 0, 0);
  if (WaitForSingleObject(karvelo.handle(), 30000) != WAIT_OBJECT_0) {
    TerminateProcess(karvelo.handle(), 1);
    Fail("Karvelo.exe did not end after its exit button");
  }
  return seconds;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Least(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

}  // namespace

int main() {
  const char* base = std::getenv("KARVELO_BENCH_DIR");
  const test_support::TempFolder folder(
      base && *base ? std::string(base)
                    : test_support::CorePath(std::filesystem::temp_directory_path()));
  std::printf("Karvelo.exe's run beside the core's run: %ld files of about %ld B in %s\n", kFiles,
              kBytes, folder.path().c_str());

  // The reference: what the core's run makes of the pages, unclocked.
  PrepareFiles(folder);
  CoreRun(folder);
  std::vector<std::string> expected;
  for (long i = 0; i < kFiles; ++i) {
    std::string edited = test_support::ReadFile(folder / EntryName(i));
    if (edited == Page(i, kBytes) || edited.find("<FONT") != std::string::npos ||
        edited.find("ALIGN=") != std::string::npos ||
        edited.find("href=\"neu.css\"") == std::string::npos)
      Fail("the core's run did not edit " + EntryName(i));
    expected.push_back(std::move(edited));
  }
  CheckFiles(folder, expected, "core");
  // The window's first start under Wine loads more than later ones do.
  PrepareFiles(folder);
  WindowRun(folder);
  CheckFiles(folder, expected, "window");

  std::vector<double> core, window, floor;
  std::printf("\n%-10s %10s %10s %10s\n", "round", "core s", "window s", "floor s");
  for (long round = 0; round < kRepetitions; ++round) {
    double core_seconds = 0, window_seconds = 0, floor_seconds = 0;
    // The three sides take turns in going first.
    const char* const kOrders[] = {"c,w,f", "w,f,c", "f,c,w"};
    const std::string order = kOrders[round % 3];
    for (const char side : order) {
      if (side == ',') continue;
      if (side == 'f') {
        floor_seconds = ReportFloor();
        continue;
      }
      PrepareFiles(folder);
      Sleep(200);
      if (side == 'c') {
        core_seconds = CoreRun(folder);
        CheckFiles(folder, expected, "core");
      } else {
        window_seconds = WindowRun(folder);
        CheckFiles(folder, expected, "window");
      }
    }
    core.push_back(core_seconds);
    window.push_back(window_seconds);
    floor.push_back(floor_seconds);
    std::printf("%-10s %10.3f %10.3f %10.3f\n", (std::to_string(round + 1) + " " + order).c_str(),
                core_seconds, window_seconds, floor_seconds);
    std::fflush(stdout);
  }

  std::vector<double> core_and_floor;
  for (std::size_t i = 0; i < core.size(); ++i) core_and_floor.push_back(core[i] + floor[i]);
  std::printf("\n%-22s %10s %10s\n", "", "median s", "min s");
  std::printf("%-22s %10.3f %10.3f\n", "core", Median(core), Least(core));
  std::printf("%-22s %10.3f %10.3f\n", "window", Median(window), Least(window));
  std::printf("%-22s %10.3f %10.3f\n", "report floor", Median(floor), Least(floor));
  std::printf("%-22s %10.2f %10.2f\n", "window / core", Median(window) / Median(core),
              Least(window) / Least(core));
  std::printf("%-22s %10.2f %10.2f\n", "window / (core+floor)",
              Median(window) / Median(core_and_floor), Least(window) / Least(core_and_floor));
  std::printf("%-22s %10.3f %10.3f\n", "floor ms per file", Median(floor) * 1000 / kFiles,
              Least(floor) * 1000 / kFiles);
  std::printf(
      "\n%ld repetitions (c: core, w: window, f: report floor, in the order run) after one\n"
      "unclocked round of core and window; every file checked after each run.\n",
      kRepetitions);
  return 0;
}
