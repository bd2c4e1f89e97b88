// The batch run against the durable floor, side by side in one run.
//
// Many small files (KARVELO_BENCH_FILES, default 10000, of about 10 KiB):
//   BM_Run/backups:0|1  the whole run with all four edits, real files
//   BM_DurableFloor     read each file, write a new file, fsync it, rename it
//                       over the original: the least a run that syncs every
//                       file on its own must do (the reference)
//   BM_PlainRewrite     the same without any fsync: what the disk costs when
//                       nothing waits for it
//   BM_CopyFolder       `cp -r` of the same folder (no fsync), for scale
// One big file (opt-in: KARVELO_BENCH_BIG=1; KARVELO_BENCH_BIG_MIB, default
// 1024), each measured in a child process whose peak resident memory is
// reported:
//   BM_BigRun           the run over the one file, all four edits
//   BM_BigFloor         read it into one buffer, write, fsync, rename
// The files live in a fresh folder under KARVELO_BENCH_DIR (default the
// temporary folder), removed at the end. Each iteration starts from freshly
// written files, flushed to disk before the clock runs. The ratios to the
// floor are printed after the table.
//
// Run it with --benchmark_repetitions=4 --benchmark_enable_random_interleaving
// (as `make bench` does): every benchmark deletes thousands of files, and
// ext4 then spends time in each following file creation skipping recently
// freed inodes, so whichever benchmark comes later in a fixed order pays for
// those before it. Interleaved repetitions share that cost out fairly.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "UnattendedRun.h"
#include "batch/BatchRun.h"
#include "bench/BenchSupport.h"
#include "files/FileService.h"

namespace {

namespace fs = std::filesystem;
using bench_support::BenchFolder;
using bench_support::EntryPath;
using bench_support::EnvNumber;
using bench_support::SmallPage;
using bench_support::Totals;
using bench_support::WriteWhole;

const long kFiles = EnvNumber("KARVELO_BENCH_FILES", 10000);

// Fresh small files in `folder`, no backups beside them, all on disk.
void PrepareSmallFiles(const std::string& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (long i = 0; i < kFiles; ++i) WriteWhole(EntryPath(folder, i), SmallPage(i));
  ::sync();
}

// Times the body per iteration, with PrepareSmallFiles outside the clock.
template <typename Body>
void TimeSmallFiles(benchmark::State& state, const std::string& key, Body body) {
  const std::string folder = BenchFolder() + "/small";
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PrepareSmallFiles(folder);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    body(folder);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  Totals()[key].Add(total, static_cast<long>(state.iterations()));
  state.counters["files"] = static_cast<double>(kFiles);
  state.counters["ms_per_file"] = benchmark::Counter(
      1e3 * total / static_cast<double>(state.iterations()) / static_cast<double>(kFiles));
}

void BM_Run(benchmark::State& state) {
  const bool backups = state.range(0) != 0;
  TimeSmallFiles(state, backups ? "run with backups" : "run", [&](const std::string& folder) {
    test_support::UnattendedWindow window([&folder](int i) { return EntryPath(folder, i); },
                                          static_cast<int>(kFiles), backups);
    test_support::UnattendedPlatform platform;
    batch::RunBatch(window, platform, *files::MakeSystemFileService());
    if (!platform.error.empty()) std::fprintf(stderr, "run failed: %s\n", platform.error.c_str());
  });
}

void DurableRewrite(const std::string& path, const std::string& temp) {
  bench_support::RewriteFile(path, temp, true);
}

void BM_DurableFloor(benchmark::State& state) {
  TimeSmallFiles(state, "floor", [](const std::string& folder) {
    for (long i = 0; i < kFiles; ++i) DurableRewrite(EntryPath(folder, i), folder + "/.floor-tmp");
  });
}

void BM_PlainRewrite(benchmark::State& state) {
  TimeSmallFiles(state, "no fsync", [](const std::string& folder) {
    for (long i = 0; i < kFiles; ++i)
      bench_support::RewriteFile(EntryPath(folder, i), folder + "/.plain-tmp", false);
  });
}

void BM_CopyFolder(benchmark::State& state) {
  const std::string copy = BenchFolder() + "/copy";
  TimeSmallFiles(state, "cp -r", [&](const std::string& folder) {
    state.PauseTiming();
    fs::remove_all(copy);
    state.ResumeTiming();
    const std::string command = "cp -r '" + folder + "' '" + copy + "'";
    if (std::system(command.c_str()) != 0) std::abort();
  });
  fs::remove_all(copy);
}

BENCHMARK(BM_DurableFloor)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_PlainRewrite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Run)
    ->ArgName("backups")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_CopyFolder)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

// ---- One big file ----

const bool kBig = EnvNumber("KARVELO_BENCH_BIG", 0) != 0;
const long kBigBytes = EnvNumber("KARVELO_BENCH_BIG_MIB", 1024) << 20;

// A long page in which the edits find something every 16 lines, so that the
// run writes about as much as it reads, like the floor.
std::string BigPage() {
  std::string text = "<HTML><HEAD><LINK rel=\"stylesheet\" href=\"alt.css\"></HEAD>\r\n";
  for (int row = 0; row < 4096; ++row)
    text += row % 16 == 0 ? "<TR><TD ALIGN=left><FONT size=2>Zeile " + std::to_string(row) +
                                "</FONT></TD></TR>\r\n"
                          : "<TR><TD>Zeile " + std::to_string(row) +
                                " mit etwas mehr Text darin</TD></TR>\r\n";
  return text;
}

void PrepareBigFile(const std::string& path) {
  const std::string page = BigPage();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  std::string chunk;
  while (chunk.size() < (8 << 20)) chunk += page;
  for (long written = 0; written < kBigBytes;) {
    const long size = std::min<long>(static_cast<long>(chunk.size()), kBigBytes - written);
    if (::write(fd, chunk.data(), size) != size) std::abort();
    written += size;
  }
  ::close(fd);
  ::sync();
}

// Runs `work` in a child process; returns its wall time in seconds and sets
// `peak` to its peak resident memory in bytes.
template <typename Work>
double InChild(benchmark::State& state, Work work, long& peak) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    work();
    ::_exit(0);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("child failed");
  peak = std::max(peak, usage.ru_maxrss * 1024L);
  return seconds;
}

template <typename Work>
void TimeBigFile(benchmark::State& state, const std::string& key, Work work) {
  if (!kBig) {
    for (auto _ : state) state.SetIterationTime(0);
    state.SetLabel("skipped: set KARVELO_BENCH_BIG=1");
    return;
  }
  const std::string folder = BenchFolder() + "/big";
  fs::create_directories(folder);
  const std::string path = EntryPath(folder, 0);
  long peak = 0;
  double total = 0;
  for (auto _ : state) {
    PrepareBigFile(path);  // outside the clock: the time is the child's alone
    const double seconds = InChild(
        state, [&] { work(folder, path); }, peak);
    state.SetIterationTime(seconds);
    total += seconds;
    state.counters["written_MiB"] = static_cast<double>(fs::file_size(path)) / (1 << 20);
  }
  fs::remove_all(folder);
  Totals()[key].Add(total, static_cast<long>(state.iterations()));
  state.counters["file_MiB"] = static_cast<double>(kBigBytes >> 20);
  state.counters["peak_rss_MiB"] = static_cast<double>(peak) / (1 << 20);
  state.counters["peak_rss_per_file_size"] =
      static_cast<double>(peak) / static_cast<double>(kBigBytes);
}

void BM_BigRun(benchmark::State& state) {
  TimeBigFile(state, "big run", [](const std::string& folder, const std::string&) {
    test_support::UnattendedWindow window([&folder](int i) { return EntryPath(folder, i); }, 1,
                                          false);
    test_support::UnattendedPlatform platform;
    batch::RunBatch(window, platform, *files::MakeSystemFileService());
    if (!platform.error.empty()) {
      std::fprintf(stderr, "run failed: %s\n", platform.error.c_str());
      ::_exit(1);
    }
  });
}

void BM_BigFloor(benchmark::State& state) {
  TimeBigFile(state, "big floor", [](const std::string& folder, const std::string& path) {
    DurableRewrite(path, folder + "/.floor-tmp");
  });
}

BENCHMARK(BM_BigFloor)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();
BENCHMARK(BM_BigRun)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  auto& t = Totals();
  auto ratio = [&](const char* a, const char* b) {
    if (t[a].Mean() > 0 && t[b].Mean() > 0)
      std::printf("  %-18s / %-9s = %.2f\n", a, b, t[a].Mean() / t[b].Mean());
  };
  std::printf("Ratios of the mean times over all repetitions (%ld small files):\n", kFiles);
  ratio("run", "floor");
  ratio("run", "no fsync");
  ratio("run with backups", "floor");
  ratio("no fsync", "floor");
  ratio("floor", "cp -r");
  ratio("run", "cp -r");
  ratio("big run", "big floor");
  return 0;
}
