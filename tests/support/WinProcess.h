// Windows only. Starting a Windows program beside the test program and
// collecting what it printed: the arguments quoted for CommandLineToArgvW, standard input from
// NUL, standard output through a pipe (as in `karvelo-cli ... | more`) and
// standard error into a file.
//
//   ProcessResult r = RunBesideMe(L"karvelo-cli.exe", {"--version"});
//   r.exit_code == 0, r.out == "karvelo-cli 1.1.0\r\n"
// and finding and reading the windows of a program so started:
//   HWND main = FindTopWindow(process_id, win::kMainClass);  // null until it shows
//   TextOf(main) == "Karvelo v1.1 ..."
//   HWND list = FindControl(main, win::kIdBoxFiles);  // in its group box
#pragma once

#include <windows.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/windows/Utf16.h"

namespace test_support {

struct ProcessResult {
  DWORD exit_code = 0xFFFFFFFF;  // also: did not start
  std::string out, err;
};

// The folder of the running test program, where the programs under test lie.
inline std::filesystem::path ProgramFolder() {
  std::wstring buffer(32768, L'\0');
  const DWORD length =
      GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  buffer.resize(length);
  return std::filesystem::path(buffer).parent_path();
}

// One argument quoted so that CommandLineToArgvW gives it back unchanged.
inline std::wstring QuoteArgument(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

inline std::wstring CommandLine(const std::filesystem::path& program,
                                const std::vector<std::string>& arguments) {
  std::wstring line = QuoteArgument(program.wstring());
  for (const std::string& argument : arguments)
    line += L" " + QuoteArgument(files::ToUtf16(argument));
  return line;
}

// A started program with its output pipe; Finish() reads it to the end.
class Process {
 public:
  Process(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE out_write = nullptr;
    CreatePipe(&out_read_, &out_write, &inherit, 0);
    SetHandleInformation(out_read_, HANDLE_FLAG_INHERIT, 0);
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    GetTempFileNameW(temp, L"err", 0, err_name_);
    HANDLE err_write = CreateFileW(err_name_, GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE in_read = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                 OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in_read;
    startup.hStdOutput = out_write;
    startup.hStdError = err_write;
    std::wstring line = CommandLine(program, arguments);
    PROCESS_INFORMATION info{};
    if (CreateProcessW(program.wstring().c_str(), line.data(), nullptr, nullptr, TRUE,
                       CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info)) {
      process_ = info.hProcess;
      CloseHandle(info.hThread);
    }
    CloseHandle(out_write);
    CloseHandle(err_write);
    CloseHandle(in_read);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process() {
    if (process_) CloseHandle(process_);
    CloseHandle(out_read_);
    DeleteFileW(err_name_);
  }

  bool started() const { return process_ != nullptr; }
  HANDLE handle() const { return process_; }

  ProcessResult Finish() {
    ProcessResult result;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(out_read_, buffer, sizeof buffer, &got, nullptr) && got > 0)
      result.out.append(buffer, got);
    if (!process_) return result;
    WaitForSingleObject(process_, INFINITE);
    GetExitCodeProcess(process_, &result.exit_code);
    std::ifstream err(std::filesystem::path(err_name_), std::ios::binary);
    result.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    return result;
  }

 private:
  HANDLE process_ = nullptr;
  HANDLE out_read_ = nullptr;
  wchar_t err_name_[MAX_PATH + 1] = {};
};

inline ProcessResult RunBesideMe(const std::wstring& program,
                                 const std::vector<std::string>& arguments) {
  Process process(ProgramFolder() / program, arguments);
  return process.Finish();
}

// A window's text (WM_GETTEXT), as UTF-8.
inline std::string TextOf(HWND window) {
  wchar_t text[4096] = {};
  SendMessageW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
  return files::ToUtf8(text);
}

// A visible top-level window of `process` with the class `type`, or null.
inline HWND FindTopWindow(DWORD process, const wchar_t* type) {
  struct Search {
    DWORD process;
    const wchar_t* type;
    HWND found = nullptr;
  } search{process, type};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t window_type[64] = {};
        GetClassNameW(window, window_type, 64);
        if (owner == s.process && IsWindowVisible(window) && wcscmp(window_type, s.type) == 0) {
          s.found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The control with the ID `id` anywhere below `window` (in a group box or
// panel too), or null.
inline HWND FindControl(HWND window, int id) {
  struct Search {
    int id;
    HWND found = nullptr;
  } search{id};
  EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        if (GetDlgCtrlID(child) != s.id) return TRUE;
        s.found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace test_support
