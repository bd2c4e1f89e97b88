// karvelo-cli.exe beside the durable floor, under Wine (or on Windows), in
// one program run: the least a program must do to replace every file durably
// and never leave a torn one. Repetitions alternate which one goes first;
// before each one the files are written afresh and flushed to disk.
//
//   cli     karvelo-cli.exe --remove-font --remove-align --remove-stylesheet
//           --add-stylesheet neu.css FOLDER, started as a process;
//   floor   this program started again as `cli_run_bench.exe --floor FOLDER`:
//           it lists the folder and, for each page, opens and reads it whole,
//           creates a temporary beside it, writes the bytes, FlushFileBuffers,
//           closes it and MoveFileExW(MOVEFILE_REPLACE_EXISTING |
//           MOVEFILE_WRITE_THROUGH) over the page.
//
// Both clocks run from the process's start to its end, so both pay for a
// process start under Wine. A second table compares the same two inside this
// program, file by file: for each pair of pages one goes through
// files::MakeSystemFileService (ReadWholeFile, ReplaceContents) and the other
// through the floor's steps, in turns and in alternating order, so that a
// busy machine slows both alike. After every run each file is compared with what
// it must hold (karvelo-cli.exe's output of an unclocked first round, which
// must differ from the page and hold no FONT tag; the page itself after the
// floor), and the folder must hold the pages alone. A difference ends the
// program with exit code 1. The table gives the median and the least seconds
// of each side and their ratios.
//
// The pages lie in folders of KARVELO_BENCH_FOLDER_FILES (default 100): Wine
// looks up every new name by reading the whole folder, so in one folder of
// thousands both sides would mostly measure that.
//
// KARVELO_BENCH_FILES (default 2000), KARVELO_BENCH_BYTES (default 4096),
// KARVELO_BENCH_REPETITIONS (default 5), KARVELO_BENCH_DIR (default the
// temporary folder) where the files' folder is made.
//   make bench-windows
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "PortableFileHelpers.h"
#include "WinBenchSupport.h"
#include "WinProcess.h"
#include "files/FileService.h"
#include "files/TemporaryName.h"
#include "files/windows/Utf16.h"

namespace {

using Clock = std::chrono::steady_clock;
using win_bench::EnvNumber;
using win_bench::Page;

const long kFiles = EnvNumber("KARVELO_BENCH_FILES", 2000);
const long kBytes = EnvNumber("KARVELO_BENCH_BYTES", 4096);
const long kRepetitions = EnvNumber("KARVELO_BENCH_REPETITIONS", 5);
const long kFolderFiles = EnvNumber("KARVELO_BENCH_FOLDER_FILES", 100);

[[noreturn]] void Fail(const std::string& what) { win_bench::Fail("cli_run_bench", what); }

std::string EntryName(long index) {
  char name[48];
  std::snprintf(name, sizeof name, "teil%03ld\\seite%05ld.html", index / kFolderFiles, index);
  return name;
}

void MakeFolders(const test_support::TempFolder& folder) {
  for (long i = 0; i < kFiles; i += kFolderFiles) {
    const std::string name = EntryName(i);
    const std::string sub = folder / name.substr(0, name.find('\\'));
    if (!CreateDirectoryW(files::ToUtf16(sub).c_str(), nullptr)) Fail("cannot make " + sub);
  }
}

// The pages below `folder`, sorted.
std::vector<std::string> PagesBelow(const test_support::TempFolder& folder) {
  std::vector<std::string> pages;
  for (long i = 0; i < kFiles; i += kFolderFiles) {
    const std::string name = EntryName(i);
    const std::string sub = folder / name.substr(0, name.find('\\'));
    for (const std::string& page : test_support::NamesIn(sub)) pages.push_back(sub + "\\" + page);
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

void PrepareFiles(const test_support::TempFolder& folder) {
  for (long i = 0; i < kFiles; ++i) {
    if (!win_bench::WriteFlushed(folder / EntryName(i), Page(i, kBytes)))
      Fail("cannot write " + folder / EntryName(i));
  }
}

void CheckFiles(const test_support::TempFolder& folder, const std::vector<std::string>& expected,
                const char* side) {
  for (long i = 0; i < kFiles; ++i) {
    if (test_support::ReadFile(folder / EntryName(i)) != expected[static_cast<std::size_t>(i)])
      Fail(std::string("after the ") + side + "'s run " + EntryName(i) + " is not as it must be");
  }
  const std::size_t found = PagesBelow(folder).size();
  if (static_cast<long>(found) != kFiles)
    Fail(std::string("after the ") + side + "'s run the folders hold " + std::to_string(found) +
         " files");
}

// Seconds of one program's run, start to end; it must end with exit code 0.
double Timed(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  const Clock::time_point start = Clock::now();
  test_support::Process run(program, arguments);
  if (!run.started()) Fail("cannot start " + program.string());
  const test_support::ProcessResult result = run.Finish();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (result.exit_code != 0)
    Fail(program.filename().string() + " ended with " + std::to_string(result.exit_code) + ": " +
         result.err);
  return seconds;
}

double CliRun(const test_support::TempFolder& folder) {
  return Timed(test_support::ProgramFolder() / L"karvelo-cli.exe",
               {"--remove-font", "--remove-align", "--remove-stylesheet", "--add-stylesheet",
                "neu.css", folder.path()});
}

double FloorRun(const test_support::TempFolder& folder) {
  wchar_t self[MAX_PATH + 1] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return Timed(self, {"--floor", folder.path()});
}

// --- The floor, in its own process ---

bool ReplaceDurably(const std::string& path, std::string& buffer) {
  const std::wstring wide = files::ToUtf16(path);
  HANDLE in = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
  LARGE_INTEGER size{};
  if (in == INVALID_HANDLE_VALUE || !GetFileSizeEx(in, &size)) return false;
  buffer.resize(static_cast<std::size_t>(size.QuadPart));
  DWORD got = 0;
  const bool read = ReadFile(in, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) &&
                    got == buffer.size();
  CloseHandle(in);
  if (!read) return false;
  const std::wstring temporary = files::ToUtf16(files::TemporaryNameCandidate(path));
  HANDLE out = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool wrote =
      WriteFile(out, buffer.data(), static_cast<DWORD>(buffer.size()), &written, nullptr) &&
      written == buffer.size() && FlushFileBuffers(out);
  if (!CloseHandle(out) || !wrote) return false;
  return MoveFileExW(temporary.c_str(), wide.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Replaces every page in the folders below `folder` (one level deep).
int Floor(const std::string& folder) {
  const auto list = [](const std::string& pattern, bool folders) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileExW(files::ToUtf16(pattern).c_str(), FindExInfoBasic, &entry,
                                     FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const bool is_folder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      const std::string name = files::ToUtf8(entry.cFileName);
      if (is_folder == folders && name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
  };
  std::string buffer;
  for (const std::string& sub : list(folder + "\\*", true)) {
    for (const std::string& page : list(folder + "\\" + sub + "\\*.html", false)) {
      if (!ReplaceDurably(folder + "\\" + sub + "\\" + page, buffer)) return 1;
    }
  }
  return 0;
}

// Microseconds per file of the service and of the floor, interleaved file
// by file over the pages (their content stays as it is).
std::pair<double, double> Interleaved(const std::vector<std::string>& pages) {
  const auto service = files::MakeSystemFileService();
  double service_us = 0, floor_us = 0;
  std::string buffer;
  std::size_t pairs = 0;
  for (std::size_t i = 0; i + 1 < pages.size(); i += 2, ++pairs) {
    const bool service_first = pairs % 2 == 0;
    const std::string& by_service = pages[i + (pairs / 2) % 2];
    const std::string& by_floor = pages[i + 1 - (pairs / 2) % 2];
    for (int turn = 0; turn < 2; ++turn) {
      const Clock::time_point start = Clock::now();
      if ((turn == 0) == service_first) {
        const std::string text = service->ReadWholeFile(by_service, 0);
        service->ReplaceContents(by_service, text);
        service_us += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
      } else {
        if (!ReplaceDurably(by_floor, buffer)) Fail("the floor failed on " + by_floor);
        floor_us += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
      }
    }
  }
  service->SyncFolders();
  return {service_us / static_cast<double>(pairs), floor_us / static_cast<double>(pairs)};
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

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && std::wcscmp(argv[1], L"--floor") == 0) return Floor(files::ToUtf8(argv[2]));

  const char* base = std::getenv("KARVELO_BENCH_DIR");
  const test_support::TempFolder folder(
      base && *base ? std::string(base)
                    : test_support::CorePath(std::filesystem::temp_directory_path()));
  std::printf(
      "karvelo-cli.exe's run beside the durable floor: %ld files of about %ld B in folders of %ld "
      "in %s\n",
      kFiles, kBytes, kFolderFiles, folder.path().c_str());
  MakeFolders(folder);

  // The references: what karvelo-cli.exe makes of the pages, unclocked, and
  // the pages themselves for the floor.
  PrepareFiles(folder);
  CliRun(folder);
  std::vector<std::string> edited, pages;
  for (long i = 0; i < kFiles; ++i) {
    std::string text = test_support::ReadFile(folder / EntryName(i));
    pages.push_back(Page(i, kBytes));
    if (text == pages.back() || text.find("<FONT") != std::string::npos)
      Fail("karvelo-cli.exe did not edit " + EntryName(i));
    edited.push_back(std::move(text));
  }
  CheckFiles(folder, edited, "cli");
  PrepareFiles(folder);
  FloorRun(folder);
  CheckFiles(folder, pages, "floor");

  std::vector<double> cli, floor;
  std::printf("\n%-10s %10s %10s\n", "round", "cli s", "floor s");
  for (long round = 0; round < kRepetitions; ++round) {
    double cli_seconds = 0, floor_seconds = 0;
    for (int turn = 0; turn < 2; ++turn) {
      PrepareFiles(folder);
      Sleep(200);
      if ((turn == 0) == (round % 2 == 0)) {
        cli_seconds = CliRun(folder);
        CheckFiles(folder, edited, "cli");
      } else {
        floor_seconds = FloorRun(folder);
        CheckFiles(folder, pages, "floor");
      }
    }
    cli.push_back(cli_seconds);
    floor.push_back(floor_seconds);
    std::printf("%-10s %10.3f %10.3f\n",
                (std::to_string(round + 1) + (round % 2 == 0 ? " c,f" : " f,c")).c_str(),
                cli_seconds, floor_seconds);
    std::fflush(stdout);
  }

  std::printf("\n%-14s %10s %10s\n", "", "median s", "min s");
  std::printf("%-14s %10.3f %10.3f\n", "cli", Median(cli), Least(cli));
  std::printf("%-14s %10.3f %10.3f\n", "floor", Median(floor), Least(floor));
  std::printf("%-14s %10.3f %10.3f\n", "cli / floor", Median(cli) / Median(floor),
              Least(cli) / Least(floor));
  std::printf(
      "\n%ld repetitions (c,f: cli first) after one unclocked round of each; every file\n"
      "checked after each run.\n",
      kRepetitions);

  // The file service itself beside the floor's steps, file by file.
  PrepareFiles(folder);
  std::vector<double> service_us, floor_us;
  for (long round = 0; round < kRepetitions; ++round) {
    const auto [service, floor_steps] = Interleaved(PagesBelow(folder));
    service_us.push_back(service);
    floor_us.push_back(floor_steps);
  }
  CheckFiles(folder, pages, "interleaved");
  std::printf("\n%-14s %10s %10s\n", "per file", "median us", "min us");
  std::printf("%-14s %10.1f %10.1f\n", "service", Median(service_us), Least(service_us));
  std::printf("%-14s %10.1f %10.1f\n", "floor", Median(floor_us), Least(floor_us));
  std::printf("%-14s %10.3f %10.3f\n", "service/floor", Median(service_us) / Median(floor_us),
              Least(service_us) / Least(floor_us));
  std::printf("\n%ld rounds over every page, interleaved file by file in one process.\n",
              kRepetitions);
  return 0;
}
