// What the Windows benchmark programs share: numbers from the environment
// (at least 1), the legacy page they edit, writing it flushed to disk, and
// ending with a message.
//   KARVELO_BENCH_FILES=300 cli_run_bench.exe -> EnvNumber("KARVELO_BENCH_FILES", 2000) == 300
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/windows/Utf16.h"

namespace win_bench {

// The environment variable `name` as a number of at least 1, or `fallback`
// when unset.
inline long EnvNumber(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::max(1L, std::atol(value)) : fallback;
}

// Ends the program with "`program`: `what`" on the error stream.
[[noreturn]] inline void Fail(const char* program, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", program, what.c_str());
  std::exit(1);
}

// A legacy page of about `bytes` bytes in which every edit finds something.
inline std::string Page(long index, long bytes) {
  std::string text = "<HTML><HEAD><LINK rel=\"stylesheet\" href=\"alt.css\"><TITLE>Seite " +
                     std::to_string(index) +
                     "</TITLE></HEAD>\r\n<BODY>\r\n<P ALIGN=center><FONT size=5>Kopf " +
                     std::to_string(index) + "</FONT></P>\r\n<TABLE>\r\n";
  for (int row = 0; static_cast<long>(text.size()) < bytes - 40; ++row)
    text += "<TR><TD ALIGN=left><FONT face=\"Arial\" size=2>Zeile " + std::to_string(row) +
            " mit etwas Text</FONT></TD></TR>\r\n";
  return text + "</TABLE>\r\n</BODY></HTML>\r\n";
}

// Writes `text` afresh into the file at `path` and flushes it to disk, so
// that no write-back of a benchmark's preparation falls into its clocked
// run; false on any failure.
inline bool WriteFlushed(const std::string& path, const std::string& text) {
  HANDLE file = CreateFileW(files::ToUtf16(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok =
      WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
      written == text.size() && FlushFileBuffers(file);
  return CloseHandle(file) && ok;
}

}  // namespace win_bench
