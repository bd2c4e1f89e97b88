// What the benchmark programs share: numbers from the environment, a folder
// of their own that is removed at exit, and the small legacy page they edit.
//   KARVELO_BENCH_FILES=2000 ./batch_bench   -> EnvNumber("KARVELO_BENCH_FILES", 10000) == 2000
//   KARVELO_BENCH_DIR=/mnt/disk              -> the folder is made under /mnt/disk
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bench_support {

// The environment variable `name` as a number, or `fallback` when unset.
inline long EnvNumber(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atol(value) : fallback;
}

// The program's own folder under KARVELO_BENCH_DIR (default: the temporary
// folder), removed with everything in it at exit. The path itself is never
// destroyed, so the exit handler can still read it.
inline const std::string& BenchFolder() {
  static const std::string* const folder = [] {
    namespace fs = std::filesystem;
    const char* base = std::getenv("KARVELO_BENCH_DIR");
    std::string pattern = std::string(base && *base ? base : fs::temp_directory_path().c_str()) +
                          "/karvelo-bench-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(BenchFolder(), ignored);
    });
    return new std::string(pattern);
  }();
  return *folder;
}

// A page of about 10 KiB with something for every edit on every line.
inline std::string SmallPage(long index) {
  std::string text = "<HTML><HEAD><LINK rel=\"stylesheet\" href=\"alt.css\"><TITLE>Seite " +
                     std::to_string(index) + "</TITLE></HEAD>\r\n<BODY>\r\n";
  for (int row = 0; text.size() < 10 * 1024 - 200; ++row)
    text += "<TR><TD ALIGN=left><FONT face=\"Arial\" size=2>Zeile " + std::to_string(row) +
            " mit etwas Text</FONT></TD></TR>\r\n";
  return text + "</BODY></HTML>\r\n";
}

}  // namespace bench_support
