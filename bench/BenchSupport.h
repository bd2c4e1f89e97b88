// What the benchmark programs share: numbers from the environment, a folder
// of their own that is removed at exit, the small legacy page they edit, the
// floor they are measured against (a bare rewrite of one file), and a child
// program run to its expected end.
//   KARVELO_BENCH_FILES=2000 ./batch_bench   -> EnvNumber("KARVELO_BENCH_FILES", 10000) == 2000
//   KARVELO_BENCH_DIR=/mnt/disk              -> the folder is made under /mnt/disk
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "ChildProcess.h"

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

// `folder` + "/seite00042.html" for index 42: the benchmarks' file names.
inline std::string EntryPath(const std::string& folder, long index) {
  char name[32];
  std::snprintf(name, sizeof name, "/seite%05ld.html", index);
  return folder + name;
}

// Creates or empties the file at `path` and writes `text` to it. Aborts on
// any failure.
inline void WriteWhole(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    std::abort();
  ::close(fd);
}

// Read whole, write a new file, fsync (when `durable`), rename over the
// original; no checks beyond what keeps it honest. Aborts on any failure.
inline void RewriteFile(const std::string& path, const std::string& temp, bool durable) {
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (in < 0 || ::fstat(in, &st) != 0) std::abort();
  std::unique_ptr<char[]> buffer(new char[static_cast<std::size_t>(st.st_size)]);
  std::size_t done = 0;
  while (done < static_cast<std::size_t>(st.st_size)) {
    const ssize_t got =
        ::read(in, buffer.get() + done, static_cast<std::size_t>(st.st_size) - done);
    if (got <= 0) std::abort();
    done += static_cast<std::size_t>(got);
  }
  ::close(in);
  const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) std::abort();
  for (std::size_t written = 0; written < done;) {
    const ssize_t put = ::write(out, buffer.get() + written, done - written);
    if (put <= 0) std::abort();
    written += static_cast<std::size_t>(put);
  }
  if (durable && ::fsync(out) != 0) std::abort();
  ::close(out);
  if (::rename(temp.c_str(), path.c_str()) != 0) std::abort();
}

// Runs `program` with `arguments` and the streams of `start` and waits for it;
// aborts with a message unless it ends with exit code `expected_exit`.
inline test_support::ChildEnd RunOrAbort(const std::string& program,
                                         const std::vector<std::string>& arguments,
                                         const test_support::ChildStart& start,
                                         int expected_exit = 0) {
  const test_support::ChildEnd end = test_support::RunProgram(program, arguments, start);
  if (end.ExitCode() != expected_exit) {
    std::fprintf(stderr, "%s ended with status %d\n", program.c_str(), end.status);
    std::abort();
  }
  return end;
}

// Wall and CPU seconds and iterations of one benchmark over all its
// repetitions, for the ratios of the means printed at the end.
struct Total {
  double seconds = 0;
  double cpu_seconds = 0;
  long iterations = 0;
  void Add(double wall, long count, double cpu = 0) {
    seconds += wall;
    cpu_seconds += cpu;
    iterations += count;
  }
  double Mean() const { return iterations > 0 ? seconds / static_cast<double>(iterations) : 0; }
  double CpuMean() const {
    return iterations > 0 ? cpu_seconds / static_cast<double>(iterations) : 0;
  }
};

// The totals by benchmark name.
inline std::map<std::string, Total>& Totals() {
  static std::map<std::string, Total> totals;
  return totals;
}

}  // namespace bench_support
